// A static text control of a dialog turned into a web link: link colours
// and an underlined font, a hand cursor and a tooltip over the text, and the
// target opened with the shell's "open" on a click, Enter or Space. The
// control subclasses the window it is given, so the dialog template decides
// its place, size and text (which is both the label and the target).
//
//   HyperlinkControl link;                       // a member of the dialog object
//   link.attach(GetDlgItem(dialog, 205));        // in WM_INITDIALOG
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace launcher::ui {

class HyperlinkControl {
public:
  HyperlinkControl() = default;
  ~HyperlinkControl();
  HyperlinkControl(const HyperlinkControl&) = delete;
  HyperlinkControl& operator=(const HyperlinkControl&) = delete;
  HyperlinkControl(HyperlinkControl&&) = delete;
  HyperlinkControl& operator=(HyperlinkControl&&) = delete;

  // Subclasses `window` and sets the link up. False, and nothing else done,
  // when the window procedure cannot be replaced.
  bool attach(HWND window);

  HWND window() const { return window_; }
  HWND tooltip() const { return tooltip_; }
  HCURSOR handCursor() const { return handCursor_.get(); }
  const RECT& linkRect() const { return linkRect_; }
  COLORREF linkColor() const { return linkColor_; }
  COLORREF visitedColor() const { return visitedColor_; }
  bool visited() const { return visited_; }

private:
  struct CursorDeleter {
    void operator()(HCURSOR cursor) const { DestroyCursor(cursor); }
  };
  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  using CursorOwner = std::unique_ptr<std::remove_pointer_t<HCURSOR>, CursorDeleter>;
  using FontOwner = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // True when the message was handled here and must not reach the previous
  // window procedure; `result` is then the message's result.
  bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void afterLastMessage();

  void setLabel(const std::string& text);
  const std::string& shownText() const { return labelText_.empty() ? linkTarget_ : labelText_; }
  UINT alignment() const;
  void updateLinkRect();
  void registerTool();
  void readLinkColors();
  void paint(HDC dc);
  void activate();
  bool inLink(LPARAM point) const;
  void redraw(bool now);

  HWND window_ = nullptr;
  WNDPROC previousWindowProc_ = DefWindowProcA;
  // An empty label or target counts as none: a static without text gives
  // the link nothing to show or open.
  std::string labelText_;
  std::string linkTarget_;
  CursorOwner handCursor_;
  FontOwner ownedLinkFont_;
  HFONT linkFont_ = nullptr;
  HFONT normalFont_ = nullptr;
  RECT linkRect_{};
  HWND tooltip_ = nullptr;
  COLORREF linkColor_ = RGB(0, 0, 255);
  COLORREF visitedColor_ = RGB(128, 0, 128);
  bool paintsLabel_ = true;
  bool visited_ = false;
};

}  // namespace launcher::ui
