// The brand tool's console: its arguments in and its texts out, in UTF-8 on
// every system, so that version strings and paths in any script survive.
// Each system has its own console.cpp (posix/, windows/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brand {

// The arguments after the program's name, in UTF-8. On Windows they are
// taken from the UTF-16 command line, as `argv` holds them in the 8-bit
// code page, where characters outside it are lost.
std::vector<std::string> commandArguments(int argc, char** argv);

// Writes UTF-8 text to standard output or standard error. A Windows console
// gets it as UTF-16; a file or pipe gets the bytes as they are.
void writeOutput(std::string_view text);
void writeError(std::string_view text);

}  // namespace brand
