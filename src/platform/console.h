// Standard output and standard error for the launcher's own texts.
#pragma once

#include <string>

namespace launcher::platform {

enum class StandardStream { Output, Error };

// Writes text of the process's code page whole, in one call, and flushes it.
// On a Windows console the text goes as UTF-16, so that every character
// shows whatever code page the console itself uses; into a file or a pipe
// it goes as the process's bytes, with the C runtime's line ends.
void writeText(StandardStream stream, const std::string& text);

// True for the windowed launcher (Windows), which was started without a
// console of its own and shows its messages in windows; false for the
// console launcher. Both are built from the same objects, so the answer
// comes from the running image itself.
bool isWindowedProgram();

// Gives the windowed launcher, and the Java program it hosts, somewhere to
// write: standard output and error that it was handed (a file, a pipe) are
// kept; for the others it attaches to the console of the process that
// started it, when that has one. Without either the output is dropped. The
// console launcher has its streams already, and nothing changes for it.
void connectStandardStreams();

}  // namespace launcher::platform
