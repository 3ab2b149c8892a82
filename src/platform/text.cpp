#include "platform/text.h"

#include "platform/paths.h"

namespace launcher::platform {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The length of the character that starts at `position`: two bytes for a
// lead byte followed by another byte, else one.
std::size_t characterLength(const std::string& text, std::size_t position) {
  const bool lead = isLeadByte(static_cast<unsigned char>(text[position]));
  return (lead && position + 1 < text.size()) ? 2 : 1;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

std::string toLowerAscii(std::string text) {
  for (char& c : text) {
    c = lowerAscii(c);
  }
  return text;
}

std::string upToLastSeparator(const std::string& path) {
  const std::size_t separator = findLastSingleByte(path, kDirSeparator);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::size_t findLastSingleByte(const std::string& text, char ch) {
  std::size_t found = std::string::npos;
  for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
    if (text[i] == ch) {
      found = i;
    }
  }
  return found;
}

void replaceSingleBytes(std::string& text, char from, char to) {
  for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
    if (text[i] == from) {
      text[i] = to;
    }
  }
}

}  // namespace launcher::platform
