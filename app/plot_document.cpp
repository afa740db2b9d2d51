#include "app/plot_document.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The same limits and limit texts: what the labels, the axes' places and the ticks depend on
// beside the picture. Limits are compared by their bits, so that 0 and -0 differ.
bool SameAxes(const TPlotRequest& one, const TPlotRequest& other) {
  const auto same = [](const Real& left, const Real& right) { return left.Bits() == right.Bits(); };
  return one.XminText == other.XminText && one.XmaxText == other.XmaxText &&
         one.YminText == other.YminText && one.YmaxText == other.YmaxText &&
         same(one.Xmin, other.Xmin) && same(one.Xmax, other.Xmax) && same(one.Ymin, other.Ymin) &&
         same(one.Ymax, other.Ymax);
}

}  // namespace

void PlotDocument::Start(Picture& picture) {
  if (started_) return;
  started_ = true;
  settings_ = picture.GetCanvas().settings();
}

DrawOutcome PlotDocument::Draw(const PlotTexts& texts, Picture& picture) {
  try {
    // Recorded before the validation, whose fault ends the command with the fault box too.
    typed_.push_back(texts);
    ValidationResult request = Validate(texts);
    if (!request) {
      typed_.pop_back();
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
    typed_.clear();
    erasedInPart_ = false;
    started_ = true;
    settings_ = canvas.settings();
    return;
  }
  Start(picture);
  erasedInPart_ =
      erasedInPart_ || std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return std::holds_alternative<Drawing>(entry);
      });
  entries_.emplace_back(PartialErase{area});
}

// Two drawings in a row on the same axes paint their labels, axes and ticks alike, and the later
// one's paint over the earlier one's: so the replay leaves out those parts of the earlier one
// where that gives the same pixels, which makes a ratio change after many lines on one set of
// axes cost a little more than their lines, and a saved picture hold the axes once.
//
// Why the pixels are the same. Every painting operation writes its pixels whole (a line black, a
// text's cell the brush colour and its glyphs the font colour, a fill the brush colour) and reads
// none; so each pixel ends as the last operation that wrote it left it, and leaving out an
// operation changes nothing when every pixel it writes is written again by a later operation,
// whatever the colours. The operations left out are the earlier drawing's (D) labels with its
// axes, and its ticks; the later one (E) is the next drawing of the record, partial erases
// between them allowed (a fill only adds writes), and with the same picture size, ratio and four
// limit texts and values:
// - The labels and axes of E are painted whatever E's request: nothing before them computes. E's
//   labels are D's texts at D's places in the same font size (10 points, set first by every
//   drawing): the same cells and glyphs, only perhaps in another colour (the first drawing's are
//   in the window-text colour, and a fault in D's crossing values leaves E's red). E's axes are
//   D's pixels provided the pen has the same width: it is the width D started with (1, or 3 after
//   a fault in an earlier line) against the width D leaves, 3 if D's line faults and 1 otherwise.
//   So D's labels and axes are left out when those two widths are equal.
// - The ticks are the limits' and the picture's alone, drawn with the one-pixel pen every
//   drawing sets before them, clipped to the canvas's paintable area, which does not change
//   during a replay (its first step sets the brush, which makes a bitmap). If both D and E get to
//   their ticks (neither line nor crossing values fault, which the prepared drawings know before
//   anything of D is painted), E's ticks write D's pixels again, even where both fault part-way
//   through them. So D's ticks are left out then.
// Whatever came between, E's parts still paint over it as in the step-by-step replay: D's line
// and crossing labels, a partial erase, and anything before D. Left out are only the parts'
// painting operations: every canvas setting still changes as in the whole drawing, so later
// drawings see the same pen, font and colours; the current position, which a left-out part would
// have moved, is read by no painting operation before the next one moves it, and the last
// drawing of the record is painted whole, so the replay leaves the canvas as the picture's is.
void PlotDocument::Replay(Picture& picture, double pixelRatio) const {
  Canvas& canvas = picture.GetCanvas();
  canvas.SetPenWidth(settings_.penWidth);
  canvas.SetFontSize(settings_.fontSizePoints);
  canvas.SetFontColor(settings_.fontColor);
  canvas.SetBrushColor(settings_.brushColor);
  canvas.MoveTo(settings_.position);
  // The next drawing, prepared while the one before it is decided on: each drawing's arithmetic
  // is done once.
  std::optional<PreparedDrawing> prepared;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    if (const auto* erase = std::get_if<PartialErase>(&entries_[index])) {
      FillWhite(canvas, OnPicture(erase->area, pixelRatio));
      continue;
    }
    const TPlotRequest& request = std::get<Drawing>(entries_[index]).request;
    PreparedDrawing drawing = prepared ? std::move(*prepared) : PreparedDrawing(request, picture);
    prepared.reset();
    DrawingParts parts;
    const TPlotRequest* next = NextDrawing(index);
    if (next != nullptr && SameAxes(request, *next)) {
      prepared.emplace(*next, picture);
      parts.labelsAndAxes = canvas.settings().penWidth != (drawing.LineFaults() ? 3 : 1);
      parts.ticks = !(drawing.ReachesTicks() && prepared->ReachesTicks());
    }
    try {
      drawing.Paint(picture, parts);
    } catch (const ArithmeticFault&) {
      // It stopped here on the original picture too.
    }
  }
}

const TPlotRequest* PlotDocument::NextDrawing(std::size_t index) const {
  for (std::size_t next = index + 1; next < entries_.size(); ++next) {
    if (const auto* drawing = std::get_if<Drawing>(&entries_[next])) return &drawing->request;
  }
  return nullptr;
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

ValueTable PlotDocument::Table() const {
  return MakeValueTable(Shown());
}

std::string SvgDocument(const PlotDocument& document, int width, int height) {
  SvgCanvas canvas(width, height);
  FixedPicture picture(width, height, canvas);
  document.Replay(picture);
  return canvas.Document();
}

}  // namespace pramik
