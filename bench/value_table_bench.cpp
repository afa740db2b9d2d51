// The table of values, made again after every command while its window is open: the last ten
// lines of a long session at the rows of narrow and of wide limits, and its CSV. Goal: well
// under a millisecond, so that a command's answer, and a screen reader's next query, never wait
// for it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/plot_document.h"
#include "app/value_table.h"
#include "picture/canvas.h"

namespace pramik {
namespace {

// A canvas that paints nothing: only the document's record counts here.
class UnpaintedCanvas final : public Canvas {
 public:
  PixelRect PaintableArea() const override {
    return {0, 0, kLaidOutPictureWidth, kLaidOutPictureHeight};
  }

 protected:
  void PaintLine(Point, Point) override {}
  std::int64_t PaintText(Point, std::string_view) override { return 0; }
  void PaintFill(const PixelRect&) override {}
};

// Forty lines with "Nové zadání" on the limits given: the table holds the last ten.
PlotDocument Session(const std::string& x, const std::string& y) {
  UnpaintedCanvas canvas;
  FixedPicture picture(kLaidOutPictureWidth, kLaidOutPictureHeight, canvas);
  PlotDocument document;
  for (int k = 0; k < 40; ++k) {
    const PlotTexts texts{
        std::to_string(k % 7 - 3) + ".25", std::to_string(k % 5 - 2), "-" + x, x, "-" + y, y};
    if (!document.Draw(texts, picture)) std::abort();
  }
  return document;
}

void BM_TableOfElevenRows(benchmark::State& state) {
  const PlotDocument document = Session("5", "10");
  for (auto _ : state) benchmark::DoNotOptimize(document.Table());
}
BENCHMARK(BM_TableOfElevenRows);

void BM_TableOf101RowsAtLimitsOf10To9(benchmark::State& state) {
  const PlotDocument document = Session("1E9", "1E10");
  for (auto _ : state) benchmark::DoNotOptimize(document.Table());
}
BENCHMARK(BM_TableOf101RowsAtLimitsOf10To9);

void BM_CsvOf101Rows(benchmark::State& state) {
  const ValueTable table = Session("1E9", "1E10").Table();
  for (auto _ : state) benchmark::DoNotOptimize(TableCsv(table));
}
BENCHMARK(BM_CsvOf101Rows);

}  // namespace
}  // namespace pramik

BENCHMARK_MAIN();
