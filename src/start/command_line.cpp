/*
 * Fills the Java program's arguments from the platform layer's split command line.
 */
#include "start/command_line.h"

#include "platform/process.h"

namespace launcher {

void fillArguments(std::vector<std::string>& arguments) {
  arguments = platform::commandLineArguments();
}

}  // namespace launcher
