// The picture's bitmap and its canvas: a 32-bit RGB bitmap painted with exact pixel rules.
// Needs a QGuiApplication (texts are drawn with the pinned face).
//
// One-pixel lines leave out their end point and are rasterised by our own code (Qt's line drawing
// paints end points); wider pens paint a stroke of their width with round ends; texts fill their
// cell with the brush colour and draw unantialiased glyphs of the pinned face; fills exclude the
// right column and bottom row. Everything is clipped to the bitmap before any work is done, so a
// line a trillion pixels long costs what its visible part costs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QSize>

#include "graph/canvas.h"

namespace pramik {

class BitmapCanvas final : public Canvas {
 public:
  // The bitmap is made on the first painting, fill or brush change, white, at the size that
  // sizeWhenCreated gives then (the picture control's size at that moment).
  explicit BitmapCanvas(std::function<QSize()> sizeWhenCreated);

  bool HasBitmap() const { return !bitmap_.isNull(); }
  // A null image until the bitmap exists.
  const QImage& Bitmap() const { return bitmap_; }

  // Called after every change of the bitmap's pixels, e.g. to schedule a repaint of the control.
  void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

 protected:
  void PaintLine(Point from, Point to) override;
  std::int64_t PaintText(Point at, std::string_view text) override;
  void PaintFill(const PixelRect& rect) override;
  void BrushChanged() override;

 private:
  // A text at one pixel height: its cell and its glyphs' pixels relative to the cell, drawn once
  // by Qt's font engine and then replayed wherever the text stands (unantialiased glyphs at
  // whole-pixel positions look the same everywhere). The drawing writes the same few texts over
  // and over.
  struct TextInk {
    std::int64_t cellWidth = 0;
    std::int64_t cellHeight = 0;
    std::vector<QPoint> pixels;
  };

  void EnsureBitmap() {
    if (!made_) MakeBitmap();
  }
  void MakeBitmap();
  uchar* WritableBits();
  void NotifyChanged() {
    if (changed_) changed_();
  }
  const TextInk& InkFor(int pixelHeight, std::string_view text);

  std::function<QSize()> sizeWhenCreated_;
  std::function<void()> changed_;
  QImage bitmap_;
  bool made_ = false;
  std::int64_t width_ = 0;  // the bitmap's, kept at hand for clipping
  std::int64_t height_ = 0;
  std::int64_t bytesPerLine_ = 0;
  std::map<std::pair<int, std::string>, TextInk> inks_;
};

}  // namespace pramik
