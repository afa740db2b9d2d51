// The picture's bitmap and its canvas: a pixel buffer painted with exact pixel rules, by our own
// rasteriser and glyph tables, the same on every machine and in every front end.
//
// One-pixel lines leave out their end point; wider pens paint every pixel whose centre lies within
// half the pen's width of the segment, which makes a stroke of that width with round ends; texts
// fill their cell with the brush colour, then draw the glyphs in the font colour; fills exclude
// the right column and the bottom row. Everything is clipped to the bitmap before any work is
// done, so a line a trillion pixels long costs what its visible part costs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/canvas.h"
#include "picture/pixel_buffer.h"

namespace pramik {

class BitmapCanvas final : public Canvas {
 public:
  // The bitmap is made on the first painting, fill or brush change, white, at the size that
  // sizeWhenCreated gives then (the picture's size in device pixels at that moment). textScale is
  // the number of device pixels per 96-dpi pixel, the canvas's pixel ratio: a font size of p
  // points is drawn round(FontPixelHeight(p) x textScale) pixels high, a pen of width w
  // PixelRatio::PenWidth(w) pixels wide.
  explicit BitmapCanvas(std::function<PixelSize()> sizeWhenCreated, double textScale = 1.0);

  bool HasBitmap() const { return made_; }
  // Empty until the bitmap exists.
  const PixelBuffer& Bitmap() const { return bitmap_; }
  double textScale() const { return textScale_; }

  // Called after every change of the bitmap's pixels, e.g. to schedule a repaint of the control.
  void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  // The bitmap once it exists; unbounded before.
  PixelRect PaintableArea() const override;

 protected:
  void PaintLine(Point from, Point to) override;
  void PaintPolyline(Point from, std::span<const Point> points) override;
  std::int64_t PaintText(Point at, std::string_view text) override;
  void PaintFill(const PixelRect& rect) override;
  void BrushChanged() override;

 private:
  // The covered pixels of one row of a stroke: columns first to last, both included.
  struct Run {
    std::int64_t row, first, last;
  };

  // The graph is hundreds of steps of a few pixels in a pen three pixels wide times the ratio (a
  // steep line's steps grow with the ratio). A stroke's shape depends only on its step and the
  // pen's width, so the shapes of short steps are worked out once per pen width and then only
  // placed.
  static constexpr int kLongestCachedStep = 6;
  static constexpr int kCachedStepSide = 2 * kLongestCachedStep + 1;
  // And the shapes of a few longer steps along a row or a column: the ticks.
  static constexpr std::size_t kCachedTicks = 4;
  struct StepShapes {
    int penWidth = 0;
    std::array<std::vector<Run>, kCachedStepSide * kCachedStepSide> runs;
    std::array<bool, kCachedStepSide * kCachedStepSide> known{};
    std::vector<std::pair<Point, std::vector<Run>>> ticks;
    // Two of the graph's steps in a row, each one column to the right, by their row changes: the
    // union of their shapes, which overlap in most of their rows.
    std::array<std::vector<Run>, kCachedStepSide * kCachedStepSide> pairs;
    std::array<bool, kCachedStepSide * kCachedStepSide> pairKnown{};
  };

  void EnsureBitmap() {
    if (!made_) MakeBitmap();
  }
  void MakeBitmap();
  void NotifyChanged() {
    if (changed_) changed_();
  }
  // Out of line, so that placing a shape, done hundreds of times a drawing, keeps a small frame.
  [[gnu::noinline]] StepShapes& ShapesForNewPen(int penWidth);
  // The cached shape of a tick's step along a row or a column; null if it is none or the cache is
  // full.
  [[gnu::noinline]] static const std::vector<Run>* TickShape(StepShapes& shapes, std::int64_t dx,
                                                             std::int64_t dy);
  // The widest pen whose step shapes are kept: the line's pen at ratio 4 is 13 pixels wide.
  static constexpr int kWidestCachedPen = 16;
  // The pen's width in device pixels.
  int PenWidth();
  // The cached shape of a short step of a wide pen, made on first use; null if the step is not
  // short or the pen is wider than those kept.
  const std::vector<Run>* StepShape(Point from, Point to, int penWidth);
  // Paints a short step of a wide pen from its cached shape; false if the step is not short.
  bool PlaceStepShape(Point from, Point to, int penWidth, std::uint32_t color);
  // Likewise a tick's step; false if it is none or its shape is not kept.
  [[gnu::noinline]] bool PlaceTickShape(Point from, Point to, int penWidth, std::uint32_t color);
  void PaintShape(const std::vector<Run>& shape, Point from, Point to, int penWidth,
                  std::uint32_t color);
  // Out of line: made once per step and pen width.
  [[gnu::noinline]] static std::vector<Run> MakeStepShape(Point step, int penWidth);
  [[gnu::noinline]] static std::vector<Run> MakePairShape(std::int64_t firstRise,
                                                          std::int64_t secondRise, int penWidth);

  std::function<PixelSize()> sizeWhenCreated_;
  double textScale_;
  std::function<void()> changed_;
  PixelBuffer bitmap_;
  bool made_ = false;
  // The pen's width in device pixels, for the width setting it was worked out for: asked for at
  // every line painted, it changes only with the setting.
  int penSetting_ = 0;
  int penWidth_ = 0;
  // At ratios from 2 on the ticks' pen is wide too: the shapes of the two pens last used.
  std::array<StepShapes, 2> stepShapes_;
  // The run of each row a polyline has covered and not yet painted (first > last: none), and the
  // rows that have one.
  std::vector<Run> gathered_;
  std::vector<std::int64_t> gatheredRows_;
};

}  // namespace pramik
