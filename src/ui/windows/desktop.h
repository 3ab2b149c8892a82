// What the launcher's windows need from the session they appear in.
#pragma once

#include <windows.h>

namespace launcher::ui {

// True when the process's window station is one a user sees. A service runs
// in a window station of its own that nobody looks at, where a modal dialog
// would wait forever.
bool desktopIsVisible();

// Puts the executable's own icon, the one a branded copy carries, in
// `window`'s caption and on its task bar button: a resizable dialog would
// show the system's default application icon there otherwise.
void showExecutableIcon(HWND window);

// COM, initialised for the calling thread while the object lives: the folder
// browser's new style and the shell's "open" need it.
class ComScope {
public:
  ComScope();
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ComScope(ComScope&&) = delete;
  ComScope& operator=(ComScope&&) = delete;

private:
  bool initialized_;
};

}  // namespace launcher::ui
