// The launcher's texts in a message box, under the executable's name.
#include "core/message_box.h"

#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/windows/wide_text.h"
#include "ui/splash_screen.h"
#include "ui/windows/desktop.h"

namespace launcher::ui {

namespace {

// "MyApp" for C:\Apps\MyApp.exe: the name the user started.
std::wstring executableTitle() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot > 0) {
    name.resize(dot);
  }
  return name;
}

}  // namespace

bool showsMessages() { return platform::isWindowedProgram(); }

bool showMessage(const std::string& text, MessageKind kind) {
  // A service's window station is one nobody sees: a box there would wait
  // forever.
  if (!desktopIsVisible()) {
    return false;
  }
  // The catalogue's texts that end a console line end in a line break,
  // which a box need not show.
  std::string shown = text;
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) {
    shown.pop_back();
  }
  // The splash stays above every other window, and would hide the box.
  closeSplashScreen();
  const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : MB_ICONINFORMATION;
  return MessageBoxW(nullptr, platform::toWide(shown).c_str(), executableTitle().c_str(),
                     MB_OK | icon | MB_SETFOREGROUND) != 0;
}

}  // namespace launcher::ui
