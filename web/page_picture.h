// The browser edition's picture. The page keeps one PagePicture while it lives, with the plot
// document its commands run through: its bitmap and canvas are made on first use and keep
// everything painted on them, and their canvas settings, from one command to the next, as the
// window's picture does. The page only puts the pixels on its canvas element and shows the boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "app/window_description.h"
#include "picture/bitmap_canvas.h"
#include "picture/canvas.h"

namespace pramik {

// The main window's outer size as laid out, frame included, in CSS pixels: what "Mazání" fills.
inline const int kLaidOutWindowWidth = MainWindow().outer.width;
inline const int kLaidOutWindowHeight = MainWindow().outer.height;
inline const PixelRect kLaidOutWindow{0, 0, kLaidOutWindowWidth, kLaidOutWindowHeight};

class PagePicture final : public Picture {
 public:
  // The picture is laid out at 649 x 441 CSS pixels. Its bitmap is made at device pixels, that
  // size times the device-pixel ratio, rounded, and its canvas paints at the same ratio (texts,
  // offsets, pens), as in the window on a high-density screen and in pramik-plot --scale. Below 1
  // (a page zoomed out) it has fewer pixels, down to half the laid-out size; ratios that are not
  // finite numbers above 0 give the laid-out bitmap.
  explicit PagePicture(double devicePixelRatio);

  bool IsVisible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas& GetCanvas() override { return canvas_; }

  // Device pixels per CSS pixel, as the bitmap is sized with.
  double Scale() const { return scale_; }
  // The scale a picture made for devicePixelRatio takes.
  static double ScaleFor(double devicePixelRatio);
  // A laid-out length in CSS pixels as device pixels on this picture's bitmap, rounded.
  int DevicePixels(int laidOut) const;
  bool HasBitmap() const { return canvas_.HasBitmap(); }
  const PixelBuffer& Bitmap() const { return canvas_.Bitmap(); }

 private:
  double scale_;
  int width_;
  int height_;
  bool visible_ = true;
  BitmapCanvas canvas_;
};

// The bitmap's pixels in the order a canvas element's ImageData takes them: red, green, blue
// and alpha bytes, row after row. rgba is resized to fit.
void ConvertToRgba(const PixelBuffer& bitmap, std::vector<std::uint8_t>& rgba);

}  // namespace pramik
