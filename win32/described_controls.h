// What the two windows share: the controls of a window made from the windows' description (in
// the order Tab follows, each named, placed, lettered and coloured as described, at the window's
// pixel ratio), found again by name, laid out again when the ratio changes, and coloured when the
// system asks; the window classes; and the message loop's keyboard handling of dialogs.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/window_description.h"
#include "picture/pixel_ratio.h"
#include "win32/accessibility.h"
#include "win32/fonts.h"

namespace pramik {

class PictureControl;

class DescribedControls {
 public:
  DescribedControls() = default;
  DescribedControls(const DescribedControls&) = delete;
  DescribedControls& operator=(const DescribedControls&) = delete;
  ~DescribedControls();

  // Makes every control of the window in parent. The picture, if the window has one, is made by
  // the control given.
  void Make(HWND parent, const WindowDescription& window, const PixelRatio& ratio,
            PictureControl* picture);
  // Places every control and gives it its font again at another ratio.
  void LayOut(const PixelRatio& ratio);
  // WM_DPICHANGED of the window the controls stand in: the window takes the place and size the
  // system suggests for the monitor it moved to, and the controls are laid out at its ratio,
  // which is returned.
  PixelRatio FollowDpiChange(HWND window, WPARAM wParam, LPARAM lParam);

  // Fits each text box's lines to the box, which has no scroll bars: the face made smaller a
  // pixel at a time while the lines are taller than the box, then narrowed, as a caption's is,
  // while a line would wrap. Done again by LayOut; called once a box has its text.
  void FitTextBoxes();

  // A control by its described name; null if there is none.
  HWND Find(std::string_view name) const;
  // The described control a child window is; null for any other.
  const ControlDescription* Describe(HWND control) const;
  // A control's description as screen readers hear it, changed (the picture's, after a command);
  // they are told of the change.
  void SetAccessibleDescription(std::string_view name, std::string_view description);
  // A control's identifier in WM_COMMAND, from its place in the description.
  static int IdentifierOf(std::size_t index);

  // The answer to WM_CTLCOLORSTATIC and WM_CTLCOLOREDIT: the described colours, and for a
  // read-only field the system's read-only background.
  LRESULT Colour(HDC device, HWND control);
  // The answer to WM_DRAWITEM for a caption: its text in its colours, narrowed to its laid-out
  // width where the stand-in face would run past it. False for anything else.
  bool Draw(const DRAWITEMSTRUCT& item);

  // The messages every described window answers alike: the captions it draws, the controls'
  // colours, and the focus it keeps while it is inactive (focus: the control to give it back to).
  // Whether the message was answered, and with what.
  std::optional<LRESULT> HandleCommonMessage(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, HWND& focus);

 private:
  HBRUSH Brush(Color colour);
  // The advances a caption's text, wider than its width in its own face, is set at; found once
  // for each ratio.
  const std::vector<INT>& CondensedAdvances(const ControlDescription& control,
                                            const std::wstring& text, HDC device, int width);
  void FitTextBox(const ControlDescription& control, HWND box);
  // Centres each field's text in the field, as an edit control does not, and puts its caption's
  // text on the same baseline: the caption's let down as far as its height allows, the field's
  // raised by what remains.
  void AlignBaselines();

  const WindowDescription* window_ = nullptr;
  HWND parent_ = nullptr;
  PixelRatio ratio_;
  FontSet fonts_;
  std::vector<std::pair<const ControlDescription*, HWND>> controls_;
  std::vector<std::pair<Color, HBRUSH>> brushes_;
  std::vector<std::pair<const ControlDescription*, std::vector<INT>>> condensed_;
  // How far each field's caption draws its text below its top.
  std::vector<std::pair<const ControlDescription*, int>> captionDrops_;
  // The fonts the text boxes were fitted with, deleted once they have others.
  std::vector<HFONT> fitted_;
  // What the fields, text boxes and the picture tell screen readers, for as long as they live.
  std::vector<std::pair<HWND, std::unique_ptr<AccessibleFacts>>> accessible_;
};

// Registers a top-level window class named after the window, with its background colour and the
// program's icon.
void RegisterWindowClass(const WindowDescription& window, WNDPROC procedure);

// For a window procedure: the object of type Form the window was made for (the creationData of
// MakeDescribedWindow), kept in the window's user data from WM_NCCREATE on; null before that.
template <typename Form>
Form* FormOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A top-level window of a registered class made from its description: at its described place,
// owned by owner, with the menu bar given (or none), its client area the described size at the
// ratio of the monitor it opens on. creationData reaches the procedure's WM_NCCREATE.
struct DescribedWindow {
  HWND window = nullptr;
  PixelRatio ratio;
};
DescribedWindow MakeDescribedWindow(const WindowDescription& described, DWORD style, HWND owner,
                                    HMENU menuBar, void* creationData);

// Lets the program's windows handle their dialog keys (Tab and Shift+Tab among the controls,
// arrows and mnemonics, Ctrl+A in a field; Esc does nothing) before the message is dispatched;
// true if it was handled.
bool HandleDialogKeys(MSG& message);
// The command the main window receives for Ctrl+P: "Tisk…" of the picture's menu.
inline constexpr int kPrintCommand = 2003;

// A menu, or a menu bar, with the described items, each with its key; item i answers with
// identifierBase + i.
HMENU MakeMenu(const MenuDescription& menu, bool bar, int identifierBase);

}  // namespace pramik
