// A ratio change with many lines on one set of axes: the picture made again from the plot
// document at the new ratio, against the yardstick of every drawing painted whole, one by one, as
// the replay did before it left out the axes, labels and ticks that a later drawing paints over.
// Goal: 2,000 lines repainted at a new ratio well within a frame budget of 100 ms in the browser,
// where the arithmetic runs in software; here the ratio between the two is what counts. The SVG
// of the same 2,000 lines is measured too: its size in bytes against the drawings written whole.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/plot_document.h"
#include "graph/draw.h"
#include "graph/line_rows.h"
#include "picture/bitmap_canvas.h"
#include "picture/svg_canvas.h"

namespace pramik {
namespace {

constexpr int kLines = 2000;

// The lines a pupil might add with "Nové zadání", on the initial limits.
std::vector<PlotTexts> ManyLines() {
  std::vector<PlotTexts> lines;
  for (int k = 0; k < kLines; ++k) {
    const int slope = k % 19 - 9;
    lines.push_back(PlotTexts{std::to_string(slope == 0 ? 5 : slope) + ".5",
                              std::to_string(k % 13 - 6), "-5", "5", "-10", "10"});
  }
  return lines;
}

struct RatioPicture {
  explicit RatioPicture(double ratio)
      : size{static_cast<int>(PixelRatio(ratio).Scaled(kLaidOutPictureWidth)),
             static_cast<int>(PixelRatio(ratio).Scaled(kLaidOutPictureHeight))},
        canvas([this] { return size; }, ratio),
        picture(size.width, size.height, canvas) {}
  PixelSize size;
  BitmapCanvas canvas;
  FixedPicture picture;
};

// The document of the session, drawn at ratio 1.
const PlotDocument& Session() {
  static const PlotDocument document = [] {
    PlotDocument made;
    RatioPicture shown(1);
    for (const PlotTexts& texts : ManyLines()) {
      if (!made.Draw(texts, shown.picture)) std::abort();
    }
    return made;
  }();
  return document;
}

void ReplayAtNewRatio(benchmark::State& state, double ratio) {
  const PlotDocument& document = Session();
  for (auto _ : state) {
    RatioPicture remade(ratio);
    document.Replay(remade.picture, ratio);
    benchmark::DoNotOptimize(remade.canvas.Bitmap().bits());
  }
}

// The yardstick: every drawing whole, as the step-by-step replay paints them.
void EveryDrawingWholeAtNewRatio(benchmark::State& state, double ratio) {
  std::vector<TPlotRequest> requests;
  for (const PlotTexts& texts : ManyLines()) requests.push_back(Validate(texts).value());
  for (auto _ : state) {
    RatioPicture remade(ratio);
    remade.canvas.SetBrushColor(kWhite);
    for (const TPlotRequest& request : requests) Draw(request, remade.picture);
    benchmark::DoNotOptimize(remade.canvas.Bitmap().bits());
  }
}

// The arithmetic of the 2,000 lines alone at the new ratio, which every replay must do: the
// share of the time that painting less cannot save. Its yardstick below computes every column
// in the extended arithmetic, where the drawing estimates most of them in doubles.
void ArithmeticAtNewRatio(benchmark::State& state, double ratio) {
  std::vector<TPlotRequest> requests;
  for (const PlotTexts& texts : ManyLines()) requests.push_back(Validate(texts).value());
  RatioPicture remade(ratio);
  for (auto _ : state) {
    for (const TPlotRequest& request : requests) {
      PreparedDrawing prepared(request, remade.picture);
      benchmark::DoNotOptimize(prepared.ReachesTicks());
    }
  }
}

void ArithmeticColumnByColumnAtNewRatio(benchmark::State& state, double ratio) {
  std::vector<TPlotRequest> requests;
  for (const PlotTexts& texts : ManyLines()) requests.push_back(Validate(texts).value());
  const RatioPicture remade(ratio);
  std::vector<std::int64_t> rows;
  for (auto _ : state) {
    for (const TPlotRequest& request : requests) {
      benchmark::DoNotOptimize(
          LineRowsColumnByColumn(request, remade.size.width - 1, remade.size.height + 1, rows));
    }
  }
}

BENCHMARK_CAPTURE(ReplayAtNewRatio, To2, 2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryDrawingWholeAtNewRatio, To2, 2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReplayAtNewRatio, To0_75, 0.75)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryDrawingWholeAtNewRatio, To0_75, 0.75)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ArithmeticAtNewRatio, To2, 2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ArithmeticAtNewRatio, To0_75, 0.75)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ArithmeticColumnByColumnAtNewRatio, To2, 2.0)->Unit(benchmark::kMillisecond);

// The saved SVG of the 2,000 lines, and the same drawings written whole; the size in bytes is
// reported beside the time.
void SavedSvg(benchmark::State& state) {
  const PlotDocument& document = Session();
  std::size_t bytes = 0;
  for (auto _ : state)
    bytes = SvgDocument(document, kLaidOutPictureWidth, kLaidOutPictureHeight).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SavedSvg)->Unit(benchmark::kMillisecond);

void SvgOfEveryDrawingWhole(benchmark::State& state) {
  std::vector<TPlotRequest> requests;
  for (const PlotTexts& texts : ManyLines()) requests.push_back(Validate(texts).value());
  std::size_t bytes = 0;
  for (auto _ : state) {
    SvgCanvas canvas(kLaidOutPictureWidth, kLaidOutPictureHeight);
    FixedPicture picture(kLaidOutPictureWidth, kLaidOutPictureHeight, canvas);
    for (const TPlotRequest& request : requests) Draw(request, picture);
    bytes = canvas.Document().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SvgOfEveryDrawingWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pramik

BENCHMARK_MAIN();
