// The plot document: the outcome of "Kreslení", the erase, the replay that must give another
// canvas exactly what the picture received, and the description of what is shown.
#include "app/plot_document.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/drawing_description.h"
#include "graph/draw.h"
#include "picture/bitmap_canvas.h"
#include "picture/svg_canvas.h"
#include "tests/support/recording_canvas.h"

namespace pramik {
namespace {

const PlotTexts kInitialTexts{"-2", "3", "-5", "5", "-10", "10"};

PlotTexts WithLine(std::string a, std::string b) {
  PlotTexts texts = kInitialTexts;
  texts.a = std::move(a);
  texts.b = std::move(b);
  return texts;
}

// One command of a history: a drawing of these texts, or an erase of this area.
using Step = std::variant<PlotTexts, PixelRect>;

constexpr PixelRect kWholeWindow{0, 0, 798, 571};

void Run(PlotDocument& document, Picture& picture, const std::vector<Step>& steps,
         double pixelRatio = 1) {
  for (const Step& step : steps) {
    if (const auto* texts = std::get_if<PlotTexts>(&step)) {
      static_cast<void>(document.Draw(*texts, picture));
    } else {
      document.Erase(picture, std::get<PixelRect>(step), pixelRatio);
    }
  }
}

std::vector<std::uint32_t> Pixels(const BitmapCanvas& canvas) {
  const PixelBuffer& buffer = canvas.Bitmap();
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < buffer.height(); ++y) {
    pixels.insert(pixels.end(), buffer.scanLine(y), buffer.scanLine(y) + buffer.width());
  }
  return pixels;
}

struct Bitmap {
  explicit Bitmap(double ratio = 1)
      : width(static_cast<int>(kLaidOutPictureWidth * ratio)),
        height(static_cast<int>(kLaidOutPictureHeight * ratio)),
        canvas(
            [this] {
              return PixelSize{width, height};
            },
            ratio),
        picture(width, height, canvas) {}
  int width, height;
  BitmapCanvas canvas;
  FixedPicture picture;
};

struct HistoryCase {
  const char* name;
  std::vector<Step> steps;
};

// Replayed onto a new bitmap, the record gives the picture's pixels and leaves the canvas in the
// state the picture's canvas is in, so the next drawing goes on alike on both.
void ExpectReplayGivesThePicture(const HistoryCase& test, double ratio) {
  SCOPED_TRACE(test.name);
  SCOPED_TRACE(ratio);
  Bitmap shown(ratio);
  PlotDocument document;
  Run(document, shown.picture, test.steps, ratio);
  shown.canvas.SetBrushColor(kWhite);  // both bitmaps exist, even when nothing was done
  Bitmap replayed(ratio);
  document.Replay(replayed.picture, ratio);
  replayed.canvas.SetBrushColor(kWhite);
  EXPECT_EQ(Pixels(replayed.canvas), Pixels(shown.canvas));
  const CanvasSettings& want = shown.canvas.settings();
  const CanvasSettings& got = replayed.canvas.settings();
  EXPECT_EQ(got.penWidth, want.penWidth);
  EXPECT_EQ(got.fontSizePoints, want.fontSizePoints);
  EXPECT_EQ(got.fontColor, want.fontColor);
  EXPECT_EQ(got.position, want.position);
}

TEST(PlotDocumentTest, ReplayGivesWhatThePictureReceived) {
  const PlotTexts steep = WithLine("1E20", "3");         // faults at the graph: pen width 3 stays
  const PlotTexts farCrossing = WithLine("1E-30", "1");  // faults at the crossings: red stays
  const PlotTexts wrong = WithLine("x", "3");
  const HistoryCase cases[] = {
      {"nothing", {}},
      {"two lines on one set of axes", {kInitialTexts, WithLine("1", "0")}},
      {"a fault's pen width in the next drawing", {steep, kInitialTexts}},
      {"a fault's red in the next drawing", {kInitialTexts, farCrossing, WithLine("2", "3")}},
      {"a wrong entry draws nothing", {kInitialTexts, wrong, WithLine("1", "0")}},
      {"an erase of part of the picture between drawings",
       {kInitialTexts, PixelRect{0, 0, 300, 200}, WithLine("1", "0"), PixelRect{0, 0, 100, 50}}},
      {"an erase of the whole picture after a fault starts from the fault's settings",
       {kInitialTexts, steep, kWholeWindow, WithLine("-0.5", "-4")}},
      {"an erase before anything", {kWholeWindow, kInitialTexts}},
      {"a partial erase before anything", {PixelRect{0, 0, 50, 50}, kInitialTexts}},
  };
  for (const double ratio : {1.0, 1.5, 2.0}) {
    for (const HistoryCase& test : cases) ExpectReplayGivesThePicture(test, ratio);
  }
}

TEST(PlotDocumentTest, OneOutcomeForEveryWayADrawingEnds) {
  Bitmap bitmap;
  PlotDocument document;
  EXPECT_TRUE(document.Draw(kInitialTexts, bitmap.picture));

  const DrawOutcome wrong = document.Draw(WithLine("x", "y"), bitmap.picture);
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().kind, DrawFailure::Kind::invalidEntry);
  EXPECT_EQ(wrong.error().message, "Chybně zadaný údaj b");
  EXPECT_EQ(wrong.error().focus, FieldRole::b);

  // A fault in the validation paints nothing; one in the drawing keeps what it painted.
  const std::vector<std::uint32_t> before = Pixels(bitmap.canvas);
  const DrawOutcome overflow = document.Draw(WithLine("-2", "1E5000"), bitmap.picture);
  ASSERT_FALSE(overflow);
  EXPECT_EQ(overflow.error().kind, DrawFailure::Kind::arithmeticFault);
  EXPECT_EQ(overflow.error().message, "Floating point overflow.");
  EXPECT_EQ(overflow.error().focus, std::nullopt);
  EXPECT_EQ(Pixels(bitmap.canvas), before);

  Bitmap fresh;
  PlotDocument other;
  const DrawOutcome steep = other.Draw(WithLine("1E20", "3"), fresh.picture);
  ASSERT_FALSE(steep);
  EXPECT_EQ(steep.error().message, "Invalid floating point operation.");
  EXPECT_EQ(fresh.canvas.Bitmap().pixel(100, 221), PixelValue(kBlack)) << "the x axis stays";
  EXPECT_EQ(fresh.canvas.settings().penWidth, 3);
}

TEST(PlotDocumentTest, EraseFillsTheAreaAtThePicturesRatioAndHidesThePicture) {
  RecordingPicture picture(974, 662);
  PlotDocument document;
  document.Erase(picture, PixelRect{0, 0, 101, 51}, 1.5);
  EXPECT_FALSE(picture.IsVisible());
  ASSERT_EQ(picture.canvas().operations().size(), 1u);
  const PaintOperation& fill = picture.canvas().operations()[0];
  EXPECT_EQ(fill.kind, PaintOperation::Kind::kFill);
  EXPECT_EQ(fill.rect, (PixelRect{0, 0, 152, 77})) << "151.5 and 76.5 rounded away from zero";
  EXPECT_EQ(fill.state.brushColor, kWhite);

  // Replayed at another ratio, the same laid-out area at that ratio.
  RecordingPicture doubled(1298, 882);
  document.Replay(doubled, 2);
  ASSERT_FALSE(doubled.canvas().operations().empty());
  EXPECT_EQ(doubled.canvas().operations().back().rect, (PixelRect{0, 0, 202, 102}));
}

TEST(PlotDocumentTest, DescribesTheLinesDrawnToTheEndSinceTheLastErase) {
  RecordingPicture picture;
  PlotDocument document;
  const std::string empty = DescribeDrawing({});
  EXPECT_EQ(document.Description(), empty);
  ASSERT_TRUE(document.Draw(kInitialTexts, picture));
  ASSERT_FALSE(document.Draw(WithLine("1E20", "3"), picture));
  ASSERT_TRUE(document.Draw(WithLine("1", "0"), picture));
  const std::vector<TPlotRequest> drawn{Validate(kInitialTexts).value(),
                                        Validate(WithLine("1", "0")).value()};
  EXPECT_EQ(document.Description(), DescribeDrawing(drawn)) << "the faulted one left out";

  // An erase of part of the picture hides it too: nothing is shown, though the record, for the
  // picture that shows again at the next drawing, keeps the lines.
  document.Erase(picture, PixelRect{0, 0, 100, 50});
  EXPECT_EQ(document.Description(), empty);
  ASSERT_TRUE(document.Draw(kInitialTexts, picture));
  EXPECT_EQ(document.Description(), DescribeDrawing(std::vector{drawn[0]}));
  document.Erase(picture, kWholeWindow);
  EXPECT_EQ(document.Description(), empty);
}

// The saved vector picture is the one drawn straight onto the SVG canvas.
TEST(PlotDocumentTest, SvgDocumentIsTheDrawingOnTheSvgCanvas) {
  EXPECT_EQ(SvgDocument(PlotDocument(), 649, 441), SvgCanvas(649, 441).Document());

  Bitmap bitmap;
  PlotDocument document;
  ASSERT_TRUE(document.Draw(kInitialTexts, bitmap.picture));
  ASSERT_FALSE(document.Draw(WithLine("1E-30", "1"), bitmap.picture));
  SvgCanvas canvas(649, 441);
  FixedPicture picture(649, 441, canvas);
  Draw(Validate(kInitialTexts).value(), picture);
  EXPECT_THROW(Draw(Validate(WithLine("1E-30", "1")).value(), picture), ArithmeticFault);
  EXPECT_EQ(SvgDocument(document, 649, 441), canvas.Document());
}

}  // namespace
}  // namespace pramik
