// Dialogs on a Linux desktop through the desktop's own tool: zenity (GNOME
// and most others), kdialog (KDE), or xmessage, which every X server's
// clients include, as the last resort. A launcher started from a desktop
// file has no terminal, and its standard error goes where nobody looks.
#pragma once

#include <string>

namespace launcher::desktop {

// True when a desktop can show a window (DISPLAY or WAYLAND_DISPLAY is set)
// and standard error is no terminal, so that nobody reads what goes there:
// the case of a start from a desktop file. A start from a terminal whose
// standard input alone is redirected still shows its texts there.
bool isDesktopWithoutTerminal();

// Shows `text` as an error under the executable's name and waits until it
// is closed. False when no tool is installed or none could show it.
bool showError(const std::string& text);

// Shows `text` as a note, the same way.
bool showNote(const std::string& text);

enum class Answer { Yes, No, NotAsked };

// Asks `text` with the buttons `yes` and `no`, `no` being the default, and
// waits for the answer. Closing the window counts as `no`; NotAsked when no
// tool is installed or none could ask.
Answer ask(const std::string& text, const std::string& yes, const std::string& no);

// True when the desktop's tool can let the user choose a folder (zenity or
// kdialog); xmessage can only show texts.
bool canChooseFolder();

// Shows the error `text` followed by `address`, a link where the tool shows
// links, and `after` (when not empty), with the buttons `choose` (the
// default) and `cancel`. Yes for `choose`; No for `cancel` or a closed
// window; NotAsked when no tool could ask.
Answer offerWithLink(const std::string& text, const std::string& address, const std::string& after,
                     const std::string& choose, const std::string& cancel);

// Lets the user choose a folder in the tool's folder chooser titled `title`.
// False when the user cancelled or no tool could ask.
bool chooseFolder(const std::string& title, std::string& folder);

}  // namespace launcher::desktop
