// The failure check's question on Windows: dialog 231 with the stack trace.
#include "ui/exception_dialog.h"

#include <windows.h>

#include "platform/windows/wide_text.h"
#include "ui/splash_screen.h"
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
  return platform::toWide(text, CP_UTF8);
}

// How each control follows the dialog's size: the trace and its frame grow
// with it, the texts below them and the buttons keep their distance to the
// bottom (the buttons also to the right edge).
struct Anchor {
  int id;
  bool moveRight, moveDown, widen, heighten;
};
const Anchor kAnchors[] = {
    {kIgnore, true, true, false, false}, {kStop, true, true, false, false},
    {209, false, false, true, true},     {kStackTrace, false, false, true, true},
    {210, false, false, true, false},    {211, false, true, true, false},
    {212, false, true, true, false},
};
const std::size_t kAnchorCount = sizeof kAnchors / sizeof kAnchors[0];

// One showing of the dialog: the trace to show and the layout as the
// template made it, which resizing starts from.
struct ExceptionDialog {
  std::wstring trace;
  SIZE initialClient{};
  SIZE initialWindow{};
  RECT initialRects[kAnchorCount]{};
};

void rememberLayout(HWND window, ExceptionDialog& dialog) {
  RECT client{};
  GetClientRect(window, &client);
  dialog.initialClient = {client.right, client.bottom};
  RECT frame{};
  GetWindowRect(window, &frame);
  dialog.initialWindow = {frame.right - frame.left, frame.bottom - frame.top};
  for (std::size_t i = 0; i < kAnchorCount; ++i) {
    RECT& rect = dialog.initialRects[i];
    GetWindowRect(GetDlgItem(window, kAnchors[i].id), &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  }
}

void followSize(HWND window, const ExceptionDialog& dialog, int width, int height) {
  const int dx = width - dialog.initialClient.cx;
  const int dy = height - dialog.initialClient.cy;
  for (std::size_t i = 0; i < kAnchorCount; ++i) {
    const Anchor& anchor = kAnchors[i];
    const RECT& rect = dialog.initialRects[i];
    MoveWindow(GetDlgItem(window, anchor.id), rect.left + (anchor.moveRight ? dx : 0),
               rect.top + (anchor.moveDown ? dy : 0),
               rect.right - rect.left + (anchor.widen ? dx : 0),
               rect.bottom - rect.top + (anchor.heighten ? dy : 0), FALSE);
  }
  InvalidateRect(window, nullptr, TRUE);
}

INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<ExceptionDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      dialog = reinterpret_cast<ExceptionDialog*>(lParam);
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      rememberLayout(window, *dialog);
      SetDlgItemTextW(window, kStackTrace, dialog->trace.c_str());
      ui::showExecutableIcon(window);
      SendDlgItemMessageW(window, kErrorIcon, STM_SETICON,
                          reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_ERROR)), 0);
      return TRUE;
    case WM_SIZE:
      if (dialog != nullptr && wParam != SIZE_MINIMIZED) {
        followSize(window, *dialog, LOWORD(lParam), HIWORD(lParam));
      }
      return TRUE;
    case WM_GETMINMAXINFO:
      // Never smaller than the template: the texts need their room.
      if (dialog != nullptr) {
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {dialog->initialWindow.cx,
                                                                 dialog->initialWindow.cy};
      }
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

// The dialog is a window of its own and always shows the trace.
UncaughtExceptionChoice askAboutUncaughtException(const std::string& stackTrace,
                                                  bool /*traceOnConsole*/, bool serviceMode) {
  if (serviceMode || !ui::desktopIsVisible()) {
    return UncaughtExceptionChoice::Ignore;
  }
  // The splash stays above every other window, and would hide the dialog.
  closeSplashScreen();
  ExceptionDialog dialog;
  dialog.trace = shownTrace(stackTrace);
  const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(231), nullptr,
                                         dialogProc, reinterpret_cast<LPARAM>(&dialog));
  return answer == kStop ? UncaughtExceptionChoice::Stop : UncaughtExceptionChoice::Ignore;
}

}  // namespace launcher
