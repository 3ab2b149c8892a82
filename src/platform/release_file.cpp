/*
 * Finds the JAVA_VERSION line of a release file's text and returns its value without quotes or
 * carriage returns, and judges a name by its runs of digits.
 */
#include "platform/release_file.h"

#include <algorithm>
#include <cstdint>

namespace launcher::platform {

std::string releaseVersion(std::string_view content) {
  const std::string_view key = "JAVA_VERSION=";
  for (std::size_t start = 0; start < content.size();) {
    const std::size_t end = std::min(content.find('\n', start), content.size());
    const std::string_view line = content.substr(start, end - start);
    // When no newline is left, end is size(), so start passes size() and the loop ends after the
    // last line.
    start = end + 1;
    if (line.substr(0, key.size()) == key) {
      std::string value(line.substr(key.size()));
      value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
      // Drops the \r that a CRLF line keeps, since lines are split at \n only.
      value.erase(std::remove(value.begin(), value.end(), '\r'), value.end());
      return value;
    }
  }
  return {};
}

bool isVersionName(std::string_view name) {
  constexpr std::size_t kLongestName = 200;
  if (name.size() > kLongestName) {
    return false;
  }
  bool anyNumber = false;
  std::int64_t number = -1;
  for (const char c : name) {
    if (c >= '0' && c <= '9') {
      // A negative number starts a new run: "1.8.0_392" gives runs 1, 8, 0 and 392, while the run
      // 2147483648 fails.
      number = (number < 0 ? 0 : number * 10) + (c - '0');
      if (number > INT32_MAX) {
        return false;
      }
      anyNumber = true;
    } else {
      number = -1;
    }
  }
  return anyNumber;
}

}  // namespace launcher::platform
