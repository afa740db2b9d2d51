#include "picture/svg_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "picture/glyphs.h"

namespace pramik {
namespace {

// Coordinates on the page, in pixels. Far-away integer coordinates lose precision as doubles, but
// nothing far away is written: lines are cut at the picture's margin, and each cut point takes
// the margin's own coordinate exactly (see Clipped).
struct PagePoint {
  double x = 0;
  double y = 0;
};

PagePoint Centre(Point pixel) {
  return {static_cast<double>(pixel.x) + 0.5, static_cast<double>(pixel.y) + 0.5};
}

// Three decimals are far finer than any printer; trailing zeros are dropped. The value is rounded
// to thousandths exactly from its binary value, halves away from zero, whatever the C locale's
// decimal point (Qt programs switch it to the user's) and without relying on the standard
// library's floating-point formatting, which not every target has.
std::string Number(double value) {
  if (!std::isfinite(value)) return "0";  // never written: every page point is near the picture
  const bool negative = std::signbit(value);
  // |value| = mantissa x 2^exponent exactly, the mantissa below 2^53.
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  std::uint64_t thousandths = 0;
  if (exponent >= 0) {
    // Integers of 2^53 and beyond: far beyond any picture; kept whole and saturated.
    const double whole = std::fabs(value);
    thousandths = whole < 1e15 ? static_cast<std::uint64_t>(whole) * 1000
                               : std::uint64_t{1000000000000000000};
  } else {
    const std::uint64_t scaled = mantissa * 1000;  // below 2^63
    const int shift = -exponent;
    if (shift < 64) {
      thousandths = scaled >> shift;
      const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
      if (rest >= (std::uint64_t{1} << (shift - 1))) ++thousandths;
    }
  }
  std::string text = std::to_string(thousandths / 1000);
  std::string decimals = std::to_string(thousandths % 1000 + 1000).substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) text += "." + decimals;
  return negative && thousandths != 0 ? "-" + text : text;
}

std::string Number(std::int64_t value) {
  return std::to_string(value);
}

std::string ColourText(Color colour) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
    text += kDigits[part >> 4];
    text += kDigits[part & 15];
  }
  return text;
}

// Markup characters become references. Control characters other than tab, line feed and
// carriage return cannot stand in XML 1.0 at all, nor can U+FFFE and U+FFFF, so they become the
// replacement character, as does every byte that is not part of well-formed UTF-8; tab, line feed
// and carriage return are written as references so a parser keeps them as they are.
std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const std::string_view rest = text;
    const char32_t character = TakeCharacter(text);
    const std::string_view encoded = rest.substr(0, rest.size() - text.size());
    switch (character) {
      case U'&':
        escaped += "&amp;";
        break;
      case U'<':
        escaped += "&lt;";
        break;
      case U'>':
        escaped += "&gt;";
        break;
      case U'"':
        escaped += "&quot;";
        break;
      case U'\'':
        escaped += "&apos;";
        break;
      case U'\t':
        escaped += "&#9;";
        break;
      case U'\n':
        escaped += "&#10;";
        break;
      case U'\r':
        escaped += "&#13;";
        break;
      default:
        if (character < 0x20 || character == 0xfffe || character == 0xffff || character == 0xfffd) {
          escaped += "\xef\xbf\xbd";  // U+FFFD
        } else {
          escaped += encoded;
        }
    }
  }
  return escaped;
}

// The part of the segment inside the box (Liang and Barsky), or nothing. A cut end takes the
// box side's coordinate exactly and only the other coordinate is interpolated, so a cut end
// stays on the margin even where the segment's far end is too far off for a double to hold it to
// the pixel.
std::optional<std::pair<PagePoint, PagePoint>> Clipped(PagePoint from, PagePoint to, double left,
                                                       double top, double right, double bottom) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  double enter = 0.0;
  double leave = 1.0;
  int enterSide = -1;
  int leaveSide = -1;
  const double directions[4] = {-dx, dx, -dy, dy};
  const double distances[4] = {from.x - left, right - from.x, from.y - top, bottom - from.y};
  const double sides[4] = {left, right, top, bottom};
  for (int side = 0; side < 4; ++side) {
    if (directions[side] == 0.0) {
      if (distances[side] < 0.0) return std::nullopt;
      continue;
    }
    const double t = distances[side] / directions[side];
    if (directions[side] < 0.0) {
      if (t > enter) enter = t, enterSide = side;
    } else {
      if (t < leave) leave = t, leaveSide = side;
    }
    if (enter > leave) return std::nullopt;
  }
  const auto at = [&](double t, int side) {
    if (side < 2) return PagePoint{sides[side], from.y + t * dy};
    return PagePoint{from.x + t * dx, sides[side]};
  };
  return std::make_pair(enterSide < 0 ? from : at(enter, enterSide),
                        leaveSide < 0 ? to : at(leave, leaveSide));
}

// A one-pixel segment goes along the row or column it lies on, in the same direction.
bool ContinuesStraight(Point start, Point joint, Point next) {
  const auto sign = [](std::int64_t from, std::int64_t to) { return (to > from) - (to < from); };
  if (start.y == joint.y && joint.y == next.y) {
    return sign(start.x, joint.x) == sign(joint.x, next.x);
  }
  if (start.x == joint.x && joint.x == next.x) {
    return sign(start.y, joint.y) == sign(joint.y, next.y);
  }
  return false;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height) : width_(width), height_(height) {}

void SvgCanvas::PaintLine(Point from, Point to) {
  const int penWidth = settings().penWidth;
  const bool continues =
      !pending_.points.empty() && pending_.penWidth == penWidth && pending_.points.back() == from;
  if (penWidth <= 1) {
    if (from == to) return;  // a one-pixel pen paints nothing for a zero-length line
    if (continues && pending_.points.size() == 2 &&
        ContinuesStraight(pending_.points.front(), from, to)) {
      pending_.points.back() = to;
      return;
    }
  } else if (continues) {
    pending_.points.push_back(to);
    return;
  }
  FlushStroke();
  pending_.penWidth = penWidth;
  pending_.points = {from, to};
}

std::int64_t SvgCanvas::PaintText(Point at, std::string_view text) {
  FlushStroke();
  const int pixelHeight = std::max(FontPixelHeight(settings().fontSizePoints), 1);
  const GlyphTable& table = GlyphTableFor(pixelHeight);
  const std::int64_t cellWidth = TextWidth(table, text);
  const std::int64_t cellHeight = table.CellHeight();
  // A cell wholly outside the picture shows nothing of itself.
  if (at.x >= width_ || at.y >= height_ || at.x <= -cellWidth || at.y <= -cellHeight) {
    return cellWidth;
  }
  body_ += "<rect x=\"" + Number(at.x) + "\" y=\"" + Number(at.y) + "\" width=\"" +
           Number(cellWidth) + "\" height=\"" + Number(cellHeight) + "\" fill=\"" +
           ColourText(settings().brushColor) + "\"/>\n";
  body_ += "<text x=\"" + Number(at.x) + "\" y=\"" + Number(at.y + table.ascent) +
           "\" font-family=\"" + XmlEscaped(GlyphFamily()) + "\" font-size=\"" +
           std::to_string(pixelHeight) + "px\" fill=\"" + ColourText(settings().fontColor) +
           "\" xml:space=\"preserve\">" + XmlEscaped(text) + "</text>\n";
  return cellWidth;
}

void SvgCanvas::PaintFill(const PixelRect& rect) {
  FlushStroke();
  const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.right, width_);
  const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, height_);
  if (left >= right || top >= bottom) return;
  body_ += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
           Number(right - left) + "\" height=\"" + Number(bottom - top) + "\" fill=\"" +
           ColourText(settings().brushColor) + "\"/>\n";
}

void SvgCanvas::FlushStroke() {
  body_ += StrokeElements(pending_);
  pending_ = PendingStroke{};
}

std::string SvgCanvas::StrokeElements(const PendingStroke& stroke) const {
  if (stroke.points.size() < 2) return {};
  // Lines are cut at a margin wider than the pen, so the cut ends never show.
  const double margin = static_cast<double>(stroke.penWidth) + 2.0;
  const double left = -margin, top = -margin;
  const double right = width_ + margin, bottom = height_ + margin;
  const std::string colour = ColourText(kBlack);

  if (stroke.penWidth <= 1) {
    // From the leading edge of the first pixel to the leading edge of the last: half a step of
    // the major axis back from the pixel centres, so the end pixel is left out.
    const Point from = stroke.points.front(), to = stroke.points.back();
    const double dx = static_cast<double>(to.x) - static_cast<double>(from.x);
    const double dy = static_cast<double>(to.y) - static_cast<double>(from.y);
    const double steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const PagePoint shift{dx / (2.0 * steps), dy / (2.0 * steps)};
    const PagePoint start{Centre(from).x - shift.x, Centre(from).y - shift.y};
    const PagePoint end{Centre(to).x - shift.x, Centre(to).y - shift.y};
    const auto visible = Clipped(start, end, left, top, right, bottom);
    if (!visible) return {};
    return "<line x1=\"" + Number(visible->first.x) + "\" y1=\"" + Number(visible->first.y) +
           "\" x2=\"" + Number(visible->second.x) + "\" y2=\"" + Number(visible->second.y) +
           "\" stroke=\"" + colour + "\" stroke-width=\"1\" stroke-linecap=\"butt\"/>\n";
  }

  // Runs of segments that stay continuous after the cut, each one polyline.
  std::vector<std::vector<PagePoint>> runs;
  bool lastWasWhole = false;
  for (std::size_t index = 1; index < stroke.points.size(); ++index) {
    const PagePoint from = Centre(stroke.points[index - 1]);
    const PagePoint to = Centre(stroke.points[index]);
    const auto visible = Clipped(from, to, left, top, right, bottom);
    if (!visible) {
      lastWasWhole = false;
      continue;
    }
    const bool startsWhole = visible->first.x == from.x && visible->first.y == from.y;
    if (!(lastWasWhole && startsWhole)) runs.push_back({visible->first});
    runs.back().push_back(visible->second);
    lastWasWhole = visible->second.x == to.x && visible->second.y == to.y;
  }
  std::string elements;
  for (const auto& run : runs) {
    std::string points;
    for (const PagePoint& point : run) {
      if (!points.empty()) points += ' ';
      points += Number(point.x) + ',' + Number(point.y);
    }
    elements += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                "\" stroke-width=\"" + std::to_string(stroke.penWidth) +
                "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  }
  return elements;
}

// No stroke unless a line asks for one, said once at the root: some renderers outline texts and
// rectangles otherwise.
std::string SvgCanvas::Document() const {
  const std::string width = std::to_string(width_), height = std::to_string(height_);
  std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" stroke=\"none\" width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height +
      "\">\n<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
      ColourText(kWhite) + "\"/>\n";
  document += body_;
  document += StrokeElements(pending_);
  document += "</svg>\n";
  return document;
}

}  // namespace pramik
