#include "ui/link_color.h"

#include <climits>
#include <cstdlib>

#include "platform/paths.h"

namespace launcher {

namespace {

// The number at the start of `text` as the C library's atoi reads it on
// Windows, where int and long are 32 bits: a value out of range stops at
// the nearest end of that range, whatever the width of long here.
std::int64_t readNumber(const char* text) {
  const long long number = std::strtoll(text, nullptr, 10);
  return number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : number;
}

}  // namespace

bool parseLinkColor(const std::string& text, std::uint32_t& color) {
  std::string value = text.substr(0, text.find('\0'));
  std::int64_t numbers[3] = {};
  std::size_t position = 0;
  for (int i = 0; i < 2; ++i) {
    std::size_t comma = position;
    while (comma < value.size() && value[comma] != ',') {
      comma +=
          platform::isLeadByte(static_cast<unsigned char>(value[comma])) && comma + 1 < value.size()
              ? 2
              : 1;
    }
    if (comma >= value.size()) {
      return false;
    }
    value[comma] = '\0';
    numbers[i] = readNumber(value.c_str() + position);
    if (numbers[i] == -1) {
      return false;
    }
    position = comma + 1;
  }
  if (position >= value.size()) {
    return false;
  }
  numbers[2] = readNumber(value.c_str() + position);
  color = static_cast<std::uint32_t>(numbers[0] & 0xFF) |
          static_cast<std::uint32_t>(numbers[1] & 0xFF) << 8 |
          static_cast<std::uint32_t>(numbers[2] & 0xFF) << 16;
  return true;
}

}  // namespace launcher
