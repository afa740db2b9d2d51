// The picture control: a child window that shows the bitmap the drawing paints on.
//
// It owns the bitmap's canvas, made on first use at the control's size in device pixels and at
// the window's pixel ratio, and a DIB section that shows the bitmap's pixels: the drawing paints
// into the pixel buffer only, and a repaint copies what changed into the DIB section and blits
// it, unscaled, at the control's top-left. Until the bitmap exists, and while the drawing keeps
// the picture hidden, the window's background shows through. The control takes no mouse input:
// clicks go to the window under it. With the focus (from the keyboard, once the window lets it
// take it) it shows the system's focus rectangle over the bitmap, never in it; the menu keys (the
// Menu key, Shift+F10) ask its window for its menu, and Ctrl with an item's letter chooses that
// item of its menu.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/plot_document.h"
#include "app/window_description.h"
#include "picture/bitmap_canvas.h"
#include "picture/canvas.h"

namespace pramik {

class PictureControl final : public Picture {
 public:
  PictureControl() = default;
  PictureControl(const PictureControl&) = delete;
  PictureControl& operator=(const PictureControl&) = delete;
  ~PictureControl() override;

  // Makes the control's window in parent at place (device pixels), its text the name assistive
  // tools know it by; the background is what shows where there is no picture.
  HWND Create(HWND parent, int id, const LayoutRect& place, const PixelRatio& ratio,
              Color background, const std::wstring& name);
  HWND window() const { return window_; }

  bool IsVisible() const override { return shown_; }
  void SetVisible(bool visible) override;
  int Width() const override;
  int Height() const override;
  Canvas& GetCanvas() override;

  bool HasBitmap() const { return canvas_ && canvas_->HasBitmap(); }
  const PixelBuffer* Bitmap() const { return HasBitmap() ? &canvas_->Bitmap() : nullptr; }
  const PixelRatio& ratio() const { return ratio_; }

  // The menu whose items' keys work while the control has the focus: item i is chosen by a
  // WM_COMMAND to the parent with identifierBase + i, as an accelerator sends it.
  void SetMenuKeys(const MenuDescription& menu, int identifierBase) {
    menu_ = &menu;
    menuIdentifiers_ = identifierBase;
  }

  // At another ratio the picture is made again: a new canvas, onto which the document is replayed
  // if a bitmap was there, so it shows what the same commands would have painted at that ratio.
  void ChangeRatio(const PixelRatio& ratio, const PlotDocument& document);

  // The DIB section the control shows, brought up to date with the bitmap; null until the bitmap
  // exists. Its pixels are 32-bit 0x00RRGGBB rows, top row first, the bitmap's size.
  HBITMAP Shown();
  const std::uint32_t* ShownPixels();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  // A key while the control has the focus; whether it was the control's.
  bool Key(UINT message, WPARAM key);
  void Changed();
  void DeleteShown();

  HWND window_ = nullptr;
  HBRUSH background_ = nullptr;
  PixelRatio ratio_;
  bool shown_ = true;
  std::optional<BitmapCanvas> canvas_;
  HBITMAP shownBitmap_ = nullptr;
  std::uint32_t* shownPixels_ = nullptr;
  PixelSize shownSize_;
  // The bitmap has changed since it was last copied into the DIB section.
  bool stale_ = false;
  const MenuDescription* menu_ = nullptr;
  int menuIdentifiers_ = 0;
  // Shift+F10 opened the menu: its release must not go on to open the menu bar.
  bool menuKeyHeld_ = false;
};

}  // namespace pramik
