#include "graph/draw.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "graph/line_rows.h"
#include "numeric/real.h"

namespace pramik {
namespace {

// The picture's geometry, read from its size at the start of every drawing.
struct Geometry {
  std::int64_t xr, yr, cx, cy;

  // From the picture's width W and height H.
  Geometry(std::int64_t w, std::int64_t h)
      : xr(w - 1), yr(h + 1), cx((xr + 1) / 2), cy((yr + 1) / 2) {}
};

void DrawLabels(Canvas& canvas, const TPlotRequest& request, const Geometry& g,
                const PixelRatio& r) {
  // The labels at the right stand 14 pixels left of the bitmap's right edge (xr + 1); Ymin's 16
  // rows above its bottom edge, which is yr + 1 - 2: yr + 1 - 18 at ratio 1.
  const std::int64_t right = g.xr + 1 - r.Scaled(14);
  canvas.TextOut({r.Scaled(5), g.cy + r.Scaled(5)}, request.XminText);
  canvas.TextOut({right, g.cy + r.Scaled(5)}, request.XmaxText);
  canvas.TextOut({g.cx + r.Scaled(10), g.yr + 1 - 2 - r.Scaled(16)}, request.YminText);
  canvas.TextOut({g.cx + r.Scaled(10), r.Scaled(2)}, request.YmaxText);
  canvas.TextOut({g.cx + r.Scaled(5), g.cy + r.Scaled(5)}, "0");
  canvas.TextOut({right, g.cy - r.Scaled(18)}, "x");
  canvas.TextOut({g.cx - r.Scaled(10), r.Scaled(1)}, "y");
}

// One line operation per pixel, exactly as many as the axis has pixels: the first segment has
// zero length.
void DrawAxes(Canvas& canvas, const Geometry& g) {
  canvas.MoveTo({0, g.cy});
  for (std::int64_t i = 0; i <= g.xr; ++i) canvas.LineTo({i, g.cy});
  canvas.MoveTo({g.cx, 0});
  for (std::int64_t i = 0; i <= g.yr; ++i) canvas.LineTo({g.cx, i});
}

// The first point is moved to, every later one joined to the one before.
void PaintLine(Canvas& canvas, const std::vector<std::int64_t>& rows) {
  if (rows.empty()) return;
  std::vector<Point> points;
  points.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    points.push_back({static_cast<std::int64_t>(i), rows[i]});
  }
  canvas.MoveTo(points.front());
  canvas.PolylineTo(std::span<const Point>(points).subspan(1));
}

// The ticks of one axis: one for every integer k between the truncated limits, at the position
// that `position` computes for it and painted by `paint`.
//
// Where the limits are far apart, the ticks lie closer than a pixel and the loop would visit up to
// 2^64 integers for at most a few hundred distinct positions. There the positions of the outermost
// ticks are computed, and every position between them that lies on the picture gets its tick,
// which paints the same pixels, in the same order, and leaves the same current position, as the
// full loop:
// - positions are monotonic in k: rounding the product k * scale, dividing it by the fixed extent
//   with rounding, truncating and adding the axis offset (saturated) all keep order;
// - there is no gap: the dense case needs more than 4 * (|scale| + 2) integers between the
//   limits, so the extent is above 4 * |scale| and the exact quotients k * scale / extent lie
//   less than 1/4 apart. Near the picture (quotients below 2^33) each computed quotient is within
//   2^-29 of its exact value, so every unit interval between the outermost ticks' quotients holds
//   computed quotients well inside it, and every position between theirs is some tick's position;
// - no tick can fault: the extent has been computed for the first tick without a fault, and every
//   quotient is below 2^61 in magnitude, so truncating it never leaves the 64-bit range.
// The canvas's paintable area bounds the positions painted, lowest to highest: positions outside
// it would only be clipped. (With a pen wider than a pixel, at a ratio from 2 on, a tick just
// outside reaches onto the edge; but there the tick on the edge is painted too, and its stroke,
// across the same axis with the same arm, covers whatever the outer one's covers there.) It is the
// bitmap's, not the picture's: the bitmap keeps the size it was made at while the picture may
// have changed its size since.
template <typename Position, typename Paint>
void DrawTicks(Real lower, Real upper, std::int64_t scale, std::int64_t lowest,
               std::int64_t highest, const Position& position, const Paint& paint) {
  const std::int64_t kMin = TruncToInt(lower);
  const std::int64_t kMax = TruncToInt(upper);
  if (kMax < kMin) return;
  // Exact as an unsigned difference, even between the ends of the 64-bit range.
  const std::uint64_t span = static_cast<std::uint64_t>(kMax) - static_cast<std::uint64_t>(kMin);
  const std::uint64_t magnitude = static_cast<std::uint64_t>(scale < 0 ? -scale : scale);
  if (span <= 4 * (magnitude + 2)) {
    for (std::int64_t k = kMin;; ++k) {
      paint(position(k));
      if (k == kMax) break;  // before ++k, which would overflow at the top of the range
    }
    return;
  }
  const std::int64_t first = position(kMin);
  const std::int64_t last = position(kMax);
  const std::int64_t step = first <= last ? 1 : -1;
  const std::int64_t low = first <= last ? first : last;
  const std::int64_t high = first <= last ? last : first;
  const std::int64_t from = low < lowest ? lowest : low;
  const std::int64_t to = high > highest ? highest : high;
  if (from > to) {
    paint.MoveOnly(last);
    return;
  }
  std::int64_t q = step > 0 ? from : to;
  const std::int64_t end = step > 0 ? to : from;
  for (;; q += step) {
    paint(q);
    if (q == end) break;
  }
  if (q != last) paint.MoveOnly(last);
}

// A tick painter: a short line across the axis at one position; MoveOnly leaves the current
// position where the full loop's last tick would have left it, without painting.
// The arm is the same on both sides of the axis: the tick is symmetric about it.
struct XTick {
  Canvas& canvas;
  std::int64_t cy;
  std::int64_t arm;
  void operator()(std::int64_t q) const {
    canvas.MoveTo({q, cy - arm});
    canvas.LineTo({q, cy + arm});
  }
  void MoveOnly(std::int64_t q) const { canvas.MoveTo({q, cy + arm}); }
};

struct YTick {
  Canvas& canvas;
  std::int64_t cx;
  std::int64_t arm;
  void operator()(std::int64_t q) const {
    canvas.MoveTo({cx - arm, q});
    canvas.LineTo({cx + arm, q});
  }
  void MoveOnly(std::int64_t q) const { canvas.MoveTo({cx + arm, q}); }
};

// A tick reaches 3 pixels to either side of its axis.
constexpr std::int64_t kTickArm = 3;

void DrawXTicks(Canvas& canvas, const TPlotRequest& request, const Geometry& g) {
  // k * xr is an exact integer product; as reals, Real(k) * Real(xr) is that product rounded once.
  bool haveExtent = false;
  Real extent;
  const auto position = [&](std::int64_t k) {
    const Real product = Real(k) * Real(g.xr);
    if (!haveExtent) {
      extent = request.Xmax - request.Xmin;
      haveExtent = true;
    }
    return SaturatingAdd(TruncToInt(product / extent), g.cx);
  };
  const PixelRect area = canvas.PaintableArea();
  DrawTicks(request.Xmin, request.Xmax, g.xr, area.left, SaturatingSubtract(area.right, 1),
            position, XTick{canvas, g.cy, canvas.pixelRatio().Scaled(kTickArm)});
}

void DrawYTicks(Canvas& canvas, const TPlotRequest& request, const Geometry& g) {
  bool haveExtent = false;
  Real extent;
  const auto position = [&](std::int64_t k) {
    const Real product = Real(k) * Real(g.yr);
    if (!haveExtent) {
      extent = request.Ymax - request.Ymin;
      haveExtent = true;
    }
    return SaturatingSubtract(g.cy, TruncToInt(product / extent));
  };
  const PixelRect area = canvas.PaintableArea();
  DrawTicks(request.Ymin, request.Ymax, g.yr, area.top, SaturatingSubtract(area.bottom, 1),
            position, YTick{canvas, g.cx, canvas.pixelRatio().Scaled(kTickArm)});
}

}  // namespace

PreparedDrawing::PreparedDrawing(const TPlotRequest& request, Picture& picture)
    : request_(request), width_(picture.Width()), height_(picture.Height()) {
  const Geometry g(width_, height_);
  lineFault_ = LineRows(request, g.xr, g.yr, rows_);
  if (lineFault_ != Fault::kNone) return;
  const PixelRatio r = picture.GetCanvas().pixelRatio();
  try {
    const Real xCrossing = (Real(g.xr) * request.x0) / (request.Xmax - request.Xmin);
    const std::int64_t px = SaturatingAdd(TruncToInt(xCrossing), g.cx);
    const Real yCrossing = (Real(g.yr) * request.b) / (request.Ymax - request.Ymin);
    // The label is lifted 10 pixels above the crossing: a small integer, exact as a real.
    const Real lift(r.Scaled(10));
    const std::int64_t py = SaturatingSubtract(g.cy, TruncToInt(lift + yCrossing));
    rising_ = request.a > Real(0);
    falling_ = request.a < Real(0);
    if (rising_) {
      valueAt_ = {SaturatingAdd(px, r.Scaled(2)), g.cy + r.Scaled(5)};
      interceptAt_ = {g.cx - r.Scaled(38), py};
    } else if (falling_) {
      valueAt_ = {SaturatingSubtract(px, r.Scaled(18)), g.cy + r.Scaled(5)};
      interceptAt_ = {g.cx + r.Scaled(15), py};
    }
  } catch (const ArithmeticFault& fault) {
    crossingFault_ = fault.kind();
  }
}

void PreparedDrawing::Paint(Picture& picture, DrawingParts parts) const {
  const Geometry g(width_, height_);
  picture.SetVisible(true);
  Canvas& canvas = picture.GetCanvas();
  canvas.SetFontSize(kLabelFontPoints);
  if (parts.labelsAndAxes) {
    // The offsets follow the canvas's pixel ratio; pens and fonts are scaled by the canvas itself.
    DrawLabels(canvas, request_, g, canvas.pixelRatio());
    DrawAxes(canvas, g);
  }
  canvas.SetPenWidth(3);
  PaintLine(canvas, rows_);
  if (lineFault_ != Fault::kNone) ThrowArithmeticFault(lineFault_);
  canvas.SetPenWidth(1);
  canvas.SetFontColor(kRed);
  canvas.SetFontSize(kValueFontPoints);
  if (crossingFault_ != Fault::kNone) ThrowArithmeticFault(crossingFault_);
  if (rising_ || falling_) {
    canvas.TextOut(valueAt_, request_.x0Text);
    canvas.TextOut(interceptAt_, request_.bText);
  }
  canvas.SetFontColor(kBlack);
  if (parts.ticks) {
    DrawXTicks(canvas, request_, g);
    DrawYTicks(canvas, request_, g);
  }
}

void Draw(const TPlotRequest& request, Picture& picture) {
  PreparedDrawing(request, picture).Paint(picture);
}

}  // namespace pramik
