#include "platform/posix/ini_file.h"

#include <string_view>
#include <vector>

#include "core/text.h"

namespace launcher::platform {

namespace {

constexpr const char* kBlanks = " \t\v\f\r\n";

std::string_view trimmedView(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) {
    return {};
  }
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

std::string trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string::npos) {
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
std::vector<Line> splitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t position = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (position < content.size()) {
    const std::size_t end = content.find_first_of("\r\n", position);
    if (end == std::string::npos) {
      lines.push_back({position, content.size(), content.size()});
      break;
    }
    const std::size_t next = content.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    lines.push_back({position, end, next});
    position = next;
  }
  return lines;
}

// A section header's name, or false when the line is no header.
bool sectionName(const std::string& line, std::string& name) {
  if (line.empty() || line[0] != '[') {
    return false;
  }
  const std::size_t close = line.find(']');
  if (close == std::string::npos) {
    return false;
  }
  name = trimmed(line.substr(1, close - 1));
  return true;
}

// The text of a line up to an embedded NUL, which ends a value for the
// profile functions.
std::string lineText(const std::string& content, const Line& line) {
  std::string text = content.substr(line.begin, line.end - line.begin);
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    text.erase(nul);
  }
  return trimmed(text);
}

bool keyOfLine(const std::string& line, std::string& key, std::string& value) {
  const std::size_t equals = line.find('=');
  key = trimmed(line.substr(0, equals));
  value = equals == std::string::npos ? std::string() : trimmed(line.substr(equals + 1));
  return true;
}

std::string withoutEnclosingQuotes(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Where `section` starts and ends among `lines`: the index of its first key
// line and one past its last line. Only the first section of a name counts.
bool findSection(const std::string& content, const std::vector<Line>& lines,
                 const std::string& section, std::size_t& first, std::size_t& last) {
  bool inside = section.empty();
  first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string name;
    if (sectionName(lineText(content, lines[i]), name)) {
      if (inside) {
        last = i;
        return true;
      }
      if (equalsIgnoringCase(name, section)) {
        inside = true;
        first = i + 1;
      }
    }
  }
  last = lines.size();
  return inside;
}

}  // namespace

std::string findIniValue(const std::string& content, const std::string& section,
                         const std::string& key) {
  // One pass that stops at the first match, without copying lines: the
  // start-up reads a dozen keys, and a file may be large.
  const std::string_view text(content);
  bool inside = section.empty();
  std::size_t position = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (position < text.size()) {
    std::size_t end = text.find_first_of("\r\n", position);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(position, end - position);
    position = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    line = line.substr(0, line.find('\0'));
    line = trimmedView(line);
    if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos) {
      if (inside) {
        return {};
      }
      inside =
          equalsIgnoringCase(std::string(trimmedView(line.substr(1, line.find(']') - 1))), section);
    } else if (inside && !line.empty()) {
      const std::size_t equals = line.find('=');
      const std::string_view name = trimmedView(line.substr(0, equals));
      if (name.size() == key.size() && equalsIgnoringCase(std::string(name), key)) {
        return equals == std::string_view::npos
                   ? std::string()
                   : withoutEnclosingQuotes(std::string(trimmedView(line.substr(equals + 1))));
      }
    }
  }
  return {};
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
  std::size_t insertAfter = first;  // index of the line the new entry follows
  for (std::size_t i = first; i < last; ++i) {
    std::string name;
    std::string old;
    const std::string text = lineText(content, lines[i]);
    if (text.empty()) {
      continue;
    }
    if (keyOfLine(text, name, old) && equalsIgnoringCase(name, key)) {
      return content.substr(0, lines[i].begin) + entry + content.substr(lines[i].end);
    }
    insertAfter = i + 1;
  }
  // A new key goes after the section's last non-blank line, so the blank
  // lines that set sections apart stay where they were.
  if (insertAfter == 0) {
    return entry + lineBreak + content;
  }
  const Line& previous = lines[insertAfter - 1];
  const bool hasBreak = previous.next > previous.end;
  std::string result = content.substr(0, previous.next);
  if (!hasBreak) {
    result += lineBreak;
  }
  return result + entry + lineBreak + content.substr(previous.next);
}

}  // namespace launcher::platform
