/*
 * Byte-level helpers for the process's 8-bit code page and for UTF-8 and UTF-16. The path and name
 * scanners step with characterLength, which asks isLeadByte, so only bytes that start a character
 * are compared and a double-byte character's second byte is never taken for a separator. Both
 * converters turn broken input into U+FFFD rather than failing.
 */
#include "platform/text.h"

#include <cstdint>

#include "platform/paths.h"

namespace launcher::platform {

std::uint64_t fnv1a64(const std::string& text) {
  // These are the 64-bit FNV-1a offset basis and prime. Bytes are taken unsigned, so 0xE9 mixes in
  // as 233, and the empty text hashes to the basis itself.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The length of the character that starts at `position`: two bytes for a
// lead byte followed by another byte, else one.
std::size_t characterLength(const std::string& text, std::size_t position) {
  const bool lead = isLeadByte(static_cast<unsigned char>(text[position]));
  // A lead byte that is the text's last byte counts as one, so stepping callers stop exactly at
  // size().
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
  // Each match overwrites found, so the last one wins.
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

std::vector<std::string> splitAtSeparators(const std::string& text) {
  // Starts with one empty piece, so the empty text gives one piece and "a/" gives "a" and "".
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
    if (text[i] == '\\' || text[i] == '/') {
      pieces.emplace_back();
    } else {
      pieces.back().append(text, i, characterLength(text, i));
    }
  }
  return pieces;
}

// The characters that no file or folder name may hold besides the two
// separators, which a name keeps or loses depending on what it names.
constexpr std::string_view kNameForbidden = "?\"|><:*";

bool holdsForbiddenNameCharacter(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); i += characterLength(name, i)) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || kNameForbidden.find(name[i]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // 0xC0 and 0xC1 could start only overlong forms, 0xF5 and above would exceed U+10FFFF, and
    // 0x80 to 0xBF are continuation bytes, so each falls to the else branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07u, smallest = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i < length) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) {
        return false;
      }
      code = (code << 6) | (next & 0x3Fu);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, below 0x800; ED A0 80 gives
    // the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

namespace {

void appendUtf8(std::string& text, std::uint32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void appendUtf16(std::string& bytes, std::uint32_t unit, bool bigEndian) {
  // Callers pass units below 0x10000; big-endian puts the high byte first.
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  bytes += bigEndian ? high : low;
  bytes += bigEndian ? low : high;
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// The code point that starts at `i` of well-formed or broken UTF-8; `i`
// moves past it, or past one byte when it is broken.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length > text.size() - i || !isValidUtf8(text.substr(i, length))) {
    // Only one byte is consumed, so the bytes after it are tried again as starts: E2 82 41 gives
    // U+FFFD, U+FFFD, then A.
    ++i;
    return lead < 0x80 ? lead : kReplacement;
  }
  // 0xFF >> (length + 1) keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  std::uint32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  }
  i += length;
  return code;
}

}  // namespace

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string text;
  text.reserve(bytes.size());
  const auto unitAt = [&](std::size_t at) -> std::uint32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8u) | second : (second << 8u) | first;
  };
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    const std::uint32_t unit = unitAt(at);
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. When no low surrogate follows,
    // only the high one is replaced and the next unit is read on its own.
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < bytes.size()) {
      const std::uint32_t next = unitAt(at + 2);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        at += 2;
        continue;
      }
    }
    appendUtf8(text, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  // This holds only when the byte count is odd.
  if (at < bytes.size()) {
    appendUtf8(text, kReplacement);
  }
  return text;
}

std::string utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t code = nextCodePoint(text, i);
    if (code >= 0x10000) {
      // 0x1F600 - 0x10000 = 0xF600, whose top ten bits 0x3D give D83D and whose low ten bits 0x200
      // give DE00.
      appendUtf16(bytes, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
      appendUtf16(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
    } else {
      appendUtf16(bytes, code, bigEndian);
    }
  }
  return bytes;
}

std::string expandReferences(const std::string& text, VariableLookUp lookUp) {
  std::string expanded;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t open = text.find('%', position);
    const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) {
      // With no closing %, the rest, a lone % included, is copied unchanged below.
      break;
    }
    expanded.append(text, position, open - position);
    std::string value;
    // An empty or unknown name is copied as written, and position stops at its closing %, so that
    // % may open the next reference: with A unknown, %A%B% gives %A followed by B's value.
    if (close > open + 1 && lookUp(text.substr(open + 1, close - open - 1), value)) {
      expanded += value;
      position = close + 1;
    } else {
      expanded += '%';
      expanded.append(text, open + 1, close - open - 1);
      position = close;
    }
  }
  expanded.append(text, position, std::string::npos);
  return expanded;
}

std::string withoutFolderNameCharacters(const std::string& name) {
  std::string clean;
  for (const char c : name) {
    // Compares every byte without characterLength, and drops both separators as well as
    // kNameForbidden's seven characters.
    if (c != '\\' && c != '/' && kNameForbidden.find(c) == std::string_view::npos) {
      clean += c;
    }
  }
  return clean;
}

}  // namespace launcher::platform
