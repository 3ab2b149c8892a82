// The failure check's question on Windows: dialog 231 with the stack trace.
#include "ui/exception_dialog.h"

#include <windows.h>

#include "ui/windows/desktop.h"

namespace launcher {

namespace {

enum Control : int {
  kIgnore = IDOK,
  kStop = IDCANCEL,
  kErrorIcon = 204,
  kStackTrace = 208,
};

// The trace as the edit control shows it: UTF-16, since the VM's text may
// hold characters the ANSI code page lacks, with CR LF line ends.
std::wstring shownTrace(const std::string& utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) {
      text += '\r';
    }
    text += utf8[i];
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  }
  return wide;
}

INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(window, kStackTrace, reinterpret_cast<const std::wstring*>(lParam)->c_str());
      SendDlgItemMessageW(window, kErrorIcon, STM_SETICON,
                          reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_ERROR)), 0);
      return TRUE;
    case WM_CLOSE:
      // Closing the window keeps the program and its data, as Ignore does.
      EndDialog(window, kIgnore);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kIgnore) {
        EndDialog(window, kIgnore);
      } else if (LOWORD(wParam) == kStop) {
        // The dialog manager turns Escape into the Stop button's command;
        // only a real press of Stop may lose the user's unsaved data.
        EndDialog(window, GetKeyState(VK_ESCAPE) < 0 ? kIgnore : kStop);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

UncaughtExceptionChoice askAboutUncaughtException(const std::string& stackTrace, bool serviceMode) {
  if (serviceMode || !ui::desktopIsVisible()) {
    return UncaughtExceptionChoice::Ignore;
  }
  const std::wstring trace = shownTrace(stackTrace);
  const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(231), nullptr,
                                         dialogProc, reinterpret_cast<LPARAM>(&trace));
  return answer == kStop ? UncaughtExceptionChoice::Stop : UncaughtExceptionChoice::Ignore;
}

}  // namespace launcher
