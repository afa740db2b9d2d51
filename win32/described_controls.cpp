#include "win32/described_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "files/wide_text.h"
#include "win32/picture_control.h"
#include "win32/window_layout.h"

namespace pramik {

namespace {

constexpr int kFirstControlIdentifier = 100;

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  return name;
}

COLORREF ToColorRef(Color colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

struct ControlStyle {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
};

ControlStyle StyleOf(ControlKind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case ControlKind::caption:
      // Drawn here (Draw), so that a text never runs past its laid-out width.
      return {L"STATIC", kChild | SS_OWNERDRAW | SS_NOPREFIX, 0};
    case ControlKind::entryField:
      return {L"EDIT", kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::pushButton:
      // Never the default button: Enter and Esc press none of them.
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::textBox:
      // Word-wrapped (no horizontal scrolling), without scroll bars; Enter starts a new line.
      return {L"EDIT",
              kChild | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
              WS_EX_CLIENTEDGE};
    case ControlKind::table:
      // A list view with columns (report view), read by screen readers row by row with each
      // column's heading; its class comes with the common controls, which the table window loads.
      return {L"SysListView32", kChild | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE};
    case ControlKind::picture:
      break;
  }
  return {L"STATIC", kChild, 0};
}

// What the dialog keys do after Tab has moved the focus, for a move made here: a push button
// that takes the focus becomes the one Enter presses, and no other stays so.
void MarkFocusedButton(HWND root, HWND focused) {
  for (HWND child = GetWindow(root, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (child != focused && (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
      SendMessageW(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }
  if ((SendMessageW(focused, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) != 0) {
    SendMessageW(focused, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

}  // namespace

DescribedControls::~DescribedControls() {
  // The controls go with their window; the fonts and brushes they used are deleted after them.
  for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
  DeleteNarrowedFonts();
}

int DescribedControls::IdentifierOf(std::size_t index) {
  return kFirstControlIdentifier + static_cast<int>(index);
}

void DescribedControls::Make(HWND parent, const WindowDescription& window, const PixelRatio& ratio,
                             PictureControl* picture) {
  window_ = &window;
  parent_ = parent;
  ratio_ = ratio;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const ControlDescription* control : CreationOrder(window)) {
    const auto index = static_cast<std::size_t>(control - window.controls.data());
    const int identifier = IdentifierOf(index);
    const LayoutRect place = Scaled(control->place, ratio);
    HWND made = nullptr;
    if (control->kind == ControlKind::picture && picture != nullptr) {
      made = picture->Create(parent, identifier, place, ratio, window.background,
                             ToWide(AccessibleName(window, *control)));
    } else {
      const ControlStyle style = StyleOf(control->kind);
      // A list view shows no text of its own; its window text is the name that the system's
      // accessibility proxies give it where no caption stands before it.
      const std::wstring text = ToWide(
          control->kind == ControlKind::table ? AccessibleName(window, *control) : control->text);
      made = CreateWindowExW(style.extendedStyle, style.className, text.c_str(), style.style,
                             place.left, place.top, place.width, place.height, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifier)), instance,
                             nullptr);
    }
    if (made == nullptr) continue;
    controls_.emplace_back(control, made);
    if (control->kind == ControlKind::entryField || control->kind == ControlKind::textBox ||
        control->kind == ControlKind::picture) {
      auto facts = std::make_unique<AccessibleFacts>();
      facts->name = ToWide(AccessibleName(window, *control));
      facts->description = ToWide(control->accessibleDescription);
      facts->automationIdentifier = ToWide(control->name);
      facts->graphic = control->kind == ControlKind::picture;
      AnswerAccessibleObject(made, facts.get());
      accessible_.emplace_back(made, std::move(facts));
    }
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(control->font, ratio)),
                 FALSE);
  }
}

void DescribedControls::LayOut(const PixelRatio& ratio) {
  ratio_ = ratio;
  DeleteNarrowedFonts();
  FontSet previous;
  previous.Swap(fonts_);
  for (const auto& [control, window] : controls_) {
    const LayoutRect place = Scaled(control->place, ratio);
    SetWindowPos(window, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(control->font, ratio)),
                 TRUE);
  }
  // The old fonts are deleted once no control uses them.
}

HWND DescribedControls::Find(std::string_view name) const {
  for (const auto& [control, window] : controls_) {
    if (control->name == name) return window;
  }
  return nullptr;
}

void DescribedControls::SetAccessibleDescription(std::string_view name,
                                                 std::string_view description) {
  HWND control = Find(name);
  for (auto& [made, facts] : accessible_) {
    if (made != control) continue;
    std::wstring changed = ToWide(description);
    if (changed == facts->description) return;
    facts->description = std::move(changed);
    DescriptionChanged(control);
    return;
  }
}

const ControlDescription* DescribedControls::Describe(HWND window) const {
  for (const auto& [control, made] : controls_) {
    if (made == window) return control;
  }
  return nullptr;
}

HBRUSH DescribedControls::Brush(Color colour) {
  for (const auto& [made, brush] : brushes_) {
    if (made == colour) return brush;
  }
  HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  brushes_.emplace_back(colour, brush);
  return brush;
}

LRESULT DescribedControls::Colour(HDC device, HWND window) {
  const ControlDescription* control = Describe(window);
  if (control == nullptr || window_ == nullptr) {
    return reinterpret_cast<LRESULT>(Brush(window_ != nullptr ? window_->background : kWhite));
  }
  const bool editable =
      control->kind == ControlKind::entryField || control->kind == ControlKind::textBox;
  const Color background = control->background ? *control->background
                           : editable          ? kWindowColour
                                               : window_->background;
  SetTextColor(device, ToColorRef(control->textColour));
  SetBkColor(device, ToColorRef(background));
  SetBkMode(device, OPAQUE);
  return reinterpret_cast<LRESULT>(Brush(background));
}

HFONT DescribedControls::NarrowedFont(const ControlDescription& control, const std::wstring& text,
                                      HDC device, int width) {
  for (const auto& [made, font] : narrowed_) {
    if (made == &control) return font;
  }
  // The widest of the face's narrowed widths in which the text fits; none narrow enough leaves
  // the narrowest.
  HFONT regular = fonts_.Font(control.font, ratio_);
  LOGFONTW face{};
  GetObjectW(regular, sizeof face, &face);
  TEXTMETRICW metrics{};
  HGDIOBJ previous = SelectObject(device, regular);
  GetTextMetricsW(device, &metrics);
  HFONT narrowed = nullptr;
  for (LONG average = metrics.tmAveCharWidth; average >= 1; --average) {
    if (narrowed != nullptr) DeleteObject(narrowed);
    face.lfWidth = average;
    narrowed = CreateFontIndirectW(&face);
    if (narrowed == nullptr) break;
    SelectObject(device, narrowed);
    SIZE extent{};
    GetTextExtentPoint32W(device, text.c_str(), static_cast<int>(text.size()), &extent);
    if (extent.cx <= width) break;
  }
  SelectObject(device, previous);
  narrowed_.emplace_back(&control, narrowed);
  return narrowed;
}

void DescribedControls::DeleteNarrowedFonts() {
  for (const auto& [control, font] : narrowed_) {
    if (font != nullptr) DeleteObject(font);
  }
  narrowed_.clear();
}

bool DescribedControls::Draw(const DRAWITEMSTRUCT& item) {
  const ControlDescription* control = Describe(item.hwndItem);
  if (control == nullptr || control->kind != ControlKind::caption || window_ == nullptr) {
    return false;
  }
  HDC device = item.hDC;
  const RECT& area = item.rcItem;
  FillRect(device, &area, Brush(control->background.value_or(window_->background)));
  const std::wstring text = ToWide(control->text);
  HGDIOBJ previousFont = SelectObject(device, fonts_.Font(control->font, ratio_));
  SetTextColor(device, ToColorRef(control->textColour));
  SetBkMode(device, TRANSPARENT);
  // The stand-in face runs a little wider than the face the layout was drawn with: a caption that
  // would overrun its width (and, the long one, the window's edge) is set in the same face
  // narrowed (LOGFONT's lfWidth), every glyph and the letters' spacing narrowed alike, as the
  // window on Linux narrows it. The face narrows by whole pixels of average width, so the text
  // may come out narrower than its width: what is left over widens the word spaces, evenly, and
  // the letters keep their spacing.
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  GetTextExtentPoint32W(device, text.c_str(), length, &extent);
  const int width = area.right - area.left;
  std::vector<INT> advances;
  if (extent.cx > width && width > 0) {
    if (HFONT narrowed = NarrowedFont(*control, text, device, width)) {
      SelectObject(device, narrowed);
      std::vector<INT> ends(text.size());
      GetTextExtentExPointW(device, text.c_str(), length, 0, nullptr, ends.data(), &extent);
      const auto spaces = static_cast<int>(std::count(text.begin(), text.end(), L' '));
      const int left = std::max(0, width - static_cast<int>(extent.cx));
      advances.resize(text.size());
      int previous = 0;
      int space = 0;
      for (std::size_t i = 0; i < text.size(); ++i) {
        advances[i] = ends[i] - previous;
        previous = ends[i];
        if (text[i] == L' ' && spaces > 0) {
          advances[i] += left * (space + 1) / spaces - left * space / spaces;
          ++space;
        }
      }
    }
  }
  ExtTextOutW(device, area.left, area.top, ETO_CLIPPED, &area, text.c_str(),
              static_cast<UINT>(length), advances.empty() ? nullptr : advances.data());
  SelectObject(device, previousFont);
  return true;
}

void RegisterWindowClass(const WindowDescription& window, WNDPROC procedure) {
  const std::wstring name = ToWide(window.name);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpszClassName = name.c_str();
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // The program's own icon (resource 1), where the program carries one.
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  if (windowClass.hIcon == nullptr) {
    windowClass.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  }
  windowClass.hbrBackground = CreateSolidBrush(ToColorRef(window.background));
  windowClass.lpfnWndProc = procedure;
  // Registered once per process; a second registration fails and changes nothing.
  if (RegisterClassExW(&windowClass) == 0) DeleteObject(windowClass.hbrBackground);
}

DescribedWindow MakeDescribedWindow(const WindowDescription& described, DWORD style, HWND owner,
                                    HMENU menuBar, void* creationData) {
  DescribedWindow made;
  made.window = CreateWindowExW(0, ToWide(described.name).c_str(),
                                ToWide(described.caption).c_str(), style, described.outer.left,
                                described.outer.top, described.outer.width, described.outer.height,
                                owner, menuBar, GetModuleHandleW(nullptr), creationData);
  if (made.window == nullptr) return made;
  // The resolution is that of the monitor the window stands on; only now is it known.
  const unsigned dpi = WindowDpi(made.window);
  made.ratio = RatioForDpi(dpi);
  const LayoutRect outer = Scaled(described.outer, made.ratio);
  const SIZE size = OuterSize(style, 0, menuBar != nullptr,
                              static_cast<int>(made.ratio.Scaled(described.client.width)),
                              static_cast<int>(made.ratio.Scaled(described.client.height)), dpi);
  SetWindowPos(made.window, nullptr, outer.left, outer.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return made;
}

std::optional<LRESULT> DescribedControls::HandleCommonMessage(HWND window, UINT message,
                                                              WPARAM wParam, LPARAM lParam,
                                                              HWND& focus) {
  switch (message) {
    case WM_ACTIVATE:
      // The focus comes back to the control that had it when the window was left.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND current = GetFocus(); current != nullptr && IsChild(window, current)) {
          focus = current;
        }
      } else if (focus != nullptr && !IsIconic(window)) {
        SetFocus(focus);
        return 0;
      }
      break;
    case WM_DRAWITEM:
      if (Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
  }
  return std::nullopt;
}

bool HandleDialogKeys(MSG& message) {
  if (message.hwnd == nullptr) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (root == nullptr) return false;
  const std::wstring name = ClassOf(root);
  // Every message of the program passes here: the names are made once.
  static const std::wstring main = ToWide(MainWindow().name);
  static const std::wstring about = ToWide(AboutWindow().name);
  static const std::wstring table = ToWide(TableWindow().name);
  if (name != main && name != about && name != table) return false;
  // A multi-line text box takes Tab as a character unless it stands in a dialog box; in these
  // windows Tab moves on from it as from every other control, Ctrl+Tab types it.
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
      (GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
      (GetWindowLongW(message.hwnd, GWL_STYLE) & ES_MULTILINE) != 0 &&
      _wcsicmp(ClassOf(message.hwnd).c_str(), L"Edit") == 0) {
    if (HWND next = GetNextDlgTabItem(root, message.hwnd, (GetKeyState(VK_SHIFT) & 0x8000) != 0)) {
      SetFocus(next);
      MarkFocusedButton(root, next);
    }
    return true;
  }
  // Ctrl+P prints from anywhere in the main window, as in every program that prints.
  if (name == main && message.message == WM_KEYDOWN && message.wParam == 'P' &&
      (GetKeyState(VK_CONTROL) & 0x8000) != 0 && (GetKeyState(VK_MENU) & 0x8000) == 0) {
    SendMessageW(root, WM_COMMAND, MAKEWPARAM(kPrintCommand, 1), 0);
    return true;
  }
  return IsDialogMessageW(root, &message) != FALSE;
}

HMENU MakeMenu(const MenuDescription& menu, bool bar, int identifierBase) {
  HMENU made = bar ? CreateMenu() : CreatePopupMenu();
  int identifier = identifierBase;
  for (const MenuItemDescription& item : menu.items) {
    AppendMenuW(made, MF_STRING, static_cast<UINT_PTR>(identifier++), ToWide(item.caption).c_str());
  }
  return made;
}

}  // namespace pramik
