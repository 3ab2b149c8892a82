// The command-line split on any text: no crash, and no argument longer than
// the line it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  // The first bytes, up to a NUL, also serve as the program's own path.
  const std::string program = line.substr(0, line.find('\0'));
  for (const std::string& path : {std::string(), program}) {
    std::size_t total = 0;
    for (const std::string& argument : launcher::platform::splitCommandLine(line, path)) {
      total += argument.size();
    }
    if (total > line.size()) {
      std::abort();
    }
  }
  return 0;
}
