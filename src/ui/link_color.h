// The link colours a user may set for web links: "Anchor Color" values of
// three decimal numbers, red, green and blue, separated by commas.
#pragma once

#include <cstdint>
#include <string>

namespace launcher {

// The colour as red + green * 256 + blue * 65536; false, leaving `color`
// alone, when the text is no such value. Each number keeps its low 8 bits
// ("300,0,0" is red 44), a number is read as far as it goes ("255,9 x" after
// the second comma is 255), and -1 for red or green, or nothing after the
// second comma, makes the value invalid. Double-byte characters of the
// 8-bit code page are stepped over whole, so their second byte is never
// taken for a comma.
bool parseLinkColor(const std::string& text, std::uint32_t& color);

}  // namespace launcher
