// The browser edition's picture and the two commands that work on it. The page keeps one
// PagePicture while it lives: its bitmap and canvas are made on first use and keep everything
// painted on them, and their canvas settings, from one command to the next, as the window's
// picture does. The page only puts the pixels on its canvas element and shows the boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/drawing_description.h"
#include "graph/validation.h"
#include "picture/bitmap_canvas.h"
#include "picture/canvas.h"

namespace pramik {

// The main window's outer size as laid out, frame included, in CSS pixels: what "Mazání" fills.
inline constexpr int kLaidOutWindowWidth = 798;
inline constexpr int kLaidOutWindowHeight = 571;

class PagePicture final : public Picture {
 public:
  // The picture is laid out at 649 x 441 CSS pixels. Its bitmap is made at device pixels, that
  // size times the device-pixel ratio, rounded, and its canvas paints at the same ratio (texts,
  // offsets, pens), as in the window on a high-density screen and in pramik-plot --scale. Ratios of
  // 1 and below, and ratios that are not finite, give the laid-out bitmap: the picture is never
  // drawn with fewer pixels than the window's.
  explicit PagePicture(double devicePixelRatio);

  bool IsVisible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas& GetCanvas() override { return canvas_; }

  // Device pixels per CSS pixel, as the bitmap is sized with.
  double Scale() const { return scale_; }
  // A laid-out length in CSS pixels as device pixels on this picture's bitmap, rounded.
  int DevicePixels(int laidOut) const;
  bool HasBitmap() const { return canvas_.HasBitmap(); }
  const PixelBuffer& Bitmap() const { return canvas_.Bitmap(); }

  // What the picture shows, in words, for screen readers: the requests drawn to the end since
  // the last erase.
  std::string Description() const { return DescribeDrawing(drawn_); }
  void Drawn(const TPlotRequest& request) { drawn_.push_back(request); }
  void Erased() { drawn_.clear(); }

 private:
  double scale_;
  int width_;
  int height_;
  bool visible_ = true;
  BitmapCanvas canvas_;
  std::vector<TPlotRequest> drawn_;
};

// What "Kreslení" leaves for the page to show.
struct DrawOutcome {
  enum class Kind { drawn, invalid, fault };
  Kind kind = Kind::drawn;
  // The information box's text, or the fault box's text with its full stop.
  std::string message;
  // For an invalid entry: the field that takes the focus, if any.
  std::optional<FieldRole> focus;
};

// "Kreslení" after the fields were made editable: validates the six texts and draws. An
// arithmetic fault abandons the validation or the drawing where it happens and comes back as
// the fault box's text; what was painted, and the canvas settings already changed, stay.
DrawOutcome DrawCommand(const PlotTexts& texts, PagePicture& picture);

// "Mazání", on the picture: the brush white, the rectangle (0, 0) to the window's outer size
// filled (right column and bottom row excluded), the picture hidden.
void EraseCommand(PagePicture& picture, int outerWidth, int outerHeight);

// The bitmap's pixels in the order a canvas element's ImageData takes them: red, green, blue
// and alpha bytes, row after row. rgba is resized to fit.
void ConvertToRgba(const PixelBuffer& bitmap, std::vector<std::uint8_t>& rgba);

}  // namespace pramik
