// Loading message texts and printing diagnostics. Every diagnostic is one
// "Error: %s \n" frame on standard output, written by a single call so that
// frames from different threads never interleave.
//
//   printError(formatText(loadMessage(MessageId::MainClassNotFound), mainClass.c_str()));
#pragma once

#include <initializer_list>
#include <string>

#include "core/message_ids.h"
#include "platform/system_error.h"

namespace launcher {

// The text of message `id` in the calling thread's language; empty when the
// id has no text.
std::string loadMessage(MessageId id);

// printf-style formatting of a loaded text into a string of exactly the
// needed length. Texts hold only %s, %d and %% (the catalogue's build step
// refuses others), and those are filled here as printf fills them.
std::string formatText(const std::string& format, const char* argument);
std::string formatText(const std::string& format, const char* argument, int number);
std::string formatText(const std::string& format, const char* first, const char* second);
std::string formatText(const std::string& format, int first, int second);
// Texts with more than two %s, each filled in turn.
std::string formatText(const std::string& format, std::initializer_list<const char*> texts);

// Writes "Error: <text> \n"; the text is not interpreted as a format. The
// windowed launcher also shows the text in a message box.
void printError(const std::string& text);

// An error and the line that says why, each written as printError writes
// it; the windowed launcher shows both in one box, since a second box would
// come only after the user has dismissed the first.
void printErrorWithReason(const std::string& text, const std::string& reason);

// Writes "<text>\n" on standard error: a remark that is no error, such as
// the java command's note that it took options from the environment. The
// windowed launcher writes it only where it has a standard error, as the
// Java program's output.
void printNote(const std::string& text);

// A note about something the user just did, which the windowed launcher
// also shows in a box: the user is at the desktop and would not learn of it
// otherwise.
void printUserNote(const std::string& text);

// A failed system call, as the platform words its errors
// (platform::systemErrorWording): MessageId::WindowsException with `reason`
// and the system's error code (Windows), or MessageId::SystemErrorText with
// `reason` and the system's own words (Linux: the C library's or the
// dynamic loader's text, which says more than an error number).
void printSystemError(MessageId reason, const platform::SystemError& error);

}  // namespace launcher
