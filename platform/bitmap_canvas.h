// The picture's bitmap and its canvas: a 32-bit RGB bitmap painted with exact pixel rules.
// Needs a QGuiApplication (texts are drawn with the pinned face).
//
// One-pixel lines leave out their end point and are rasterised by our own code (Qt's line drawing
// paints end points); wider pens paint a stroke of their width with round ends; texts fill their
// cell with the brush colour and draw unantialiased glyphs of the pinned face; fills exclude the
// right column and bottom row. Everything is clipped to the bitmap before any work is done, so a
// line a trillion pixels long costs what its visible part costs.
#pragma once

#include <functional>
#include <optional>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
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
  // The face at one pixel height with its metrics, kept while the size stays the same.
  struct TextFont {
    int pixelHeight;
    QFont font;
    QFontMetrics metrics;
  };

  void EnsureBitmap();
  void NotifyChanged();
  const TextFont& FontFor(int pixelHeight);

  std::function<QSize()> sizeWhenCreated_;
  std::function<void()> changed_;
  QImage bitmap_;
  std::optional<TextFont> textFont_;
};

}  // namespace pramik
