#include "platform/posix/ini_file.h"

#include <string_view>
#include <vector>

#include "platform/text.h"

namespace launcher::platform {

namespace {

constexpr const char* kBlanks = " \t\v\f\r\n";

std::string_view trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) {
    return {};
  }
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

struct Line {
  std::size_t begin;  // offset of the line's first byte
  std::size_t end;    // offset just past its last byte, before the line break
  std::size_t next;   // offset of the following line
};

// Lines end at LF, CR LF or a lone CR, as the profile functions see them.
std::vector<Line> splitLines(std::string_view content) {
  std::vector<Line> lines;
  std::size_t position = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (position < content.size()) {
    const std::size_t end = content.find_first_of("\r\n", position);
    if (end == std::string_view::npos) {
      lines.push_back({position, content.size(), content.size()});
      break;
    }
    const std::size_t next = content.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    lines.push_back({position, end, next});
    position = next;
  }
  return lines;
}

// What one line says to the reader and the writer alike. The views point
// into the file's content.
struct LineMeaning {
  enum class Kind { Blank, Section, Key } kind = Kind::Blank;
  std::string_view name;   // the section's or the key's name, trimmed
  std::string_view value;  // the key's value, trimmed, quotes still on
};

// An embedded NUL ends a line's text for the profile functions; a line
// that opens with "[" and holds a "]" is a section header, any other
// non-blank line a key (with an empty value when it has no "=").
LineMeaning readLine(std::string_view content, const Line& line) {
  std::string_view text = content.substr(line.begin, line.end - line.begin);
  text = trimmed(text.substr(0, text.find('\0')));
  LineMeaning meaning;
  if (text.empty()) {
    return meaning;
  }
  const std::size_t close = text.find(']');
  if (text.front() == '[' && close != std::string_view::npos) {
    meaning.kind = LineMeaning::Kind::Section;
    meaning.name = trimmed(text.substr(1, close - 1));
    return meaning;
  }
  const std::size_t equals = text.find('=');
  meaning.kind = LineMeaning::Kind::Key;
  meaning.name = trimmed(text.substr(0, equals));
  meaning.value =
      equals == std::string_view::npos ? std::string_view() : trimmed(text.substr(equals + 1));
  return meaning;
}

std::string withoutEnclosingQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Where `section` starts and ends among `lines`: the index of its first key
// line and one past its last line. Only the first section of a name counts;
// keys before any section belong to the section "".
bool findSection(std::string_view content, const std::vector<Line>& lines,
                 const std::string& section, std::size_t& first, std::size_t& last) {
  bool inside = section.empty();
  first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineMeaning meaning = readLine(content, lines[i]);
    if (meaning.kind != LineMeaning::Kind::Section) {
      continue;
    }
    if (inside) {
      last = i;
      return true;
    }
    if (equalsIgnoringCase(meaning.name, section)) {
      inside = true;
      first = i + 1;
    }
  }
  last = lines.size();
  return inside;
}

// The index of the line that holds `key` within [first, last), or `last`.
std::size_t findKey(std::string_view content, const std::vector<Line>& lines, std::size_t first,
                    std::size_t last, const std::string& key) {
  for (std::size_t i = first; i < last; ++i) {
    const LineMeaning meaning = readLine(content, lines[i]);
    if (meaning.kind == LineMeaning::Kind::Key && equalsIgnoringCase(meaning.name, key)) {
      return i;
    }
  }
  return last;
}

}  // namespace

std::string findIniValue(const std::string& content, const std::string& section,
                         const std::string& key) {
  const std::vector<Line> lines = splitLines(content);
  std::size_t first = 0;
  std::size_t last = 0;
  if (!findSection(content, lines, section, first, last)) {
    return {};
  }
  const std::size_t found = findKey(content, lines, first, last, key);
  return found == last ? std::string()
                       : withoutEnclosingQuotes(readLine(content, lines[found]).value);
}

std::string withIniValue(const std::string& content, const std::string& section,
                         const std::string& key, const std::string& value) {
  const std::string lineBreak = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string entry = key + "=" + value;
  const std::vector<Line> lines = splitLines(content);
  std::size_t first = 0;
  std::size_t last = 0;
  if (!findSection(content, lines, section, first, last)) {
    std::string result = content;
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') {
      result += lineBreak;
    }
    return result + "[" + section + "]" + lineBreak + entry + lineBreak;
  }
  const std::size_t found = findKey(content, lines, first, last, key);
  if (found != last) {
    return content.substr(0, lines[found].begin) + entry + content.substr(lines[found].end);
  }
  // A new key goes after the section's last non-blank line, so the blank
  // lines that set sections apart stay where they were.
  std::size_t insertAfter = first;  // index of the line the new entry follows
  for (std::size_t i = first; i < last; ++i) {
    if (readLine(content, lines[i]).kind != LineMeaning::Kind::Blank) {
      insertAfter = i + 1;
    }
  }
  if (insertAfter == 0) {
    return entry + lineBreak + content;
  }
  const Line& previous = lines[insertAfter - 1];
  std::string result = content.substr(0, previous.next);
  if (previous.next == previous.end) {
    result += lineBreak;
  }
  return result + entry + lineBreak + content.substr(previous.next);
}

}  // namespace launcher::platform
