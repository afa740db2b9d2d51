#include "win32/described_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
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

// A field's text stands at the top of its client area; it is let down by the pixels this
// property holds (the caption's baseline is its), the client area made that much shorter above.
constexpr wchar_t kFieldProcedureProperty[] = L"PramikFieldProcedure";
constexpr wchar_t kTextDropProperty[] = L"PramikTextDrop";

int TextDrop(HWND field) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(field, kTextDropProperty)));
}

LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropW(field, kFieldProcedureProperty));
  const int drop = TextDrop(field);
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT answer = CallWindowProcW(previous, field, message, wParam, lParam);
      RECT* client = wParam != FALSE ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                     : reinterpret_cast<RECT*>(lParam);
      client->top = std::min(client->top + drop, client->bottom);
      return answer;
    }
    case WM_NCPAINT: {
      const LRESULT answer = CallWindowProcW(previous, field, message, wParam, lParam);
      if (drop > 0) {
        // The strip above the text in the field's own background, as its parent gives it.
        RECT outer{};
        GetWindowRect(field, &outer);
        RECT client{};
        GetClientRect(field, &client);
        MapWindowPoints(field, nullptr, reinterpret_cast<POINT*>(&client), 2);
        const RECT strip{client.left - outer.left, client.top - drop - outer.top,
                         client.right - outer.left, client.top - outer.top};
        HDC device = GetWindowDC(field);
        const bool readOnly = (GetWindowLongW(field, GWL_STYLE) & ES_READONLY) != 0;
        auto* brush = reinterpret_cast<HBRUSH>(
            SendMessageW(GetParent(field), readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                         reinterpret_cast<WPARAM>(device), reinterpret_cast<LPARAM>(field)));
        FillRect(device, &strip, brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW));
        ReleaseDC(field, device);
      }
      return answer;
    }
    case WM_NCHITTEST: {
      // A click on the strip is a click on the text.
      const LRESULT answer = CallWindowProcW(previous, field, message, wParam, lParam);
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ScreenToClient(field, &at);
      RECT client{};
      GetClientRect(field, &client);
      if (answer != HTCLIENT && at.y < 0 && at.y >= -drop && at.x >= 0 && at.x < client.right) {
        return HTCLIENT;
      }
      return answer;
    }
    case EM_SETREADONLY: {
      // The strip takes the field's new background.
      const LRESULT answer = CallWindowProcW(previous, field, message, wParam, lParam);
      RedrawWindow(field, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return answer;
    }
    case WM_NCDESTROY:
      RemovePropW(field, kTextDropProperty);
      RemovePropW(field, kFieldProcedureProperty);
      break;
    default:
      break;
  }
  return CallWindowProcW(previous, field, message, wParam, lParam);
}

void LetTextDown(HWND field, int drop) {
  SetPropW(field, kTextDropProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(drop)));
  SetWindowPos(field, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEXTMETRICW MetricsIn(HWND window, HFONT font) {
  HDC device = GetDC(window);
  HGDIOBJ previous = SelectObject(device, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(device, &metrics);
  SelectObject(device, previous);
  ReleaseDC(window, device);
  return metrics;
}

// How far the text's ink reaches below its baseline in the font, in pixels.
int InkBelowBaseline(HWND window, HFONT font, const std::wstring& text) {
  HDC device = GetDC(window);
  HGDIOBJ previous = SelectObject(device, font);
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  int below = 0;
  for (const wchar_t character : text) {
    GLYPHMETRICS glyph{};
    if (GetGlyphOutlineW(device, character, GGO_METRICS, &glyph, 0, nullptr, &identity) !=
        GDI_ERROR) {
      below = std::max(below, static_cast<int>(glyph.gmBlackBoxY - glyph.gmptGlyphOrigin.y));
    }
  }
  SelectObject(device, previous);
  ReleaseDC(window, device);
  return below;
}

bool IsEdit(HWND window) {
  return _wcsicmp(ClassOf(window).c_str(), L"Edit") == 0;
}

bool IsMultiLineEdit(HWND window) {
  return (GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE) != 0 && IsEdit(window);
}

bool IsPushButton(HWND window) {
  return _wcsicmp(ClassOf(window).c_str(), L"Button") == 0 &&
         (SendMessageW(window, WM_GETDLGCODE, 0, 0) &
          (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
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
  for (HFONT font : fitted_) DeleteObject(font);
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
    if (control->kind == ControlKind::entryField) {
      SetPropW(made, kFieldProcedureProperty,
               reinterpret_cast<HANDLE>(GetWindowLongPtrW(made, GWLP_WNDPROC)));
      SetWindowLongPtrW(made, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FieldProcedure));
    }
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
  AlignBaselines();
}

void DescribedControls::AlignBaselines() {
  captionDrops_.clear();
  for (const auto& [control, field] : controls_) {
    if (control->kind != ControlKind::entryField || control->labelledBy.empty()) continue;
    const ControlDescription* captionDescription = FindControl(*window_, control->labelledBy);
    HWND caption = Find(control->labelledBy);
    if (captionDescription == nullptr || caption == nullptr) continue;
    LetTextDown(field, 0);
    RECT text{};
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    POINT textTop{0, text.top};
    MapWindowPoints(field, parent_, &textTop, 1);
    RECT captionPlace{};
    GetWindowRect(caption, &captionPlace);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&captionPlace), 2);
    const TEXTMETRICW letters = MetricsIn(caption, fonts_.Font(captionDescription->font, ratio_));
    const TEXTMETRICW line = MetricsIn(field, fonts_.Font(control->font, ratio_));
    // The field's line centred in its client area, as the Linux window's fields centre it.
    RECT client{};
    GetClientRect(field, &client);
    const int middle =
        std::max(0, static_cast<int>((client.bottom - line.tmHeight) / 2 - text.top));
    // The caption's text goes down as far as its height leaves room below its ink, and the
    // field's text up by what remains, so that both stand on one baseline.
    const int apart = static_cast<int>(textTop.y + middle + line.tmAscent -
                                       (captionPlace.top + letters.tmAscent));
    HFONT captionFont = fonts_.Font(captionDescription->font, ratio_);
    const int room =
        std::max(0, static_cast<int>(captionPlace.bottom - captionPlace.top - letters.tmAscent) -
                        InkBelowBaseline(caption, captionFont, ToWide(captionDescription->text)));
    const int down = std::clamp(apart, 0, room);
    captionDrops_.emplace_back(captionDescription, down);
    InvalidateRect(caption, nullptr, TRUE);
    LetTextDown(field, std::max(0, middle - std::max(0, apart - down)));
  }
}

PixelRatio DescribedControls::FollowDpiChange(HWND window, WPARAM wParam, LPARAM lParam) {
  const PixelRatio ratio = RatioForDpi(LOWORD(wParam));
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut(ratio);
  return ratio;
}

void DescribedControls::LayOut(const PixelRatio& ratio) {
  ratio_ = ratio;
  condensed_.clear();
  FontSet previous;
  previous.Swap(fonts_);
  for (const auto& [control, window] : controls_) {
    const LayoutRect place = Scaled(control->place, ratio);
    SetWindowPos(window, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(control->font, ratio)),
                 TRUE);
  }
  std::vector<HFONT> fitted;
  fitted.swap(fitted_);
  FitTextBoxes();
  AlignBaselines();
  // The old fonts are deleted once no control uses them.
  for (HFONT font : fitted) DeleteObject(font);
}

void DescribedControls::FitTextBoxes() {
  for (const auto& [control, window] : controls_) {
    if (control->kind == ControlKind::textBox) FitTextBox(*control, window);
  }
}

void DescribedControls::FitTextBox(const ControlDescription& control, HWND box) {
  const int length = GetWindowTextLengthW(box);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), length + 1)));
  // Its lines; blanks at a line's end take no room there.
  std::vector<std::wstring> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(L"\r\n", start);
    std::wstring line = text.substr(start, end == std::wstring::npos ? end : end - start);
    while (!line.empty() && line.back() == L' ') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::wstring::npos) break;
    start = end + 2;
  }
  HFONT regular = fonts_.Font(control.font, ratio_);
  SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(regular), FALSE);
  RECT area{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  // A pixel is kept for the caret.
  const int width = area.right - area.left - 1;
  const int height = area.bottom - area.top;
  LOGFONTW face{};
  GetObjectW(regular, sizeof face, &face);
  HDC device = GetDC(box);
  HGDIOBJ previous = SelectObject(device, regular);
  HFONT fitted = regular;
  for (;;) {
    SelectObject(device, fitted);
    TEXTMETRICW metrics{};
    GetTextMetricsW(device, &metrics);
    int widest = 0;
    for (const std::wstring& line : lines) {
      SIZE extent{};
      GetTextExtentPoint32W(device, line.c_str(), static_cast<int>(line.size()), &extent);
      widest = std::max(widest, static_cast<int>(extent.cx));
    }
    const bool tall = static_cast<int>(lines.size()) * metrics.tmHeight > height;
    const LONG average = face.lfWidth != 0 ? face.lfWidth : metrics.tmAveCharWidth;
    if (tall && face.lfHeight < -1) {
      ++face.lfHeight;  // a pixel smaller: the height is given negative
      face.lfWidth = 0;
    } else if (!tall && widest > width && average > 1) {
      face.lfWidth = average - 1;
    } else {
      break;
    }
    HFONT next = CreateFontIndirectW(&face);
    if (next == nullptr) break;
    SelectObject(device, next);
    if (fitted != regular) DeleteObject(fitted);
    fitted = next;
  }
  SelectObject(device, previous);
  ReleaseDC(box, device);
  if (fitted == regular) return;
  fitted_.push_back(fitted);
  SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(fitted), TRUE);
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
  // A locked field looks locked: the background the system gives read-only fields.
  if (editable && (GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0) {
    SetTextColor(device, ToColorRef(control->textColour));
    SetBkColor(device, GetSysColor(COLOR_BTNFACE));
    SetBkMode(device, OPAQUE);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  const Color background = control->background ? *control->background
                           : editable          ? kWindowColour
                                               : window_->background;
  SetTextColor(device, ToColorRef(control->textColour));
  SetBkColor(device, ToColorRef(background));
  SetBkMode(device, OPAQUE);
  return reinterpret_cast<LRESULT>(Brush(background));
}

const std::vector<INT>& DescribedControls::CondensedAdvances(const ControlDescription& control,
                                                             const std::wstring& text, HDC device,
                                                             int width) {
  for (const auto& [made, advances] : condensed_) {
    if (made == &control) return advances;
  }
  std::vector<INT>& advances = condensed_.emplace_back(&control, std::vector<INT>()).second;
  if (text.empty()) return advances;
  // Each character's advance in the face at its size, as the system sets it alone.
  HGDIOBJ previous = SelectObject(device, fonts_.Font(control.font, ratio_));
  std::vector<INT> ends(text.size());
  SIZE extent{};
  GetTextExtentExPointW(device, text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                        ends.data(), &extent);
  SelectObject(device, previous);
  const double total = ends.back();
  if (total <= 0) return advances;
  // Every glyph in its own shape, the advances scaled down alike, each rounded on its own so that
  // a pair of letters has one gap wherever it stands: as far as the text fits, with what is left
  // over given to the word spaces, evenly.
  advances.resize(text.size());
  for (double scale = std::min(1.0, width / total); scale > 0; scale *= 0.995) {
    int set = 0;
    int previousEnd = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      advances[i] = static_cast<INT>(std::lround((ends[i] - previousEnd) * scale));
      previousEnd = ends[i];
      set += advances[i];
    }
    if (set <= width) break;
  }
  int set = 0;
  for (INT advance : advances) set += advance;
  const auto spaces = static_cast<int>(std::count(text.begin(), text.end(), L' '));
  const int left = std::max(0, width - set);
  for (std::size_t i = 0, space = 0; i < text.size() && spaces > 0; ++i) {
    if (text[i] != L' ') continue;
    const auto n = static_cast<int>(space++);
    advances[i] += left * (n + 1) / spaces - left * n / spaces;
  }
  return advances;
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
  // would overrun its width (and, the long one, the window's edge) is set closer, each glyph in
  // its own shape. A face narrowed as a whole (LOGFONT's lfWidth) is hinted out of shape at this
  // size ("vzhledem" reads "vzNedem") and its accents float.
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  GetTextExtentPoint32W(device, text.c_str(), length, &extent);
  const int width = area.right - area.left;
  const INT* advances = nullptr;
  if (extent.cx > width && width > 0) {
    const std::vector<INT>& condensed = CondensedAdvances(*control, text, device, width);
    if (condensed.size() == text.size()) advances = condensed.data();
  }
  // Let down onto its field's baseline.
  int drop = 0;
  for (const auto& [made, down] : captionDrops_) {
    if (made == control) drop = down;
  }
  ExtTextOutW(device, area.left, area.top + drop, ETO_CLIPPED, &area, text.c_str(),
              static_cast<UINT>(length), advances);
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
  const bool key =
      message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
  // Esc closes no window of these: no button is a cancel button, and a multi-line text box in a
  // dialog would close its window on Esc.
  if (key && message.wParam == VK_ESCAPE) return true;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  // Ctrl+A selects a field's or the text box's whole text, as it does in the system's newer
  // controls.
  if (message.message == WM_KEYDOWN && message.wParam == 'A' && control && !alt &&
      IsEdit(message.hwnd)) {
    SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
    return true;
  }
  // Ctrl+P prints from anywhere in the main window, as in every program that prints.
  if (name == main && message.message == WM_KEYDOWN && message.wParam == 'P' &&
      (GetKeyState(VK_CONTROL) & 0x8000) != 0 && (GetKeyState(VK_MENU) & 0x8000) == 0) {
    SendMessageW(root, WM_COMMAND, MAKEWPARAM(kPrintCommand, 1), 0);
    return true;
  }
  // Enter presses the focused push button however it took the focus (a click, Tab, a command),
  // as the dialog keys press only the button marked as the one Enter presses.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsPushButton(message.hwnd)) {
    MarkFocusedButton(root, message.hwnd);
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !control) {
    const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    HWND next = GetNextDlgTabItem(root, message.hwnd, backwards ? TRUE : FALSE);
    // A multi-line text box takes Tab as a character unless it stands in a dialog box; in these
    // windows Tab moves on from it as from every other control, Ctrl+Tab types it. And the
    // dialog keys would select the whole text of the box Tab comes to, which the next key would
    // replace: it keeps its caret instead, as single-line fields alone select their text.
    if (IsMultiLineEdit(message.hwnd) || (next != nullptr && IsMultiLineEdit(next))) {
      if (next != nullptr) {
        SetFocus(next);
        MarkFocusedButton(root, next);
      }
      return true;
    }
  }
  return IsDialogMessageW(root, &message) != FALSE;
}

HMENU MakeMenu(const MenuDescription& menu, bool bar, int identifierBase) {
  HMENU made = bar ? CreateMenu() : CreatePopupMenu();
  int identifier = identifierBase;
  for (const MenuItemDescription& item : menu.items) {
    // A tab sets the item's key apart, right-aligned, as the system's menus show keys.
    std::string text(item.caption);
    if (const std::string key = ShortcutText(item); !key.empty()) text += "\t" + key;
    AppendMenuW(made, MF_STRING, static_cast<UINT_PTR>(identifier++), ToWide(text).c_str());
  }
  return made;
}

}  // namespace pramik
