// Small text helpers shared by the launcher's subsystems.
#pragma once

#include <string>

namespace launcher {

// ASCII letters compared without regard to case, every other byte exactly.
bool equalsIgnoringCase(const std::string& a, const std::string& b);

// The position of the last single-byte `ch` in `text`, stepping over
// double-byte characters of the 8-bit code page; npos when there is none.
std::size_t findLastSingleByte(const std::string& text, char ch);

// Replaces every single-byte `from` by `to`, leaving double-byte characters.
void replaceSingleBytes(std::string& text, char from, char to);

}  // namespace launcher
