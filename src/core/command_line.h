// Splitting the launcher's command line into the Java program's arguments.
// Only blanks separate arguments, a double quote groups only at the start of
// an argument, and a backslash is an ordinary character.
//
// This header depends on nothing but the standard library: the Windows layer,
// which splits GetCommandLineA by these rules, includes it, and that is the
// one place where the platform reaches into the core.
#pragma once

#include <string>
#include <vector>

namespace launcher {

struct LauncherContext;

// Splits `commandLine` and drops the program name. When the line starts with
// `programPath` itself, unquoted and followed by a blank or the end, that
// whole path is the program name: an unquoted path with blanks (as services
// registered under "Program Files" are started) then does not leak its tail
// into the arguments.
std::vector<std::string> splitCommandLine(const std::string& commandLine,
                                          const std::string& programPath = {});

// Fills `context.arguments` from the process's command line.
void fillArguments(LauncherContext& context);

}  // namespace launcher
