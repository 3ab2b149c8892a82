#include "start/command_line.h"

#include "platform/process.h"
#include "start/launcher_context.h"

namespace launcher {

void fillArguments(LauncherContext& context) {
  context.arguments = platform::commandLineArguments();
}

}  // namespace launcher
