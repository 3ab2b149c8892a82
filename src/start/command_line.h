// The Java program's arguments: the launcher's own command-line arguments, as
// the platform layer splits them (on Windows by the rule in
// platform/command_line.h, on Linux as the kernel hands them over).
#pragma once

#include <string>
#include <vector>

namespace launcher {

// Fills `arguments` from the process's command line.
void fillArguments(std::vector<std::string>& arguments);

}  // namespace launcher
