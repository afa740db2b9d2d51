/*
 * Turns the argument list into one set of options, a request for help or the version, or the first
 * error found. ParseCommandLine walks the arguments once, handing values to the small readers
 * above it, and then makes the checks that depend on several options together, so that those
 * options may come in any order. The readers report a wrong value through what they return, and
 * nothing is printed here. DrawnTexts later unfolds accepted options into one set of six texts for
 * each drawing.
 */
#include "plot/plot_options.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>

namespace pramik {
namespace {

// A text shorter than the prefix is simply unequal to it, since substr stops at the text's end.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The ending must be given in lower case, because only the text's own letters are folded: "A.PNG"
// matches ".png". Only A to Z are folded, so the bytes of a UTF-8 name are otherwise compared as
// they are and the locale plays no part.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  // Without this the subtraction below would wrap round and substr would throw.
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  for (std::size_t index = 0; index < ending.size(); ++index) {
    char character = tail[index];
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    if (character != ending[index]) return false;
  }
  return true;
}

// The two texts on either side of the one comma. A comma is never part of a valid number, so
// the split is never ambiguous; a second comma means the option was mistyped.
std::optional<std::pair<std::string, std::string>> SplitPair(std::string_view value) {
  const std::size_t comma = value.find(',');
  // Either half may be empty: "," gives two empty texts, which are passed on for the validation to
  // judge.
  if (comma == std::string_view::npos || value.find(',', comma + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::make_pair(std::string(value.substr(0, comma)), std::string(value.substr(comma + 1)));
}

// Decimal digits only, at most kMaxPictureSide; zero and anything else give nothing.
std::optional<int> PictureSide(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
    // Checking after each digit keeps the sum small however long the text is: the value before a
    // digit is at most 8192, so the next is at most 81929 and cannot overflow an int.
    if (value > kMaxPictureSide) return std::nullopt;
  }
  return value;
}

// Changes the options only when both sides and their product pass; on an error they stay as they
// were.
std::optional<UsageError> ReadSize(std::string_view value, PlotOptions& options) {
  // The split is at the first x, so in "10x20x30" the height text is "20x30", which PictureSide
  // refuses for its letter. With no x at all both sides are nothing and the same message follows.
  const std::size_t cross = value.find('x');
  const std::optional<int> width =
      cross == std::string_view::npos ? std::nullopt : PictureSide(value.substr(0, cross));
  const std::optional<int> height =
      cross == std::string_view::npos ? std::nullopt : PictureSide(value.substr(cross + 1));
  const std::string limit = std::to_string(kMaxPictureSide);
  // The upper limits were already applied by PictureSide; the lower ones are applied here, which
  // also turns away a zero.
  if (!width || !height || *width < 2 || *height < 1) {
    return UsageError{"--size needs WxH in whole pixels, width 2 to " + limit + ", height 1 to " +
                      limit + ": " + std::string(value)};
  }
  // Two sides that are each allowed can still be too many pixels: 8192x2048 is exactly 16777216
  // and passes, 8192x2049 does not.
  if (static_cast<long long>(*width) * *height > kMaxPicturePixels) {
    return UsageError{"--size allows at most " + std::to_string(kMaxPicturePixels) +
                      " pixels in all (4096x4096): " + std::string(value)};
  }
  options.width = *width;
  options.height = *height;
  return std::nullopt;
}

// A plain decimal: digits, and a point with more digits after it if any. No sign, exponent or
// blank, so "2x" or "1e0" is refused rather than read in part.
std::optional<double> PlainDecimal(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // An empty part passes this test, having no wrong character in it, so emptiness is tested
  // separately below: ".5" fails for its whole part and "2." for its fraction. In "1.2.3" the
  // fraction is "2.3", refused for its second point.
  const auto digits = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (whole.empty() || !digits(whole) || !digits(fraction)) return std::nullopt;
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  double value = 0;
  // from_chars ignores the locale, so the point is the decimal point on every system. The number
  // must use up the whole text, and one too large for a double is an error.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<UsageError> ReadScale(std::string_view value, PlotOptions& options) {
  const std::optional<double> scale = PlainDecimal(value);
  // Both ends of the range are allowed. The missing value is tested first, as the comparisons read
  // it.
  if (!scale || *scale < kSmallestScale || *scale > kLargestScale) {
    return UsageError{"--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: " +
                      std::string(value)};
  }
  options.scale = *scale;
  return std::nullopt;
}

// The PNG's device pixels: the size times the scale, rounded as a window rounds its own.
std::optional<UsageError> CheckScaledSize(const PlotOptions& options) {
  const PixelRatio ratio(options.scale);
  const std::int64_t width = ratio.Scaled(options.width);
  const std::int64_t height = ratio.Scaled(options.height);
  if (width < 2) {
    // A picture one pixel wide has no scale for its x axis.
    return UsageError{"--size times --scale makes the PNG " + std::to_string(width) + "x" +
                      std::to_string(height) + " pixels; it must be at least 2 wide"};
  }
  // The sides are tested before the product, which is taken in 64 bits. The default 649x441 at
  // scale 8 is 5192x3528, or 18317376 pixels, under the limit of 33554432.
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      width * height > kMaxScaledPicturePixels) {
    return UsageError{"--size times --scale makes the PNG " + std::to_string(width) + "x" +
                      std::to_string(height) + " pixels; at most " +
                      std::to_string(kMaxPictureSide) + " a side and " +
                      std::to_string(kMaxScaledPicturePixels) + " pixels in all"};
  }
  return std::nullopt;
}

}  // namespace

// The first wrong argument ends the reading, and its error is returned. Checks between options
// wait until the loop is over.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  PlotOptions options;
  // A new PlotOptions already holds the default line. It is removed so that the first --line
  // replaces it instead of following it, and so that an empty list means no --line was given.
  options.lines.clear();
  // These tell an option given with its default value from one left out: after --x=-5,5 a second
  // --x is still a repeat, though the texts look untouched.
  bool axisXGiven = false, axisYGiven = false, sizeGiven = false, scaleGiven = false;
  bool outputGiven = false, linkGiven = false;

  const auto readPair =
      [](std::string_view value, std::string_view option,
         std::string_view shape) -> std::variant<std::pair<std::string, std::string>, UsageError> {
    if (auto pair = SplitPair(value)) return *pair;
    return UsageError{std::string(option) + " needs " + std::string(shape) +
                      ", two texts and one comma: " + std::string(value)};
  };
  const auto twice = [](std::string_view option) {
    return UsageError{std::string(option) + " given more than once"};
  };

  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    // Answered at once, so later arguments are not looked at, while an error in an earlier one has
    // already been returned.
    if (argument == "--help" || argument == "-h") return InformationRequest::help;
    if (argument == "--version") return InformationRequest::version;

    if (StartsWith(argument, "--line=")) {
      auto pair = readPair(argument.substr(7), "--line", "A,B");
      if (auto* error = std::get_if<UsageError>(&pair)) return *error;
      // The names refer into the local pair, so its texts can be moved into the new line.
      auto& [a, b] = std::get<0>(pair);
      options.lines.push_back(LineTexts{std::move(a), std::move(b)});
    } else if (StartsWith(argument, "--x=")) {
      if (axisXGiven) return twice("--x");
      auto pair = readPair(argument.substr(4), "--x", "XMIN,XMAX");
      if (auto* error = std::get_if<UsageError>(&pair)) return *error;
      std::tie(options.Xmin, options.Xmax) = std::get<0>(pair);
      axisXGiven = true;
    } else if (StartsWith(argument, "--y=")) {
      if (axisYGiven) return twice("--y");
      auto pair = readPair(argument.substr(4), "--y", "YMIN,YMAX");
      if (auto* error = std::get_if<UsageError>(&pair)) return *error;
      std::tie(options.Ymin, options.Ymax) = std::get<0>(pair);
      axisYGiven = true;
    } else if (StartsWith(argument, "--link=")) {
      if (linkGiven) return twice("--link");
      // The whole address may be pasted as well as its fragment.
      std::string_view fragment = argument.substr(7);
      // Everything up to and including the first # is dropped. A value without one is taken whole
      // as the fragment.
      if (const std::size_t hash = fragment.find('#'); hash != std::string_view::npos) {
        fragment.remove_prefix(hash + 1);
      }
      auto steps = ReadLink(fragment);
      if (!steps) return UsageError{"--link: " + steps.error().message};
      // An empty list must not get through, because DrawnTexts takes an empty link to mean that
      // none was given.
      if (steps->empty()) {
        return UsageError{"--link needs x=XMIN,XMAX&y=YMIN,YMAX&line=A,B&line=A,B..."};
      }
      options.link = std::move(*steps);
      linkGiven = true;
    } else if (StartsWith(argument, "--size=")) {
      if (sizeGiven) return twice("--size");
      if (auto error = ReadSize(argument.substr(7), options)) return *error;
      sizeGiven = true;
    } else if (StartsWith(argument, "--scale=")) {
      if (scaleGiven) return twice("--scale");
      if (auto error = ReadScale(argument.substr(8), options)) return *error;
      scaleGiven = true;
    } else if (StartsWith(argument, "-o") || StartsWith(argument, "--output=")) {
      if (outputGiven) return twice("-o");
      if (argument == "-o") {
        if (index + 1 == arguments.size()) return UsageError{"-o needs a file name"};
        // Takes the next argument as the name and steps over it, whatever it looks like: after -o
        // even "--help" is a file name.
        options.outputPath = arguments[++index];
      } else {
        // Skips the 9 characters of "--output=" or the 2 of "-o", so "--output=a.png" and
        // "-oa.png" both give "a.png".
        options.outputPath = std::string(argument.substr(StartsWith(argument, "--") ? 9 : 2));
      }
      outputGiven = true;
    } else if (StartsWith(argument, "-")) {
      return UsageError{"unknown option: " + std::string(argument)};
    } else {
      return UsageError{"unexpected argument: " + std::string(argument)};
    }
  }

  // Tested after the loop so that the order of the options does not matter. --size and --scale may
  // still go with a link, since it holds neither.
  if (linkGiven && (axisXGiven || axisYGiven || !options.lines.empty())) {
    return UsageError{"--link holds the lines and limits: give no --line, --x or --y with it"};
  }
  if (!outputGiven) {
    return UsageError{"the output file is missing: -o FILE.png, -o FILE.svg or -o FILE.csv"};
  }
  if (EndsWithIgnoringCase(options.outputPath, ".png")) {
    options.format = PictureFormat::png;
  } else if (EndsWithIgnoringCase(options.outputPath, ".svg")) {
    options.format = PictureFormat::svg;
  } else if (EndsWithIgnoringCase(options.outputPath, ".csv")) {
    options.format = PictureFormat::csv;
  } else {
    return UsageError{"the output file must end in .png, .svg or .csv: " + options.outputPath};
  }
  // Waits until size, scale and format are all known. Only the PNG is made in scaled pixels, so
  // --size=8192x2048 --scale=2 is refused for a .png but accepted for a .svg.
  if (options.format == PictureFormat::png) {
    if (auto error = CheckScaledSize(options)) return *error;
  }
  // Puts back the default line, -2 and 3, taken from a fresh PlotOptions so that it is written in
  // one place. With a link the list stays empty.
  if (options.lines.empty() && !linkGiven) options.lines = PlotOptions{}.lines;
  return options;
}

// Gives one entry for each drawing, in drawing order; the caller draws them one after another on
// the same picture.
std::vector<PlotTexts> DrawnTexts(const PlotOptions& options) {
  std::vector<PlotTexts> drawn;
  if (!options.link.empty()) {
    const PlotOptions initial;
    // The starting texts come from the defaults, not from the options passed in, whose list of
    // lines is empty when a link was parsed.
    PlotTexts fields{initial.lines.front().a,
                     initial.lines.front().b,
                     initial.Xmin,
                     initial.Xmax,
                     initial.Ymin,
                     initial.Ymax};
    for (const LinkStep& step : options.link) {
      // Each step is applied to the outcome of the one before, not to the initial texts, so the
      // steps must be taken in order. Every outcome is kept as a drawing of its own.
      fields = TypedTexts(fields, step);
      drawn.push_back(fields);
    }
    return drawn;
  }
  // All lines share the same limits here: two --line options give two entries that differ only in
  // a and b.
  for (const LineTexts& line : options.lines) {
    drawn.push_back(
        PlotTexts{line.a, line.b, options.Xmin, options.Xmax, options.Ymin, options.Ymax});
  }
  return drawn;
}

std::string UsageLine() {
  return "usage: pramik-plot [--line=A,B]... [--x=XMIN,XMAX] [--y=YMIN,YMAX] "
         "[--link=FRAGMENT] [--size=WxH] [--scale=R] -o FILE.png|FILE.svg|FILE.csv";
}

// The limits on sides, pixels and link length are built from their constants and follow them. The
// scale's range and the default size, lines and axes are written out in the text, so a change to
// those has to be made here as well.
std::string HelpText() {
  const std::string side = std::to_string(kMaxPictureSide);
  return UsageLine() +
         "\n\n"
         "Draws the graphs of y = ax + b on one set of axes, as Pramik's window draws them after\n"
         "\"Kreslení\", then \"Nové zadání\" with the next a and b, and so on.\n\n"
         "  --line=A,B        a line to draw; repeat for more lines, drawn in order (default "
         "-2,3)\n"
         "  --x=XMIN,XMAX     the limits of the x axis, symmetric about 0 (default -5,5)\n"
         "  --y=YMIN,YMAX     the limits of the y axis, symmetric about 0 (default -10,10)\n"
         "  --link=FRAGMENT   the lines and limits of a link to Pramik's page, the part after\n"
         "                    '#': x=XMIN,XMAX&y=YMIN,YMAX&line=A,B&line=A,B... in\n"
         "                    percent-encoded UTF-8, x= and y= again between lines for the\n"
         "                    lines after them; drawn as the page opening the link draws\n"
         "                    them. Not with --line, --x or --y; at most " +
         std::to_string(kMaxLinkLength) +
         " characters\n"
         "  --size=WxH        the picture in pixels (default 649x441, the window's picture);\n"
         "                    at most " +
         side + " a side and " + std::to_string(kMaxPicturePixels) +
         " pixels in all\n"
         "  --scale=R         the PNG at the device-pixel ratio R, a decimal from 0.5 to 8\n"
         "                    (default 1): what the window shows on a screen of that ratio,\n"
         "                    the same picture at R times the detail, so 2 for a 2x screen,\n"
         "                    3 to 8 for print or a pinched phone, 0.5 to 1 for a page zoomed\n"
         "                    out. The scaled size is at most " +
         side + " a side and " + std::to_string(kMaxScaledPicturePixels) +
         " pixels.\n"
         "                    An SVG keeps the laid-out size and the same strokes whatever R\n"
         "                    is: scaling a vector picture is its viewer's work\n"
         "  -o FILE           the file to write: a bitmap if FILE ends in .png, a vector\n"
         "                    picture if it ends in .svg, the table of values if it ends in\n"
         "                    .csv: x at every whole number between the x limits (thinned to\n"
         "                    at most 101 rows by a step of 1, 2, 5, 10, 20, ...), then each\n"
         "                    line's y, as RFC 4180 CSV in UTF-8\n"
         "  --help            this text\n"
         "  --version         the version\n\n"
         "The texts between the commas are read as the window's entry fields read them:\n"
         "a point for the decimal point, blanks before a number allowed.\n\n"
         "Exit status: 0 written; 1 an entry is wrong (its message on standard error);\n"
         "2 an arithmetic fault while drawing; 64 a wrong command line; 73 the file cannot be\n"
         "written. On any failure the file is neither created nor changed; a table is written\n"
         "only when every line could be drawn, as a picture is.\n";
}

}  // namespace pramik
