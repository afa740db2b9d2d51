// The drawing on the picture library's bitmap canvas, against a yardstick: one fill of the whole
// laid-out 649 x 441 buffer. Goal: the initial request in at most two fills' time. The extreme
// request (limits of a billion with a = 1E10: ticks closer than a pixel, the line's points a
// trillion rows away) shows that far coordinates cost what their visible part costs; the initial
// request on a canvas that paints nothing shows the arithmetic's share.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "graph/draw.h"
#include "graph/validation.h"
#include "picture/bitmap_canvas.h"

namespace pramik {
namespace {

constexpr int kWidth = 649;
constexpr int kHeight = 441;

// The laid-out picture, without the window.
struct BenchPicture {
  BitmapCanvas canvas{[] { return PixelSize{kWidth, kHeight}; }};
  FixedPicture picture{kWidth, kHeight, canvas};
};

void Fill(benchmark::State& state) {
  BenchPicture bench;
  Canvas& canvas = bench.canvas;
  canvas.SetBrushColor(kWhite);
  for (auto _ : state) {
    canvas.FillRect({0, 0, kWidth, kHeight});
    benchmark::DoNotOptimize(bench.canvas.Bitmap().bits());
  }
}
BENCHMARK(Fill);

void DrawRequest(benchmark::State& state, const PlotTexts& texts) {
  const TPlotRequest request = Validate(texts).value();
  BenchPicture bench;
  Draw(request, bench.picture);  // the bitmap is made and the step shapes known before timing
  for (auto _ : state) {
    Draw(request, bench.picture);
    benchmark::DoNotOptimize(bench.canvas.Bitmap().bits());
  }
}
BENCHMARK_CAPTURE(DrawRequest, Initial, PlotTexts{"-2", "3", "-5", "5", "-10", "10"});
BENCHMARK_CAPTURE(DrawRequest, Extreme, PlotTexts{"1E10", "3", "-1E9", "1E9", "-1E9", "1E9"});

// The same drawing on a canvas that paints nothing: what the drawing's arithmetic and sequence
// cost on their own, so the painting's share is the difference.
class NothingCanvas final : public Canvas {
 protected:
  void PaintLine(Point, Point) override {}
  std::int64_t PaintText(Point, std::string_view text) override {
    return static_cast<std::int64_t>(text.size());
  }
  void PaintFill(const PixelRect&) override {}
};

void DrawWithoutPainting(benchmark::State& state) {
  const TPlotRequest request = Validate(PlotTexts{"-2", "3", "-5", "5", "-10", "10"}).value();
  NothingCanvas canvas;
  FixedPicture picture(kWidth, kHeight, canvas);
  for (auto _ : state) Draw(request, picture);
}
BENCHMARK(DrawWithoutPainting);

}  // namespace
}  // namespace pramik

BENCHMARK_MAIN();
