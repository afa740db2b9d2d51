#include "app/plot_document.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "app/drawing_description.h"
#include "app/fault_text.h"
#include "graph/draw.h"
#include "numeric/real.h"
#include "picture/svg_canvas.h"

namespace pramik {
namespace {

// Lengths far beyond any screen stop here instead of overflowing: they are clipped all the same.
constexpr double kFarthest = 4611686018427387904.0;  // 2^62

std::int64_t OnPicture(std::int64_t laidOut, double pixelRatio) {
  const double scaled = std::round(static_cast<double>(laidOut) * pixelRatio);
  if (!(scaled < kFarthest)) return static_cast<std::int64_t>(kFarthest);
  if (!(scaled > -kFarthest)) return -static_cast<std::int64_t>(kFarthest);
  return static_cast<std::int64_t>(scaled);
}

PixelRect OnPicture(const PixelRect& laidOut, double pixelRatio) {
  return PixelRect{OnPicture(laidOut.left, pixelRatio), OnPicture(laidOut.top, pixelRatio),
                   OnPicture(laidOut.right, pixelRatio), OnPicture(laidOut.bottom, pixelRatio)};
}

void FillWhite(Canvas& canvas, const PixelRect& area) {
  canvas.SetBrushColor(kWhite);
  canvas.FillRect(area);
}

}  // namespace

void PlotDocument::Start(Picture& picture) {
  if (started_) return;
  started_ = true;
  settings_ = picture.GetCanvas().settings();
}

DrawOutcome PlotDocument::Draw(const PlotTexts& texts, Picture& picture) {
  try {
    ValidationResult request = Validate(texts);
    if (!request) {
      return Unexpected(DrawFailure{DrawFailure::Kind::invalidEntry, request.error().message,
                                    request.error().focus});
    }
    Start(picture);
    entries_.emplace_back(Drawing{std::move(request).value(), false});
    Drawing* drawing = &std::get<Drawing>(entries_.back());
    pramik::Draw(drawing->request, picture);
    drawing->completed = true;
    return {};
  } catch (const ArithmeticFault& fault) {
    // The drawing stays in the record: replayed, it stops at the same fault.
    return Unexpected(
        DrawFailure{DrawFailure::Kind::arithmeticFault, FaultText(fault.what()), std::nullopt});
  }
}

void PlotDocument::Erase(Picture& picture, const PixelRect& area, double pixelRatio) {
  Canvas& canvas = picture.GetCanvas();
  const PixelRect onPicture = OnPicture(area, pixelRatio);
  FillWhite(canvas, onPicture);
  picture.SetVisible(false);
  if (onPicture.left <= 0 && onPicture.top <= 0 && onPicture.right >= picture.Width() &&
      onPicture.bottom >= picture.Height()) {
    // Nothing drawn before shows any more: the record starts again from the canvas as it is.
    entries_.clear();
    started_ = true;
    settings_ = canvas.settings();
    return;
  }
  Start(picture);
  entries_.emplace_back(PartialErase{area});
}

void PlotDocument::Replay(Picture& picture, double pixelRatio) const {
  Canvas& canvas = picture.GetCanvas();
  canvas.SetPenWidth(settings_.penWidth);
  canvas.SetFontSize(settings_.fontSizePoints);
  canvas.SetFontColor(settings_.fontColor);
  canvas.SetBrushColor(settings_.brushColor);
  canvas.MoveTo(settings_.position);
  for (const Entry& entry : entries_) {
    if (const auto* erase = std::get_if<PartialErase>(&entry)) {
      FillWhite(canvas, OnPicture(erase->area, pixelRatio));
      continue;
    }
    try {
      pramik::Draw(std::get<Drawing>(entry).request, picture);
    } catch (const ArithmeticFault&) {
      // It stopped here on the original picture too.
    }
  }
}

std::vector<TPlotRequest> PlotDocument::Shown() const {
  std::vector<TPlotRequest> shown;
  for (const Entry& entry : entries_) {
    if (std::holds_alternative<PartialErase>(entry)) {
      shown.clear();
    } else if (const Drawing& drawing = std::get<Drawing>(entry); drawing.completed) {
      shown.push_back(drawing.request);
    }
  }
  return shown;
}

std::string PlotDocument::Description() const {
  return DescribeDrawing(Shown());
}

std::string PlotDocument::Announcement() const {
  return AnnounceDrawn(Shown());
}

std::string SvgDocument(const PlotDocument& document, int width, int height) {
  SvgCanvas canvas(width, height);
  FixedPicture picture(width, height, canvas);
  document.Replay(picture);
  return canvas.Document();
}

}  // namespace pramik
