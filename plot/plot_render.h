// pramik-plot's work: the lines of a command line drawn on one picture exactly as the main
// window draws them ("Kreslení", then "Nové zadání" with the next a and b, and so on), on the
// picture library, encoded as PNG or SVG. Standard C++ only: no window system, no Qt.
#pragma once

#include <string>

#include "numeric/result.h"
#include "plot/plot_options.h"

namespace pramik {

struct PlotFailure {
  int exitCode = 0;
  std::string message;  // as the window would show it, without a line end
};

// The bytes of the file, or the first failure: the validation's message (exit 1), the fault
// box's text (exit 2), or a PNG that could not be encoded (exit 73). Nothing is written here.
[[nodiscard]] Result<std::string, PlotFailure> RenderPlot(const PlotOptions& options);

}  // namespace pramik
