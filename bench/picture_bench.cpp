// The drawing on the picture library's bitmap canvas, against a yardstick: one fill of the whole
// laid-out 649 x 441 buffer. Goal: the initial request in at most two fills' time. The extreme
// request (limits of a billion with a = 1E10: ticks closer than a pixel, the line's points a
// trillion rows away) shows that far coordinates cost what their visible part costs.
#include <benchmark/benchmark.h>

#include <variant>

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
  const TPlotRequest request = std::get<TPlotRequest>(Validate(texts));
  BenchPicture bench;
  Draw(request, bench.picture);  // the bitmap is made and the step shapes known before timing
  for (auto _ : state) {
    Draw(request, bench.picture);
    benchmark::DoNotOptimize(bench.canvas.Bitmap().bits());
  }
}
BENCHMARK_CAPTURE(DrawRequest, Initial, PlotTexts{"-2", "3", "-5", "5", "-10", "10"});
BENCHMARK_CAPTURE(DrawRequest, Extreme, PlotTexts{"1E10", "3", "-1E9", "1E9", "-1E9", "1E9"});

}  // namespace
}  // namespace pramik

BENCHMARK_MAIN();
