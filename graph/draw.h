// The drawing of one graph of y = ax + b onto the picture: limit labels, the two axes through the
// middle, the line three pixels wide, the two crossing values in red, and a tick at every integer
// of both axes.
//
// The sequence is fixed and later operations paint over earlier ones, so the order of the canvas
// operations is part of the result. Every real operation goes through the checked arithmetic in
// the order the formulas are written; an arithmetic fault abandons the drawing where it happens
// and leaves what was painted, and the canvas settings already changed, as they are.
#pragma once

#include "graph/validation.h"
#include "picture/canvas.h"

namespace pramik {

// Throws FloatingPointOverflow, InvalidFloatingPointOperation or FloatingPointDivisionByZero.
void Draw(const TPlotRequest& request, Picture& picture);

}  // namespace pramik
