// The command line of pramik-plot, read into plain values: which lines to draw on which axes,
// how large the picture is, and where it goes. Reading the command line needs no Qt and never
// looks at the numbers themselves: the texts go to the validation exactly as typed, as the
// window's entry fields would hand them over.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/plot_link.h"
#include "graph/validation.h"
#include "picture/canvas.h"

namespace pramik {

// The exit codes of pramik-plot (64 and 73 are the BSD sysexits codes for these cases).
inline constexpr int kExitValidationFailure = 1;
inline constexpr int kExitFault = 2;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitCannotWrite = 73;

// A side of the picture above this, or a picture of more pixels than this, is refused: the
// bitmap alone takes four bytes a pixel, and no worksheet needs more. The side's limit holds for
// the PNG's pixels, the size times the scale, too; so does the second count of pixels, which
// holds the window's picture at the highest ratio (5192x3528).
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL;
inline constexpr long long kMaxScaledPicturePixels = 8192LL * 4096LL;

// The device-pixel ratios --scale takes: every ratio the window and the page draw at, from a
// page zoomed out on a small screen to a phone's pinch or fine print.
inline constexpr double kSmallestScale = kLowestPixelRatio;
inline constexpr double kLargestScale = kHighestPixelRatio;

// A picture, or the table of values of the same lines (the picture's size then only decides,
// as for an SVG, whether a drawing faults).
enum class PictureFormat { png, svg, csv };

// The a and b of one line, as typed.
struct LineTexts {
  std::string a;
  std::string b;
  friend bool operator==(const LineTexts&, const LineTexts&) = default;
};

struct PlotOptions {
  std::vector<LineTexts> lines{{"-2", "3"}};  // in drawing order
  std::string Xmin = "-5", Xmax = "5";
  std::string Ymin = "-10", Ymax = "10";
  // The steps of --link, in place of the lines and limits above when given: a page's link,
  // carried out as the page opening it does.
  std::vector<LinkStep> link;
  int width = kLaidOutPictureWidth;
  int height = kLaidOutPictureHeight;
  // The device-pixel ratio the PNG is made at: what the window shows on a screen of that ratio.
  // An SVG keeps the laid-out size whatever it is.
  double scale = 1;
  std::string outputPath;
  PictureFormat format = PictureFormat::png;
  friend bool operator==(const PlotOptions&, const PlotOptions&) = default;
};

enum class InformationRequest { help, version };

// What is wrong with the command line, in one line, without the program's name.
struct UsageError {
  std::string message;
  friend bool operator==(const UsageError&, const UsageError&) = default;
};

using CommandLine = std::variant<PlotOptions, InformationRequest, UsageError>;

// The six texts of every "Kreslení", in order: the lines on the limits given, or the steps of the
// link typed over the window's initial texts.
std::vector<PlotTexts> DrawnTexts(const PlotOptions& options);

// The arguments after the program's name.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// "usage: pramik-plot ..." without a line end.
std::string UsageLine();
// The full --help text, ending with a line end.
std::string HelpText();

}  // namespace pramik
