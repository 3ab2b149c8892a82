// The hyperlink control in a real window under wine: where the text lies,
// the cursor, clicks and keys, the colours from the browser settings, and
// the pixels it paints. Opening the link is watched through open_probe.exe,
// built beside this test, which leaves a marker file when it is started.
#include "ui/windows/hyperlink_control.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which the common controls' header needs.
#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

namespace launcher::ui {
namespace {

// The longest a test waits for a state it needs: long enough for a loaded
// machine, so that reaching it only ends a wait for a state that never comes.
constexpr DWORD kCeilingMs = 120000;

const char* const kSettingsKey = "Software\\Microsoft\\Internet Explorer\\Settings";

// Windows of this test go to a desktop of its own, set up with the test's X
// display: the prefix's default desktop may have been made without one, and
// a process takes its window driver from the desktop it starts on (the
// common controls register their classes before main). So the test starts
// itself again on its own desktop, before main, and ends with that run's
// exit code.
const char* const kDesktop = "LauncherHyperlinkTests";

bool onOwnDesktop() {
  char name[64] = {};
  GetUserObjectInformationA(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof name,
                            nullptr);
  return lstrcmpiA(name, kDesktop) == 0;
}

struct RunOnOwnDesktop {
  RunOnOwnDesktop() {
    if (onOwnDesktop() ||
        CreateDesktopA(kDesktop, nullptr, nullptr, 0, GENERIC_ALL, nullptr) == nullptr) {
      return;
    }
    std::string desktopName = std::string("WinSta0\\") + kDesktop;
    std::string commandLine = GetCommandLineA();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktopName.data();
    PROCESS_INFORMATION child{};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &child) == FALSE) {
      return;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    ExitProcess(code);
  }
} const runOnOwnDesktop;

// The parent paints statics on yellow and hands out the GUI font. It
// counts the default button's presses, which the dialog manager sends as
// WM_COMMAND IDOK.
const COLORREF kBackground = RGB(255, 255, 0);
int defaultButtonPresses = 0;

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static const HBRUSH background = CreateSolidBrush(kBackground);
  if (message == WM_CTLCOLORSTATIC) {
    return reinterpret_cast<LRESULT>(background);
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    ++defaultButtonPresses;
    return 0;
  }
  if (message == WM_GETFONT) {
    return reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The probe lies beside the test program, whose folder the suite makes the
// current one: the link's text is then as short as a web address, whatever
// folder the build tree lies in, and fits the control.
std::string probePath() { return "open_probe.exe"; }

void enterTestProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
         path.size()) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  SetCurrentDirectoryW(path.substr(0, path.rfind(L'\\')).c_str());
}

// Sets "Anchor Color" values for the time of one test and puts back what
// was there before.
class BrowserColors {
public:
  BrowserColors() {
    RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
  }
  ~BrowserColors() {
    for (const auto& [name, before] : saved_) {
      if (before.empty()) {
        RegDeleteValueA(key_, name.c_str());
      } else {
        RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(before.c_str()),
                       static_cast<DWORD>(before.size() + 1));
      }
    }
    RegCloseKey(key_);
  }
  BrowserColors(const BrowserColors&) = delete;
  BrowserColors& operator=(const BrowserColors&) = delete;

  void set(const std::string& name, const std::string& value, DWORD type = REG_SZ) {
    save(name);
    if (type == REG_DWORD) {
      const DWORD number = 255;
      RegSetValueExA(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                     sizeof number);
    } else {
      RegSetValueExA(key_, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    }
  }
  void remove(const std::string& name) {
    save(name);
    RegDeleteValueA(key_, name.c_str());
  }

private:
  void save(const std::string& name) {
    if (saved_.count(name) == 0) {
      char before[256] = {};
      DWORD size = sizeof before;
      DWORD type = 0;
      const bool present =
          RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(before),
                           &size) == ERROR_SUCCESS &&
          type == REG_SZ;
      saved_[name] = present ? before : "";
    }
  }

  HKEY key_ = nullptr;
  std::map<std::string, std::string> saved_;
};

class HyperlinkControlTest : public testing::Test {
protected:
  // One parent for all tests: wine waits a while for each top-level window
  // that goes away on an X server without a window manager.
  static void SetUpTestSuite() {
    enterTestProgramFolder();
    WNDCLASSA parentClass{};
    parentClass.lpfnWndProc = parentProc;
    parentClass.hInstance = GetModuleHandleA(nullptr);
    parentClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    parentClass.lpszClassName = "HyperlinkTestParent";
    RegisterClassA(&parentClass);
    parent = CreateWindowExA(0, "HyperlinkTestParent", "link test", WS_POPUP | WS_VISIBLE, 100, 100,
                             400, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  static void TearDownTestSuite() { DestroyWindow(parent); }

  void SetUp() override {
    ASSERT_NE(parent, nullptr);
    DeleteFileA((probePath() + ".opened").c_str());
  }

  void TearDown() override {
    for (const HWND link : links) {
      DestroyWindow(link);
    }
    DeleteFileA((probePath() + ".opened").c_str());
  }

  // A static of 300 x 40 pixels at (10, 10) in the parent, made a link.
  HWND makeLink(HyperlinkControl& control, const std::string& text, DWORD alignment = SS_LEFT) {
    const HWND window =
        CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | alignment, 10, 10, 300,
                        40, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(control.attach(window));
    links.push_back(window);
    UpdateWindow(parent);
    return window;
  }

  // A point of the link window in client coordinates as an lParam.
  static LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

  // The probe is a process of its own, which a loaded machine may start
  // late; only a probe that never comes ends the wait.
  static bool probeWasOpened() {
    const std::string marker = probePath() + ".opened";
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES) {
      if (GetTickCount() - start > kCeilingMs) {
        return false;
      }
      Sleep(50);
    }
    return true;
  }

  // How many pixels of each colour the control paints for WM_PRINTCLIENT.
  static std::map<COLORREF, int> paintedColors(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    GdiFlush();
    std::map<COLORREF, int> counts;
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < client.right * client.bottom; ++i) {
      ++counts[RGB(pixels[i * 4 + 2], pixels[i * 4 + 1], pixels[i * 4])];
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return counts;
  }

  static HWND parent;
  std::vector<HWND> links;
};

HWND HyperlinkControlTest::parent = nullptr;

TEST_F(HyperlinkControlTest, TheLinkRectangleCoversTheTextWhereItsAlignmentPutsIt) {
  HyperlinkControl left;
  makeLink(left, "https://java.com/", SS_LEFT);
  const RECT& text = left.linkRect();
  const LONG width = text.right - text.left;
  EXPECT_EQ(text.left, 0);
  EXPECT_EQ(text.top, 0);
  EXPECT_GT(width, 20);
  EXPECT_LT(width, 300);
  EXPECT_GT(text.bottom, 5);
  EXPECT_LE(text.bottom, 40);

  HyperlinkControl centre;
  makeLink(centre, "https://java.com/", SS_CENTER);
  EXPECT_EQ(centre.linkRect().left, (300 - width) / 2);
  EXPECT_EQ(centre.linkRect().right - centre.linkRect().left, width);

  HyperlinkControl right;
  makeLink(right, "https://java.com/", SS_RIGHT);
  EXPECT_EQ(right.linkRect().right, 300);
  EXPECT_EQ(right.linkRect().left, 300 - width);
}

TEST_F(HyperlinkControlTest, TheHandShowsOnlyOverTheText) {
  HyperlinkControl control;
  const HWND window = makeLink(control, "https://java.com/");
  ICONINFO hand{};
  ASSERT_NE(GetIconInfo(control.handCursor(), &hand), FALSE);
  EXPECT_EQ(hand.fIcon, FALSE);
  EXPECT_EQ(hand.xHotspot, 5u);  // the fingertip
  EXPECT_EQ(hand.yHotspot, 0u);
  DeleteObject(hand.hbmMask);
  DeleteObject(hand.hbmColor);

  const RECT& text = control.linkRect();
  const auto cursorAt = [&](int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  };
  EXPECT_EQ(cursorAt((text.left + text.right) / 2, (text.top + text.bottom) / 2), TRUE);
  EXPECT_EQ(GetCursor(), control.handCursor());
  cursorAt(text.right + 5, text.top + 2);
  EXPECT_NE(GetCursor(), control.handCursor());

  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(SendMessageA(window, WM_MOUSEMOVE, 0, at(text.left + 2, text.top + 2)), 0);
  EXPECT_EQ(GetCursor(), control.handCursor());
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  SendMessageA(window, WM_MOUSEMOVE, 0, at(text.right + 5, text.top + 2));
  EXPECT_NE(GetCursor(), control.handCursor());
}

TEST_F(HyperlinkControlTest, OnlyAPressAndReleaseOnTheTextOpensTheLink) {
  HyperlinkControl control;
  const HWND window = makeLink(control, probePath());
  const RECT& text = control.linkRect();
  const LPARAM inside = at(text.left + 2, text.top + 2);
  const LPARAM outside = at(text.right + 5, text.top + 2);
  ASSERT_LT(text.right + 5, 300);
  SetFocus(parent);

  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, outside);
  EXPECT_NE(GetFocus(), window);
  EXPECT_NE(GetCapture(), window);
  SendMessageA(window, WM_LBUTTONUP, 0, outside);

  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(GetCapture(), window);
  SendMessageA(window, WM_LBUTTONUP, 0, outside);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(control.visited());

  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  SendMessageA(window, WM_LBUTTONUP, 0, inside);
  EXPECT_TRUE(control.visited());
  EXPECT_TRUE(probeWasOpened());
}

TEST_F(HyperlinkControlTest, EnterAndSpaceOpenTheLinkAndOtherCharactersAreSwallowed) {
  HyperlinkControl control;
  const HWND window = makeLink(control, probePath());
  EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS);
  for (const char typed : {'x', '\t', 'A'}) {
    EXPECT_EQ(SendMessageA(window, WM_CHAR, static_cast<WPARAM>(typed), 0), 0);
  }
  EXPECT_FALSE(control.visited());
  EXPECT_EQ(GetFileAttributesA((probePath() + ".opened").c_str()), INVALID_FILE_ATTRIBUTES);
  SendMessageA(window, WM_CHAR, VK_SPACE, 0);
  EXPECT_TRUE(control.visited());
  EXPECT_TRUE(probeWasOpened());

  HyperlinkControl other;
  const HWND otherWindow = makeLink(other, probePath());
  SendMessageA(otherWindow, WM_CHAR, VK_RETURN, 0);
  EXPECT_TRUE(other.visited());
}

// Runs the dialog's message loop for what is queued now.
void pump(HWND dialog) {
  MSG queued{};
  while (PeekMessageA(&queued, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    if (IsDialogMessageA(dialog, &queued) == FALSE) {
      TranslateMessage(&queued);
      DispatchMessageA(&queued);
    }
  }
}

// Runs the dialog's message loop until `reached` holds; false when it does
// not within the ceiling. The X server's events come when they come, later
// on a loaded machine, so the test waits for the state they bring.
template <typename Condition>
bool pumpUntil(HWND dialog, Condition reached) {
  const DWORD start = GetTickCount();
  for (;;) {
    pump(dialog);
    if (reached()) {
      return true;
    }
    if (GetTickCount() - start > kCeilingMs) {
      return false;
    }
    Sleep(10);
  }
}

// A key pressed and released the way a dialog's message loop sees it: each
// message, and the characters TranslateMessage makes of it, goes through
// the dialog manager first.
void pressKey(HWND dialog, WPARAM key) {
  for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    MSG typed{};
    typed.hwnd = GetFocus();
    typed.message = message;
    typed.wParam = key;
    typed.lParam = message == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001);
    typed.time = GetTickCount();
    if (IsDialogMessageA(dialog, &typed) == FALSE) {
      TranslateMessage(&typed);
      DispatchMessageA(&typed);
    }
    pump(dialog);
  }
}

// In a dialog the link is reached with Tab and opened with Enter or Space;
// Enter on the link must not press the dialog's default button instead.
TEST_F(HyperlinkControlTest, TabReachesTheLinkAndEnterOrSpaceOpenItInADialog) {
  for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_SPACE}}) {
    DeleteFileA((probePath() + ".opened").c_str());
    const HWND button = CreateWindowExA(
        0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 60, 80, 24,
        parent, reinterpret_cast<HMENU>(IDOK), GetModuleHandleA(nullptr), nullptr);
    HyperlinkControl control;
    const HWND window = makeLink(control, probePath());
    SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_TABSTOP);
    links.push_back(button);
    // The parent must be the active window, or the dialog manager's moves of
    // the focus come to nothing; the X server tells wine so in events that
    // the pumping takes in.
    SetForegroundWindow(parent);
    ASSERT_TRUE(pumpUntil(parent, [] {
      return GetForegroundWindow() == parent && GetActiveWindow() == parent;
    })) << "the parent never became the active window";
    SetFocus(button);
    ASSERT_TRUE(pumpUntil(parent, [&] { return GetFocus() == button; }));
    defaultButtonPresses = 0;

    pressKey(parent, VK_TAB);
    EXPECT_TRUE(pumpUntil(parent, [&] { return GetFocus() == window; }))
        << "Tab from the button reaches the link";
    pressKey(parent, key);
    EXPECT_TRUE(control.visited()) << key;
    EXPECT_TRUE(probeWasOpened()) << key;
    EXPECT_EQ(defaultButtonPresses, 0) << key;

    // With the focus on the button, Enter is still the default button's.
    SetFocus(button);
    pressKey(parent, VK_RETURN);
    EXPECT_EQ(defaultButtonPresses, 1) << key;
    DestroyWindow(window);
    DestroyWindow(button);
    links.clear();
  }
}

TEST_F(HyperlinkControlTest, ATargetThatCannotBeOpenedLeavesTheLinkUnvisited) {
  HyperlinkControl control;
  const HWND window = makeLink(control, "C:\\no such folder\\no such program.exe");
  SendMessageA(window, WM_CHAR, VK_RETURN, 0);
  EXPECT_FALSE(control.visited());
}

TEST_F(HyperlinkControlTest, LinkColoursComeFromTheBrowserSettingsWhenTheyFit) {
  struct Case {
    const char* value;
    DWORD type;
    COLORREF expected;
  };
  const COLORREF blue = RGB(0, 0, 255);
  const Case cases[] = {
      {"255,0,0", REG_SZ, RGB(255, 0, 0)},
      {"255,255,255", REG_SZ, RGB(255, 255, 255)},  // 11 characters still fit
      {"255, 255, 255", REG_SZ, blue},              // 13 characters do not
      {"12,34", REG_SZ, blue},
      {"300,0,0", REG_SZ, RGB(44, 0, 0)},
      {"1,2,255,9", REG_SZ, RGB(1, 2, 255)},
      {"-1,0,0", REG_SZ, blue},
      {"0,0,", REG_SZ, blue},
      {"0,128,0", REG_EXPAND_SZ, RGB(0, 128, 0)},
      {"", REG_DWORD, blue},
  };
  for (const Case& c : cases) {
    BrowserColors colors;
    colors.set("Anchor Color", c.value, c.type);
    colors.remove("Anchor Color Visited");
    HyperlinkControl control;
    makeLink(control, "https://java.com/");
    EXPECT_EQ(control.linkColor(), c.expected) << c.value;
    EXPECT_EQ(control.visitedColor(), RGB(128, 0, 128)) << c.value;
  }
  BrowserColors colors;
  colors.set("Anchor Color Visited", "0,99,0");
  HyperlinkControl control;
  makeLink(control, "https://java.com/");
  EXPECT_EQ(control.visitedColor(), RGB(0, 99, 0));
}

TEST_F(HyperlinkControlTest, TheTextIsPaintedInTheLinkThenTheVisitedColourOnTheDialogsBackground) {
  BrowserColors colors;
  colors.set("Anchor Color", "255,0,0");
  colors.set("Anchor Color Visited", "0,160,0");
  HyperlinkControl control;
  const HWND window = makeLink(control, probePath());
  const COLORREF red = RGB(255, 0, 0);
  const COLORREF green = RGB(0, 160, 0);

  std::map<COLORREF, int> painted = paintedColors(window);
  EXPECT_GT(painted[red], 20);  // the underline alone is longer
  EXPECT_EQ(painted[green], 0);
  EXPECT_GT(painted[kBackground], 300 * 40 / 2);

  SendMessageA(window, WM_CHAR, VK_SPACE, 0);
  ASSERT_TRUE(control.visited());
  painted = paintedColors(window);
  EXPECT_GT(painted[green], 20);
  EXPECT_EQ(painted[red], 0);

  EnableWindow(window, FALSE);
  painted = paintedColors(window);
  EXPECT_GT(painted[GetSysColor(COLOR_GRAYTEXT)], 20);
  EXPECT_EQ(painted[green], 0);
}

TEST_F(HyperlinkControlTest, TheTooltipShowsTheTargetOverTheText) {
  HyperlinkControl control;
  makeLink(control, "https://java.com/");
  ASSERT_NE(IsWindow(control.tooltip()), FALSE);
  EXPECT_EQ(SendMessageA(control.tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);
  char text[256] = {};
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.lpszText = text;
  ASSERT_NE(SendMessageA(control.tooltip(), TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)), 0);
  EXPECT_STREQ(text, "https://java.com/");
  EXPECT_TRUE(EqualRect(&tool.rect, &control.linkRect()));
}

TEST_F(HyperlinkControlTest, ADestroyedWindowTakesItsTooltipAlongAndIsLetGo) {
  HyperlinkControl control;
  const HWND window = makeLink(control, "https://java.com/");
  const HWND tooltip = control.tooltip();
  DestroyWindow(window);
  EXPECT_EQ(IsWindow(tooltip), FALSE);
  EXPECT_EQ(control.window(), nullptr);
}

}  // namespace
}  // namespace launcher::ui
