// The arithmetic alone, built once for each backend of Real (real_bench_x87, real_bench_soft):
// the drawing of the initial request on a canvas that paints nothing, so that only the reals,
// the integer conversions and the canvas bookkeeping are timed, and the number conversions.
// Goal: the software backend's drawing at most 1.5 times the x87's. And the whole drawing on the
// bitmap, initial and extreme request, on each backend: the extreme one (a = 1E10, limits of a
// billion) at most 1.2 times the initial one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "graph/draw.h"
#include "graph/validation.h"
#include "numeric/number_text.h"
#include "picture/bitmap_canvas.h"

namespace pramik {
namespace {

// Counts what it is asked to paint, so that nothing can be left out as unused.
class NullCanvas final : public Canvas {
 public:
  std::int64_t operations = 0;

 protected:
  void PaintLine(Point from, Point to) override { operations += from.x + to.y; }
  std::int64_t PaintText(Point at, std::string_view text) override {
    operations += at.y;
    return static_cast<std::int64_t>(text.size()) * 6;
  }
  void PaintFill(const PixelRect&) override { ++operations; }
};

void DrawInitialRequest(benchmark::State& state) {
  const TPlotRequest request = Validate(PlotTexts{"-2", "3", "-5", "5", "-10", "10"}).value();
  NullCanvas canvas;
  FixedPicture picture(649, 441, canvas);  // the laid-out picture's size
  for (auto _ : state) Draw(request, picture);
  benchmark::DoNotOptimize(canvas.operations);
}
BENCHMARK(DrawInitialRequest);

void DrawOnBitmap(benchmark::State& state, const PlotTexts& texts) {
  const TPlotRequest request = Validate(texts).value();
  BitmapCanvas canvas([] { return PixelSize{649, 441}; });
  FixedPicture picture(649, 441, canvas);
  Draw(request, picture);  // the bitmap made and the step shapes known before timing
  for (auto _ : state) {
    Draw(request, picture);
    benchmark::DoNotOptimize(canvas.Bitmap().bits());
  }
}
BENCHMARK_CAPTURE(DrawOnBitmap, Initial, PlotTexts{"-2", "3", "-5", "5", "-10", "10"});
BENCHMARK_CAPTURE(DrawOnBitmap, Extreme, PlotTexts{"1E10", "3", "-1E9", "1E9", "-1E9", "1E9"});

void ParseNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseReal("-1234.5678E-12"));
}
BENCHMARK(ParseNumber);

void FormatCrossing(benchmark::State& state) {
  const Real x0 = ParseReal("-1234.5678E-12").value;
  for (auto _ : state) benchmark::DoNotOptimize(FormatFixed(x0));
}
BENCHMARK(FormatCrossing);

}  // namespace
}  // namespace pramik

BENCHMARK_MAIN();
