// The printed page, the same from every front end: the title, the picture at its laid-out size
// on paper, the words that describe its lines and crossings, and the table of values. The
// picture is drawn again for the printer at the printer's resolution by the pixel-ratio rule,
// never a screen's bitmap scaled up, so the axes, the lines and the texts print as sharp as the
// printer allows up to the rule's highest ratio. The front ends only lay these out on their
// platform's printer.
#pragma once

#include <string>
#include <string_view>

#include "app/plot_document.h"
#include "app/value_table.h"
#include "picture/pixel_buffer.h"

namespace pramik {

inline constexpr std::string_view kPrintTitle = "Graf lineární funkce y=ax+b";
// The information box's text when the printer could not be started.
inline constexpr std::string_view kPrintFailedText = "Tisk se nezdařil: tiskárnu nelze použít.";

// The picture's laid-out size is in pixels of a 96 pixels-per-inch screen: 649 x 441 pixels
// print 6.76 x 4.59 inches, wherever printed.
inline constexpr double kLaidOutPixelsPerInch = 96;

// The ratio a picture is drawn at for a printer of this many dots per inch: its dots per
// laid-out pixel, up to the pixel-ratio rule's highest ratio, and never below 1 (a coarse
// printer gets the screen's picture, which it shows as well as it can).
double PrintPixelRatio(double printerDotsPerInch);

// The page prints through the browser, which does not tell it the printer's resolution: it
// draws at this fixed ratio, 384 dots per inch, finer than the eye reads at arm's length.
inline constexpr double kPagePrintRatio = 4;

struct PrintedPage {
  std::string title;
  // Whether the picture is printed: not while it is hidden (after "Mazání"), as on the screen.
  bool pictureShown = false;
  // The picture's bitmap at the print's ratio: the laid-out size times the ratio.
  PixelBuffer picture;
  double ratio = 1;
  // The description screen readers hear; empty when nothing is shown.
  std::string description;
  ValueTable table;
};

// The page of what the document shows at a pixel ratio: the picture replayed onto a new bitmap
// of the laid-out size at that ratio.
PrintedPage MakePrintedPage(const PlotDocument& document, bool pictureShown, double ratio);

}  // namespace pramik
