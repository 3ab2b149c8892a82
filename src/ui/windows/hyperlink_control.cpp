#include "ui/windows/hyperlink_control.h"

#include <memory>
#include <type_traits>

#include "ui/link_color.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstdlib>

namespace launcher::ui {

namespace {

// The window property through which the subclassed window finds its object.
const char* const kObjectProperty = "LauncherHyperlinkControl";

// The hand with the index finger pointing up, 32 x 32 pixels, hotspot on
// the fingertip. Rows of the AND and XOR planes, 4 bytes each, leftmost
// pixel in the highest bit (AND 1, XOR 0: transparent; AND 0, XOR 0: black;
// AND 0, XOR 1: white). Rows not listed are transparent.
struct CursorRows {
  int first;
  int last;
  unsigned char andBits[4];
  unsigned char xorBits[4];
};
const CursorRows kHandRows[] = {
    {0, 0, {0xF9, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x00}},
    {1, 4, {0xF0, 0xFF, 0xFF, 0xFF}, {0x06, 0x00, 0x00, 0x00}},
    {5, 5, {0xF0, 0x3F, 0xFF, 0xFF}, {0x06, 0x00, 0x00, 0x00}},
    {6, 6, {0xF0, 0x07, 0xFF, 0xFF}, {0x06, 0xC0, 0x00, 0x00}},
    {7, 7, {0xF0, 0x01, 0xFF, 0xFF}, {0x06, 0xD8, 0x00, 0x00}},
    {8, 8, {0xF0, 0x00, 0xFF, 0xFF}, {0x06, 0xDA, 0x00, 0x00}},
    {9, 9, {0x10, 0x00, 0x7F, 0xFF}, {0x06, 0xDB, 0x00, 0x00}},
    {10, 10, {0x00, 0x00, 0x7F, 0xFF}, {0x67, 0xFB, 0x00, 0x00}},
    {11, 11, {0x00, 0x00, 0x7F, 0xFF}, {0x77, 0xFF, 0x00, 0x00}},
    {12, 12, {0x80, 0x00, 0x7F, 0xFF}, {0x37, 0xFF, 0x00, 0x00}},
    {13, 13, {0xC0, 0x00, 0x7F, 0xFF}, {0x17, 0xFF, 0x00, 0x00}},
    {14, 14, {0xC0, 0x00, 0x7F, 0xFF}, {0x1F, 0xFF, 0x00, 0x00}},
    {15, 15, {0xE0, 0x00, 0x7F, 0xFF}, {0x0F, 0xFF, 0x00, 0x00}},
    {16, 16, {0xE0, 0x00, 0xFF, 0xFF}, {0x0F, 0xFE, 0x00, 0x00}},
    {17, 18, {0xF0, 0x00, 0xFF, 0xFF}, {0x07, 0xFE, 0x00, 0x00}},
    {19, 20, {0xF8, 0x01, 0xFF, 0xFF}, {0x03, 0xFC, 0x00, 0x00}},
    {21, 21, {0xF8, 0x01, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x00}},
};

HCURSOR createHandCursor() {
  const int size = 32;
  const int rowBytes = size / 8;
  unsigned char andPlane[size * rowBytes];
  unsigned char xorPlane[size * rowBytes];
  for (int i = 0; i < size * rowBytes; ++i) {
    andPlane[i] = 0xFF;
    xorPlane[i] = 0x00;
  }
  for (const CursorRows& rows : kHandRows) {
    for (int row = rows.first; row <= rows.last; ++row) {
      for (int byte = 0; byte < rowBytes; ++byte) {
        andPlane[row * rowBytes + byte] = rows.andBits[byte];
        xorPlane[row * rowBytes + byte] = rows.xorBits[byte];
      }
    }
  }
  return CreateCursor(GetModuleHandleA(nullptr), 5, 0, size, size, andPlane, xorPlane);
}

// Static styles that show a picture or a frame rather than text.
bool showsPicture(LONG_PTR style) {
  const LONG_PTR type = style & SS_TYPEMASK;
  return (type >= SS_ICON && type <= SS_WHITEFRAME) ||
         (type >= SS_OWNERDRAW && type <= SS_ENHMETAFILE);
}

}  // namespace

HyperlinkControl::~HyperlinkControl() {
  // A window that outlives its object must not call into it any more.
  if (window_ != nullptr && IsWindow(window_) != FALSE) {
    if (GetWindowLongPtrA(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(windowProc)) {
      SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWindowProc_));
    }
    RemovePropA(window_, kObjectProperty);
  }
}

bool HyperlinkControl::attach(HWND window) {
  // The object is found through the property from the first message on.
  SetPropA(window, kObjectProperty, this);
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc)));
  if (previous == nullptr) {
    RemovePropA(window, kObjectProperty);
    return false;
  }
  previousWindowProc_ = previous;
  window_ = window;

  char className[8] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, "static") == 0) {
    // A static control takes mouse input only with SS_NOTIFY.
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    SetWindowLongPtrA(window, GWL_STYLE, style | SS_NOTIFY);
    paintsLabel_ = !showsPicture(style);
  }
  handCursor_.reset(createHandCursor());

  if (paintsLabel_) {
    normalFont_ = reinterpret_cast<HFONT>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
    if (normalFont_ == nullptr) {
      normalFont_ = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    }
    LOGFONTA font{};
    if (normalFont_ != nullptr && linkFont_ == nullptr &&
        GetObjectA(normalFont_, sizeof font, &font) != 0) {
      font.lfUnderline = TRUE;
      ownedLinkFont_.reset(CreateFontIndirectA(&font));
      linkFont_ = ownedLinkFont_.get();
    }
  }

  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  tooltip_ =
      CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, window, nullptr, GetModuleHandleA(nullptr), nullptr);

  if (labelText_.empty()) {
    const int length = GetWindowTextLengthA(window);
    if (length > 0) {
      std::string text(static_cast<std::size_t>(length) + 1, '\0');
      text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
      setLabel(text);
    }
  }
  updateLinkRect();
  if (!linkTarget_.empty()) {
    registerTool();
  } else if (!labelText_.empty()) {
    linkTarget_ = labelText_;
    if (IsWindow(tooltip_) != FALSE) {
      registerTool();
    }
  }
  if (paintsLabel_) {
    readLinkColors();
  }
  return true;
}

void HyperlinkControl::setLabel(const std::string& text) {
  labelText_ = text;
  updateLinkRect();
  SetWindowTextA(window_, labelText_.c_str());
}

UINT HyperlinkControl::alignment() const {
  const LONG_PTR type = GetWindowLongPtrA(window_, GWL_STYLE) & SS_TYPEMASK;
  return type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
}

// The text's own rectangle, so that only the text reacts to the mouse.
void HyperlinkControl::updateLinkRect() {
  if (IsWindow(window_) == FALSE || (labelText_.empty() && linkTarget_.empty())) {
    return;
  }
  RECT client{};
  GetClientRect(window_, &client);
  linkRect_ = client;
  if (!paintsLabel_) {
    return;
  }
  const HDC dc = GetDC(window_);
  const HGDIOBJ previousFont = linkFont_ != nullptr ? SelectObject(dc, linkFont_) : nullptr;
  const UINT align = alignment();
  // Measuring starts at the top left corner and wraps at the client width;
  // centred and right-aligned text is moved into place afterwards.
  DrawTextA(dc, shownText().c_str(), -1, &linkRect_, align | DT_CALCRECT | DT_WORDBREAK);
  if (previousFont != nullptr) {
    SelectObject(dc, previousFont);
  }
  ReleaseDC(window_, dc);
  LONG shift = 0;
  if (align == DT_CENTER) {
    shift = (client.right - linkRect_.right) / 2;
  } else if (align == DT_RIGHT) {
    shift = client.right - linkRect_.right;
  }
  OffsetRect(&linkRect_, shift, 0);
}

void HyperlinkControl::registerTool() {
  SendMessageA(tooltip_, TTM_ACTIVATE, TRUE, 0);
  // The size without the last field works with every version of the common
  // controls, whichever the process's manifest selects.
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = 0;
  tool.hwnd = window_;
  tool.uId = 1;
  tool.rect = linkRect_;
  tool.hinst = GetModuleHandleA(nullptr);
  tool.lpszText = linkTarget_.data();
  tool.lParam = 0;
  SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void HyperlinkControl::readLinkColors() {
  // Read access is all the launcher needs: asking for more would lose the
  // user's colours where the key may only be read.
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Settings", 0,
                    KEY_READ, &opened) != ERROR_SUCCESS) {
    return;
  }
  const std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)> key(opened,
                                                                                 RegCloseKey);
  const struct {
    const char* name;
    COLORREF* color;
  } values[] = {{"Anchor Color", &linkColor_}, {"Anchor Color Visited", &visitedColor_}};
  for (const auto& value : values) {
    // Twelve bytes hold the longest value "255,255,255" with its NUL; a
    // longer one does not fit and is not used.
    char buffer[12] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueExA(key.get(), value.name, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0 && buffer[size - 1] == '\0') {
      std::uint32_t color = 0;
      if (parseLinkColor(buffer, color)) {
        *value.color = color;
      }
    }
  }
}

void HyperlinkControl::paint(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  // The dialog decides the background, as it does for its other statics.
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(window_), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(window_)));
  if (brush != nullptr) {
    FillRect(dc, &client, brush);
  }
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF color = IsWindowEnabled(window_) == FALSE ? GetSysColor(COLOR_GRAYTEXT)
                         : visited_                        ? visitedColor_
                                                           : linkColor_;
  const COLORREF previousColor = SetTextColor(dc, color);
  const HFONT font = linkFont_ != nullptr ? linkFont_ : normalFont_;
  const HGDIOBJ previousFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  RECT where = linkRect_;
  DrawTextA(dc, shownText().c_str(), -1, &where, alignment() | DT_WORDBREAK);
  if (GetFocus() == window_) {
    DrawFocusRect(dc, &linkRect_);
  }
  SetTextColor(dc, previousColor);
  SetBkMode(dc, previousMode);
  if (previousFont != nullptr) {
    SelectObject(dc, previousFont);
  }
}

void HyperlinkControl::activate() {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", linkTarget_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) {
    visited_ = true;
    InvalidateRect(window_, nullptr, TRUE);
  }
}

bool HyperlinkControl::inLink(LPARAM point) const {
  const POINT where{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  return PtInRect(&linkRect_, where) != FALSE;
}

void HyperlinkControl::redraw(bool now) {
  InvalidateRect(window_, nullptr, TRUE);
  if (now) {
    UpdateWindow(window_);
  }
}

bool HyperlinkControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL && IsWindow(tooltip_) != FALSE) {
    MSG relayed{window_, message, wParam, lParam, 0, {0, 0}};
    SendMessageA(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  switch (message) {
    case WM_DESTROY:
      if (IsWindow(tooltip_) != FALSE) {
        DestroyWindow(tooltip_);
      }
      tooltip_ = nullptr;
      return false;
    case WM_ERASEBKGND:
      // Painting fills the background itself, without flicker.
      result = 1;
      return true;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (!paintsLabel_) {
        return false;
      }
      if (wParam != 0) {
        paint(reinterpret_cast<HDC>(wParam));
      } else {
        PAINTSTRUCT ps{};
        const HDC dc = BeginPaint(window_, &ps);
        paint(dc);
        EndPaint(window_, &ps);
      }
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!paintsLabel_) {
        return false;
      }
      redraw(false);
      return true;
    case WM_MOUSEMOVE:
      if (!linkTarget_.empty() && inLink(lParam)) {
        SetCursor(handCursor_.get());
        return true;
      }
      return false;
    case WM_LBUTTONDOWN:
      if (inLink(lParam)) {
        SetFocus(window_);
        SetCapture(window_);
      }
      return true;
    case WM_LBUTTONUP:
      // Only a press that started on the text and ends on it opens the link.
      if (GetCapture() == window_) {
        ReleaseCapture();
        if (inLink(lParam)) {
          activate();
        }
      }
      return true;
    case WM_CHAR:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        activate();
      }
      return true;
    case WM_GETDLGCODE: {
      // The dialog manager would take Enter for the default button; the
      // control asks for that key itself, so that Enter on a focused link
      // opens it as Space does. Tab and the arrows stay the dialog's.
      result = DLGC_WANTCHARS;
      const auto* pending = reinterpret_cast<const MSG*>(lParam);
      if (pending != nullptr && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN) {
        result |= DLGC_WANTMESSAGE;
      }
      return true;
    }
    case WM_SETCURSOR: {
      POINT cursor{};
      if (linkTarget_.empty() || GetCursorPos(&cursor) == FALSE ||
          ScreenToClient(window_, &cursor) == FALSE || PtInRect(&linkRect_, cursor) == FALSE) {
        return false;
      }
      SetCursor(handCursor_.get());
      result = TRUE;
      return true;
    }
    case WM_ENABLE:
      redraw(true);
      return true;
    case WM_GETFONT:
      result = reinterpret_cast<LRESULT>(normalFont_);
      return true;
    case WM_SETFONT:
      normalFont_ = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0) {
        redraw(true);
      }
      return true;
    case WM_UPDATEUISTATE:
      return true;
    case WM_SIZE:
      updateLinkRect();
      redraw(false);
      return true;
    default:
      return false;
  }
}

// The window is gone: it gets its own procedure back and the object lets
// go of it.
void HyperlinkControl::afterLastMessage() {
  if (GetWindowLongPtrA(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(windowProc)) {
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWindowProc_));
  }
  RemovePropA(window_, kObjectProperty);
  window_ = nullptr;
}

LRESULT CALLBACK HyperlinkControl::windowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* control = static_cast<HyperlinkControl*>(GetPropA(window, kObjectProperty));
  if (control == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (message != WM_NCDESTROY && control->handleMessage(message, wParam, lParam, result)) {
    return result;
  }
  result = CallWindowProcA(control->previousWindowProc_, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    control->afterLastMessage();
  }
  return result;
}

}  // namespace launcher::ui
