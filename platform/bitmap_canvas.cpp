#include "platform/bitmap_canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/fonts.h"

namespace pramik {
namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr Int128 kInt128Max = static_cast<Int128>(~UInt128{0} >> 1);
constexpr Int128 kInt128Min = -kInt128Max - 1;

Int128 Magnitude(Int128 value) {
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
  explicit Pixels(QImage& image)
      : bits_(image.bits()),
        bytesPerLine_(image.bytesPerLine()),
        width_(image.width()),
        height_(image.height()) {}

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
template <typename Predicate>
Int128 FirstTrue(Int128 low, Int128 high, const Predicate& holds) {
  Int128 end = high + 1;
  while (low < end) {
    const Int128 middle = low + (end - low) / 2;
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
void PaintThinLine(Pixels& pixels, Point from, Point to, QRgb color) {
  const Int128 dx = Int128{to.x} - from.x;
  const Int128 dy = Int128{to.y} - from.y;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = Magnitude(dx) >= Magnitude(dy);
  const Int128 majorStart = xMajor ? from.x : from.y;
  const Int128 minorStart = xMajor ? from.y : from.x;
  const Int128 majorDelta = xMajor ? dx : dy;
  const Int128 minorDelta = xMajor ? dy : dx;
  const Int128 majorSize = xMajor ? pixels.width() : pixels.height();
  const Int128 minorSize = xMajor ? pixels.height() : pixels.width();
  const int majorStep = majorDelta > 0 ? 1 : -1;
  const int minorStep = minorDelta > 0 ? 1 : (minorDelta < 0 ? -1 : 0);
  const UInt128 major = static_cast<UInt128>(Magnitude(majorDelta));  // below 2^64
  const UInt128 minor = static_cast<UInt128>(Magnitude(minorDelta));  // at most major

  // Steps t = 0 .. major - 1 (the end point excluded) whose major coordinate is on the bitmap.
  Int128 low = majorStep > 0 ? -majorStart : majorStart - (majorSize - 1);
  Int128 high = majorStep > 0 ? majorSize - 1 - majorStart : majorStart;
  low = low < 0 ? 0 : low;
  high = high > static_cast<Int128>(major) - 1 ? static_cast<Int128>(major) - 1 : high;
  if (low > high) return;

  const auto offset = [&](Int128 t) {  // the minor offset of step t, 0 <= t < 2^64
    const UInt128 product = static_cast<UInt128>(t) * minor;
    const UInt128 quotient = product / major;
    const UInt128 remainder = product % major;
    return static_cast<Int128>(quotient + (2 * remainder >= major ? 1 : 0));
  };
  const auto minorAt = [&](Int128 t) { return minorStart + minorStep * offset(t); };

  if (minorStep == 0) {
    if (minorStart < 0 || minorStart >= minorSize) return;
  } else {
    // The minor coordinate moves monotonically toward the end: clip its range by bisection.
    const bool rising = minorStep > 0;
    low = FirstTrue(low, high, [&](Int128 t) {
      return rising ? minorAt(t) >= 0 : minorAt(t) <= minorSize - 1;
    });
    high =
        FirstTrue(low, high,
                  [&](Int128 t) { return rising ? minorAt(t) > minorSize - 1 : minorAt(t) < 0; }) -
        1;
    if (low > high) return;
  }

  if (minorStep == 0) {
    const Int128 first = majorStart + majorStep * low;
    const Int128 last = majorStart + majorStep * high;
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
  const UInt128 product = static_cast<UInt128>(low) * minor;
  UInt128 quotient = product / major;
  UInt128 remainder = product % major;
  for (Int128 t = low; t <= high; ++t) {
    const Int128 m =
        minorStart + minorStep * static_cast<Int128>(quotient + (2 * remainder >= major ? 1 : 0));
    const Int128 n = majorStart + majorStep * t;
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

  Int128 top() const { return (y0_ < y1_ ? y0_ : y1_) - reach_; }
  Int128 bottom() const { return (y0_ < y1_ ? y1_ : y0_) + reach_; }
  Int128 left() const { return (x0_ < x1_ ? x0_ : x1_) - reach_; }
  Int128 right() const { return (x0_ < x1_ ? x1_ : x0_) + reach_; }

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
    const bool negative = ((y - y0_) < 0) != (dx_ < 0);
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

// Row by row over the visible rows of the stroke: the covered pixels of a row are one run (the
// stroke is convex), found from a seed inside it, so the work is the painted pixels plus two tests
// at the ends of each run.
void PaintWideLine(Pixels& pixels, Point from, Point to, std::int64_t penWidth, QRgb color) {
  const WideSegment segment(from, to, penWidth);
  const Int128 lastColumn = pixels.width() - 1;
  const Int128 top = segment.top() < 0 ? 0 : segment.top();
  const Int128 bottom =
      segment.bottom() > pixels.height() - 1 ? pixels.height() - 1 : segment.bottom();
  if (segment.left() > lastColumn || segment.right() < 0) return;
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

}  // namespace

BitmapCanvas::BitmapCanvas(std::function<QSize()> sizeWhenCreated)
    : sizeWhenCreated_(std::move(sizeWhenCreated)) {}

void BitmapCanvas::PaintLine(Point from, Point to) {
  EnsureBitmap();
  Pixels pixels(bitmap_);
  const QRgb black = Rgb(kBlack);  // the pen's colour never changes
  const int width = settings().penWidth;
  if (width <= 1) {
    PaintThinLine(pixels, from, to, black);
  } else {
    PaintWideLine(pixels, from, to, width < kWidestPen ? width : kWidestPen, black);
  }
  NotifyChanged();
}

const BitmapCanvas::TextFont& BitmapCanvas::FontFor(int pixelHeight) {
  if (!textFont_ || textFont_->pixelHeight != pixelHeight) {
    const QFont font = StandInFont(pixelHeight);
    textFont_.emplace(TextFont{pixelHeight, font, QFontMetrics(font)});
  }
  return *textFont_;
}

std::int64_t BitmapCanvas::PaintText(Point at, std::string_view text) {
  EnsureBitmap();
  const int points = settings().fontSizePoints;
  const int pixelHeight = FontPixelHeight(points) > 0 ? FontPixelHeight(points) : 1;
  const TextFont& font = FontFor(pixelHeight);
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const std::int64_t cellWidth = font.metrics.horizontalAdvance(string);
  const std::int64_t cellHeight = font.metrics.height();
  const Int128 right = Int128{at.x} + cellWidth;
  const Int128 bottom = Int128{at.y} + cellHeight;
  // Only a cell that reaches the bitmap is painted; its corner then fits an int.
  if (!bitmap_.isNull() && right > 0 && bottom > 0 && at.x < bitmap_.width() &&
      at.y < bitmap_.height()) {
    Pixels pixels(bitmap_);
    FillClipped(pixels, at.x, at.y, right, bottom, Rgb(settings().brushColor));
    QPainter painter(&bitmap_);
    painter.setFont(font.font);
    painter.setPen(QColor(Rgb(settings().fontColor)));
    painter.drawText(QPoint(static_cast<int>(at.x), static_cast<int>(at.y) + font.metrics.ascent()),
                     string);
    painter.end();
    NotifyChanged();
  }
  return cellWidth;
}

void BitmapCanvas::PaintFill(const PixelRect& rect) {
  EnsureBitmap();
  Pixels pixels(bitmap_);
  FillClipped(pixels, rect.left, rect.top, rect.right, rect.bottom, Rgb(settings().brushColor));
  NotifyChanged();
}

void BitmapCanvas::BrushChanged() {
  if (HasBitmap()) return;
  EnsureBitmap();
  NotifyChanged();
}

void BitmapCanvas::EnsureBitmap() {
  if (HasBitmap()) return;
  const QSize size = sizeWhenCreated_ ? sizeWhenCreated_() : QSize();
  bitmap_ = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  bitmap_.fill(Rgb(kWhite));
}

void BitmapCanvas::NotifyChanged() {
  if (changed_) changed_();
}

}  // namespace pramik
