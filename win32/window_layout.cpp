/*
 * Turns laid-out sizes into device pixels, decides the order controls are created in, and asks the
 * system for resolutions and window frames. The per-monitor calls are looked up by name through
 * User32Function, and where one is absent the code falls back to the system-wide answer.
 */
#include "win32/window_layout.h"

#include <algorithm>

namespace pramik {

namespace {

// The per-monitor functions come with Windows 10 (1607 and 1703). Looked up when used, so the
// program still starts on an older system, at the system's resolution.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

unsigned SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kLaidOutDotsPerInch;
}

}  // namespace

PixelRatio RatioForDpi(unsigned dotsPerInch) {
  // At 144 dots per inch the ratio is 144 / 96 = 1.5.
  return PixelRatio(static_cast<double>(dotsPerInch) / kLaidOutDotsPerInch);
}

LayoutRect Scaled(const LayoutRect& laidOut, const PixelRatio& ratio) {
  const auto scaled = [&](int length) { return static_cast<int>(ratio.Scaled(length)); };
  return {scaled(laidOut.left), scaled(laidOut.top), scaled(laidOut.width), scaled(laidOut.height)};
}

int FontPixelHeight(const FontDescription& font, const PixelRatio& ratio) {
  return static_cast<int>(ratio.Scaled(font.pixelHeight));
}

// Sorts the controls that have a place in the tab order, puts each one's caption just before it,
// then appends what is left. The pointers refer into window.controls, so the description must
// outlive the result.
std::vector<const ControlDescription*> CreationOrder(const WindowDescription& window) {
  // The picture, once drawn on, takes its place in the order too: it is made there.
  const auto placeInTabOrder = [](const ControlDescription& control) {
    return control.tabOrder ? control.tabOrder : control.tabOrderWhenDrawn;
  };
  std::vector<const ControlDescription*> focusable;
  for (const ControlDescription& control : window.controls) {
    if (placeInTabOrder(control)) focusable.push_back(&control);
  }
  // A stable sort, so controls with equal places keep the order they are described in.
  std::stable_sort(focusable.begin(), focusable.end(), [&](const auto* one, const auto* other) {
    return *placeInTabOrder(*one) < *placeInTabOrder(*other);
  });
  std::vector<const ControlDescription*> order;
  for (const ControlDescription* control : focusable) {
    if (!control->labelledBy.empty()) {
      if (const ControlDescription* caption = FindControl(window, control->labelledBy)) {
        order.push_back(caption);
      }
    }
    order.push_back(control);
  }
  for (const ControlDescription& control : window.controls) {
    // Compares addresses, so captions already placed beside their fields are not added a second
    // time.
    if (std::find(order.begin(), order.end(), &control) == order.end()) order.push_back(&control);
  }
  return order;
}

void BecomeAwareOfEachMonitor() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (const auto set = User32Function<SetContext>("SetProcessDpiAwarenessContext")) {
    // Fails, harmlessly, when the manifest has set the awareness already.
    set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
}

unsigned WindowDpi(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  if (const auto get = User32Function<GetDpi>("GetDpiForWindow")) {
    // GetDpiForWindow gives 0 for an invalid window; the system's resolution is used then too.
    if (const UINT dpi = get(window); dpi > 0) return dpi;
  }
  return SystemDpi();
}

SIZE OuterSize(DWORD style, DWORD extendedStyle, bool hasMenu, int width, int height,
               unsigned dotsPerInch) {
  RECT rect{0, 0, width, height};
  using Adjust = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  const auto adjust = User32Function<Adjust>("AdjustWindowRectExForDpi");
  if (adjust == nullptr || !adjust(&rect, style, hasMenu, extendedStyle, dotsPerInch)) {
    AdjustWindowRectEx(&rect, style, hasMenu, extendedStyle);
  }
  // The adjustment moves left and top below zero, so the size is a difference. With 8-pixel
  // borders and a 31-pixel top, a 400 x 300 client area becomes -8, -31, 408, 308, which is 416 x
  // 339.
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace pramik
