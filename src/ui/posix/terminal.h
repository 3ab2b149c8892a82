// The launcher's conversation with a user on a terminal: questions go to
// standard error, answers come from standard input.
#pragma once

#include <string>

namespace launcher::terminal {

// True when someone can answer: standard input and standard error are both
// terminals. Started from a script, a service manager or a desktop file,
// nobody can, and a question would wait forever.
bool canAsk();

// True when standard error is a terminal, which can show escape sequences.
bool showsEscapes();

// Writes `text` to standard error as it stands.
void write(const std::string& text);

// Reads one line from standard input, without its line end; false at the
// end of input. Reads byte by byte, so nothing after the line is taken from
// the Java program, which may read standard input later.
bool readLine(std::string& line);

// `text` without the blanks around it.
std::string trimmed(const std::string& text);

// `address` as a hyperlink that terminals which know the OSC 8 sequence
// make clickable, and that others show as the plain address.
std::string hyperlink(const std::string& address);

}  // namespace launcher::terminal
