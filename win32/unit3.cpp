/*
 * Builds a window around a list view, a caption and a button, and refills the list each time
 * SetTable hands it a new ValueTable. SetTable stores the table before touching any control; the
 * visible control, the focus ShowTable sets and the text CopySelection puts on the clipboard
 * follow from that stored table. Messages pass from Procedure to Handle, which offers them to the
 * described controls first and then acts on the button, Ctrl+C and close requests.
 */
#include "win32/unit3.h"

#include <commctrl.h>

#include <cstring>
#include <utility>

#include "app/window_description.h"
#include "files/wide_text.h"
#include "win32/window_layout.h"

namespace pramik {

namespace {

// As About: an owned popup with the overlapped window's frame, which window managers under wine
// activate as a dialog.
constexpr DWORD kStyle = WS_POPUP | WS_OVERLAPPEDWINDOW;

// Fills one cell of a row that must exist already. The text lives in a named local because the
// list reads it through pszText while the message is being sent.
void SetText(HWND list, int row, int column, const std::string& text) {
  std::wstring wide = ToWide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

TForm3::TForm3(HWND owner) : owner_(owner) {
  // The list view's class is the common controls', loaded with them only when the table is
  // first opened, so that the program's start does not wait for them.
  static const bool loaded = [] {
    HMODULE library = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) return false;
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = reinterpret_cast<InitFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    // Must come before controls_.Make, which creates the list view and needs its class registered.
    // The library is never freed, since the class lives in it.
    return init != nullptr && init(&classes) != FALSE;
  }();
  // The result is not acted on: construction goes on either way, and the code that fills or reads
  // the list tests Tabulka1 for null.
  static_cast<void>(loaded);
  const WindowDescription& described = TableWindow();
  RegisterWindowClass(described, &Procedure);
  const DescribedWindow made = MakeDescribedWindow(described, kStyle, owner, nullptr, this);
  window_ = made.window;
  ratio_ = made.ratio;
  controls_.Make(window_, described, ratio_, nullptr);
  Tabulka1 = controls_.Find("Tabulka1");
  Label1 = controls_.Find("Label1");
  Button1 = controls_.Find("Button1");
  if (Tabulka1 != nullptr) {
    SendMessageW(Tabulka1, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  }
  focus_ = Tabulka1;
  // Starts in the empty state: the list hidden and Label1 shown in its place.
  SetTable(ValueTable{});
}

TForm3::~TForm3() {
  // Null here means the window is gone already, for instance destroyed along with its owner:
  // WM_NCDESTROY cleared the handle.
  if (window_ != nullptr) DestroyWindow(window_);
}

void TForm3::ShowTable() {
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetActiveWindow(window_);
  // An empty table has its list hidden, and a hidden control should not get the focus, so the
  // button takes it.
  SetFocus(table_.Empty() ? Button1 : (focus_ != nullptr ? focus_ : Tabulka1));
}

void TForm3::SetTable(ValueTable table) {
  table_ = std::move(table);
  if (Tabulka1 == nullptr) return;
  const bool empty = table_.Empty();
  // Done before the list is hidden below, so that the keyboard focus is not left on an invisible
  // control.
  if (empty && GetFocus() == Tabulka1) SetFocus(Button1);
  SendMessageW(Tabulka1, WM_SETREDRAW, FALSE, 0);
  SendMessageW(Tabulka1, LVM_DELETEALLITEMS, 0, 0);
  // Removing column 0 moves the others down, so it is removed columns_ times. The count ends at 0
  // and then serves as the index of the next column to insert.
  for (; columns_ > 0; --columns_) SendMessageW(Tabulka1, LVM_DELETECOLUMN, 0, 0);
  if (!empty) {
    for (const std::string& heading : table_.headings) {
      std::wstring text = ToWide(heading);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
      // Numbers line up on their right, as in a spreadsheet (the first column stays on its left,
      // as list views have it).
      column.fmt = columns_ == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
      column.pszText = text.data();
      column.iSubItem = columns_;
      SendMessageW(Tabulka1, LVM_INSERTCOLUMNW, static_cast<WPARAM>(columns_),
                   reinterpret_cast<LPARAM>(&column));
      ++columns_;
    }
    // The first cell creates the row and the others are set on it as subitems, so each row needs
    // at least one cell. For a row of x and two lines' values, column 0 goes in with
    // LVM_INSERTITEMW and columns 1 and 2 through SetText.
    for (std::size_t row = 0; row < table_.rows.size(); ++row) {
      std::wstring x = ToWide(table_.rows[row][0]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(row);
      item.pszText = x.data();
      SendMessageW(Tabulka1, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      for (std::size_t column = 1; column < table_.rows[row].size(); ++column) {
        SetText(Tabulka1, static_cast<int>(row), static_cast<int>(column),
                table_.rows[row][column]);
      }
    }
    // Widths are set once all rows are in, because they are measured from the cells as well as the
    // headings.
    for (int column = 0; column < columns_; ++column) {
      SendMessageW(Tabulka1, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                   LVSCW_AUTOSIZE_USEHEADER);
    }
  }
  SendMessageW(Tabulka1, WM_SETREDRAW, TRUE, 0);
  // Comes after redrawing is turned on again: WM_SETREDRAW with TRUE can make a hidden window
  // visible, which would bring back an empty list.
  ShowWindow(Tabulka1, empty ? SW_HIDE : SW_SHOW);
  ShowWindow(Label1, empty ? SW_SHOW : SW_HIDE);
}

std::wstring TForm3::SelectionText() const {
  const auto rows = static_cast<std::size_t>(table_.rows.size());
  std::size_t first = rows, last = 0, selected = 0;
  if (Tabulka1 != nullptr) {
    // The search starts after row -1, that is at row 0, and each found row is the start of the
    // next search, until the list answers -1.
    for (int row = -1;;) {
      row = static_cast<int>(
          SendMessageW(Tabulka1, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
      if (row < 0) break;
      const auto at = static_cast<std::size_t>(row);
      first = std::min(first, at);
      last = std::max(last, at);
      ++selected;
    }
  }
  if (selected == 0 || selected == rows) return ToWide(TableTabSeparated(table_, "\r\n"));
  // Row numbers are passed one higher than in the list: with rows 2 to 4 selected, first is 2 and
  // last is 4, and 3 and 5 are passed. The columns run from 0 to the last heading.
  return ToWide(
      TableTabSeparated(table_, first + 1, last + 1, 0, table_.headings.size() - 1, "\r\n"));
}

void TForm3::CopySelection() {
  const std::wstring text = SelectionText();
  if (!OpenClipboard(window_)) return;
  EmptyClipboard();
  // One more character than the text has, for the terminating null that CF_UNICODETEXT requires.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* at = GlobalLock(memory)) {
      std::memcpy(at, text.c_str(), bytes);
      GlobalUnlock(memory);
      // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
      // failure.
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void TForm3::Button1Click() {
  Close();
}

void TForm3::Close() {
  ShowWindow(window_, SW_HIDE);
  if (owner_ != nullptr) SetActiveWindow(owner_);
}

LRESULT CALLBACK TForm3::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm3* form = FormOf<TForm3>(window, message, lParam);
  // While the constructor is still creating the window, window_ is null, so those early messages
  // get the default handling.
  if (form == nullptr || form->window_ != window) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return form->Handle(message, wParam, lParam);
}

LRESULT TForm3::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Kept in a local because WM_NCDESTROY clears window_ before the default procedure is called
  // with the handle.
  HWND self = window_;
  if (const std::optional<LRESULT> answer =
          controls_.HandleCommonMessage(self, message, wParam, lParam, focus_)) {
    return *answer;
  }
  switch (message) {
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == Button1 && HIWORD(wParam) == BN_CLICKED) {
        Button1Click();
      }
      // Enter and Esc (IDOK, IDCANCEL) press nothing.
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == Tabulka1 && header->code == LVN_KEYDOWN) {
        const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
        if (key->wVKey == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) CopySelection();
      }
      return 0;
    }
    // Answered here without the default procedure, which would destroy the window instead of
    // hiding it.
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DPICHANGED:
      ratio_ = controls_.FollowDpiChange(window_, wParam, lParam);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(self, message, wParam, lParam);
}

}  // namespace pramik
