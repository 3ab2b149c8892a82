// The Windows rule for splitting a command line into arguments. Only blanks
// separate arguments, a double quote groups only at the start of an argument,
// and a backslash is an ordinary character.
//
// It calls no OS function: the Windows layer splits GetCommandLineA by it,
// and the unit tests and the fuzz target run it as a pure function on any
// host.
#pragma once

#include <string>
#include <vector>

namespace launcher::platform {

// Splits `commandLine` and drops the program name. When the line starts with
// `programPath` itself, unquoted and followed by a blank or the end, that
// whole path is the program name: an unquoted path with blanks (as services
// registered under "Program Files" are started) then does not leak its tail
// into the arguments.
std::vector<std::string> splitCommandLine(const std::string& commandLine,
                                          const std::string& programPath = {});

}  // namespace launcher::platform
