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
