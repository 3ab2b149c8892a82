#include "platform/ini_file.h"

#include <string_view>
#include <utility>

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

// Walks the lines one by one. Lines end at LF, CR LF or a lone CR, as the
// profile functions see them; a UTF-8 byte order mark is skipped.
class LineWalk {
public:
  explicit LineWalk(std::string_view content)
      : content_(content), position_(content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0) {}

  // A walk over the lines from `start` (the start of a line) to `end`.
  LineWalk(std::string_view content, std::size_t start, std::size_t end)
      : content_(content.substr(0, end)), position_(start) {}

  bool next(Line& line) {
    if (position_ >= content_.size()) {
      return false;
    }
    const std::size_t end = content_.find_first_of("\r\n", position_);
    if (end == std::string_view::npos) {
      line = {position_, content_.size(), content_.size()};
    } else {
      line = {position_, end, content_.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1};
    }
    position_ = line.next;
    return true;
  }

private:
  std::string_view content_;
  std::size_t position_;
};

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

std::string lowerName(std::string_view name) { return toLowerAscii(std::string(name)); }

std::size_t offsetIn(std::string_view content, std::string_view part) {
  return static_cast<std::size_t>(part.data() - content.data());
}

}  // namespace

// Only the first section of a name counts: the lines of a later one of the
// same name are never read. Keys before any section header belong to the
// section "", which therefore always comes first.
//
// Only lines that can be section headers are looked at here: the walk jumps
// from one "[" to the next and reads the line around it when nothing but
// blanks stands before it. Millions of blank or junk lines before the
// configuration then cost one search through the bytes.
IniIndex::IniIndex(std::string content) : content_(std::move(content)) {
  const std::string_view text = content_;
  const std::size_t first = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::string current;  // lower-case name of the section being walked
  std::size_t currentBegin = first;
  bool counted = true;  // the walked section is the first of its name
  const auto close = [&](std::size_t end) {
    if (counted) {
      sections_.emplace(current, Range{currentBegin, end});
    }
  };
  for (std::size_t at = text.find('[', first); at != std::string_view::npos;) {
    const std::size_t previousBreak = text.find_last_of("\r\n", at);
    const std::size_t begin = previousBreak == std::string_view::npos || previousBreak < first
                                  ? first
                                  : previousBreak + 1;
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    const Line line{begin, end,
                    end == text.size()                  ? end
                    : text.compare(end, 2, "\r\n") == 0 ? end + 2
                                                        : end + 1};
    if (text.find_first_not_of(" \t\v\f", begin) == at) {
      const LineMeaning meaning = readLine(text, line);
      if (meaning.kind == LineMeaning::Kind::Section) {
        close(line.begin);
        current = lowerName(meaning.name);
        currentBegin = line.next;
        counted = sections_.count(current) == 0;
      }
    }
    at = line.next < text.size() ? text.find('[', line.next) : std::string_view::npos;
  }
  close(text.size());
}

std::string IniIndex::value(const std::string& section, const std::string& key) {
  const std::string sectionName = toLowerAscii(section);
  const auto range = sections_.find(sectionName);
  if (range == sections_.end()) {
    return {};
  }
  auto keys = keyValues_.find(sectionName);
  if (keys == keyValues_.end()) {
    keys = keyValues_.emplace(sectionName, std::map<std::string, Range>()).first;
    const std::string_view text = content_;
    LineWalk lines(text, range->second.begin, range->second.end);
    for (Line line{}; lines.next(line);) {
      const LineMeaning meaning = readLine(text, line);
      if (meaning.kind == LineMeaning::Kind::Key) {
        // The first line of a key counts; emplace keeps it. An empty value
        // may be a view of nothing, with no place in the text.
        const std::size_t at = meaning.value.empty() ? 0 : offsetIn(text, meaning.value);
        keys->second.emplace(lowerName(meaning.name), Range{at, at + meaning.value.size()});
      }
    }
  }
  const auto found = keys->second.find(toLowerAscii(key));
  if (found == keys->second.end()) {
    return {};
  }
  return withoutEnclosingQuotes(std::string_view(content_).substr(
      found->second.begin, found->second.end - found->second.begin));
}

std::string findIniValue(const std::string& content, const std::string& section,
                         const std::string& key) {
  return IniIndex(content).value(section, key);
}

std::string withIniValue(const std::string& content, const std::string& section,
                         const std::string& key, const std::string& value) {
  const std::string lineBreak = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string entry = key + "=" + value;
  // One walk finds the section, the key's line in it, and the last line of
  // the section that is not blank.
  bool inside = section.empty();
  bool found = inside;
  bool keyFound = false;
  Line keyLine{};
  Line lastFilled{};
  bool anyFilled = false;
  std::size_t sectionBody = 0;  // offset of the section's first line
  LineWalk lines(content);
  for (Line line{}; lines.next(line);) {
    const LineMeaning meaning = readLine(content, line);
    if (meaning.kind == LineMeaning::Kind::Section) {
      if (inside) {
        break;
      }
      if (equalsIgnoringCase(meaning.name, section)) {
        inside = true;
        found = true;
        sectionBody = line.next;
        lastFilled = line;
        anyFilled = true;
      }
      continue;
    }
    if (!inside || meaning.kind == LineMeaning::Kind::Blank) {
      continue;
    }
    lastFilled = line;
    anyFilled = true;
    if (equalsIgnoringCase(meaning.name, key)) {
      keyLine = line;
      keyFound = true;
      break;
    }
  }
  if (!found) {
    std::string result = content;
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') {
      result += lineBreak;
    }
    return result + "[" + section + "]" + lineBreak + entry + lineBreak;
  }
  if (keyFound) {
    return content.substr(0, keyLine.begin) + entry + content.substr(keyLine.end);
  }
  // A new key goes after the section's last non-blank line, so the blank
  // lines that set sections apart stay where they were.
  if (!anyFilled) {
    return content.substr(0, sectionBody) + entry + lineBreak + content.substr(sectionBody);
  }
  std::string result = content.substr(0, lastFilled.next);
  if (lastFilled.next == lastFilled.end) {
    result += lineBreak;
  }
  return result + entry + lineBreak + content.substr(lastFilled.next);
}

}  // namespace launcher::platform
