// Drives a dialog of another process the way a user would, for the wine
// tests of the launcher's dialogs. Each argument is one step, done in order:
//
//   launch OUT ERR COMMAND
//                     starts COMMAND (a command line) on a desktop of the
//                     driver's own, with standard output and error going to
//                     the files OUT and ERR
//   wait CAPTION      finds the top-level dialog with this caption, once it
//                     shows and its thread takes messages
//   text ID           prints "text ID: <the control's text>"
//   enabled ID        prints "enabled ID: yes" or "enabled ID: no"
//   focus             prints "focus: ID" of the control that has the focus
//   browse PATH       presses Browse (202), picks PATH in the folder browser
//                     and confirms it
//   browse-cancel     presses Browse and cancels the folder browser
//   press ID          clicks the button ID
//   key VK            presses and releases the virtual key VK (decimal)
//   type VK           brings the dialog to the front and types the virtual key
//                     VK (decimal) as keyboard input, which the dialog's own
//                     thread sees pressed; waits until the focus has moved or
//                     the dialog has closed (keys that do neither are not
//                     typed by the tests)
//   resize W H        makes the dialog W x H pixels large
//   size ID           prints "size ID: <width> <height>" of the control
//   placement         prints "placement: centred" when the dialog stands in
//                     the middle of the work area, else its rectangle
//   close             chooses Close from the window menu
//   shot FILE         writes a picture of the dialog as it is on the screen
//                     to FILE (a 32-bit BMP)
//   gone              waits until the dialog has closed
//   exit              waits for the started program's end and prints
//                     "exit: <its exit code>"
//
// Every wait is for a state, with a ceiling of five minutes that only ends a
// wait for a state that never comes. Exits with 0 when every step could be
// done, with 2 at the first that could not (a window that did not come or
// did not go); a started program that is still running then is ended.
//
// The desktop of its own matters under wine: the prefix's default desktop
// may have been made by a process without an X display, and every window
// on it would then be created without one. A new desktop is set up by the
// first program that shows a window on it, with that program's display.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HWND dialog = nullptr;
PROCESS_INFORMATION started{};
// DIALOG_DRIVER_DESKTOP names the desktop, so that tests on X servers of
// their own that run side by side, or one after another, do not share one:
// a desktop stays tied to the display of the program that made it.
std::string desktopName() {
  const char* name = std::getenv("DIALOG_DRIVER_DESKTOP");
  return name != nullptr && name[0] != '\0' ? name : "LauncherDialogTests";
}

HANDLE inheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool launch(const std::string& out, const std::string& err, std::string commandLine) {
  const std::string name = desktopName();
  const HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  if (desktop == nullptr || SetThreadDesktop(desktop) == FALSE) {
    return false;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string fullName = "WinSta0\\" + name;
  startup.lpDesktop = fullName.data();
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritableFile(out);
  startup.hStdError = inheritableFile(err);
  const bool created = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &started) != FALSE;
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  return created;
}

constexpr DWORD kCeilingMs = 300000;

bool waitForExit() {
  if (started.hProcess == nullptr ||
      WaitForSingleObject(started.hProcess, kCeilingMs) != WAIT_OBJECT_0) {
    return false;
  }
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  std::printf("exit: %d\n", static_cast<int>(code));
  return true;
}

// Polls `found` every 50 ms until it holds or the ceiling is reached.
template <typename Found>
bool waitFor(Found found) {
  const DWORD start = GetTickCount();
  while (!found()) {
    if (GetTickCount() - start > kCeilingMs) {
      return false;
    }
    Sleep(50);
  }
  return true;
}

// True once the dialog's thread has handled everything sent to it before:
// a message sent to another thread is handled only when that thread takes
// messages, so the answer comes once the dialog's set-up or layout is done.
bool dialogAnswers() {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kCeilingMs, &result) != 0;
}

// The control of the dialog that has the focus, or null.
HWND dialogFocus() {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
  return thread.hwndFocus;
}

struct OwnedSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK findOwned(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<OwnedSearch*>(parameter);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
      std::string(className) == "#32770") {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The folder browser the dialog opened.
HWND waitForBrowser() {
  OwnedSearch search{dialog, nullptr};
  waitFor([&] {
    EnumWindows(findOwned, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

// Selects `path` in the other process's folder browser: the message carries
// a pointer, so the text is written into that process's memory first.
bool selectInBrowser(HWND browser, const std::string& path) {
  DWORD processId = 0;
  GetWindowThreadProcessId(browser, &processId);
  const HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ, FALSE, processId);
  if (process == nullptr) {
    return false;
  }
  void* remote = VirtualAllocEx(process, nullptr, path.size() + 1, MEM_COMMIT, PAGE_READWRITE);
  const bool written = remote != nullptr &&
                       WriteProcessMemory(process, remote, path.c_str(), path.size() + 1, nullptr);
  if (written) {
    SendMessageA(browser, WM_USER + 102 /* BFFM_SETSELECTIONA */, TRUE,
                 reinterpret_cast<LPARAM>(remote));
  }
  if (remote != nullptr) {
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return written;
}

std::string controlText(int id) {
  char text[4096] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// One round with the folder browser: opened by the Browse button, the path
// selected, then OK (or Cancel without a path).
bool browseOnce(const std::string* path) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(202, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, 202)));
  const HWND browser = waitForBrowser();
  if (browser == nullptr) {
    return false;
  }
  Sleep(300);
  if (path != nullptr && !selectInBrowser(browser, *path)) {
    return false;
  }
  Sleep(300);
  PostMessageA(browser, WM_COMMAND, path != nullptr ? IDOK : IDCANCEL, 0);
  return waitFor([&] { return IsWindow(browser) == FALSE; });
}

// A browser that is still filling its tree may miss the selection; the
// dialog's path field tells whether the pick arrived.
bool browse(const std::string* path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!browseOnce(path)) {
      return false;
    }
    if (path == nullptr || controlText(201) == *path) {
      return true;
    }
  }
  return false;
}

bool screenshot(const std::string& file) {
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(500);
  RECT rect{};
  GetWindowRect(dialog, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  const DWORD imageSize = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info.bmiHeader;
  header.bfSize = header.bfOffBits + imageSize;
  bool ok = false;
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    ok = std::fwrite(&header, sizeof header, 1, out) == 1 &&
         std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
         std::fwrite(bits, imageSize, 1, out) == 1;
    ok = std::fclose(out) == 0 && ok;
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> steps(argv + 1, argv + argc);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string& step = steps[i];
    const std::string argument = i + 1 < steps.size() ? steps[i + 1] : std::string();
    bool done = true;
    if (step == "launch") {
      done = i + 3 < steps.size() && launch(steps[i + 1], steps[i + 2], steps[i + 3]);
      i += 3;
    } else if (step == "exit") {
      done = waitForExit();
    } else if (step == "wait") {
      done = waitFor([&] {
               dialog = FindWindowA("#32770", argument.c_str());
               return dialog != nullptr && IsWindowVisible(dialog) != FALSE;
             }) &&
             dialogAnswers();
      ++i;
    } else if (step == "text") {
      std::printf("text %s: %s\n", argument.c_str(),
                  controlText(std::atoi(argument.c_str())).c_str());
      ++i;
    } else if (step == "focus") {
      const HWND focus = dialogFocus();
      std::printf("focus: %d\n", focus == nullptr ? 0 : GetDlgCtrlID(focus));
    } else if (step == "enabled") {
      const bool enabled =
          IsWindowEnabled(GetDlgItem(dialog, std::atoi(argument.c_str()))) != FALSE;
      std::printf("enabled %s: %s\n", argument.c_str(), enabled ? "yes" : "no");
      ++i;
    } else if (step == "browse") {
      done = browse(&argument);
      ++i;
    } else if (step == "browse-cancel") {
      done = browse(nullptr);
    } else if (step == "press") {
      const int id = std::atoi(argument.c_str());
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
      ++i;
    } else if (step == "key") {
      const auto key = static_cast<WPARAM>(std::atoi(argument.c_str()));
      PostMessageA(dialog, WM_KEYDOWN, key, 1);
      PostMessageA(dialog, WM_KEYUP, key, 0xC0000001);
      ++i;
    } else if (step == "type") {
      // Keyboard input goes to the foreground window, which the X server
      // makes the dialog only a moment after it was asked to; once active,
      // the dialog gives one of its controls the focus.
      SetForegroundWindow(dialog);
      done = waitFor([&] { return GetForegroundWindow() == dialog && dialogFocus() != nullptr; });
      const HWND before = dialogFocus();
      INPUT keys[2] = {};
      keys[0].type = keys[1].type = INPUT_KEYBOARD;
      keys[0].ki.wVk = keys[1].ki.wVk = static_cast<WORD>(std::atoi(argument.c_str()));
      keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
      done = done && SendInput(2, keys, sizeof keys[0]) == 2 &&
             waitFor([&] { return IsWindow(dialog) == FALSE || dialogFocus() != before; });
      ++i;
    } else if (step == "resize") {
      done = i + 2 < steps.size() &&
             SetWindowPos(dialog, nullptr, 0, 0, std::atoi(steps[i + 1].c_str()),
                          std::atoi(steps[i + 2].c_str()), SWP_NOMOVE | SWP_NOZORDER) != FALSE &&
             dialogAnswers();
      i += 2;
    } else if (step == "size") {
      RECT rect{};
      GetWindowRect(GetDlgItem(dialog, std::atoi(argument.c_str())), &rect);
      std::printf("size %s: %ld %ld\n", argument.c_str(), rect.right - rect.left,
                  rect.bottom - rect.top);
      ++i;
    } else if (step == "placement") {
      RECT rect{};
      RECT work{};
      GetWindowRect(dialog, &rect);
      SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
      const long dx = (rect.left + rect.right) - (work.left + work.right);
      const long dy = (rect.top + rect.bottom) - (work.top + work.bottom);
      if (dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2) {
        std::printf("placement: centred\n");
      } else {
        std::printf("placement: %ld %ld %ld %ld in %ld %ld %ld %ld\n", rect.left, rect.top,
                    rect.right, rect.bottom, work.left, work.top, work.right, work.bottom);
      }
    } else if (step == "close") {
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (step == "shot") {
      done = screenshot(argument);
      ++i;
    } else if (step == "gone") {
      done = waitFor([&] { return IsWindow(dialog) == FALSE; });
    } else {
      std::printf("unknown step %s\n", step.c_str());
      done = false;
    }
    std::fflush(stdout);
    if (!done) {
      std::printf("step failed: %s %s\n", step.c_str(), argument.c_str());
      if (started.hProcess != nullptr) {
        TerminateProcess(started.hProcess, 99);
      }
      return 2;
    }
    Sleep(100);
  }
  return 0;
}
