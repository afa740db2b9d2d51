#include "win32/unit1.h"

#include <commdlg.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <vector>

#include "app/drawing_description.h"
#include "app/printed_page.h"
#include "app/window_description.h"
#include "files/wide_text.h"
#include "win32/accessibility.h"
#include "win32/unit2.h"
#include "win32/unit3.h"
#include "win32/window_layout.h"
#if PRAMIK_WINDOWS_PNG
#include "picture/png_writer.h"
#endif
#if PRAMIK_WINDOWS_FILE_WRITER
#include "files/file_writer.h"
#endif

namespace pramik {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr int kMainMenuIdentifiers = 1000;
constexpr int kPictureMenuIdentifiers = 2000;
// "Tisk…", the picture menu's fourth item, is the command Ctrl+P sends too.
static_assert(kPrintCommand == kPictureMenuIdentifiers + 3);

std::wstring WindowText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return text;
}

#if PRAMIK_WINDOWS_FILE_WRITER
bool EndsWith(std::wstring_view text, std::wstring_view suffix) {
  if (text.size() < suffix.size()) return false;
  return CompareStringOrdinal(text.data() + (text.size() - suffix.size()),
                              static_cast<int>(suffix.size()), suffix.data(),
                              static_cast<int>(suffix.size()), TRUE) == CSTR_EQUAL;
}

// The common dialogs' library is loaded when a picture is first saved, not when the program
// starts: it brings the shell's and COM's libraries with it, which would double the time from
// start to window.
bool ShowSaveDialog(OPENFILENAMEW& dialog) {
  using SaveDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
  static const SaveDialogFunction function = [] {
    HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) return SaveDialogFunction{};
    return reinterpret_cast<SaveDialogFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetSaveFileNameW")));
  }();
  return function != nullptr && function(&dialog);
}

// The save dialog: a PNG (where the program can write one) or an SVG file, the suffix of the
// chosen kind added to a name without either.
std::wstring AskSavePath(HWND owner) {
  const SaveDialogDescription& described = SavePictureDialog();
  std::wstring filters;
  std::vector<std::wstring_view> suffixes;
#if PRAMIK_WINDOWS_PNG
  filters += ToWide(described.pngFilter) + L'\0' + L"*.png" + L'\0';
  suffixes.push_back(L".png");
#endif
  filters += ToWide(described.svgFilter) + L'\0' + L"*.svg" + L'\0';
  suffixes.push_back(L".svg");
  filters += L'\0';
  std::wstring fileName = ToWide(described.fileName);
  if (!EndsWith(fileName, suffixes.front())) {
    fileName = fileName.substr(0, fileName.rfind(L'.')) + std::wstring(suffixes.front());
  }
  std::vector<wchar_t> path(32768, L'\0');
  std::copy(fileName.begin(), fileName.end(), path.begin());
  const std::wstring title = ToWide(described.title);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!ShowSaveDialog(dialog)) return {};
  std::wstring chosen(path.data());
  if (!EndsWith(chosen, L".png") && !EndsWith(chosen, L".svg")) {
    const std::size_t kind = dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= suffixes.size()
                                 ? dialog.nFilterIndex - 1
                                 : 0;
    chosen += suffixes[kind];
  }
  return chosen;
}
#endif

// A global memory block holding bytes, for the clipboard; null if there is no memory.
HGLOBAL GlobalCopy(const void* first, std::size_t size, const void* second = nullptr,
                   std::size_t secondSize = 0) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size + secondSize);
  if (memory == nullptr) return nullptr;
  auto* bytes = static_cast<unsigned char*>(GlobalLock(memory));
  if (bytes == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(bytes, first, size);
  if (second != nullptr) std::memcpy(bytes + size, second, secondSize);
  GlobalUnlock(memory);
  return memory;
}

// The bitmap as a device-independent bitmap: 32-bit pixels, bottom row first, as every reader of
// CF_DIB expects.
HGLOBAL DibOf(const PixelBuffer& bitmap) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = bitmap.width();
  header.biHeight = bitmap.height();
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const auto rowBytes = static_cast<std::size_t>(bitmap.bytesPerLine());
  std::vector<unsigned char> rows(rowBytes * static_cast<std::size_t>(bitmap.height()));
  for (int y = 0; y < bitmap.height(); ++y) {
    std::memcpy(rows.data() + rowBytes * static_cast<std::size_t>(bitmap.height() - 1 - y),
                bitmap.scanLine(y), rowBytes);
  }
  header.biSizeImage = static_cast<DWORD>(rows.size());
  return GlobalCopy(&header, sizeof header, rows.data(), rows.size());
}

}  // namespace

TForm1::TForm1(const MessageBoxes& boxes) : boxes_(boxes) {
  const WindowDescription& described = MainWindow();
  RegisterWindowClass(described, &Procedure);
  MainMenu1 = MakeMenu(described.menu, true, kMainMenuIdentifiers);
  PopupMenu1 = MakeMenu(pramik::PictureMenu(), false, kPictureMenuIdentifiers);
#if !PRAMIK_WINDOWS_FILE_WRITER
  // Without a file writer in the build there is nothing to save with.
  EnableMenuItem(PopupMenu1, kPictureMenuIdentifiers + 1, MF_BYCOMMAND | MF_GRAYED);
#endif
  const DescribedWindow made = MakeDescribedWindow(described, kStyle, nullptr, MainMenu1, this);
  window_ = made.window;
  ratio_ = made.ratio;
  controls_.Make(window_, described, ratio_, &obrazek);
  obrazek.SetMenuKeys(pramik::PictureMenu(), kPictureMenuIdentifiers);
  Edit1 = controls_.Find("Edit1");
  Edit2 = controls_.Find("Edit2");
  Edit4 = controls_.Find("Edit4");
  Edit5 = controls_.Find("Edit5");
  Edit6 = controls_.Find("Edit6");
  Edit7 = controls_.Find("Edit7");
  Button1 = controls_.Find("Button1");
  Button2 = controls_.Find("Button2");
  Button4 = controls_.Find("Button4");
  Button3 = controls_.Find("Button3");
  focus_ = Edit1;
  DescribePicture();
}

TForm1::~TForm1() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (PopupMenu1 != nullptr) DestroyMenu(PopupMenu1);
}

void TForm1::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
  SetFocus(focus_);
}

HWND TForm1::Field(FieldRole role) const {
  return controls_.Find(FieldControl(role).name);
}

PlotTexts TForm1::Texts() const {
  return PlotTexts{ToUtf8(WindowText(Edit1)), ToUtf8(WindowText(Edit2)), ToUtf8(WindowText(Edit4)),
                   ToUtf8(WindowText(Edit5)), ToUtf8(WindowText(Edit6)), ToUtf8(WindowText(Edit7))};
}

void TForm1::Button1Click() {
  // The drawing reads the picture's current size itself, at its start.
  for (HWND field : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7}) {
    SendMessageW(field, EM_SETREADONLY, FALSE, 0);
  }
  const DrawOutcome outcome = document_.Draw(Texts(), obrazek);
  if (outcome) {
    DescribePicture();
    UpdateTable();
    Announce(document_.Announcement());
    return;
  }
  // An arithmetic fault abandons the command where it happened, with whatever was changed so far
  // left as it is, and so does the description.
  const DrawFailure& failure = outcome.error();
  if (failure.kind == DrawFailure::Kind::arithmeticFault) {
    boxes_.ShowFault(window_, failure.message);
    return;
  }
  if (failure.focus) {
    // Selected, so that what is typed next replaces the wrong entry.
    HWND wrong = Field(*failure.focus);
    SetFocus(wrong);
    SendMessageW(wrong, EM_SETSEL, 0, -1);
  }
  boxes_.ShowInformation(window_, failure.message);
}

void TForm1::Button2Click() {
  SetWindowTextW(Edit1, L"");
  SetWindowTextW(Edit2, L"");
  for (HWND field : {Edit4, Edit5, Edit6, Edit7}) SendMessageW(field, EM_SETREADONLY, TRUE, 0);
  SetFocus(Edit1);
  UpdateTable();
  Announce(AnnounceNewInput());
}

void TForm1::Button3Click() {
  PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::Button4Click() {
  // The fill covers the window's outer size, not the picture's: a window shrunk below the
  // picture leaves the rest of the old drawing in the bitmap. The size is in laid-out pixels;
  // the document scales it to the bitmap's.
  RECT outer{};
  GetWindowRect(window_, &outer);
  const auto laidOut = [&](LONG devicePixels) {
    return static_cast<std::int64_t>(std::lround(devicePixels / ratio_.value()));
  };
  document_.Erase(
      obrazek,
      PixelRect{0, 0, laidOut(outer.right - outer.left), laidOut(outer.bottom - outer.top)},
      ratio_.value());
  DescribePicture();
  UpdateTable();
  for (HWND field : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7}) SetWindowTextW(field, L"");
  SetFocus(Edit1);
  Announce(AnnounceErased());
}

void TForm1::DescribePicture() {
  controls_.SetAccessibleDescription("obrazek", document_.Description());
  HWND picture = obrazek.window();
  const LONG style = GetWindowLongW(picture, GWL_STYLE);
  const bool drawn = obrazek.IsVisible() && obrazek.HasBitmap();
  SetWindowLongW(picture, GWL_STYLE, drawn ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

void TForm1::Tabulkahodnot1Click() {
  if (!Form3) {
    Form3 = std::make_unique<TForm3>(window_);
    UpdateTable();
  }
  Form3->ShowTable();
}

void TForm1::UpdateTable() {
  if (Form3) Form3->SetTable(document_.Table());
}

void TForm1::Announce(std::string_view text) {
  pramik::Announce(obrazek.window(), text);
}

void TForm1::Oprogramu1Click() {
  if (Form2 != nullptr) Form2->ShowModal();
}

void TForm1::Kopirovatobrazek1Click() {
  const PixelBuffer* bitmap = obrazek.Bitmap();
  if (bitmap == nullptr || !OpenClipboard(window_)) return;
  EmptyClipboard();
  if (HGLOBAL dib = DibOf(*bitmap); dib != nullptr && SetClipboardData(CF_DIB, dib) == nullptr) {
    GlobalFree(dib);
  }
#if PRAMIK_WINDOWS_PNG
  // Programs that keep transparency and exact colours read the PNG.
  if (const PngEncoding png = EncodePng(*bitmap)) {
    const UINT format = RegisterClipboardFormatW(L"PNG");
    HGLOBAL bytes = GlobalCopy(png->data(), png->size());
    if (format != 0 && bytes != nullptr && SetClipboardData(format, bytes) == nullptr) {
      GlobalFree(bytes);
    }
  }
#endif
  CloseClipboard();
}

void TForm1::Ulozitobrazek1Click() {
#if PRAMIK_WINDOWS_FILE_WRITER
  const std::wstring path = chooseSavePath_ ? chooseSavePath_() : AskSavePath(window_);
  if (path.empty()) return;
  std::string content;
  if (EndsWith(path, L".svg")) {
    // The vector picture at the picture's laid-out size, whatever the screen's resolution.
    const ControlDescription* picture = FindControl(MainWindow(), "obrazek");
    content = SvgDocument(document_, picture->place.width, picture->place.height);
  } else {
#if PRAMIK_WINDOWS_PNG
    if (const PixelBuffer* bitmap = obrazek.Bitmap()) {
      if (const PngEncoding png = EncodePng(*bitmap)) content.assign(png->begin(), png->end());
    }
#endif
  }
  const std::string utf8Path = ToUtf8(path);
  if (content.empty()) {
    boxes_.ShowInformation(window_, SaveFailureText(utf8Path, kPictureNotEncoded));
    return;
  }
  if (const std::optional<std::string> problem = WriteFileReplacing(utf8Path, content)) {
    boxes_.ShowInformation(window_, SaveFailureText(utf8Path, *problem));
  }
#endif
}

void TForm1::Tisk1Click() {
  HDC printer = print_.choosePrinter(window_);
  if (printer == nullptr) return;
  const double ratio = PrintPixelRatio(print_.deviceCaps(printer, LOGPIXELSY));
  const PrintedPage page =
      MakePrintedPage(document_, obrazek.IsVisible() && obrazek.HasBitmap(), ratio);
  const bool printed = PrintPage(page, printer, print_);
  DeleteDC(printer);
  if (!printed) boxes_.ShowInformation(window_, kPrintFailedText);
}

void TForm1::FormCloseQuery(bool& CanClose) {
  CanClose = boxes_.Confirm(window_, kCloseQuestion);
}

bool TForm1::OffersPictureMenuAt(POINT onScreen) const {
  RECT picture{};
  GetWindowRect(obrazek.window(), &picture);
  return obrazek.IsVisible() && obrazek.HasBitmap() && PtInRect(&picture, onScreen);
}

void TForm1::ChangeDpi(unsigned dotsPerInch, const RECT& suggested) {
  ratio_ = RatioForDpi(dotsPerInch);
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  controls_.LayOut(ratio_);
  // The picture is made again at the new ratio from what was drawn, not stretched.
  obrazek.ChangeRatio(ratio_, document_);
}

void TForm1::Command(int identifier, HWND control, int notification) {
  if (control != nullptr) {
    if (notification != BN_CLICKED) return;
    if (control == Button1) Button1Click();
    if (control == Button2) Button2Click();
    if (control == Button4) Button4Click();
    if (control == Button3) Button3Click();
    return;
  }
  // Menus; Enter and Esc (IDOK, IDCANCEL from the dialog keys) press nothing.
  switch (identifier) {
    case kMainMenuIdentifiers:
      Oprogramu1Click();
      break;
    case kPictureMenuIdentifiers:
      Kopirovatobrazek1Click();
      break;
    case kPictureMenuIdentifiers + 1:
      Ulozitobrazek1Click();
      break;
    case kPictureMenuIdentifiers + 2:
      Tabulkahodnot1Click();
      break;
    case kPrintCommand:
      Tisk1Click();
      break;
    default:
      break;
  }
}

LRESULT CALLBACK TForm1::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr || form->window_ != window) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // Nothing may unwind through the system's frames: what the commands do not handle themselves
  // is shown as a fault, and the program goes on.
  try {
    return form->Handle(message, wParam, lParam);
  } catch (const std::exception& fault) {
    form->boxes_.ShowFault(window, fault.what());
    return 0;
  }
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND self = window_;
  if (const std::optional<LRESULT> answer =
          controls_.HandleCommonMessage(self, message, wParam, lParam, focus_)) {
    return *answer;
  }
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CONTEXTMENU: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // A right click on a drawn picture that is shown, or the menu keys while it has the focus
      // (which it takes only when drawn), the menu then at the picture's corner; everything else
      // is as if the picture had no menu.
      if (lParam == -1 && reinterpret_cast<HWND>(wParam) == obrazek.window() &&
          GetFocus() == obrazek.window()) {
        RECT picture{};
        GetWindowRect(obrazek.window(), &picture);
        at = {picture.left, picture.top};
      }
      if (OffersPictureMenuAt(at)) {
        TrackPopupMenu(PopupMenu1, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                       self, nullptr);
        return 0;
      }
      break;
    }
    case WM_CLOSE: {
      bool CanClose = true;
      if (!sessionEnded_) FormCloseQuery(CanClose);
      if (CanClose) DestroyWindow(self);
      return 0;
    }
    case WM_QUERYENDSESSION: {
      // The system asks whether the session may end: the same question, the same answer.
      bool CanClose = true;
      FormCloseQuery(CanClose);
      return CanClose ? TRUE : FALSE;
    }
    case WM_ENDSESSION:
      // The session ends, as agreed: the window closes without asking again. When it does not
      // end after all, later close requests ask as before.
      if (wParam != FALSE) {
        sessionEnded_ = true;
        DestroyWindow(self);
      }
      return 0;
    case WM_DPICHANGED:
      ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY:
      if (destroyed_) destroyed_();
      break;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(self, message, wParam, lParam);
}

}  // namespace pramik
