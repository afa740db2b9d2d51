// Fuzzes the drawing: random requests that pass validation are drawn on the laid-out 649 x 441
// bitmap. Findings are crashes, undefined behaviour, any exception other than the three
// arithmetic faults, and (under libFuzzer, not when replayed as a test) drawings slower than 10 ms:
// whatever the numbers, the work is bounded by the bitmap, not by the coordinates or the number of
// ticks.
//
// Input: six texts separated by newlines (a, b, Xmin, Xmax, Ymin, Ymax); with fewer, the texts
// are a, b, Xmax and Ymax, each minimum being its maximum with a "-" before it, so that most
// inputs get past the symmetry checks and are drawn.
#include <QGuiApplication>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_texts.h"
#include "graph/draw.h"
#include "graph/validation.h"
#include "platform/bitmap_canvas.h"

namespace {

using pramik::ArithmeticFault;

constexpr int kWidth = 649;
constexpr int kHeight = 441;
[[maybe_unused]] constexpr auto kSlowest = std::chrono::milliseconds(10);

// The laid-out picture, without the window.
struct FuzzPicture {
  pramik::BitmapCanvas canvas{[] { return QSize(kWidth, kHeight); }};
  pramik::FixedPicture picture{kWidth, kHeight, canvas, /*visible=*/false};
};

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// Draws on the picture, reset to how the program starts, and returns how long the drawing took;
// a fault ends the drawing early, as in the program. The picture is kept from one input to the
// next, as the program keeps it, rather than made anew for each.
std::chrono::steady_clock::duration TimedDraw(const pramik::TPlotRequest& request) {
  // Never destroyed, like the application below.
  static FuzzPicture& fuzz = *new FuzzPicture;
  pramik::FixedPicture& picture = fuzz.picture;
  pramik::Canvas& canvas = fuzz.canvas;
  picture.SetVisible(false);
  canvas.SetBrushColor(pramik::kWhite);
  canvas.FillRect({0, 0, kWidth, kHeight});
  canvas.SetPenWidth(1);
  canvas.SetFontSize(8);
  canvas.SetFontColor(pramik::kWindowText);
  canvas.MoveTo({0, 0});

  const auto start = std::chrono::steady_clock::now();
  try {
    pramik::Draw(request, picture);
  } catch (const ArithmeticFault&) {
    // One of the three documented faults: allowed. Anything else escapes and is a finding.
  }
  const auto took = std::chrono::steady_clock::now() - start;
  if (!picture.IsVisible()) Finding("the picture was not made visible");
  if (fuzz.canvas.Bitmap().size() != QSize(kWidth, kHeight)) {
    Finding("the bitmap is not the picture's size");
  }
  return took;
}

}  // namespace

// Fontconfig keeps what it loads for the face until the process ends, on purpose.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_FONT_DPI", "96", 1);
  static int argc = 1;
  static char name[] = "draw_fuzz";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit, Qt's own statics may already be gone.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts = pramik::fuzz::SplitTexts(data, size);
  pramik::PlotTexts plot;
  if (texts.size() == 6) {
    plot = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
  } else {
    texts.resize(4);
    plot = {texts[0], texts[1], "-" + texts[2], texts[2], "-" + texts[3], texts[3]};
  }

  pramik::ValidationResult result;
  try {
    result = pramik::Validate(plot);
  } catch (const ArithmeticFault&) {
    return 0;
  }
  const auto* request = std::get_if<pramik::TPlotRequest>(&result);
  if (request == nullptr) return 0;

#ifdef PRAMIK_FUZZ_REPLAY
  // Replayed as a test: what the drawing does counts, not how long it takes on a busy machine.
  TimedDraw(*request);
#else
  // A slow drawing is timed twice more before it counts, so that a moment's load on the machine
  // is not taken for unbounded work.
  for (int attempt = 0; TimedDraw(*request) > kSlowest; ++attempt) {
    if (attempt == 2) Finding("a drawing took longer than 10 ms");
  }
#endif
  return 0;
}
