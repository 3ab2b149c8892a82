// The failure check's question on a Linux terminal.
#include "ui/exception_dialog.h"

#include "core/messages.h"
#include "ui/posix/desktop_dialog.h"
#include "ui/posix/terminal.h"
#include "ui/splash_screen.h"

namespace launcher {

namespace {

constexpr std::size_t kShownTraceLines = 20;

// The question in a window, with the trace, since standard error, where the
// VM described the exception, goes where nobody looks. Only Stop stops.
UncaughtExceptionChoice askOnDesktop(const std::string& stackTrace) {
  // A deep trace would make a window higher than the screen; its first
  // lines say where the exception came from.
  std::string shown;
  std::size_t lines = 0;
  for (std::size_t start = 0; start < stackTrace.size() && lines < kShownTraceLines; ++lines) {
    std::size_t end = stackTrace.find('\n', start);
    end = end == std::string::npos ? stackTrace.size() : end + 1;
    shown.append(stackTrace, start, end - start);
    start = end;
  }
  if (!shown.empty() && shown.back() != '\n') {
    shown += '\n';
  }
  const std::string question =
      formatText(loadMessage(MessageId::UncaughtExceptionDesktopQuestion), shown.c_str());
  return desktop::ask(question, loadMessage(MessageId::StopButton),
                      loadMessage(MessageId::IgnoreButton)) == desktop::Answer::Yes
             ? UncaughtExceptionChoice::Stop
             : UncaughtExceptionChoice::Ignore;
}

}  // namespace

UncaughtExceptionChoice askAboutUncaughtException(const std::string& stackTrace,
                                                  bool traceOnConsole, bool serviceMode) {
  if (serviceMode) {
    return UncaughtExceptionChoice::Ignore;
  }
  if (!terminal::canAsk()) {
    return desktop::isDesktopWithoutTerminal() ? askOnDesktop(stackTrace)
                                               : UncaughtExceptionChoice::Ignore;
  }
  // The splash may cover the terminal the question is asked on.
  closeSplashScreen();
  // When the VM's own description went to an error file, the user who is
  // asked sees the trace here; otherwise it is on the console just above.
  std::string shown = traceOnConsole ? std::string() : stackTrace;
  if (!shown.empty() && shown.back() != '\n') {
    shown += '\n';
  }
  const std::string question = loadMessage(MessageId::UncaughtExceptionQuestion);
  terminal::write(shown + question);
  for (;;) {
    std::string answer;
    if (!terminal::readLine(answer)) {
      terminal::write("\n");
      return UncaughtExceptionChoice::Ignore;
    }
    // Only the S the question names stops, since stopping loses unsaved
    // data; an answer the question does not offer ("skip", "sigue") is
    // asked again rather than guessed.
    answer = terminal::trimmed(answer);
    if (answer.empty()) {
      return UncaughtExceptionChoice::Ignore;
    }
    if (answer == "S" || answer == "s") {
      return UncaughtExceptionChoice::Stop;
    }
    terminal::write(question);
  }
}

}  // namespace launcher
