// Loading message texts and printing diagnostics. Every diagnostic is one
// "Error: %s \n" frame on standard output, written by a single call so that
// frames from different threads never interleave.
//
//   printError(formatText(loadMessage(kMsgMainClassNotFound), mainClass));
#pragma once

#include <string>

namespace launcher {

// The text of message `id` in the calling thread's language; empty when the
// id has no text.
std::string loadMessage(int id);

// printf-style formatting of a loaded text into a string of exactly the
// needed length.
std::string formatText(const std::string& format, const char* argument);
std::string formatText(const std::string& format, const char* argument, int number);
std::string formatText(const std::string& format, const char* first, const char* second);

// Writes "Error: <text> \n"; the text is not interpreted as a format.
void printError(const std::string& text);

}  // namespace launcher
