#include "core/messages.h"

#include <cstdarg>
#include <cstdio>

#include "platform/message_text.h"

namespace launcher {

namespace {

// Message texts are the format strings here: the catalogue's placeholders
// match the arguments in every language, which the catalogue test checks.
std::string formatVarargs(const char* format, ...) {
  va_list measure;
  va_start(measure, format);
  va_list produce;
  va_copy(produce, measure);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    (void)std::vsnprintf(text.data(), text.size(), format, produce);
    text.resize(static_cast<std::size_t>(length));
  }
  va_end(produce);
  return text;
}

}  // namespace

std::string loadMessage(int id) { return platform::messageText(id); }

std::string formatText(const std::string& format, const char* argument) {
  return formatVarargs(format.c_str(), argument);
}

std::string formatText(const std::string& format, const char* argument, int number) {
  return formatVarargs(format.c_str(), argument, number);
}

std::string formatText(const std::string& format, const char* first, const char* second) {
  return formatVarargs(format.c_str(), first, second);
}

void printError(const std::string& text) {
  // One write per frame keeps frames whole when several threads report.
  std::string frame = "Error: " + text + " \n";
  (void)std::fwrite(frame.data(), 1, frame.size(), stdout);
  (void)std::fflush(stdout);
}

}  // namespace launcher
