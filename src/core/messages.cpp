#include "core/messages.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "core/message_box.h"
#include "platform/console.h"
#include "platform/message_text.h"
#include "platform/system_error.h"

namespace launcher {

namespace {

// One value for a placeholder: a text for %s or a number for %d.
struct Argument {
  const char* text;
  int number;
};

// Walks the text once and fills %s and %d from the arguments in order. The
// launcher's own texts always match their arguments; a placeholder without
// one, or of the other kind, is left out rather than read from nowhere.
std::string fill(const std::string& format, const Argument* next, const Argument* end) {
  std::string text;
  text.reserve(format.size() + 64);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      text += format[i];
      continue;
    }
    const char conversion = format[++i];
    if (conversion == '%') {
      text += '%';
    } else if (conversion == 's' || conversion == 'd') {
      if (next != end) {
        if (conversion == 's' && next->text != nullptr) {
          text += next->text;
        } else if (conversion == 'd' && next->text == nullptr) {
          text += std::to_string(next->number);
        }
        ++next;
      }
    } else {
      text += '%';
      text += conversion;
    }
  }
  return text;
}

std::string fill(const std::string& format, std::initializer_list<Argument> arguments) {
  return fill(format, arguments.begin(), arguments.end());
}

}  // namespace

std::string loadMessage(MessageId id) { return platform::messageText(static_cast<int>(id)); }

std::string formatText(const std::string& format, const char* argument) {
  return fill(format, {{argument, 0}});
}

std::string formatText(const std::string& format, const char* argument, int number) {
  return fill(format, {{argument, 0}, {nullptr, number}});
}

std::string formatText(const std::string& format, const char* first, const char* second) {
  return fill(format, {{first, 0}, {second, 0}});
}

std::string formatText(const std::string& format, int first, int second) {
  return fill(format, {{nullptr, first}, {nullptr, second}});
}

std::string formatText(const std::string& format, std::initializer_list<const char*> texts) {
  std::vector<Argument> arguments;
  arguments.reserve(texts.size());
  for (const char* text : texts) {
    arguments.push_back({text, 0});
  }
  return fill(format, arguments.data(), arguments.data() + arguments.size());
}

void printError(const std::string& text) {
  // One write per frame keeps frames whole when several threads report.
  platform::writeText(platform::StandardStream::Output, "Error: " + text + " \n");
  // The windowed launcher, and the Linux launcher started from a desktop,
  // write the frame wherever they were started from, and show the text to
  // whoever started them.
  if (ui::showsMessages()) {
    (void)ui::showMessage(text, ui::MessageKind::Error);
  }
}

void printErrorWithReason(const std::string& text, const std::string& reason) {
  platform::writeText(platform::StandardStream::Output, "Error: " + text + " \n");
  platform::writeText(platform::StandardStream::Output, "Error: " + reason + " \n");
  // One window holds the error and its reason: two would leave the user to
  // guess which belongs to which.
  if (ui::showsMessages()) {
    // Some texts end a console line of their own, which the box leaves out.
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) {
      shown.pop_back();
    }
    (void)ui::showMessage(shown + "\n\n" + reason, ui::MessageKind::Error);
  }
}

void printNote(const std::string& text) {
  const std::string line = text + "\n";
  if (platform::isWindowedProgram()) {
    // Its C runtime learnt of no standard error when it started; the
    // console it attached to since is reached through the handle.
    platform::writeText(platform::StandardStream::Error, line);
    return;
  }
  (void)std::fwrite(line.data(), 1, line.size(), stderr);
  (void)std::fflush(stderr);
}

void printUserNote(const std::string& text) {
  printNote(text);
  if (ui::showsMessages()) {
    (void)ui::showMessage(text, ui::MessageKind::Note);
  }
}

void printSystemError(MessageId reason, const platform::SystemError& error) {
  if (platform::systemErrorWording() == platform::SystemErrorWording::Code) {
    printError(formatText(loadMessage(MessageId::WindowsException), loadMessage(reason).c_str(),
                          error.code));
  } else {
    printError(formatText(loadMessage(MessageId::SystemErrorText), loadMessage(reason).c_str(),
                          error.detail.c_str()));
  }
}

}  // namespace launcher
