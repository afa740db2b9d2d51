#include "picture/canvas.h"

#include <limits>

namespace pramik {

void Canvas::LineTo(Point to) {
  PaintLine(settings_.position, to);
  settings_.position = to;
}

void Canvas::PolylineTo(std::span<const Point> points) {
  if (points.empty()) return;
  PaintPolyline(settings_.position, points);
  settings_.position = points.back();
}

void Canvas::PaintPolyline(Point from, std::span<const Point> points) {
  for (const Point& to : points) {
    PaintLine(from, to);
    from = to;
  }
}

void Canvas::TextOut(Point at, std::string_view text) {
  const std::int64_t width = PaintText(at, text);
  // Far outside any bitmap the end position saturates rather than wraps.
  const std::int64_t limit = INT64_MAX - (width > 0 ? width : 0);
  settings_.position = Point{at.x > limit ? INT64_MAX : at.x + width, at.y};
}

void Canvas::FillRect(const PixelRect& rect) {
  PaintFill(rect);
}

PixelRect Canvas::PaintableArea() const {
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  return {kLeast, kLeast, kMost, kMost};
}

void Canvas::SetBrushColor(Color color) {
  settings_.brushColor = color;
  BrushChanged();
}

}  // namespace pramik
