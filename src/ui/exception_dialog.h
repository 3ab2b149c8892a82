// The question the failure check asks when the Java program's main ended by
// throwing: go on as if nothing happened, or end the application. A dialog
// on Windows, a question on a Linux terminal.
#pragma once

#include <string>

namespace launcher {

enum class UncaughtExceptionChoice { Ignore, Stop };

// Shows `stackTrace` (UTF-8) and asks. `traceOnConsole` says the VM has
// described the exception on the console already, where a question on the
// terminal need not show it again. Never waits for an answer nobody can
// give: for a service, without a desktop or terminal, or when the question
// cannot be shown, the answer is Ignore, which loses no data.
UncaughtExceptionChoice askAboutUncaughtException(const std::string& stackTrace,
                                                  bool traceOnConsole, bool serviceMode);

}  // namespace launcher
