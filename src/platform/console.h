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

}  // namespace launcher::platform
