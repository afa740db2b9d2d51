#include "platform/bitmap_canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/fonts.h"

namespace pramik {
namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr Int128 kInt128Max = static_cast<Int128>(~UInt128{0} >> 1);
constexpr Int128 kInt128Min = -kInt128Max - 1;

template <typename Int>
Int Magnitude(Int value) {
  return value < 0 ? -value : value;
}
Int128 Clamp(Int128 value, Int128 low, Int128 high) {
  return value < low ? low : (value > high ? high : value);
}

// a * b + c * d, saturated: used only where a saturated value compares like the exact one.
Int128 SaturatedDot(Int128 a, Int128 b, Int128 c, Int128 d) {
  const Int128 first = a * b;  // each product below 2^127 by the callers' bounds
  const Int128 second = c * d;
  Int128 sum;
  if (__builtin_add_overflow(first, second, &sum)) return first < 0 ? kInt128Min : kInt128Max;
  return sum;
}

QRgb Rgb(Color color) {
  return qRgb(color.red, color.green, color.blue);
}

// Unsigned 256-bit numbers: just enough to compare 4c^2 with w^2 L exactly when a wide line's
// squared length no longer fits 128 bits.
struct UInt256 {
  std::uint64_t limb[4] = {0, 0, 0, 0};  // least significant first

  static UInt256 From(UInt128 value) {
    UInt256 result;
    result.limb[0] = static_cast<std::uint64_t>(value);
    result.limb[1] = static_cast<std::uint64_t>(value >> 64);
    return result;
  }

  friend UInt256 operator*(const UInt256& a, const UInt256& b) {  // modulo 2^256
    UInt256 result;
    for (int i = 0; i < 4; ++i) {
      UInt128 carry = 0;
      for (int j = 0; i + j < 4; ++j) {
        const UInt128 sum = UInt128{a.limb[i]} * b.limb[j] + result.limb[i + j] + carry;
        result.limb[i + j] = static_cast<std::uint64_t>(sum);
        carry = sum >> 64;
      }
    }
    return result;
  }

  friend UInt256 operator+(const UInt256& a, const UInt256& b) {  // modulo 2^256
    UInt256 result;
    UInt128 carry = 0;
    for (int i = 0; i < 4; ++i) {
      const UInt128 sum = UInt128{a.limb[i]} + b.limb[i] + carry;
      result.limb[i] = static_cast<std::uint64_t>(sum);
      carry = sum >> 64;
    }
    return result;
  }

  friend bool operator<=(const UInt256& a, const UInt256& b) {
    for (int i = 3; i >= 0; --i) {
      if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i];
    }
    return true;
  }
};

// Direct access to the 32-bit pixels; everything handed to it is already clipped.
class Pixels {
 public:
  Pixels(uchar* bits, std::int64_t bytesPerLine, std::int64_t width, std::int64_t height)
      : bits_(bits), bytesPerLine_(bytesPerLine), width_(width), height_(height) {}

  std::int64_t width() const { return width_; }
  std::int64_t height() const { return height_; }

  void Set(std::int64_t x, std::int64_t y, QRgb color) { Row(y)[x] = color; }
  // Columns from..to, both included.
  void Span(std::int64_t y, std::int64_t from, std::int64_t to, QRgb color) {
    QRgb* row = Row(y);
    for (std::int64_t x = from; x <= to; ++x) row[x] = color;
  }

 private:
  QRgb* Row(std::int64_t y) { return reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_); }

  uchar* bits_;
  std::int64_t bytesPerLine_;
  std::int64_t width_, height_;
};

// The first t in [low, high] for which a monotonic predicate (false, then true) holds; high + 1
// when it never does.
template <typename Int, typename Predicate>
Int FirstTrue(Int low, Int high, const Predicate& holds) {
  Int end = high + 1;
  while (low < end) {
    const Int middle = low + (end - low) / 2;
    if (holds(middle)) {
      end = middle;
    } else {
      low = middle + 1;
    }
  }
  return end;
}

// A one-pixel line without its end point. Along the major axis (the longer of the two extents)
// every step paints one pixel; the minor coordinate of step t is the start's plus t * minor /
// major rounded to nearest, a half going on toward the end: Bresenham's line with a fixed tie
// rule, in closed form. Only the steps whose pixels lie on the bitmap are visited: the major
// range is clipped arithmetically, the minor range by bisection (the minor offset is monotonic).
//
// Int and UInt are a signed and an unsigned type wide enough for the coordinates' differences
// and for t * minor: 64 bits for coordinates below 2^30, 128 bits for any.
template <typename Int, typename UInt>
void PaintThinLineIn(Pixels& pixels, Point from, Point to, QRgb color) {
  const Int dx = Int{to.x} - Int{from.x};
  const Int dy = Int{to.y} - Int{from.y};
  if (dx == 0 && dy == 0) return;
  const bool xMajor = Magnitude(dx) >= Magnitude(dy);
  const Int majorStart = xMajor ? from.x : from.y;
  const Int minorStart = xMajor ? from.y : from.x;
  const Int majorDelta = xMajor ? dx : dy;
  const Int minorDelta = xMajor ? dy : dx;
  const Int majorSize = xMajor ? pixels.width() : pixels.height();
  const Int minorSize = xMajor ? pixels.height() : pixels.width();
  const int majorStep = majorDelta > 0 ? 1 : -1;
  const int minorStep = minorDelta > 0 ? 1 : (minorDelta < 0 ? -1 : 0);
  const UInt major = static_cast<UInt>(Magnitude(majorDelta));  // below 2^64
  const UInt minor = static_cast<UInt>(Magnitude(minorDelta));  // at most major

  // Steps t = 0 .. major - 1 (the end point excluded) whose major coordinate is on the bitmap.
  Int low = majorStep > 0 ? -majorStart : majorStart - (majorSize - 1);
  Int high = majorStep > 0 ? majorSize - 1 - majorStart : majorStart;
  low = low < 0 ? 0 : low;
  high = high > static_cast<Int>(major) - 1 ? static_cast<Int>(major) - 1 : high;
  if (low > high) return;

  const auto offset = [&](Int t) {  // the minor offset of step t, 0 <= t < 2^64
    const UInt product = static_cast<UInt>(t) * minor;
    const UInt quotient = product / major;
    const UInt remainder = product % major;
    return static_cast<Int>(quotient + (2 * remainder >= major ? 1 : 0));
  };
  const auto minorAt = [&](Int t) { return minorStart + minorStep * offset(t); };

  if (minorStep == 0) {
    if (minorStart < 0 || minorStart >= minorSize) return;
  } else {
    // The minor coordinate moves monotonically toward the end: clip its range by bisection.
    const bool rising = minorStep > 0;
    low = FirstTrue<Int>(
        low, high, [&](Int t) { return rising ? minorAt(t) >= 0 : minorAt(t) <= minorSize - 1; });
    high = FirstTrue<Int>(
               low, high,
               [&](Int t) { return rising ? minorAt(t) > minorSize - 1 : minorAt(t) < 0; }) -
           1;
    if (low > high) return;
  }

  if (minorStep == 0) {
    const Int first = majorStart + majorStep * low;
    const Int last = majorStart + majorStep * high;
    const std::int64_t lineAt = static_cast<std::int64_t>(minorStart);
    const std::int64_t a = static_cast<std::int64_t>(first < last ? first : last);
    const std::int64_t b = static_cast<std::int64_t>(first < last ? last : first);
    if (xMajor) {
      pixels.Span(lineAt, a, b, color);
    } else {
      for (std::int64_t y = a; y <= b; ++y) pixels.Set(lineAt, y, color);
    }
    return;
  }

  // Step on from the first visible pixel with the remainder, no division per pixel.
  const UInt product = static_cast<UInt>(low) * minor;
  UInt quotient = product / major;
  UInt remainder = product % major;
  for (Int t = low; t <= high; ++t) {
    const Int m =
        minorStart + minorStep * static_cast<Int>(quotient + (2 * remainder >= major ? 1 : 0));
    const Int n = majorStart + majorStep * t;
    if (xMajor) {
      pixels.Set(static_cast<std::int64_t>(n), static_cast<std::int64_t>(m), color);
    } else {
      pixels.Set(static_cast<std::int64_t>(m), static_cast<std::int64_t>(n), color);
    }
    remainder += minor;
    if (remainder >= major) {
      remainder -= major;
      ++quotient;
    }
  }
}

void PaintThinLine(Pixels& pixels, Point from, Point to, QRgb color) {
  constexpr std::int64_t kSmall = std::int64_t{1} << 30;
  const auto small = [](std::int64_t v) { return v > -kSmall && v < kSmall; };
  if (small(from.x) && small(from.y) && small(to.x) && small(to.y)) {
    // One step, as the axes are drawn: only the start pixel.
    const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
    if ((dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1))) {
      if (from.x >= 0 && from.x < pixels.width() && from.y >= 0 && from.y < pixels.height()) {
        pixels.Set(from.x, from.y, color);
      }
      return;
    }
    PaintThinLineIn<std::int64_t, std::uint64_t>(pixels, from, to, color);
  } else {
    PaintThinLineIn<Int128, UInt128>(pixels, from, to, color);
  }
}

// A line of pen width w > 1: every pixel whose centre lies within w / 2 of the segment, which
// makes a stroke of width w centred on the line with round ends. The test is exact, in integers:
// for a pixel Q, the nearest point of the segment is an end point when Q's projection falls
// outside it (then |Q - P|^2 <= w^2 / 4), otherwise the distance to the line decides
// (4 c^2 <= w^2 L, with c the cross product (Q - P0) x d and L = |d|^2).
class WideSegment {
 public:
  WideSegment(Point from, Point to, std::int64_t penWidth)
      : x0_(from.x),
        y0_(from.y),
        x1_(to.x),
        y1_(to.y),
        dx_(x1_ - x0_),
        dy_(y1_ - y0_),
        width_(penWidth),
        reach_(penWidth / 2) {
    // |x0 * y1| and |y0 * x1| are at most 2^126 and cannot both be with opposite signs.
    cross0_ = x0_ * y1_ - y0_ * x1_;
    dot0_ = SaturatedDot(x0_, dx_, y0_, dy_);
    dot1_ = SaturatedDot(x1_, dx_, y1_, dy_);
    constexpr Int128 kSmall = Int128{1} << 46;
    small_ = Magnitude(dx_) < kSmall && Magnitude(dy_) < kSmall;
    if (small_) {
      // The largest K with 4 K^2 <= w^2 L; below 2^63, as w^2 L is below 2^125.
      const Int128 bound = width_ * width_ * (dx_ * dx_ + dy_ * dy_);
      Int128 k = static_cast<Int128>(std::sqrt(static_cast<long double>(bound)) / 2);
      while (k > 0 && 4 * k * k > bound) --k;
      while (4 * (k + 1) * (k + 1) <= bound) ++k;
      crossLimit_ = k;
    }
  }

  // Q is a pixel of the bitmap: |x|, |y| < 2^31.
  bool Covers(Int128 x, Int128 y) const {
    if (dx_ == 0 && dy_ == 0) return NearEnd(x - x0_, y - y0_);
    const Int128 along = x * dx_ + y * dy_;
    if (along < dot0_) return NearEnd(x - x0_, y - y0_);
    if (along > dot1_) return NearEnd(x - x1_, y - y1_);
    // c = x dy - y dx - cross0; far from the line once cross0 alone is beyond 2^126.
    if (Magnitude(cross0_) > (Int128{1} << 126)) return false;
    const Int128 cross = x * dy_ - y * dx_ - cross0_;
    const Int128 distance = Magnitude(cross);
    if (small_) return distance <= crossLimit_;
    // w^2 L < 2^161 and 4 c^2 >= 2^164 beyond 2^81.
    if (distance >= (Int128{1} << 81)) return false;
    const UInt256 c = UInt256::From(static_cast<UInt128>(distance));
    const UInt128 dx = static_cast<UInt128>(Magnitude(dx_));
    const UInt128 dy = static_cast<UInt128>(Magnitude(dy_));
    const UInt256 length = UInt256::From(dx * dx) + UInt256::From(dy * dy);
    const UInt256 w = UInt256::From(static_cast<UInt128>(width_));
    return UInt256::From(4) * c * c <= w * w * length;
  }

  // The column of the segment's point on row y, or of its nearer end point beyond the segment's
  // rows: a pixel there is within the stroke whenever the pen is at least two pixels wide.
  Int128 Seed(Int128 y) const {
    if (dy_ == 0) return x0_;
    const Int128 top = y0_ < y1_ ? y0_ : y1_;
    const Int128 bottom = y0_ < y1_ ? y1_ : y0_;
    if (y <= top) return y0_ < y1_ ? x0_ : x1_;
    if (y >= bottom) return y0_ < y1_ ? x1_ : x0_;
    // x0 + (y - y0) dx / dy, rounded; the quotient is at most |dx| here.
    const UInt128 rows = static_cast<UInt128>(Magnitude(y - y0_));
    const UInt128 product = rows * static_cast<UInt128>(Magnitude(dx_));
    const UInt128 divisor = static_cast<UInt128>(Magnitude(dy_));
    const UInt128 quotient = (product + divisor / 2) / divisor;
    const bool negative = ((y - y0_) < 0) != ((dx_ < 0) != (dy_ < 0));
    return negative ? x0_ - static_cast<Int128>(quotient) : x0_ + static_cast<Int128>(quotient);
  }

 private:
  bool NearEnd(Int128 ex, Int128 ey) const {
    if (Magnitude(ex) > reach_ || Magnitude(ey) > reach_) return false;
    return 4 * (ex * ex + ey * ey) <= width_ * width_;
  }

  Int128 x0_, y0_, x1_, y1_, dx_, dy_;
  Int128 width_, reach_;
  Int128 cross0_ = 0, dot0_ = 0, dot1_ = 0;
  bool small_ = false;
  Int128 crossLimit_ = 0;
};

// One run of covered pixels on a row: columns first..last.
struct Run {
  std::int64_t row, first, last;
};

// The covered pixels of a stroke near the bitmap (coordinates below 2^20, a pen up to 256 pixels
// wide) within a box, row by row, with the same test as WideSegment::Covers in 64 bits. A row's
// covered pixels are one run (the stroke is convex), found by looking for its ends from both
// sides.
template <typename Take>
void NearStrokeRuns(Point from, Point to, std::int64_t penWidth, std::int64_t left,
                    std::int64_t right, std::int64_t top, std::int64_t bottom, const Take& take) {
  const std::int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t square = penWidth * penWidth;
  const std::int64_t length = dx * dx + dy * dy;
  const std::int64_t dot0 = x0 * dx + y0 * dy;
  const std::int64_t dot1 = x1 * dx + y1 * dy;
  const std::int64_t cross0 = x0 * y1 - y0 * x1;
  // The largest K with 4 K^2 <= w^2 L.
  const std::int64_t bound = square * length;
  auto limit = static_cast<std::int64_t>(std::sqrt(static_cast<double>(bound)) / 2);
  while (limit > 0 && 4 * limit * limit > bound) --limit;
  while (4 * (limit + 1) * (limit + 1) <= bound) ++limit;

  const auto covered = [&](std::int64_t x, std::int64_t y) {
    const std::int64_t along = x * dx + y * dy;
    if (length == 0 || along < dot0) {
      return 4 * ((x - x0) * (x - x0) + (y - y0) * (y - y0)) <= square;
    }
    if (along > dot1) return 4 * ((x - x1) * (x - x1) + (y - y1) * (y - y1)) <= square;
    const std::int64_t cross = x * dy - y * dx - cross0;
    return cross >= -limit && cross <= limit;
  };
  for (std::int64_t y = top; y <= bottom; ++y) {
    std::int64_t first = left;
    while (first <= right && !covered(first, y)) ++first;
    if (first > right) continue;
    std::int64_t last = right;
    while (last > first && !covered(last, y)) --last;
    take(Run{y, first, last});
  }
}

// The graph's strokes are steps of a pixel or two in a three-pixel pen, hundreds per drawing. A
// stroke's shape depends only on its step and the pen's width (the test is the same about any
// start point), so the shapes of short steps are worked out once and then only placed.
const std::vector<Run>* StepShape(std::int64_t dx, std::int64_t dy, std::int64_t penWidth) {
  constexpr std::int64_t kLongestStep = 2;
  constexpr std::int64_t kSide = 2 * kLongestStep + 1;
  if (dx < -kLongestStep || dx > kLongestStep || dy < -kLongestStep || dy > kLongestStep ||
      penWidth > 8) {
    return nullptr;
  }
  struct Shapes {
    std::int64_t penWidth = 0;
    std::array<std::optional<std::vector<Run>>, kSide * kSide> runs;
  };
  thread_local Shapes shapes;
  if (shapes.penWidth != penWidth) shapes = Shapes{penWidth, {}};
  std::optional<std::vector<Run>>& shape =
      shapes.runs[static_cast<std::size_t>((dx + kLongestStep) * kSide + dy + kLongestStep)];
  if (!shape) {
    const std::int64_t reach = penWidth / 2;
    shape.emplace();
    NearStrokeRuns({0, 0}, {dx, dy}, penWidth, std::min<std::int64_t>(0, dx) - reach,
                   std::max<std::int64_t>(0, dx) + reach, std::min<std::int64_t>(0, dy) - reach,
                   std::max<std::int64_t>(0, dy) + reach,
                   [&](const Run& run) { shape->push_back(run); });
  }
  return &*shape;
}

// The usual wide line: short and near the bitmap. Returns false when the line is not of this
// kind.
bool PaintShortWideLine(Pixels& pixels, Point from, Point to, std::int64_t penWidth, QRgb color) {
  constexpr std::int64_t kNear = std::int64_t{1} << 20;  // products stay below 2^60
  constexpr std::int64_t kMostCandidates = 256;
  const auto near = [](std::int64_t v) { return v > -kNear && v < kNear; };
  if (!near(from.x) || !near(from.y) || !near(to.x) || !near(to.y) || penWidth > 256) {
    return false;
  }
  const auto paint = [&](const Run& run) { pixels.Span(run.row, run.first, run.last, color); };
  if (const std::vector<Run>* shape = StepShape(to.x - from.x, to.y - from.y, penWidth)) {
    for (const Run& run : *shape) {
      const std::int64_t row = from.y + run.row;
      const std::int64_t first = std::max<std::int64_t>(from.x + run.first, 0);
      const std::int64_t last = std::min(from.x + run.last, pixels.width() - 1);
      if (row >= 0 && row < pixels.height() && first <= last) paint({row, first, last});
    }
    return true;
  }
  const std::int64_t reach = penWidth / 2;
  const std::int64_t left = std::max(std::min(from.x, to.x) - reach, std::int64_t{0});
  const std::int64_t right = std::min(std::max(from.x, to.x) + reach, pixels.width() - 1);
  const std::int64_t top = std::max(std::min(from.y, to.y) - reach, std::int64_t{0});
  const std::int64_t bottom = std::min(std::max(from.y, to.y) + reach, pixels.height() - 1);
  if (left > right || top > bottom) return true;
  if ((right - left + 1) * (bottom - top + 1) > kMostCandidates) return false;
  NearStrokeRuns(from, to, penWidth, left, right, top, bottom, paint);
  return true;
}

// Any other wide line, row by row over the visible rows of the stroke: the covered pixels of a
// row are one run (the stroke is convex), found from a seed inside it, so the work is the painted
// pixels plus two tests at the ends of each run.
void PaintWideLine(Pixels& pixels, Point from, Point to, std::int64_t penWidth, QRgb color) {
  if (PaintShortWideLine(pixels, from, to, penWidth, color)) return;
  const Int128 reach = penWidth / 2;
  const Int128 lastColumn = pixels.width() - 1;
  const Int128 lastRow = pixels.height() - 1;
  const Int128 top = std::max(Int128{std::min(from.y, to.y)} - reach, Int128{0});
  const Int128 bottom = std::min(Int128{std::max(from.y, to.y)} + reach, lastRow);
  if (Int128{std::min(from.x, to.x)} - reach > lastColumn ||
      Int128{std::max(from.x, to.x)} + reach < 0 || top > bottom) {
    return;
  }
  const WideSegment segment(from, to, penWidth);
  for (Int128 y = top; y <= bottom; ++y) {
    // If the run reaches the bitmap, it holds the seed clamped onto the bitmap too.
    const Int128 seed = Clamp(segment.Seed(y), 0, lastColumn);
    if (!segment.Covers(seed, y)) continue;
    Int128 left = seed;
    while (left > 0 && segment.Covers(left - 1, y)) --left;
    Int128 right = seed;
    while (right < lastColumn && segment.Covers(right + 1, y)) ++right;
    pixels.Span(static_cast<std::int64_t>(y), static_cast<std::int64_t>(left),
                static_cast<std::int64_t>(right), color);
  }
}

// Fills columns left..right - 1 and rows top..bottom - 1, clipped.
void FillClipped(Pixels& pixels, Int128 left, Int128 top, Int128 right, Int128 bottom, QRgb color) {
  left = Clamp(left, 0, pixels.width());
  right = Clamp(right, 0, pixels.width());
  top = Clamp(top, 0, pixels.height());
  bottom = Clamp(bottom, 0, pixels.height());
  if (left >= right) return;
  for (Int128 y = top; y < bottom; ++y) {
    pixels.Span(static_cast<std::int64_t>(y), static_cast<std::int64_t>(left),
                static_cast<std::int64_t>(right) - 1, color);
  }
}

// Pens wider than this paint as this wide; the program's pens are one and three pixels wide.
constexpr int kWidestPen = 1 << 15;
// Fonts taller than this are drawn this tall; the program's are 11 and 13 pixels.
constexpr int kTallestFont = 1000;
// Longer texts are drawn straight onto the bitmap; the program's are a few characters long.
constexpr std::size_t kLongestReplayedText = 256;
// Texts kept at most; the drawing writes a dozen.
constexpr std::size_t kMostTextInks = 256;

}  // namespace

BitmapCanvas::BitmapCanvas(std::function<QSize()> sizeWhenCreated)
    : sizeWhenCreated_(std::move(sizeWhenCreated)) {}

void BitmapCanvas::PaintLine(Point from, Point to) {
  EnsureBitmap();
  Pixels pixels(WritableBits(), bytesPerLine_, width_, height_);
  const QRgb black = Rgb(kBlack);  // the pen's colour never changes
  const int width = settings().penWidth;
  if (width <= 1) {
    PaintThinLine(pixels, from, to, black);
  } else {
    PaintWideLine(pixels, from, to, width < kWidestPen ? width : kWidestPen, black);
  }
  NotifyChanged();
}

const BitmapCanvas::TextInk& BitmapCanvas::InkFor(int pixelHeight, std::string_view text) {
  std::pair<int, std::string> key(pixelHeight, std::string(text));
  if (const auto known = inks_.find(key); known != inks_.end()) return known->second;
  if (inks_.size() >= kMostTextInks) inks_.clear();

  const QFont font = StandInFont(pixelHeight);
  const QFontMetrics metrics(font);
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  TextInk ink;
  ink.cellWidth = metrics.horizontalAdvance(string);
  ink.cellHeight = metrics.height();
  // Room around the cell for glyphs that reach beyond it.
  const int margin = 2 * pixelHeight;
  QImage scratch(static_cast<int>(ink.cellWidth) + 2 * margin,
                 static_cast<int>(ink.cellHeight) + 2 * margin, QImage::Format_RGB32);
  scratch.fill(Rgb(kWhite));
  QPainter painter(&scratch);
  painter.setFont(font);
  painter.setPen(QColor(Rgb(kBlack)));
  painter.drawText(QPoint(margin, margin + metrics.ascent()), string);
  painter.end();
  for (int y = 0; y < scratch.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < scratch.width(); ++x) {
      if ((row[x] & 0xffffff) != 0xffffff) ink.pixels.emplace_back(x - margin, y - margin);
    }
  }
  return inks_.emplace(std::move(key), std::move(ink)).first->second;
}

std::int64_t BitmapCanvas::PaintText(Point at, std::string_view text) {
  EnsureBitmap();
  const int points = settings().fontSizePoints;
  const int pixelHeight = std::clamp(FontPixelHeight(points), 1, kTallestFont);
  const QRgb fontColor = Rgb(settings().fontColor);
  if (text.size() > kLongestReplayedText) {  // drawn straight onto the bitmap, not kept
    const QFont font = StandInFont(pixelHeight);
    const QFontMetrics metrics(font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const std::int64_t cellWidth = metrics.horizontalAdvance(string);
    const Int128 right = Int128{at.x} + cellWidth;
    const Int128 bottom = Int128{at.y} + metrics.height();
    if (right > 0 && bottom > 0 && at.x < width_ && at.y < height_ && !bitmap_.isNull()) {
      Pixels pixels(WritableBits(), bytesPerLine_, width_, height_);
      FillClipped(pixels, at.x, at.y, right, bottom, Rgb(settings().brushColor));
      QPainter painter(&bitmap_);
      painter.setFont(font);
      painter.setPen(QColor(fontColor));
      painter.drawText(QPoint(static_cast<int>(at.x), static_cast<int>(at.y) + metrics.ascent()),
                       string);
      painter.end();
      NotifyChanged();
    }
    return cellWidth;
  }
  const TextInk& ink = InkFor(pixelHeight, text);
  const Int128 right = Int128{at.x} + ink.cellWidth;
  const Int128 bottom = Int128{at.y} + ink.cellHeight;
  // Only a cell that reaches the bitmap is painted; glyphs reach at most two font heights beyond
  // their cell.
  if (right > 0 && bottom > 0 && at.x < width_ && at.y < height_ && !bitmap_.isNull()) {
    Pixels pixels(WritableBits(), bytesPerLine_, width_, height_);
    FillClipped(pixels, at.x, at.y, right, bottom, Rgb(settings().brushColor));
    for (const QPoint& offset : ink.pixels) {
      const std::int64_t x = at.x + offset.x();
      const std::int64_t y = at.y + offset.y();
      if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels.Set(x, y, fontColor);
    }
    NotifyChanged();
  }
  return ink.cellWidth;
}

void BitmapCanvas::PaintFill(const PixelRect& rect) {
  EnsureBitmap();
  Pixels pixels(WritableBits(), bytesPerLine_, width_, height_);
  FillClipped(pixels, rect.left, rect.top, rect.right, rect.bottom, Rgb(settings().brushColor));
  NotifyChanged();
}

void BitmapCanvas::BrushChanged() {
  if (made_) return;
  MakeBitmap();
  NotifyChanged();
}

uchar* BitmapCanvas::WritableBits() {
  // bits() detaches the bitmap from any copy taken of it, so the copy keeps its pixels.
  return width_ > 0 && height_ > 0 ? bitmap_.bits() : nullptr;
}

void BitmapCanvas::MakeBitmap() {
  const QSize size = sizeWhenCreated_ ? sizeWhenCreated_() : QSize();
  bitmap_ = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  bitmap_.fill(Rgb(kWhite));
  made_ = true;
  width_ = bitmap_.width();
  height_ = bitmap_.height();
  bytesPerLine_ = bitmap_.bytesPerLine();
}

}  // namespace pramik
