// The drawing on the picture library's bitmap canvas, against a yardstick: one fill of the whole
// laid-out 649 x 441 buffer. Goals: the initial request in at most 1.5 fills' time; the extreme
// request (limits of a billion with a = 1E10: ticks closer than a pixel, the line's points a
// trillion rows away) in at most 1.2 times the initial one, since far coordinates cost what their
// visible part costs; at device-pixel ratio 2 (four times the pixels) at most 4 times the
// drawing at ratio 1. The initial request on a canvas that paints nothing shows the arithmetic's
// share.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "graph/draw.h"
#include "graph/validation.h"
#include "picture/bitmap_canvas.h"
#include "picture/pixel_ratio.h"

namespace pramik {
namespace {

constexpr int kWidth = 649;
constexpr int kHeight = 441;

// The laid-out picture at a device-pixel ratio, without the window.
struct BenchPicture {
  explicit BenchPicture(double ratio = 1)
      : size{static_cast<int>(PixelRatio(ratio).Scaled(kWidth)),
             static_cast<int>(PixelRatio(ratio).Scaled(kHeight))},
        canvas([this] { return size; }, ratio),
        picture(size.width, size.height, canvas) {}
  PixelSize size;
  BitmapCanvas canvas;
  FixedPicture picture;
};

// The yardstick: the whole bitmap filled once, at ratio 1 and (four times the pixels) at 2.
void Fill(benchmark::State& state, double ratio) {
  BenchPicture bench(ratio);
  Canvas& canvas = bench.canvas;
  canvas.SetBrushColor(kWhite);
  for (auto _ : state) {
    canvas.FillRect({0, 0, bench.size.width, bench.size.height});
    benchmark::DoNotOptimize(bench.canvas.Bitmap().bits());
  }
}
BENCHMARK_CAPTURE(Fill, Ratio1, 1.0);
BENCHMARK_CAPTURE(Fill, Ratio2, 2.0);

void DrawRequest(benchmark::State& state, const PlotTexts& texts, double ratio) {
  const TPlotRequest request = Validate(texts).value();
  BenchPicture bench(ratio);
  Draw(request, bench.picture);  // the bitmap is made and the step shapes known before timing
  for (auto _ : state) {
    Draw(request, bench.picture);
    benchmark::DoNotOptimize(bench.canvas.Bitmap().bits());
  }
}
const PlotTexts kInitial{"-2", "3", "-5", "5", "-10", "10"};
const PlotTexts kExtreme{"1E10", "3", "-1E9", "1E9", "-1E9", "1E9"};
BENCHMARK_CAPTURE(DrawRequest, Initial, kInitial, 1.0);
BENCHMARK_CAPTURE(DrawRequest, Extreme, kExtreme, 1.0);
BENCHMARK_CAPTURE(DrawRequest, InitialAtRatio2, kInitial, 2.0);
BENCHMARK_CAPTURE(DrawRequest, ExtremeAtRatio2, kExtreme, 2.0);
BENCHMARK_CAPTURE(DrawRequest, InitialAtRatio1_5, kInitial, 1.5);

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
