// The drawing on the bitmap canvas, against a yardstick: one fill of the whole laid-out bitmap.
// Goals: the initial request in at most three fills' time; limits of a billion with a = 1E10
// (ticks closer than a pixel, the line's points a trillion rows away) in at most twice the
// initial request's time.
#include <benchmark/benchmark.h>

#include <variant>

#include "graph/draw.h"
#include "graph/validation.h"
#include "picture/bitmap_canvas.h"

namespace pramik {
namespace {

constexpr int kWidth = pramik::kLaidOutPictureWidth;
constexpr int kHeight = pramik::kLaidOutPictureHeight;

// The laid-out picture, without the window.
struct BenchPicture {
  BitmapCanvas canvas{[] { return PixelSize{kWidth, kHeight}; }};
  FixedPicture picture{kWidth, kHeight, canvas};
};

TPlotRequest Request(const PlotTexts& texts) {
  return std::get<TPlotRequest>(Validate(texts));
}

void Fill(benchmark::State& state) {
  BenchPicture bench;
  Canvas& canvas = bench.canvas;
  canvas.SetBrushColor(kWhite);
  for (auto _ : state) canvas.FillRect({0, 0, kWidth, kHeight});
}
BENCHMARK(Fill);

void DrawRequest(benchmark::State& state, const PlotTexts& texts) {
  const TPlotRequest request = Request(texts);
  BenchPicture bench;
  Draw(request, bench.picture);  // the bitmap is made before timing
  for (auto _ : state) Draw(request, bench.picture);
}
BENCHMARK_CAPTURE(DrawRequest, Initial, PlotTexts{"-2", "3", "-5", "5", "-10", "10"});
BENCHMARK_CAPTURE(DrawRequest, Extreme, PlotTexts{"1E10", "3", "-1E9", "1E9", "-1E9", "1E9"});

}  // namespace
}  // namespace pramik

BENCHMARK_MAIN();
