// The failure check's question on a Linux terminal.
#include "ui/exception_dialog.h"

#include "core/messages.h"
#include "ui/posix/terminal.h"

namespace launcher {

UncaughtExceptionChoice askAboutUncaughtException(const std::string& stackTrace, bool serviceMode) {
  if (serviceMode || !terminal::canAsk()) {
    return UncaughtExceptionChoice::Ignore;
  }
  // The VM's own description may have gone to an error file; the user who
  // is asked sees the trace here.
  std::string shown = stackTrace;
  if (!shown.empty() && shown.back() != '\n') {
    shown += '\n';
  }
  terminal::write(shown + loadMessage(MessageId::UncaughtExceptionQuestion));
  std::string answer;
  if (!terminal::readLine(answer)) {
    terminal::write("\n");
    return UncaughtExceptionChoice::Ignore;
  }
  // Only an explicit S stops: every other answer keeps the program's data.
  answer = terminal::trimmed(answer);
  return !answer.empty() && (answer[0] == 's' || answer[0] == 'S')
             ? UncaughtExceptionChoice::Stop
             : UncaughtExceptionChoice::Ignore;
}

}  // namespace launcher
