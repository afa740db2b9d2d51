// Fuzzes the drawing on the picture library's bitmap canvas, without Qt: random requests that pass
// validation are drawn on the laid-out picture at one of the supported text scales, with the
// picture and its bitmap at that scale's device-pixel size, as a HiDPI window makes them.
// Findings are crashes, undefined behaviour, any exception other than the three arithmetic
// faults, a bitmap of the wrong size, and a drawing that asks its canvas for more painting than
// the picture's size allows: whatever the numbers, the work is bounded by the bitmap, not by the
// coordinates or the number of ticks. That bound is a count of the canvas's operations, not a
// time, so a busy machine cannot make it report and every finding replays the same.
//
// Input: six texts separated by newlines (a, b, Xmin, Xmax, Ymin, Ymax); with fewer, the texts
// are a, b, Xmax and Ymax, each minimum being its maximum with a "-" before it, so that most
// inputs get past the symmetry checks and are drawn. The input's length picks the text scale.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_texts.h"
#include "graph/draw.h"
#include "graph/validation.h"
#include "picture/bitmap_canvas.h"
#include "picture/glyphs.h"

namespace {

using pramik::ArithmeticFault;

constexpr int kWidth = 649;
constexpr int kHeight = 441;

// What one drawing may ask of its canvas, in painting operations per device pixel of the picture's
// width plus height. The drawing paints an axis a pixel at a time (width + height), the graph a
// column at a time (width), at most 4 (size + 2) + 1 ticks along each axis where they are not
// limited to the bitmap's pixels, and nine texts: some 6 width + 5 height + 40.
constexpr std::int64_t kOperationsPerPixel = 8;
constexpr std::int64_t kFewOperations = 64;

// Paints nothing and counts what it is asked to paint, over the paintable area of the bitmap it
// stands in for (the ticks are bounded by that area).
class CountingCanvas final : public pramik::Canvas {
 public:
  CountingCanvas(pramik::PixelRatio ratio, pramik::PixelRect area) : Canvas(ratio), area_(area) {}

  std::int64_t operations = 0;

  pramik::PixelRect PaintableArea() const override { return area_; }

 protected:
  void PaintLine(pramik::Point, pramik::Point) override { ++operations; }
  std::int64_t PaintText(pramik::Point, std::string_view) override {
    ++operations;
    return 0;
  }
  void PaintFill(const pramik::PixelRect&) override { ++operations; }

 private:
  pramik::PixelRect area_;
};

// The laid-out picture at a text scale, without the window.
struct FuzzPicture {
  explicit FuzzPicture(double scale)
      : size{static_cast<int>(std::lround(kWidth * scale)),
             static_cast<int>(std::lround(kHeight * scale))},
        canvas([this] { return size; }, scale),
        picture(size.width, size.height, canvas, /*visible=*/false) {}

  pramik::PixelSize size;
  pramik::BitmapCanvas canvas;
  pramik::FixedPicture picture;
};

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// Draws on the picture, reset to how the program starts; a fault ends the drawing early, as in
// the program. The pictures are kept from one input to the next, as the program keeps its
// picture, rather than made anew for each. Then the same drawing once more on a canvas that
// only counts, which must stay within the bound.
void Draw(const pramik::TPlotRequest& request, std::size_t scaleIndex) {
  static std::vector<std::unique_ptr<FuzzPicture>> pictures(pramik::kTextScales.size());
  std::unique_ptr<FuzzPicture>& fuzz = pictures[scaleIndex];
  if (!fuzz) fuzz = std::make_unique<FuzzPicture>(pramik::kTextScales[scaleIndex]);
  pramik::Canvas& canvas = fuzz->canvas;
  fuzz->picture.SetVisible(false);
  canvas.SetBrushColor(pramik::kWhite);
  canvas.FillRect({0, 0, fuzz->size.width, fuzz->size.height});
  canvas.SetPenWidth(1);
  canvas.SetFontSize(8);
  canvas.SetFontColor(pramik::kWindowText);
  canvas.MoveTo({0, 0});

  try {
    pramik::Draw(request, fuzz->picture);
  } catch (const ArithmeticFault&) {
    // One of the three documented faults: allowed. Anything else escapes and is a finding.
  }
  if (!fuzz->picture.IsVisible()) Finding("the picture was not made visible");
  if (fuzz->canvas.Bitmap().size() != fuzz->size) Finding("the bitmap is not the picture's size");

  CountingCanvas counting(canvas.pixelRatio(), canvas.PaintableArea());
  pramik::FixedPicture counted(fuzz->size.width, fuzz->size.height, counting);
  try {
    pramik::Draw(request, counted);
  } catch (const ArithmeticFault&) {
    // The same fault at the same place: the drawing before it is what counts.
  }
  const std::int64_t most =
      kOperationsPerPixel * (std::int64_t{fuzz->size.width} + fuzz->size.height) + kFewOperations;
  if (counting.operations > most) {
    std::fprintf(stderr, "%lld painting operations on a %d x %d picture, at most %lld\n",
                 static_cast<long long>(counting.operations), fuzz->size.width, fuzz->size.height,
                 static_cast<long long>(most));
    Finding("a drawing painted more than the picture's size allows");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts = pramik::fuzz::SplitTexts(data, size);
  pramik::PlotTexts plot;
  if (texts.size() == 6) {
    plot = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
  } else {
    texts.resize(4);
    plot = {texts[0], texts[1], "-" + texts[2], texts[2], "-" + texts[3], texts[3]};
  }

  std::optional<pramik::TPlotRequest> request;
  try {
    pramik::ValidationResult result = pramik::Validate(plot);
    if (!result) return 0;
    request = std::move(result).value();
  } catch (const ArithmeticFault&) {
    return 0;
  }

  Draw(*request, size % pramik::kTextScales.size());
  return 0;
}
