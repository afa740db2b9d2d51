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

#include "graph/validation.h"
#include "picture/canvas.h"

namespace pramik {

// The drawing's two font sizes in points: the limit labels' and the crossing values'.
inline constexpr int kLabelFontPoints = 10;
inline constexpr int kValueFontPoints = 8;

// Throws FloatingPointOverflow, InvalidFloatingPointOperation or FloatingPointDivisionByZero.
void Draw(const TPlotRequest& request, Picture& picture);

}  // namespace pramik
