// Fuzzes the drawing on the picture library's bitmap canvas, without Qt: random requests that pass
// validation are drawn on the laid-out picture at one of the supported text scales, with the
// picture and its bitmap at that scale's device-pixel size, as a HiDPI window makes them.
// Findings are crashes, undefined behaviour, any exception other than the three arithmetic
// faults, a bitmap of the wrong size, and (under libFuzzer, not when replayed as a test)
// drawings slower than 10 ms per 649 x 441 pixels: whatever the numbers, the work is bounded by
// the bitmap, not by the coordinates or the number of ticks.
//
// Input: six texts separated by newlines (a, b, Xmin, Xmax, Ymin, Ymax); with fewer, the texts
// are a, b, Xmax and Ymax, each minimum being its maximum with a "-" before it, so that most
// inputs get past the symmetry checks and are drawn. The input's length picks the text scale.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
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
[[maybe_unused]] constexpr auto kSlowest = std::chrono::milliseconds(10);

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

// Draws on the picture, reset to how the program starts, and returns how long the drawing took;
// a fault ends the drawing early, as in the program. The pictures are kept from one input to the
// next, as the program keeps its picture, rather than made anew for each.
std::chrono::steady_clock::duration TimedDraw(const pramik::TPlotRequest& request,
                                              std::size_t scaleIndex) {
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

  const auto start = std::chrono::steady_clock::now();
  try {
    pramik::Draw(request, fuzz->picture);
  } catch (const ArithmeticFault&) {
    // One of the three documented faults: allowed. Anything else escapes and is a finding.
  }
  const auto took = std::chrono::steady_clock::now() - start;
  if (!fuzz->picture.IsVisible()) Finding("the picture was not made visible");
  if (fuzz->canvas.Bitmap().size() != fuzz->size) Finding("the bitmap is not the picture's size");
  return took;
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

  const std::size_t scaleIndex = size % pramik::kTextScales.size();
#ifdef PRAMIK_FUZZ_REPLAY
  // Replayed as a test (under sanitizers and emulation too): what the drawing does counts, not
  // how long it takes on a busy machine.
  TimedDraw(*request, scaleIndex);
#else
  const double scale = pramik::kTextScales[scaleIndex];
  const auto slowest =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(kSlowest * (scale * scale));
  // A slow drawing is timed twice more before it counts, so that a moment's load on the machine
  // is not taken for unbounded work.
  for (int attempt = 0; TimedDraw(*request, scaleIndex) > slowest; ++attempt) {
    if (attempt == 2) Finding("a drawing took longer than 10 ms per laid-out picture's pixels");
  }
#endif
  return 0;
}
