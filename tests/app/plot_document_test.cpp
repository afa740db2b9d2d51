// The plot document: the outcome of "Kreslení", the erase, the replay that must give another
// canvas exactly what the picture received, and the description of what is shown.
#include "app/plot_document.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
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

void RunCommands(PlotDocument& document, Picture& picture, const std::vector<Step>& steps,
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
      : width(static_cast<int>(PixelRatio(ratio).Scaled(kLaidOutPictureWidth))),
        height(static_cast<int>(PixelRatio(ratio).Scaled(kLaidOutPictureHeight))),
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
  RunCommands(document, shown.picture, test.steps, ratio);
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

// A random session as the window and the page see it: runs of "Nové zadání" on one set of axes,
// now and then other limits, wrong entries, faults in the line, in the crossing values and in
// the ticks, erases of part of the picture (a shrunk window) or of all of it, and changes of the
// screen's ratio, at which the picture is made again from the record. At the end, the picture
// and two replays at other ratios hold the pixels and settings that the same commands give, one
// by one, on a picture of that ratio from the start.
TEST(PlotDocumentTest, ReplayOfRandomSessionsGivesTheStepByStepPixels) {
  const std::vector<std::vector<std::string>> axes = {
      {"-5", "5", "-10", "10"},   {"-8", "8", "-6", "6"},         {"-2.7", "2.7", "-0.5", "0.5"},
      {"-1E3", "1E3", "-5", "5"}, {"-1E20", "1E20", "-10", "10"}, {"-5", "5", "-1E20", "1E20"},
  };
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"-2", "3"},  {"1", "0"},    {"2", "3"},     {"-0.5", "-4"}, {"0.25", "-1"},
      {"30", "-2"}, {"1E20", "3"}, {"1E-30", "1"}, {"x", "3"},     {"-1", "1E5000"},
  };
  const std::vector<double> ratios = {0.5, 0.75, 1, 1.25, 1.5, 2, 2.625};
  std::mt19937 random(20240601);
  const auto pick = [&random](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (int session = 0; session < 24; ++session) {
    SCOPED_TRACE("session " + std::to_string(session));
    // The commands so far, to be run again on a picture of another ratio.
    std::vector<Step> steps;
    double ratio = ratios[pick(ratios.size())];
    auto shown = std::make_unique<Bitmap>(ratio);
    PlotDocument document;
    std::size_t axesIndex = pick(axes.size());
    for (int command = 0; command < 14; ++command) {
      const std::size_t what = pick(10);
      if (what < 6) {
        if (what == 0) axesIndex = pick(axes.size());
        const auto& [a, b] = lines[pick(lines.size())];
        const auto& limits = axes[axesIndex];
        steps.push_back(PlotTexts{a, b, limits[0], limits[1], limits[2], limits[3]});
      } else if (what < 8) {
        const auto coordinate = [&](int most) {
          return static_cast<std::int64_t>(std::uniform_int_distribution<int>(0, most)(random));
        };
        steps.push_back(
            PixelRect{coordinate(300), coordinate(200), coordinate(700), coordinate(500)});
      } else if (what == 8) {
        steps.push_back(kWholeWindow);
      } else {
        ratio = ratios[pick(ratios.size())];
        auto remade = std::make_unique<Bitmap>(ratio);
        document.Replay(remade->picture, ratio);
        remade->picture.SetVisible(shown->picture.IsVisible());
        shown = std::move(remade);
        continue;
      }
      RunCommands(document, shown->picture, {steps.back()}, ratio);
    }
    const auto expectSame = [&](Bitmap& got, double at) {
      SCOPED_TRACE("ratio " + std::to_string(at));
      Bitmap want(at);
      PlotDocument stepByStep;
      RunCommands(stepByStep, want.picture, steps, at);
      want.canvas.SetBrushColor(kWhite);
      got.canvas.SetBrushColor(kWhite);
      EXPECT_EQ(Pixels(got.canvas), Pixels(want.canvas));
      const CanvasSettings& wanted = want.canvas.settings();
      const CanvasSettings& gotten = got.canvas.settings();
      EXPECT_EQ(gotten.penWidth, wanted.penWidth);
      EXPECT_EQ(gotten.fontSizePoints, wanted.fontSizePoints);
      EXPECT_EQ(gotten.fontColor, wanted.fontColor);
      // Not the current position: a record that starts at an erase keeps the position of that
      // moment's canvas, in its ratio's pixels, and every drawing sets it before it is read.
    };
    expectSame(*shown, ratio);
    for (int other = 0; other < 2; ++other) {
      const double at = ratios[pick(ratios.size())];
      Bitmap replayed(at);
      document.Replay(replayed.picture, at);
      expectSame(replayed, at);
    }
  }
}

// A run of lines on one set of axes is saved with the axes, their labels and ticks once, and the
// same file comes from the window's record and from the lines drawn one by one by pramik-plot.
TEST(PlotDocumentTest, SvgDocumentHoldsTheAxesOfARunOnce) {
  EXPECT_EQ(SvgDocument(PlotDocument(), 649, 441), SvgCanvas(649, 441).Document());

  RecordingPicture picture;
  PlotDocument document;
  for (const char* a : {"-2", "1", "2", "-0.5"}) {
    ASSERT_TRUE(document.Draw(WithLine(a, "3"), picture));
  }
  const std::string svg = SvgDocument(document, 649, 441);
  const auto count = [&svg](const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = svg.find(part); at != std::string::npos; at = svg.find(part, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_EQ(count(">-10</text>"), 1u);
  EXPECT_EQ(count("stroke-width=\"3\""), 4u) << "the four lines";
  EXPECT_EQ(count("<line x1=\"0\" y1=\"221.5\" x2=\"648\""), 1u) << "the x axis";
  // The ticks: 11 across the x axis (the one at the origin merges with the y axis' line) and 21
  // across the y axis.
  EXPECT_EQ(count("stroke-width=\"1\""), 2u + 11u + 21u);
}

}  // namespace
}  // namespace pramik
