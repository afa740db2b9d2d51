#include "picture/bitmap_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "picture/exact_integers.h"
#include "picture/glyphs.h"

namespace pramik {
namespace {

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// |left - right|, exact: up to 2^64 - 1.
std::uint64_t Distance(std::int64_t left, std::int64_t right) {
  return left >= right ? static_cast<std::uint64_t>(left) - static_cast<std::uint64_t>(right)
                       : static_cast<std::uint64_t>(right) - static_cast<std::uint64_t>(left);
}

// start + direction * distance for a direction of 1 or -1, saturated.
std::int64_t SaturatingStep(std::int64_t start, int direction, std::uint64_t distance) {
  // Room up to the end of the range in the direction of travel: exact as an unsigned difference.
  const std::uint64_t room =
      direction > 0 ? static_cast<std::uint64_t>(kInt64Max) - static_cast<std::uint64_t>(start)
                    : static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(kInt64Min);
  if (distance > room) return direction > 0 ? kInt64Max : kInt64Min;
  // Within range the modular sum is the exact one.
  const std::uint64_t moved = direction > 0 ? static_cast<std::uint64_t>(start) + distance
                                            : static_cast<std::uint64_t>(start) - distance;
  return static_cast<std::int64_t>(moved);
}

// The first value in [low, high] for which a monotonic predicate (false, then true) holds;
// high + 1 when it never does. high + 1 must be representable.
template <typename Value, typename Predicate>
Value FirstTrue(Value low, Value high, const Predicate& holds) {
  Value end = high + 1;
  while (low < end) {
    const Value middle = low + (end - low) / 2;
    if (holds(middle)) {
      end = middle;
    } else {
      low = middle + 1;
    }
  }
  return end;
}

void Span(PixelBuffer& bitmap, std::int64_t y, std::int64_t from, std::int64_t to,
          std::uint32_t color) {
  std::uint32_t* row = bitmap.scanLine(static_cast<int>(y));
  std::fill(row + from, row + to + 1, color);
}

// A one-pixel line without its end point, other than one step. Along the major axis (the longer of
// the two extents) every step paints one pixel; the minor coordinate of step t is the start's plus
// t * minor / major rounded to nearest, a half going on toward the end: Bresenham's line with a
// fixed tie rule, in closed form. Only the steps whose pixels lie on the bitmap are visited: the
// major range is clipped arithmetically, the minor range by bisection (the minor offset is
// monotonic).
[[gnu::noinline]] void PaintClippedThinLine(PixelBuffer& bitmap, Point from, Point to,
                                            std::uint32_t color) {
  const std::uint64_t xDistance = Distance(from.x, to.x);
  const std::uint64_t yDistance = Distance(from.y, to.y);
  if (xDistance == 0 && yDistance == 0) return;
  const std::int64_t width = bitmap.width();
  const std::int64_t height = bitmap.height();
  const bool xMajor = xDistance >= yDistance;
  const std::int64_t majorStart = xMajor ? from.x : from.y;
  const std::int64_t minorStart = xMajor ? from.y : from.x;
  const int majorStep = (xMajor ? to.x > from.x : to.y > from.y) ? 1 : -1;
  const std::int64_t minorEnd = xMajor ? to.y : to.x;
  const int minorStep = minorEnd > minorStart ? 1 : (minorEnd < minorStart ? -1 : 0);
  const std::uint64_t major = xMajor ? xDistance : yDistance;  // at least 1
  const std::uint64_t minor = xMajor ? yDistance : xDistance;  // at most major
  const std::int64_t majorSize = xMajor ? width : height;
  const std::int64_t minorSize = xMajor ? height : width;

  // Steps t = 0 .. major - 1 (the end point excluded) whose major coordinate is on the bitmap.
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  if (majorStep > 0) {
    if (majorStart > majorSize - 1) return;
    low = majorStart < 0 ? Distance(majorStart, 0) : 0;
    high = Distance(majorSize - 1, majorStart);
  } else {
    if (majorStart < 0) return;
    low = majorStart > majorSize - 1 ? Distance(majorStart, majorSize - 1) : 0;
    high = static_cast<std::uint64_t>(majorStart);
  }
  high = std::min(high, major - 1);
  if (low > high) return;
  const auto majorAt = [&](std::uint64_t t) {  // on the bitmap, so the modular sum is exact
    const std::uint64_t start = static_cast<std::uint64_t>(majorStart);
    return static_cast<std::int64_t>(majorStep > 0 ? start + t : start - t);
  };

  if (minorStep == 0) {
    if (minorStart < 0 || minorStart >= minorSize) return;
    const std::int64_t first = std::min(majorAt(low), majorAt(high));
    const std::int64_t last = std::max(majorAt(low), majorAt(high));
    if (xMajor) {
      Span(bitmap, minorStart, first, last, color);
    } else {
      for (std::int64_t y = first; y <= last; ++y) {
        bitmap.setPixel(static_cast<int>(minorStart), static_cast<int>(y), color);
      }
    }
    return;
  }

  // A half goes on toward the end: 2 * remainder >= major.
  const auto rounded = [major](const WideQuotient& division) {
    return division.quotient + (division.remainder >= major - division.remainder ? 1 : 0);
  };
  const auto minorAt = [&](std::uint64_t t) {
    return SaturatingStep(minorStart, minorStep, rounded(MultiplyDivide(t, minor, major)));
  };
  // The minor coordinate moves monotonically toward the end: clip its range by bisection.
  const bool rising = minorStep > 0;
  low = FirstTrue(low, high, [&](std::uint64_t t) {
    return rising ? minorAt(t) >= 0 : minorAt(t) <= minorSize - 1;
  });
  const std::uint64_t end = FirstTrue(low, high, [&](std::uint64_t t) {
    return rising ? minorAt(t) > minorSize - 1 : minorAt(t) < 0;
  });
  if (end == low) return;
  high = end - 1;

  // Step on from the first visible pixel with the remainder, no division per pixel.
  WideQuotient division = MultiplyDivide(low, minor, major);
  for (std::uint64_t t = low;; ++t) {
    const std::uint64_t offset = rounded(division);
    const std::uint64_t start = static_cast<std::uint64_t>(minorStart);
    const auto m = static_cast<std::int64_t>(minorStep > 0 ? start + offset : start - offset);
    const std::int64_t n = majorAt(t);
    if (xMajor) {
      bitmap.setPixel(static_cast<int>(n), static_cast<int>(m), color);
    } else {
      bitmap.setPixel(static_cast<int>(m), static_cast<int>(n), color);
    }
    if (t == high) break;
    if (division.remainder >= major - minor) {
      division.remainder -= major - minor;
      ++division.quotient;
    } else {
      division.remainder += minor;
    }
  }
}

void PaintThinLine(PixelBuffer& bitmap, Point from, Point to, std::uint32_t color) {
  // One step along a row or column, as the axes are drawn: only the start pixel.
  const bool oneStep = (from.y == to.y && ((from.x < kInt64Max && to.x == from.x + 1) ||
                                           (from.x > kInt64Min && to.x == from.x - 1))) ||
                       (from.x == to.x && ((from.y < kInt64Max && to.y == from.y + 1) ||
                                           (from.y > kInt64Min && to.y == from.y - 1)));
  if (!oneStep) {
    PaintClippedThinLine(bitmap, from, to, color);
  } else if (from.x >= 0 && from.x < bitmap.width() && from.y >= 0 && from.y < bitmap.height()) {
    bitmap.setPixel(static_cast<int>(from.x), static_cast<int>(from.y), color);
  }
}

std::int64_t Halved(std::int64_t value) {
  return value / 2;
}
Int192 Halved(const Int192& value) {
  return value.Half();
}

// The stroke of a pen w > 1 pixels wide along a segment: every pixel whose centre lies within
// w / 2 of the segment, which is a stroke of width w centred on the line, with round ends. This is
// the one coverage rule for wide lines; the test is exact, in integers: a pixel Q is covered when
// it lies within w / 2 of an end point P (4 |Q - P|^2 <= w^2), or when its projection falls onto
// the segment (0 <= (Q - P0) . d <= |d|^2) and it lies within w / 2 of the line (4 c^2 <= w^2
// |d|^2 for the cross product c = (Q - P0) x d, that is |c| <= K for the largest such K).
//
// Integer must hold the products of the coordinates' differences exactly: 64 bits near the
// bitmap, Int192 for any 64-bit coordinates.
template <typename Integer>
class Stroke {
 public:
  Stroke(Point from, Point to, std::int64_t penWidth, Integer largestRoot)
      : from_(from),
        to_(to),
        dx_(Integer(to.x) - Integer(from.x)),
        dy_(Integer(to.y) - Integer(from.y)),
        square_(penWidth * penWidth),
        reach_(penWidth / 2) {
    length_ = dx_ * dx_ + dy_ * dy_;
    // The largest K with 4 K^2 <= w^2 L, by bisection up to a bound above it.
    const Integer bound = Integer(square_) * length_;
    Integer low = Integer(0), high = largestRoot;
    while (low < high) {
      const Integer middle = low + Halved(high - low + Integer(1));
      if (Integer(4) * middle * middle <= bound) {
        low = middle;
      } else {
        high = middle - Integer(1);
      }
    }
    limit_ = low;
  }

  // The covered pixels of the rows top..bottom between the columns left and right (both
  // included), each row's as one run: the row of the stroke is convex, so the union of the three
  // parts' columns is one run. The products (Q - P0) . d and (Q - P0) x d at the row's left end
  // change by a constant from row to row, so they are worked out once.
  template <typename Take>
  void Runs(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom,
            const Take& take) const {
    const Integer ex = Integer(left) - Integer(from_.x);
    const Integer ey = Integer(top) - Integer(from_.y);
    Integer along = ex * dx_ + ey * dy_;
    Integer cross = ex * dy_ - ey * dx_;
    std::int64_t first = 0, last = 0;
    for (std::int64_t y = top; y <= bottom; ++y) {
      if (Row(y, left, right, along, cross, first, last)) take(y, first, last);
      along = along + dy_;
      cross = cross - dx_;
    }
  }

 private:
  bool Row(std::int64_t y, std::int64_t left, std::int64_t right, const Integer& along,
           const Integer& cross, std::int64_t& first, std::int64_t& last) const {
    first = kInt64Max;
    last = kInt64Min;
    const auto take = [&](std::int64_t from, std::int64_t to) {
      if (from > to) return;
      first = std::min(first, from);
      last = std::max(last, to);
    };
    std::int64_t from = 0, to = 0;
    if (DiscColumns(from_, y, left, right, from, to)) take(from, to);
    if (DiscColumns(to_, y, left, right, from, to)) take(from, to);
    if (BandColumns(along, cross, left, right, from, to)) take(from, to);
    return first <= last;
  }

  // The columns within w / 2 of the end point on row y.
  bool DiscColumns(Point end, std::int64_t y, std::int64_t left, std::int64_t right,
                   std::int64_t& from, std::int64_t& to) const {
    if (end.y < y - reach_ || end.y > y + reach_) return false;  // y is on the bitmap
    const std::int64_t ey = y - end.y;
    const std::int64_t room = square_ - 4 * ey * ey;
    if (room < 0) return false;
    // The largest h with 4 h^2 <= room, below 2^15.
    auto h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(room)) / 2);
    while (h > 0 && 4 * h * h > room) --h;
    while (4 * (h + 1) * (h + 1) <= room) ++h;
    from = std::max(SaturatingSubtract(end.x, h), left);
    to = std::min(SaturatingAdd(end.x, h), right);
    return from <= to;
  }

  // The columns whose projection falls onto the segment and which lie within w / 2 of the line.
  // Both tests are linear in the column, so each bounds the columns on one or both sides.
  bool BandColumns(const Integer& along, const Integer& cross, std::int64_t left,
                   std::int64_t right, std::int64_t& from, std::int64_t& to) const {
    if (length_ == Integer(0)) return false;
    from = left;
    to = right;
    return Within(along, left, dx_, Integer(0), length_, from, to) &&
           Within(cross, left, dy_, -limit_, limit_, from, to);
  }

  // Narrows [from, to] to the columns x where low <= value(x) <= high, for the linear value that
  // is atOrigin at the column origin and grows by slope per column: a few columns one by one,
  // more by bisection.
 public:
  static bool Within(const Integer& atOrigin, std::int64_t origin, const Integer& slope,
                     const Integer& low, const Integer& high, std::int64_t& from,
                     std::int64_t& to) {
    if (slope == Integer(0)) return low <= atOrigin && atOrigin <= high;
    const bool rising = Integer(0) < slope;
    const auto entered = [&](const Integer& v) { return rising ? low <= v : v <= high; };
    const auto left = [&](const Integer& v) { return rising ? high < v : v < low; };
    const auto value = [&](std::int64_t x) { return atOrigin + Integer(x - origin) * slope; };
    constexpr std::int64_t kFewColumns = 16;
    if (to - from < kFewColumns) {
      std::int64_t x = from;
      Integer v = value(x);
      while (x <= to && !entered(v)) ++x, v = v + slope;
      const std::int64_t begin = x;
      while (x <= to && !left(v)) ++x, v = v + slope;
      from = begin;
      to = x - 1;
      return from <= to;
    }
    const std::int64_t begin =
        FirstTrue(from, to, [&](std::int64_t x) { return entered(value(x)); });
    const std::int64_t end = FirstTrue(begin, to, [&](std::int64_t x) { return left(value(x)); });
    from = begin;
    to = end - 1;
    return from <= to;
  }

 private:
  Point from_, to_;
  Integer dx_, dy_;
  std::int64_t square_, reach_;
  Integer length_;
  Integer limit_;
};

// Near the bitmap every product of the stroke test fits 64 bits: coordinates and the bitmap's
// size below 2^20 and a pen up to 256 pixels wide keep w^2 L below 2^59, and so K below 2^30.
constexpr std::int64_t kNear = std::int64_t{1} << 20;
constexpr std::int64_t kWidestNearPen = 256;
constexpr std::int64_t kLargestNearRoot = std::int64_t{1} << 30;

bool IsNear(Point point) {
  return point.x > -kNear && point.x < kNear && point.y > -kNear && point.y < kNear;
}

// The stroke's runs on the rows top..bottom within the columns left..right.
template <typename Integer, typename Take>
void StrokeRuns(const Stroke<Integer>& stroke, std::int64_t left, std::int64_t right,
                std::int64_t top, std::int64_t bottom, const Take& take) {
  stroke.Runs(left, right, top, bottom, take);
}

// Fills columns left..right - 1 and rows top..bottom - 1, clipped.
void FillClipped(PixelBuffer& bitmap, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom, std::uint32_t color) {
  const std::int64_t width = bitmap.width(), height = bitmap.height();
  left = std::clamp<std::int64_t>(left, 0, width);
  right = std::clamp<std::int64_t>(right, 0, width);
  top = std::clamp<std::int64_t>(top, 0, height);
  bottom = std::clamp<std::int64_t>(bottom, 0, height);
  if (left >= right) return;
  for (std::int64_t y = top; y < bottom; ++y) Span(bitmap, y, left, right - 1, color);
}

// A glyph's ink with its top-left pixel at (left, top), clipped.
void PaintGlyph(PixelBuffer& bitmap, const GlyphTable& table, const Glyph& glyph, std::int64_t left,
                std::int64_t top, std::uint32_t color) {
  const std::int64_t width = bitmap.width(), height = bitmap.height();
  if (left >= width || top >= height || left + glyph.width <= 0 || top + glyph.rows <= 0) return;
  for (int row = 0; row < glyph.rows; ++row) {
    const std::int64_t y = top + row;
    if (y < 0 || y >= height) continue;
    std::uint32_t* line = bitmap.scanLine(static_cast<int>(y));
    for (int column = 0; column < glyph.width; ++column) {
      const std::int64_t x = left + column;
      if (x >= 0 && x < width && glyph.Ink(table.bits, column, row)) line[x] = color;
    }
  }
}

// A wide line with an end far off the bitmap, painted in 64-bit arithmetic: what the graph of a
// steep line with limits in the billions draws, a step a billion rows long of which only the
// bitmap's few hundred rows show. Returns false, painting nothing, when the line is not such a
// line; the exact stroke then paints it.
//
// The pixels are exactly the stroke's. Let S be the box of the bitmap's pixel centres widened by
// half the pen on every side; S holds every point within w / 2 of a pixel, so an end outside S
// has no pixel in its round cap, and S (convex) meets the line in one piece, within which lies
// the nearest point of the line to any pixel within w / 2 of it.
// - Both ends outside S: that piece either misses the segment, and nothing is painted, or lies
//   wholly between the ends; then the stroke's pixels are those within w / 2 of the line, the
//   band |c| <= K of the stroke test alone.
// - One end P inside S (so near the bitmap), the other outside: the piece holds P, and the end
//   outside lies beyond it; the stroke's pixels are the band's on P's side of the far end, whose
//   projection from P is not negative, and P's cap.
// The wide numbers (K, and c at the first pixel visited when no end is near) are worked out once;
// from there c and the projection change by the direction's components from pixel to pixel,
// small numbers on a bitmap the line runs through.
template <typename Take>
bool PaintFarThroughBitmap(std::int64_t width, std::int64_t height, Point from, Point to,
                           int penWidth, std::int64_t left, std::int64_t right, std::int64_t top,
                           std::int64_t bottom, const Take& take) {
  if (width >= kNear || height >= kNear || penWidth > kWidestNearPen) return false;
  const std::int64_t w = penWidth;
  // Outside S along one axis: twice the coordinate beyond [-w, 2 (size - 1) + w].
  const auto outside = [w](std::int64_t value, std::int64_t size) {
    if (value <= -kNear || value >= kNear + size) return true;
    return 2 * value < -w || 2 * value > 2 * (size - 1) + w;
  };
  const auto endOutside = [&](Point end) {
    return outside(end.x, width) || outside(end.y, height);
  };
  const bool fromOutside = endOutside(from), toOutside = endOutside(to);
  if (!fromOutside && !toOutside) return false;
  // Directions up to 2^36 keep c within 2^58 anywhere near the bitmap once the line meets S.
  constexpr std::uint64_t kLongestStep = std::uint64_t{1} << 36;
  if (Distance(from.x, to.x) >= kLongestStep || Distance(from.y, to.y) >= kLongestStep) {
    return false;
  }
  // The end the stroke is measured from: the one inside S if there is one.
  const bool capped = !fromOutside || !toOutside;
  const Point start = fromOutside ? to : from;
  const Point end = fromOutside ? from : to;
  const std::int64_t dx = end.x - start.x, dy = end.y - start.y;

  if (!capped) {
    // Does the segment meet S? In doubled coordinates S is [-w, 2 (W - 1) + w] x
    // [-w, 2 (H - 1) + w] with integer corners: the segment meets it unless their boxes are apart
    // or all four corners lie strictly on one side of the line.
    const Int192 x0 = Int192(2) * Int192(start.x), y0 = Int192(2) * Int192(start.y);
    const Int192 x1 = Int192(2) * Int192(end.x), y1 = Int192(2) * Int192(end.y);
    const Int192 low = Int192(-w);
    const Int192 xHigh = Int192(2 * (width - 1) + w), yHigh = Int192(2 * (height - 1) + w);
    if ((x0 < low && x1 < low) || (x0 > xHigh && x1 > xHigh) || (y0 < low && y1 < low) ||
        (y0 > yHigh && y1 > yHigh)) {
      return true;
    }
    int above = 0, below = 0;
    for (const Int192& cornerX : {low, xHigh}) {
      for (const Int192& cornerY : {low, yHigh}) {
        const Int192 side = (cornerX - x0) * Int192(dy) - (cornerY - y0) * Int192(dx);
        if (side > Int192(0)) ++above;
        if (side < Int192(0)) ++below;
      }
    }
    if (above == 4 || below == 4) return true;
  }

  // K, the largest with 4 K^2 <= w^2 L (below 2^44), from an estimate made exact.
  const Int192 bound = Int192(w * w) * (Int192(dx) * Int192(dx) + Int192(dy) * Int192(dy));
  const double length = std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                  static_cast<double>(dy) * static_cast<double>(dy));
  auto limit = static_cast<std::int64_t>(static_cast<double>(w) * length / 2);
  const auto fits = [&](std::int64_t k) { return Int192(4) * Int192(k) * Int192(k) <= bound; };
  while (limit > 0 && !fits(limit)) --limit;
  while (fits(limit + 1)) ++limit;

  // c = (Q - start) x d and the projection a = (Q - start) . d at the row's first column.
  const Int192 corner =
      (Int192(left) - Int192(start.x)) * Int192(dy) - (Int192(top) - Int192(start.y)) * Int192(dx);
  constexpr std::int64_t kLargestCross = std::int64_t{1} << 60;
  if (corner < Int192(-kLargestCross) || corner > Int192(kLargestCross)) return false;
  std::int64_t cross = corner.Narrowed();
  // With start inside S every difference to a visited pixel is below 2^21: products below 2^58.
  std::int64_t along = capped ? (left - start.x) * dx + (top - start.y) * dy : 0;
  const std::int64_t square = w * w, reach = w / 2;
  for (std::int64_t y = top; y <= bottom; ++y) {
    std::int64_t first = left, last = right;
    bool any =
        Stroke<std::int64_t>::Within(cross, left, dy, -limit, limit, first, last) &&
        (!capped || Stroke<std::int64_t>::Within(along, left, dx, 0, kLargestCross, first, last));
    if (capped && start.y >= y - reach && start.y <= y + reach) {
      // The columns of the start's cap on this row: within w / 2 of it.
      const std::int64_t ey = y - start.y;
      const std::int64_t room = square - 4 * ey * ey;
      if (room >= 0) {
        auto h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(room)) / 2);
        while (h > 0 && 4 * h * h > room) --h;
        while (4 * (h + 1) * (h + 1) <= room) ++h;
        const std::int64_t capFirst = std::max(start.x - h, left);
        const std::int64_t capLast = std::min(start.x + h, right);
        if (capFirst <= capLast) {
          first = any ? std::min(first, capFirst) : capFirst;
          last = any ? std::max(last, capLast) : capLast;
          any = true;
        }
      }
    }
    if (any) take(y, first, last);
    cross -= dx;
    along += dy;
  }
  return true;
}

// Any wide line but the graph's short steps, row by row over the visible rows of the stroke.
// Kept out of line: its exact arithmetic needs a large frame the short steps should not pay for.
[[gnu::noinline]] void PaintStroke(PixelBuffer& bitmap, Point from, Point to, int penWidth,
                                   std::uint32_t color) {
  const std::int64_t width = bitmap.width(), height = bitmap.height();
  // The stroke's bounding box on the bitmap.
  const std::int64_t reach = penWidth / 2;
  const std::int64_t left =
      std::max<std::int64_t>(SaturatingSubtract(std::min(from.x, to.x), reach), 0);
  const std::int64_t right = std::min(SaturatingAdd(std::max(from.x, to.x), reach), width - 1);
  const std::int64_t top =
      std::max<std::int64_t>(SaturatingSubtract(std::min(from.y, to.y), reach), 0);
  const std::int64_t bottom = std::min(SaturatingAdd(std::max(from.y, to.y), reach), height - 1);
  if (left > right || top > bottom) return;
  const auto paint = [&](std::int64_t row, std::int64_t first, std::int64_t last) {
    Span(bitmap, row, first, last, color);
  };
  if (IsNear(from) && IsNear(to) && width < kNear && height < kNear && penWidth <= kWidestNearPen) {
    StrokeRuns(Stroke<std::int64_t>(from, to, penWidth, kLargestNearRoot), left, right, top, bottom,
               paint);
  } else if (PaintFarThroughBitmap(width, height, from, to, penWidth, left, right, top, bottom,
                                   paint)) {
    // Painted as the band it is on the bitmap.
  } else {
    // w^2 L < 2^159, so K < 2^80.
    const Int192 largestRoot = Int192(std::int64_t{1} << 40) * Int192(std::int64_t{1} << 40);
    StrokeRuns(Stroke<Int192>(from, to, penWidth, largestRoot), left, right, top, bottom, paint);
  }
}

// Pens wider than this paint as this wide; the program's pens are one and three pixels wide
// times the pixel ratio.
constexpr int kWidestPen = 1 << 15;

}  // namespace

BitmapCanvas::BitmapCanvas(std::function<PixelSize()> sizeWhenCreated, double textScale)
    : Canvas(PixelRatio(textScale)),
      sizeWhenCreated_(std::move(sizeWhenCreated)),
      textScale_(textScale) {}

PixelRect BitmapCanvas::PaintableArea() const {
  if (!made_) return Canvas::PaintableArea();
  return {0, 0, bitmap_.width(), bitmap_.height()};
}

int BitmapCanvas::PenWidth() {
  if (settings().penWidth != penSetting_) {
    penSetting_ = settings().penWidth;
    penWidth_ = std::min(pixelRatio().PenWidth(penSetting_), kWidestPen);
  }
  return penWidth_;
}

void BitmapCanvas::PaintLine(Point from, Point to) {
  EnsureBitmap();
  const std::uint32_t black = PixelValue(kBlack);  // the pen's colour never changes
  const int penWidth = PenWidth();
  if (bitmap_.isEmpty()) {
    // Nothing to paint on.
  } else if (penWidth <= 1) {
    PaintThinLine(bitmap_, from, to, black);
  } else if (!PlaceStepShape(from, to, penWidth, black) &&
             !PlaceTickShape(from, to, penWidth, black)) {
    PaintStroke(bitmap_, from, to, penWidth, black);
  }
  NotifyChanged();
}

BitmapCanvas::StepShapes& BitmapCanvas::ShapesForNewPen(int penWidth) {
  // The pen used before this one moves to the second place; if this one is not the one before
  // that, that one is forgotten.
  std::swap(stepShapes_[0], stepShapes_[1]);
  StepShapes& shapes = stepShapes_[0];
  if (shapes.penWidth == penWidth) return shapes;
  shapes.penWidth = penWidth;
  for (std::vector<Run>& runs : shapes.runs) runs.clear();
  shapes.known.fill(false);
  shapes.ticks.clear();
  for (std::vector<Run>& runs : shapes.pairs) runs.clear();
  shapes.pairKnown.fill(false);
  return shapes;
}

const std::vector<BitmapCanvas::Run>* BitmapCanvas::TickShape(StepShapes& shapes, std::int64_t dx,
                                                              std::int64_t dy) {
  // A tick across an axis, drawn with a wide pen at ratios from 2 on: the same few lengths over
  // and over, a thousand times where the ticks are dense.
  constexpr std::int64_t kLongestCachedTick = 64;
  if ((dx != 0 && dy != 0) || dx < -kLongestCachedTick || dx > kLongestCachedTick ||
      dy < -kLongestCachedTick || dy > kLongestCachedTick) {
    return nullptr;
  }
  for (const auto& [step, runs] : shapes.ticks) {
    if (step.x == dx && step.y == dy) return &runs;
  }
  if (shapes.ticks.size() >= kCachedTicks) return nullptr;
  shapes.ticks.emplace_back(Point{dx, dy}, MakeStepShape({dx, dy}, shapes.penWidth));
  return &shapes.ticks.back().second;
}

const std::vector<BitmapCanvas::Run>* BitmapCanvas::StepShape(Point from, Point to, int penWidth) {
  if (penWidth > kWidestCachedPen || !IsNear(from) || !IsNear(to)) return nullptr;
  const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
  if (dx < -kLongestCachedStep || dx > kLongestCachedStep || dy < -kLongestCachedStep ||
      dy > kLongestCachedStep) {
    return nullptr;
  }
  StepShapes& shapes =
      stepShapes_[0].penWidth == penWidth ? stepShapes_[0] : ShapesForNewPen(penWidth);
  const auto index = static_cast<std::size_t>((dx + kLongestCachedStep) * kCachedStepSide + dy +
                                              kLongestCachedStep);
  if (!shapes.known[index]) {
    shapes.runs[index] = MakeStepShape({dx, dy}, penWidth);
    shapes.known[index] = true;
  }
  return &shapes.runs[index];
}

bool BitmapCanvas::PlaceStepShape(Point from, Point to, int penWidth, std::uint32_t color) {
  const std::vector<Run>* shape = StepShape(from, to, penWidth);
  if (shape == nullptr) return false;
  PaintShape(*shape, from, to, penWidth, color);
  return true;
}

// A polyline's strokes are all in the pen's one colour and read no pixel, so together they paint
// the union of their pixels, in whatever order. Step by step, the graph's line writes every pixel
// of it once for each of the several overlapping strokes around it, and steps far off the bitmap
// are clipped run by run; here the strokes off the bitmap are passed over whole, and the runs of
// each row are gathered and joined, so that each pixel is written about once.
void BitmapCanvas::PaintPolyline(Point from, std::span<const Point> points) {
  EnsureBitmap();
  const int penWidth = PenWidth();
  if (bitmap_.isEmpty() || penWidth <= 1 || penWidth > kWidestCachedPen) {
    Canvas::PaintPolyline(from, points);
    return;
  }
  const std::uint32_t black = PixelValue(kBlack);
  const std::int64_t width = bitmap_.width(), height = bitmap_.height();
  const std::int64_t reach = penWidth / 2;
  // No row has a run between polylines: each clears the rows it used.
  gathered_.resize(static_cast<std::size_t>(height), Run{0, 1, 0});
  gatheredRows_.clear();
  Run* const runs = gathered_.data();
  const auto gather = [&](std::int64_t row, std::int64_t first, std::int64_t last) {
    Run& run = runs[row];
    if (run.first > run.last) {
      run = {row, first, last};
      gatheredRows_.push_back(row);
    } else if (first <= run.last + 1 && last + 1 >= run.first) {
      run.first = std::min(run.first, first);
      run.last = std::max(run.last, last);
    } else {
      // Apart from the run so far: that one is painted now, and this one gathered in its place.
      Span(bitmap_, row, run.first, run.last, black);
      run.first = first;
      run.last = last;
    }
  };
  StepShapes& shapes =
      stepShapes_[0].penWidth == penWidth ? stepShapes_[0] : ShapesForNewPen(penWidth);
  // The points between which a pair of steps lies wholly on the bitmap.
  const std::int64_t lowX = reach, highX = width - 1 - reach;
  const std::int64_t lowY = reach, highY = height - 1 - reach;
  const auto inside = [&](Point point) {
    return point.x >= lowX && point.x <= highX && point.y >= lowY && point.y <= highY;
  };
  for (std::size_t k = 0; k < points.size();) {
    const Point start = from;
    const Point to = points[k];
    // Both ends more than half the pen beyond one side of the bitmap: nothing of the stroke shows.
    // Most of a steep line's steps are such.
    if ((start.y < -reach && to.y < -reach) ||
        (start.y > highY + 2 * reach && to.y > highY + 2 * reach) ||
        (start.x < -reach && to.x < -reach) ||
        (start.x > highX + 2 * reach && to.x > highX + 2 * reach)) {
      from = to;
      ++k;
      continue;
    }
    if (k + 1 < points.size()) {
      const Point after = points[k + 1];
      if (inside(start) && inside(to) && inside(after) && to.x == start.x + 1 &&
          after.x == to.x + 1) {
        const std::int64_t firstRise = to.y - start.y, secondRise = after.y - to.y;
        if (firstRise >= -kLongestCachedStep && firstRise <= kLongestCachedStep &&
            secondRise >= -kLongestCachedStep && secondRise <= kLongestCachedStep) {
          const auto index = static_cast<std::size_t>(
              (firstRise + kLongestCachedStep) * kCachedStepSide + secondRise + kLongestCachedStep);
          if (!shapes.pairKnown[index]) {
            shapes.pairs[index] = MakePairShape(firstRise, secondRise, penWidth);
            shapes.pairKnown[index] = true;
          }
          for (const Run& run : shapes.pairs[index]) {
            gather(start.y + run.row, start.x + run.first, start.x + run.last);
          }
          from = after;
          k += 2;
          continue;
        }
      }
    }
    from = to;
    ++k;
    // Every pixel of the stroke lies within its ends' box widened by half the pen, which the test
    // above found to reach the bitmap.
    const std::int64_t left = SaturatingSubtract(std::min(start.x, to.x), reach);
    const std::int64_t right = SaturatingAdd(std::max(start.x, to.x), reach);
    const std::int64_t top = SaturatingSubtract(std::min(start.y, to.y), reach);
    const std::int64_t bottom = SaturatingAdd(std::max(start.y, to.y), reach);
    const std::vector<Run>* shape = StepShape(start, to, penWidth);
    if (shape == nullptr) {
      PaintStroke(bitmap_, start, to, penWidth, black);
    } else if (left >= 0 && right < width && top >= 0 && bottom < height) {
      for (const Run& run : *shape)
        gather(start.y + run.row, start.x + run.first, start.x + run.last);
    } else {
      for (const Run& run : *shape) {
        const std::int64_t row = start.y + run.row;
        const std::int64_t first = std::max<std::int64_t>(start.x + run.first, 0);
        const std::int64_t last = std::min(start.x + run.last, width - 1);
        if (row >= 0 && row < height && first <= last) gather(row, first, last);
      }
    }
  }
  for (const std::int64_t row : gatheredRows_) {
    Run& run = runs[row];
    Span(bitmap_, row, run.first, run.last, black);
    run = {0, 1, 0};
  }
  NotifyChanged();
}

bool BitmapCanvas::PlaceTickShape(Point from, Point to, int penWidth, std::uint32_t color) {
  if (penWidth > kWidestCachedPen || !IsNear(from) || !IsNear(to)) return false;
  StepShapes& shapes =
      stepShapes_[0].penWidth == penWidth ? stepShapes_[0] : ShapesForNewPen(penWidth);
  const std::vector<Run>* shape = TickShape(shapes, to.x - from.x, to.y - from.y);
  if (shape == nullptr) return false;
  PaintShape(*shape, from, to, penWidth, color);
  return true;
}

void BitmapCanvas::PaintShape(const std::vector<Run>& shape, Point from, Point to, int penWidth,
                              std::uint32_t color) {
  const std::int64_t width = bitmap_.width(), height = bitmap_.height();
  const std::int64_t reach = penWidth / 2;
  if (std::min(from.x, to.x) - reach >= 0 && std::max(from.x, to.x) + reach < width &&
      std::min(from.y, to.y) - reach >= 0 && std::max(from.y, to.y) + reach < height) {
    // Wholly on the bitmap, as nearly all of the graph's steps are: no clipping.
    std::uint32_t* const start = bitmap_.scanLine(static_cast<int>(from.y)) + from.x;
    for (const Run& run : shape) {
      std::uint32_t* const row = start + run.row * width;
      for (std::int64_t x = run.first; x <= run.last; ++x) row[x] = color;
    }
    return;
  }
  for (const Run& run : shape) {
    const std::int64_t row = from.y + run.row;
    const std::int64_t first = std::max<std::int64_t>(from.x + run.first, 0);
    const std::int64_t last = std::min(from.x + run.last, width - 1);
    if (row >= 0 && row < height && first <= last) Span(bitmap_, row, first, last, color);
  }
}

std::vector<BitmapCanvas::Run> BitmapCanvas::MakeStepShape(Point step, int penWidth) {
  std::vector<Run> shape;
  const std::int64_t reach = penWidth / 2;
  const Stroke<std::int64_t> stroke({0, 0}, step, penWidth, kLargestNearRoot);
  StrokeRuns(stroke, std::min<std::int64_t>(0, step.x) - reach,
             std::max<std::int64_t>(0, step.x) + reach, std::min<std::int64_t>(0, step.y) - reach,
             std::max<std::int64_t>(0, step.y) + reach,
             [&](std::int64_t row, std::int64_t first, std::int64_t last) {
               shape.push_back({row, first, last});
             });
  return shape;
}

std::vector<BitmapCanvas::Run> BitmapCanvas::MakePairShape(std::int64_t firstRise,
                                                           std::int64_t secondRise, int penWidth) {
  std::vector<Run> shape = MakeStepShape({1, firstRise}, penWidth);
  for (const Run& run : MakeStepShape({1, secondRise}, penWidth)) {
    shape.push_back({run.row + firstRise, run.first + 1, run.last + 1});
  }
  std::sort(shape.begin(), shape.end(), [](const Run& one, const Run& other) {
    return one.row != other.row ? one.row < other.row : one.first < other.first;
  });
  // Runs of a row that overlap or touch become one.
  std::vector<Run> joined;
  for (const Run& run : shape) {
    if (!joined.empty() && joined.back().row == run.row && run.first <= joined.back().last + 1) {
      joined.back().last = std::max(joined.back().last, run.last);
    } else {
      joined.push_back(run);
    }
  }
  return joined;
}

std::int64_t BitmapCanvas::PaintText(Point at, std::string_view text) {
  EnsureBitmap();
  const GlyphTable& table =
      GlyphTableFor(ScaledFontPixelHeight(settings().fontSizePoints, textScale_));
  const std::int64_t cellWidth = TextWidth(table, text);
  const std::int64_t right = SaturatingAdd(at.x, cellWidth);
  const std::int64_t bottom = SaturatingAdd(at.y, table.CellHeight());
  // Only a cell that reaches the bitmap is painted, glyphs and all.
  if (right <= 0 || bottom <= 0 || at.x >= bitmap_.width() || at.y >= bitmap_.height()) {
    return cellWidth;
  }
  FillClipped(bitmap_, at.x, at.y, right, bottom, PixelValue(settings().brushColor));
  const std::uint32_t color = PixelValue(settings().fontColor);
  // The cell reaches the bitmap, so its corner and every pen position along it are small.
  const std::int64_t baseline = at.y + table.ascent;
  std::int64_t pen = at.x;
  while (!text.empty()) {
    const Glyph& glyph = table.For(TakeCharacter(text));
    PaintGlyph(bitmap_, table, glyph, pen + glyph.left, baseline - glyph.top, color);
    pen += glyph.advance;
  }
  NotifyChanged();
  return cellWidth;
}

void BitmapCanvas::PaintFill(const PixelRect& rect) {
  EnsureBitmap();
  FillClipped(bitmap_, rect.left, rect.top, rect.right, rect.bottom,
              PixelValue(settings().brushColor));
  NotifyChanged();
}

void BitmapCanvas::BrushChanged() {
  if (made_) return;
  MakeBitmap();
  NotifyChanged();
}

void BitmapCanvas::MakeBitmap() {
  const PixelSize size = sizeWhenCreated_ ? sizeWhenCreated_() : PixelSize{};
  bitmap_ = PixelBuffer(size, kWhite);
  made_ = true;
}

}  // namespace pramik
