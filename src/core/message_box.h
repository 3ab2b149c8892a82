// A message in a window of its own, for the launcher's texts where nobody
// reads a console: the windowed launcher on Windows shows its errors this
// way, and the Linux launcher started from a desktop without a terminal.
//
//   ui::showMessage(text, ui::MessageKind::Error);
#pragma once

#include <string>

namespace launcher::ui {

enum class MessageKind { Error, Note };

// True where nobody reads the launcher's console output, so that its errors
// and notes go to windows as well: the windowed launcher on Windows, and on
// Linux a start from a desktop (a display, no terminal on standard error)
// that no service manager made.
bool showsMessages();

// Shows `text` (the process's code page) under the executable's name and
// waits until the user has closed it. False when no window could be shown,
// for there was nobody to see it (a service, no display) or it failed.
bool showMessage(const std::string& text, MessageKind kind);

}  // namespace launcher::ui
