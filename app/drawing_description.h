// What the picture shows, said in words: the text a screen reader reads for the picture (the
// window's picture, and the browser edition's). It is built from the same texts the drawing
// paints, the limit labels and the red crossing values, so what is heard is what is seen.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "graph/validation.h"

namespace pramik {

// Lines beyond this many are counted, not described: nobody listens to more, and the text is
// made again after every drawing.
inline constexpr std::size_t kMostLinesDescribed = 10;

// The description of a picture on which these requests were drawn, in order, since it was last
// erased (none: nothing drawn). Czech, like the window's texts.
std::string DescribeDrawing(std::span<const TPlotRequest> drawn);

}  // namespace pramik
