// The failure check's question on a Linux terminal.
#include "ui/exception_dialog.h"

#include "core/messages.h"
#include "ui/posix/terminal.h"

namespace launcher {

UncaughtExceptionChoice askAboutUncaughtException(const std::string& stackTrace,
                                                  bool traceOnConsole, bool serviceMode) {
  if (serviceMode || !terminal::canAsk()) {
    return UncaughtExceptionChoice::Ignore;
  }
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
