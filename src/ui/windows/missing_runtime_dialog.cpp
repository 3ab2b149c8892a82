// The missing-runtime dialog on Windows: dialog 201 with the message, the
// error icon, the download link and a Browse button whose pick must hold a
// fitting VM library before OK can be pressed.
#include "ui/missing_runtime_dialog.h"

#include <windows.h>
// After windows.h, which the shell's header needs.
#include <shlobj.h>

#include <cstdio>

#include "core/message_box.h"
#include "core/messages.h"
#include "platform/console.h"
#include "ui/download_address.h"
#include "ui/windows/desktop.h"
#include "ui/windows/hyperlink_control.h"

namespace launcher {

namespace {

// The dialog's controls, as the template in res/dialogs.rc numbers them.
enum Control : int {
  kOk = IDOK,
  kCancel = IDCANCEL,
  kPathField = 201,
  kBrowseButton = 202,
  kMessageText = 203,
  kErrorIcon = 204,
  kDownloadLink = 205,
};

// The window object of one showing of the dialog: routes the dialog
// window's messages to its handlers and owns the download link.
class MissingRuntimeWindow {
public:
  explicit MissingRuntimeWindow(MissingRuntimeDialog& dialog) : dialog_(dialog) {}

  INT_PTR show(HWND owner) {
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(201), owner, dialogProc,
                           reinterpret_cast<LPARAM>(this));
  }

private:
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL onInitDialog();
  void onCommand(int id);
  void onBrowse();
  void centre();

  MissingRuntimeDialog& dialog_;
  HWND window_ = nullptr;
  ui::HyperlinkControl downloadLink_;
};

INT_PTR CALLBACK MissingRuntimeWindow::dialogProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<MissingRuntimeWindow*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->window_ = window;
    return self->onInitDialog();
  }
  auto* self = reinterpret_cast<MissingRuntimeWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  if (self != nullptr && message == WM_COMMAND) {
    self->onCommand(LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

BOOL MissingRuntimeWindow::onInitDialog() {
  downloadLink_.attach(GetDlgItem(window_, kDownloadLink));
  SetDlgItemTextA(window_, kMessageText, dialog_.messageText().c_str());
  SendDlgItemMessageA(window_, kErrorIcon, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_ERROR)), 0);
  EnableWindow(GetDlgItem(window_, kOk), FALSE);
  centre();
  // No control gets the focus from the dialog manager.
  return FALSE;
}

// Over the owner when the user can see it, else over the work area, and
// always inside the work area.
void MissingRuntimeWindow::centre() {
  RECT dialog{};
  GetWindowRect(window_, &dialog);
  RECT workArea{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  RECT around = workArea;
  const HWND owner = GetWindow(window_, GW_OWNER);
  if (owner != nullptr && IsWindowVisible(owner) != FALSE && IsIconic(owner) == FALSE) {
    GetWindowRect(owner, &around);
  }
  const LONG width = dialog.right - dialog.left;
  const LONG height = dialog.bottom - dialog.top;
  LONG x = around.left + (around.right - around.left - width) / 2;
  LONG y = around.top + (around.bottom - around.top - height) / 2;
  if (x < workArea.left) {
    x = workArea.left;
  } else if (x + width > workArea.right) {
    x = workArea.right - width;
  }
  if (y < workArea.top) {
    y = workArea.top;
  } else if (y + height > workArea.bottom) {
    y = workArea.bottom - height;
  }
  SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MissingRuntimeWindow::onCommand(int id) {
  switch (id) {
    case kOk:
      // A disabled OK is not pressed by Enter or by a stray command either:
      // OK always comes with a fitting VM library.
      if (IsWindowEnabled(GetDlgItem(window_, kOk)) != FALSE) {
        EndDialog(window_, 1);
      }
      break;
    case kCancel:
      EndDialog(window_, 2);
      break;
    case kBrowseButton:
      onBrowse();
      break;
    default:
      break;
  }
}

void MissingRuntimeWindow::onBrowse() {
  const std::string title = loadMessage(MessageId::BrowseForJre);
  char displayName[MAX_PATH] = {};
  BROWSEINFOA browse{};
  browse.hwndOwner = window_;
  browse.pidlRoot = nullptr;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
  const PIDLIST_ABSOLUTE picked = SHBrowseForFolderA(&browse);
  if (picked == nullptr) {
    return;
  }
  char path[MAX_PATH] = {};
  const BOOL isPath = SHGetPathFromIDListA(picked, path);
  CoTaskMemFree(picked);
  if (isPath == FALSE) {
    return;
  }
  SetDlgItemTextA(window_, kPathField, path);
  EnableWindow(GetDlgItem(window_, kOk), dialog_.pickFolder(path) ? TRUE : FALSE);
}

}  // namespace

int MissingRuntimeDialog::showModal() {
  INT_PTR result = -1;
  const std::string findingLines = findings().empty() ? "" : findings() + "\n";
  const bool desktopVisible = ui::desktopIsVisible();
  if (desktopVisible) {
    // The dialog's text field holds the message and no more, so what the
    // search passed over goes to standard error, where a console start
    // shows it beside the dialog.
    platform::writeText(platform::StandardStream::Error, findingLines);
    // COM serves the folder browser's new style and the shell's "open" of
    // the download link.
    const ui::ComScope com;
    MissingRuntimeWindow window(*this);
    result = window.show(GetActiveWindow());
  }
  if (result == 1 || result == 2) {
    return static_cast<int>(result);
  }
  // Nobody could be asked (a service's window station, no display): the
  // start still must not fail without a word. The windowed launcher, whose
  // standard error may lead nowhere, tries a plain box where the dialog
  // could not be made.
  const std::string text = messageText() + "\n" LAUNCHER_DOWNLOAD_ADDRESS "\n";
  // Where the dialog was tried, the finding lines went out before it.
  platform::writeText(platform::StandardStream::Error, desktopVisible ? text : text + findingLines);
  if (platform::isWindowedProgram()) {
    (void)ui::showMessage(text + findingLines, ui::MessageKind::Error);
  }
  return 2;
}

}  // namespace launcher
