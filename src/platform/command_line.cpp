/*
 * Splits a command line into arguments after trimming it. tokens breaks the text at blanks, and a
 * token that opens with a quote runs to the next quote, without the quotes. splitCommandLine then
 * drops the program name: either the given path, matched case-insensitively, or else the first
 * token.
 */
#include "platform/command_line.h"

#include "platform/text.h"

namespace launcher::platform {

namespace {

// The blank, plus tab, line feed, vertical tab, form feed and carriage return; only the line's two
// ends are trimmed of these, while tokens splits at blanks alone.
bool isTrimmedSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && isTrimmedSpace(text[begin])) {
    ++begin;
  }
  std::size_t end = text.size();
  while (end > begin && isTrimmedSpace(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

std::size_t skipBlanks(const std::string& text, std::size_t position) {
  while (position < text.size() && text[position] == ' ') {
    ++position;
  }
  return position;
}

// Splits the trimmed text into tokens, the program name included. Blanks,
// quotes and the other separators are ASCII and can never be the second byte
// of a double-byte character, so a byte-wise walk is exact.
std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> result;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      // An unmatched quote takes the rest of the line as one token: "a b gives a b.
      if (close == std::string::npos) {
        result.push_back(text.substr(i + 1));
        break;
      }
      result.push_back(text.substr(i + 1, close - i - 1));
      // Text right after the closing quote starts a token of its own: "a"b gives a and b.
      i = skipBlanks(text, close + 1);
    } else {
      const std::size_t blank = text.find(' ', i);
      if (blank == std::string::npos) {
        result.push_back(text.substr(i));
        break;
      }
      result.push_back(text.substr(i, blank - i));
      i = skipBlanks(text, blank);
    }
  }
  return result;
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine,
                                          const std::string& programPath) {
  const std::string text = trimmed(commandLine);
  const std::size_t pathLength = programPath.size();
  if (pathLength > 0 && text.size() >= pathLength &&
      platform::equalsIgnoringCase(text.substr(0, pathLength), programPath) &&
      (text.size() == pathLength || text[pathLength] == ' ')) {
    // With that path, C:\Program Files\app.exe -x gives just -x; dropping only the first token
    // would keep Files\app.exe.
    return tokens(text.substr(skipBlanks(text, pathLength)));
  }
  std::vector<std::string> result = tokens(text);
  if (!result.empty()) {
    result.erase(result.begin());
  }
  return result;
}

}  // namespace launcher::platform
