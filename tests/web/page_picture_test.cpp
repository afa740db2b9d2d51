#include "web/page_picture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/draw.h"
#include "picture/bitmap_canvas.h"

namespace pramik {
namespace {

const PlotTexts kInitialTexts{"-2", "3", "-5", "5", "-10", "10"};

PlotTexts WithA(std::string a, std::string b = "3") {
  PlotTexts texts = kInitialTexts;
  texts.a = std::move(a);
  texts.b = std::move(b);
  return texts;
}

std::vector<std::uint32_t> Pixels(const PixelBuffer& buffer) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < buffer.height(); ++y) {
    pixels.insert(pixels.end(), buffer.scanLine(y), buffer.scanLine(y) + buffer.width());
  }
  return pixels;
}

// The same requests drawn the way pramik-plot draws them: one canvas on a fixed picture.
std::vector<std::uint32_t> PlotPixels(const std::vector<PlotTexts>& requests) {
  BitmapCanvas canvas([] { return PixelSize{kLaidOutPictureWidth, kLaidOutPictureHeight}; });
  FixedPicture picture(kLaidOutPictureWidth, kLaidOutPictureHeight, canvas);
  for (const PlotTexts& texts : requests) {
    Draw(std::get<TPlotRequest>(Validate(texts)), picture);
  }
  return Pixels(canvas.Bitmap());
}

TEST(PagePictureTest, DrawsWhatTheToolDrawsAndKeepsItForTheNextLine) {
  PagePicture picture(1.0);
  EXPECT_FALSE(picture.HasBitmap());
  EXPECT_EQ(DrawCommand(kInitialTexts, picture).kind, DrawOutcome::Kind::drawn);
  EXPECT_EQ(Pixels(picture.Bitmap()), PlotPixels({kInitialTexts}));
  EXPECT_EQ(DrawCommand(WithA("1", "0"), picture).kind, DrawOutcome::Kind::drawn);
  EXPECT_EQ(Pixels(picture.Bitmap()), PlotPixels({kInitialTexts, WithA("1", "0")}));
}

struct OutcomeCase {
  const char* name;
  PlotTexts texts;
  DrawOutcome::Kind kind;
  std::string message;
  std::optional<FieldRole> focus;
};

void ExpectOutcome(const OutcomeCase& test) {
  SCOPED_TRACE(test.name);
  PagePicture picture(1.0);
  const DrawOutcome outcome = DrawCommand(test.texts, picture);
  EXPECT_EQ(outcome.kind, test.kind);
  EXPECT_EQ(outcome.message, test.message);
  EXPECT_EQ(outcome.focus, test.focus);
}

TEST(PagePictureTest, ReportsWrongEntriesAndCatchesEveryFaultAsTheFaultBoxText) {
  PlotTexts xminWrong = kInitialTexts;
  xminWrong.Xmin = "abc";
  PlotTexts infiniteLimits = kInitialTexts;
  infiniteLimits.Xmin = "-1E5120";
  infiniteLimits.Xmax = "1E5120";
  const OutcomeCase cases[] = {
      {"b before a", WithA("x", "y"), DrawOutcome::Kind::invalid, "Chybně zadaný údaj b",
       FieldRole::b},
      {"a zero", WithA("-0"), DrawOutcome::Kind::invalid, "Chybně zadaný údaj a", FieldRole::a},
      {"Xmin keeps the focus", xminWrong, DrawOutcome::Kind::invalid, "Chybně zadaný údaj Xmin",
       std::nullopt},
      {"b beyond the range", WithA("-2", "1E5000"), DrawOutcome::Kind::fault,
       "Floating point overflow.", std::nullopt},
      {"(-b)/a beyond the range", WithA("1E-4000", "1E4000"), DrawOutcome::Kind::fault,
       "Floating point overflow.", std::nullopt},
      {"a line too steep", WithA("1E20"), DrawOutcome::Kind::fault,
       "Invalid floating point operation.", std::nullopt},
      {"a crossing far away", WithA("1E-30", "1"), DrawOutcome::Kind::fault,
       "Invalid floating point operation.", std::nullopt},
      {"infinite limits", infiniteLimits, DrawOutcome::Kind::fault,
       "Invalid floating point operation.", std::nullopt},
  };
  for (const OutcomeCase& test : cases) ExpectOutcome(test);
}

TEST(PagePictureTest, AFaultKeepsWhatWasPaintedAndTheSettingsItLeft) {
  PagePicture picture(1.0);
  ASSERT_EQ(DrawCommand(WithA("1E20"), picture).kind, DrawOutcome::Kind::fault);
  ASSERT_TRUE(picture.HasBitmap());
  EXPECT_EQ(picture.Bitmap().pixel(100, 221), PixelValue(kBlack)) << "the x axis";
  EXPECT_EQ(picture.GetCanvas().settings().penWidth, 3);
  ASSERT_EQ(DrawCommand(kInitialTexts, picture).kind, DrawOutcome::Kind::drawn);
  EXPECT_EQ(picture.Bitmap().pixel(100, 220), PixelValue(kBlack)) << "a three-pixel axis";
}

TEST(PagePictureTest, EraseFillsTheWindowsOuterSizeAndHidesThePicture) {
  PagePicture picture(1.0);
  EraseCommand(picture, kLaidOutWindowWidth, kLaidOutWindowHeight);
  ASSERT_TRUE(picture.HasBitmap()) << "the brush makes the bitmap";
  EXPECT_FALSE(picture.IsVisible());
  const std::vector<std::uint32_t> white(std::size_t{kLaidOutPictureWidth} * kLaidOutPictureHeight,
                                         PixelValue(kWhite));
  EXPECT_EQ(Pixels(picture.Bitmap()), white);

  ASSERT_EQ(DrawCommand(kInitialTexts, picture).kind, DrawOutcome::Kind::drawn);
  EXPECT_TRUE(picture.IsVisible());
  // A smaller window leaves the rest of the drawing.
  EraseCommand(picture, 100, 50);
  EXPECT_EQ(picture.Bitmap().pixel(99, 49), PixelValue(kWhite));
  EXPECT_EQ(picture.Bitmap().pixel(100, 221), PixelValue(kBlack));
}

TEST(PagePictureTest, DescribesTheLinesDrawnToTheEndSinceTheLastErase) {
  PagePicture picture(1.0);
  const std::string empty = picture.Description();
  ASSERT_EQ(DrawCommand(kInitialTexts, picture).kind, DrawOutcome::Kind::drawn);
  const std::string one = picture.Description();
  EXPECT_NE(one, empty);
  EXPECT_NE(one.find("1,50"), std::string::npos) << one;
  EXPECT_EQ(picture.Announcement(),
            "Nakresleno. Klesající přímka y = -2x + 3 protíná osu x v bodě 1,50 a osu y v bodě "
            "3,00.");
  ASSERT_EQ(DrawCommand(WithA("1E20"), picture).kind, DrawOutcome::Kind::fault);
  EXPECT_EQ(picture.Description(), one) << "a faulted drawing is not described";
  EraseCommand(picture, kLaidOutWindowWidth, kLaidOutWindowHeight);
  EXPECT_EQ(picture.Description(), empty);
}

TEST(PagePictureTest, TheBitmapHasTheDevicePixelsOfItsLaidOutSize) {
  struct ScaleCase {
    double ratio;
    int width, height, window;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  const ScaleCase cases[] = {
      {1.0, 649, 441, 798},      {1.5, 974, 662, 1197},   {2.0, 1298, 882, 1596},
      {0.5, 649, 441, 798},      {-2, 649, 441, 798},     {std::nan(""), 649, 441, 798},
      {infinity, 649, 441, 798}, {100, 5192, 3528, 6384},
  };
  for (const ScaleCase& test : cases) {
    SCOPED_TRACE(test.ratio);
    PagePicture picture(test.ratio);
    EXPECT_EQ(picture.Width(), test.width);
    EXPECT_EQ(picture.Height(), test.height);
    EXPECT_EQ(picture.DevicePixels(kLaidOutWindowWidth), test.window);
  }
  PagePicture doubled(2.0);
  ASSERT_EQ(DrawCommand(kInitialTexts, doubled).kind, DrawOutcome::Kind::drawn);
  EXPECT_EQ(doubled.Bitmap().size(), (PixelSize{1298, 882}));
  // At 1298 x 882 the x axis runs along row 442.
  EXPECT_EQ(doubled.Bitmap().pixel(10, 442), PixelValue(kBlack));
}

TEST(PagePictureTest, RgbaHasTheCanvasElementsByteOrder) {
  PixelBuffer buffer(PixelSize{3, 2}, kWhite);
  buffer.setPixel(0, 0, PixelValue(Color{0x12, 0x34, 0x56}));
  buffer.setPixel(2, 1, PixelValue(kRed));
  std::vector<std::uint8_t> rgba(1, 0);
  ConvertToRgba(buffer, rgba);
  const std::vector<std::uint8_t> expected = {
      0x12, 0x34, 0x56, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255,  255,  255,  255, 255, 255, 255, 255, 255, 0,   0,   255,
  };
  EXPECT_EQ(rgba, expected);
  ConvertToRgba(PixelBuffer(), rgba);
  EXPECT_TRUE(rgba.empty());
}

}  // namespace
}  // namespace pramik
