#include "win32/picture_control.h"

#include <cstring>

namespace pramik {

namespace {

constexpr wchar_t kClassName[] = L"PramikPicture";

void RegisterOnce() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpszClassName = kClassName;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpfnWndProc = DefWindowProcW;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

PictureControl::~PictureControl() {
  DeleteShown();
  if (background_ != nullptr) DeleteObject(background_);
}

HWND PictureControl::Create(HWND parent, int id, const LayoutRect& place, const PixelRatio& ratio,
                            Color background, const std::wstring& name) {
  RegisterOnce();
  ratio_ = ratio;
  background_ = CreateSolidBrush(RGB(background.red, background.green, background.blue));
  window_ = CreateWindowExW(0, kClassName, name.c_str(), WS_CHILD | WS_VISIBLE, place.left,
                            place.top, place.width, place.height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  return window_;
}

void PictureControl::SetVisible(bool visible) {
  shown_ = visible;
  InvalidateRect(window_, nullptr, FALSE);
}

int PictureControl::Width() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client.right;
}

int PictureControl::Height() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client.bottom;
}

Canvas& PictureControl::GetCanvas() {
  if (!canvas_) {
    canvas_.emplace([this] { return PixelSize{Width(), Height()}; }, ratio_.value());
    canvas_->SetChangedHandler([this] { Changed(); });
  }
  return *canvas_;
}

void PictureControl::Changed() {
  stale_ = true;
  InvalidateRect(window_, nullptr, FALSE);
}

void PictureControl::ChangeRatio(const PixelRatio& ratio, const PlotDocument& document) {
  const bool hadBitmap = HasBitmap();
  const bool shown = shown_;
  ratio_ = ratio;
  canvas_.reset();
  DeleteShown();
  if (hadBitmap) {
    document.Replay(*this, ratio_.value());
    // Replaying a drawing shows the picture; it stays as the user left it.
    SetVisible(shown);
  }
  InvalidateRect(window_, nullptr, FALSE);
}

void PictureControl::DeleteShown() {
  if (shownBitmap_ != nullptr) DeleteObject(shownBitmap_);
  shownBitmap_ = nullptr;
  shownPixels_ = nullptr;
  shownSize_ = {};
}

HBITMAP PictureControl::Shown() {
  const PixelBuffer* bitmap = Bitmap();
  if (bitmap == nullptr) return nullptr;
  if (shownBitmap_ == nullptr || shownSize_ != bitmap->size()) {
    DeleteShown();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bitmap->width();
    info.bmiHeader.biHeight = -bitmap->height();  // top row first, as in the buffer
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    shownBitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (shownBitmap_ == nullptr) return nullptr;
    shownPixels_ = static_cast<std::uint32_t*>(bits);
    shownSize_ = bitmap->size();
    stale_ = true;
  }
  if (stale_) {
    // The buffer's 0xFFRRGGBB pixels are the DIB's 32-bit BI_RGB pixels (blue in the lowest
    // byte), row for row: one copy.
    GdiFlush();
    std::memcpy(shownPixels_, bitmap->bits(),
                static_cast<std::size_t>(bitmap->bytesPerLine()) *
                    static_cast<std::size_t>(bitmap->height()));
    stale_ = false;
  }
  return shownBitmap_;
}

const std::uint32_t* PictureControl::ShownPixels() {
  return Shown() != nullptr ? shownPixels_ : nullptr;
}

void PictureControl::Paint() {
  PAINTSTRUCT paint;
  HDC device = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  HBITMAP shown = shown_ ? Shown() : nullptr;
  if (shown != nullptr) {
    HDC memory = CreateCompatibleDC(device);
    HGDIOBJ previous = SelectObject(memory, shown);
    BitBlt(device, 0, 0, shownSize_.width, shownSize_.height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    // What the bitmap does not cover (a control grown past it) shows the background.
    ExcludeClipRect(device, 0, 0, shownSize_.width, shownSize_.height);
  }
  FillRect(device, &client, background_);
  if (GetFocus() == window_) {
    SelectClipRgn(device, nullptr);
    DrawFocusRect(device, &client);
  }
  EndPaint(window_, &paint);
}

bool PictureControl::Key(UINT message, WPARAM key) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  HWND parent = GetParent(window_);
  // The menu keys: the system sends WM_CONTEXTMENU without a place, which the window answers
  // with the picture's menu at the picture. The Menu key acts on its release, as the system's.
  const auto askForMenu = [&] {
    SendMessageW(window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_), -1);
  };
  if (key == VK_APPS && (message == WM_KEYDOWN || message == WM_KEYUP)) {
    if (message == WM_KEYUP) askForMenu();
    return true;
  }
  if (key == VK_F10 && message == WM_SYSKEYDOWN && shift && !control) {
    menuKeyHeld_ = true;
    askForMenu();
    return true;
  }
  if (key == VK_F10 && message == WM_SYSKEYUP && menuKeyHeld_) {
    menuKeyHeld_ = false;
    return true;
  }
  if (message == WM_KEYDOWN && control && !alt && !shift && menu_ != nullptr) {
    int identifier = menuIdentifiers_;
    for (const MenuItemDescription& item : menu_->items) {
      if (item.controlLetter != 0 && static_cast<WPARAM>(item.controlLetter) == key) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(identifier, 1), 0);
        return true;
      }
      ++identifier;
    }
  }
  return false;
}

LRESULT CALLBACK PictureControl::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* control = reinterpret_cast<PictureControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCHITTEST:
      // No mouse input: a click falls through to the window under the picture.
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (control != nullptr) {
        control->Paint();
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle comes and goes.
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (control != nullptr && control->Key(message, wParam)) return 0;
      break;
    case WM_CONTEXTMENU:
      // Passed on to the window, which decides whether its picture offers a menu.
      return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace pramik
