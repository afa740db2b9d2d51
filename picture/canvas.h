// The canvas the drawing paints on, and the picture that owns it.
//
// The canvas keeps a persistent drawing state (pen width, font size and colour, brush colour,
// current position) that lives from one drawing to the next and is never reset as a whole. Its
// implementations (the bitmap, the vector picture, the tests' recording canvas) only decide how
// the painting operations look; the state is kept here, once, for all of them.
//
// A canvas also has the device-pixel ratio it paints at. Positions are in its device pixels; the
// pen width, like the font size, is the ratio-1 picture's and is painted at the ratio's width
// (PixelRatio::PenWidth), so the settings mean the same on every canvas and a drawing that reads
// the ratio (for its offsets) needs nothing else to draw at r times the detail.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "picture/pixel_ratio.h"

namespace pramik {

// Pixel coordinates: origin top-left, y downward. 64 bits, so that coordinates far outside any
// bitmap are kept as they are and clipped, never wrapped into false pixels.
struct Point {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Coordinates far outside any bitmap saturate at the ends of the 64-bit range: there they are
// clipped all the same, and never wrap around onto the bitmap as a false pixel.
constexpr std::int64_t SaturatingAdd(std::int64_t left, std::int64_t right) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (right > 0 && left > kMax - right) return kMax;
  if (right < 0 && left < kMin - right) return kMin;
  return left + right;
}

constexpr std::int64_t SaturatingSubtract(std::int64_t left, std::int64_t right) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (right < 0 && left > kMax + right) return kMax;
  if (right > 0 && left < kMin + right) return kMin;
  return left - right;
}

// right and bottom are excluded.
struct PixelRect {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Color {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0};
// The system's window-text colour: the font colour a new canvas starts with.
inline constexpr Color kWindowText = kBlack;

struct CanvasSettings {
  int penWidth = 1;  // in pixels of the ratio-1 picture
  int fontSizePoints = 8;
  Color fontColor = kWindowText;
  Color brushColor = kWhite;
  Point position;
};

// Font sizes in points become character heights in pixels at 96 pixels per inch. Sizes beyond
// any screen's give heights at the ends of the int range rather than overflow.
constexpr int FontPixelHeight(int points) {
  const std::int64_t height = (std::int64_t{points} * 96 + 36) / 72;
  if (height > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (height < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(height);
}

class Canvas {
 public:
  virtual ~Canvas() = default;

  const CanvasSettings& settings() const { return settings_; }
  // Device pixels per pixel of the ratio-1 picture; 1 unless the canvas paints at more.
  PixelRatio pixelRatio() const { return ratio_; }

  void MoveTo(Point to) { settings_.position = to; }
  // With a pen one device pixel wide the end point is not painted and a zero-length line paints
  // nothing; a wider pen paints a stroke of its width centred on the line, with round ends.
  void LineTo(Point to);
  // LineTo each point in turn: the same pixels and the same current position after it, painted
  // as one operation where the canvas can do that faster.
  void PolylineTo(std::span<const Point> points);
  // The text cell is filled with the brush colour, then the glyphs drawn in the font colour.
  void TextOut(Point at, std::string_view text);
  void FillRect(const PixelRect& rect);

  void SetPenWidth(int width) { settings_.penWidth = width; }
  void SetFontSize(int points) { settings_.fontSizePoints = points; }
  void SetFontColor(Color color) { settings_.fontColor = color; }
  void SetBrushColor(Color color);

  // The pixels this canvas can paint (right and bottom excluded): whatever lies outside shows
  // nothing. Unbounded unless the canvas paints onto a bitmap of a known size.
  virtual PixelRect PaintableArea() const;

 protected:
  Canvas() = default;
  explicit Canvas(PixelRatio ratio) : ratio_(ratio) {}

  // The painting itself; settings() holds the state to paint with. PaintText returns the width
  // of the text cell, so the current position can move to the end of the text.
  virtual void PaintLine(Point from, Point to) = 0;
  // The lines from `from` through every point in turn; one PaintLine each unless overridden.
  virtual void PaintPolyline(Point from, std::span<const Point> points);
  virtual std::int64_t PaintText(Point at, std::string_view text) = 0;
  virtual void PaintFill(const PixelRect& rect) = 0;
  // Setting the brush is what first touches the bitmap of the erase command.
  virtual void BrushChanged() {}

 private:
  CanvasSettings settings_;
  PixelRatio ratio_;
};

// The picture control, as the drawing sees it: visible or hidden, its current size, its canvas.
class Picture {
 public:
  virtual ~Picture() = default;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual Canvas& GetCanvas() = 0;
};

// The main window's picture as laid out at 96 pixels per inch; what files, tests, benchmarks and
// fuzzers draw on unless told otherwise.
inline constexpr int kLaidOutPictureWidth = 649;
inline constexpr int kLaidOutPictureHeight = 441;

// A picture without a window around a canvas it does not own: a fixed size and a visible flag.
// What files, tests and benchmarks draw on.
class FixedPicture final : public Picture {
 public:
  FixedPicture(int width, int height, Canvas& canvas, bool visible = true)
      : width_(width), height_(height), visible_(visible), canvas_(canvas) {}

  bool IsVisible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas& GetCanvas() override { return canvas_; }

 private:
  int width_;
  int height_;
  bool visible_;
  Canvas& canvas_;
};

}  // namespace pramik
