// A second canvas that writes the drawing as an SVG picture instead of pixels, so that a graph
// printed in a worksheet stays sharp at any size. The same drawing sequence paints on it as on
// the bitmap; only the look of each operation is translated:
//
// - A one-pixel line becomes a one-pixel stroke through the pixel centres with flat ends. Like
//   the bitmap it leaves out its end point: the stroke runs from the leading edge of its first
//   pixel to the leading edge of its last one, so the axes drawn one pixel at a time cover exactly
//   the columns and rows the bitmap paints.
// - A wider line becomes a stroke of the pen's width centred on the pixel centres, with round
//   ends and round joins.
// - A text fills its cell with the brush colour, then stands in the pinned face at the font's
//   pixel height with its baseline at the cell's top plus the face's ascent, in the font colour.
//   The cell's size and the ascent are the glyph tables', as on the bitmap.
// - A fill becomes a rectangle in the brush colour.
//
// Successive lines that continue one another are written as one element (a wide pen's as one
// polyline, a one-pixel pen's straight runs as one line), so the axes and the graph, painted as
// hundreds of one-pixel steps, stay a handful of elements. Whatever lies wholly outside the
// picture is left out, and lines are cut at a margin around it: coordinates far outside never
// reach the file.
#pragma once

#include <string>
#include <vector>

#include "picture/canvas.h"

namespace pramik {

class SvgCanvas final : public Canvas {
 public:
  // A white picture of width x height pixels, as a new bitmap starts.
  SvgCanvas(int width, int height);

  // The whole document as painted so far, UTF-8. May be asked for at any time.
  std::string Document() const;

  // The picture: ticks beyond it are left out, as on a bitmap of its size.
  PixelRect PaintableArea() const override { return {0, 0, width_, height_}; }

 protected:
  void PaintLine(Point from, Point to) override;
  std::int64_t PaintText(Point at, std::string_view text) override;
  void PaintFill(const PixelRect& rect) override;

 private:
  // Lines waiting to be written: a run of points that continue one another, in one pen width.
  struct PendingStroke {
    int penWidth = 0;
    std::vector<Point> points;
  };

  void FlushStroke();
  std::string StrokeElements(const PendingStroke& stroke) const;

  int width_;
  int height_;
  std::string body_;
  PendingStroke pending_;
};

}  // namespace pramik
