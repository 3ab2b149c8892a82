#include "ui/windows/desktop.h"

#include <objbase.h>
#include <windows.h>

namespace launcher::ui {

bool desktopIsVisible() {
  const HWINSTA station = GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  if (station == nullptr ||
      GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, nullptr) == FALSE) {
    return false;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

void showExecutableIcon(HWND window) {
  // Icon 1 of res/launcher.rc; the branding tool replaces its images under
  // the same id. A shared icon would come back at the first size asked for,
  // so each size is loaded once and kept for the process's life.
  const auto load = [](int width, int height) {
    return LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                      GetSystemMetrics(width), GetSystemMetrics(height), 0);
  };
  static const HANDLE big = load(SM_CXICON, SM_CYICON);
  static const HANDLE small = load(SM_CXSMICON, SM_CYSMICON);
  if (big != nullptr) {
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  }
  if (small != nullptr) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  }
}

// A thread that already runs COM in another mode keeps it; the launcher
// then leaves it alone rather than taking it down afterwards.
ComScope::ComScope()
    : initialized_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComScope::~ComScope() {
  if (initialized_) {
    CoUninitialize();
  }
}

}  // namespace launcher::ui
