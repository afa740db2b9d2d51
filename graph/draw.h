// The drawing of one graph of y = ax + b onto the picture: limit labels, the two axes through the
// middle, the line three pixels wide, the two crossing values in red, and a tick at every integer
// of both axes.
//
// The sequence is fixed and later operations paint over earlier ones, so the order of the canvas
// operations is part of the result. Every real operation goes through the checked arithmetic in
// the order the formulas are written; an arithmetic fault abandons the drawing where it happens
// and leaves what was painted, and the canvas settings already changed, as they are.
//
// The picture's size is in device pixels and the geometry follows it; the offsets of the texts,
// the crossing labels' lift and the ticks' arms are the ratio-1 lengths scaled by the canvas's
// pixel ratio, and the canvas paints the pens and fonts at that ratio too. So at ratio r the
// drawing is the ratio-1 drawing at r times the detail, and at ratio 1 it is exactly that.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/validation.h"
#include "numeric/extended.h"
#include "picture/canvas.h"

namespace pramik {

// The drawing's two font sizes in points: the limit labels' and the crossing values'.
inline constexpr int kLabelFontPoints = 10;
inline constexpr int kValueFontPoints = 8;

// Throws FloatingPointOverflow, InvalidFloatingPointOperation or FloatingPointDivisionByZero.
void Draw(const TPlotRequest& request, Picture& picture);

// Which of the parts every drawing on the same axes paints alike are painted: the limit labels
// with the axes, and the ticks. Every canvas setting changes as in the whole drawing.
struct DrawingParts {
  bool labelsAndAxes = true;
  bool ticks = true;
};

// One drawing with the arithmetic of its line and crossing values done ahead of its painting, for
// one picture at its present size and its canvas's ratio. Painting it whole is Draw: the same
// canvas operations in the same order, and a fault thrown at the operation Draw meets it at. A
// replay that knows what the next drawing will reach can leave out the parts of this one that
// the next paints over (see PlotDocument::Replay).
class PreparedDrawing {
 public:
  // Keeps a reference to request, which must outlive it. Never throws an arithmetic fault: one is
  // kept and thrown by Paint.
  PreparedDrawing(const TPlotRequest& request, Picture& picture);

  // Whether the line faults part-way, which leaves the pen 3 pixels wide after the drawing.
  bool LineFaults() const { return lineFault_ != Fault::kNone; }
  // Whether painting gets to the ticks: neither the line nor the crossing values fault.
  bool ReachesTicks() const { return lineFault_ == Fault::kNone && crossingFault_ == Fault::kNone; }

  void Paint(Picture& picture, DrawingParts parts = {}) const;

 private:
  const TPlotRequest& request_;
  std::int64_t width_;
  std::int64_t height_;
  // The line's row in each column up to its fault, if any.
  std::vector<std::int64_t> rows_;
  Fault lineFault_ = Fault::kNone;
  // The crossing labels' places.
  Point valueAt_;
  Point interceptAt_;
  bool rising_ = false;
  bool falling_ = false;
  Fault crossingFault_ = Fault::kNone;
};

}  // namespace pramik
