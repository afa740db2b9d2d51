// What the picture shows, said in words: the text a screen reader reads for the picture (the
// window's picture, and the browser edition's), and what is announced after each command. It is
// built from the same values the drawing paints, the limits and the crossings, so what is heard
// is what is seen; but it is written to be heard: numbers with a decimal comma, no negative
// zero, each line's equation, and "mimo obrázek" for what the picture does not show. The picture's
// own labels keep the form the drawing paints.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "graph/validation.h"

namespace pramik {

// Lines beyond this many are counted, not described: nobody listens to more, and the text is
// made again after every drawing.
inline constexpr std::size_t kMostLinesDescribed = 10;

// The description of a picture on which these requests were drawn, in order, since it was last
// erased (none: nothing drawn). Czech, like the window's texts.
std::string DescribeDrawing(std::span<const TPlotRequest> drawn);

// A number text (as typed, or as the picture paints it) as it is read aloud: without the blanks
// around it, with a decimal comma, and without the sign of a zero.
std::string SpokenNumber(std::string_view text);

// A value with up to ten significant digits, read aloud like SpokenNumber: 2, -0,5, 0,3333333333.
std::string SpokenValue(Real value);

// The line's equation as it is read aloud: "y = -2x + 3", "y = x", "y = -0,5x - 4".
std::string SpokenEquation(const TPlotRequest& request);

// What is announced once a command has done its work, without moving the focus: the line just
// drawn (the last of drawn), the new input, the erase.
std::string AnnounceDrawn(std::span<const TPlotRequest> drawn);
std::string AnnounceNewInput();
std::string AnnounceErased();

}  // namespace pramik
