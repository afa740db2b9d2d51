#include "web/page_picture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/plot_document.h"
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
    Draw(Validate(texts).value(), picture);
  }
  return Pixels(canvas.Bitmap());
}

// The picture with the document its commands run through, as the page's binding holds them.
struct Page {
  explicit Page(double ratio) : picture(ratio) {}
  DrawOutcome Draw(const PlotTexts& texts) { return document.Draw(texts, picture); }
  // "Mazání" with the window's outer size, in CSS pixels.
  void Erase(int outerWidth, int outerHeight) {
    document.Erase(picture, PixelRect{0, 0, outerWidth, outerHeight}, picture.Scale());
  }
  PagePicture picture;
  PlotDocument document;
};

DrawFailure::Kind FailureKind(const DrawOutcome& outcome) {
  EXPECT_FALSE(outcome);
  return outcome ? DrawFailure::Kind{} : outcome.error().kind;
}

TEST(PagePictureTest, DrawsWhatTheToolDrawsAndKeepsItForTheNextLine) {
  Page page(1.0);
  const PagePicture& picture = page.picture;
  EXPECT_FALSE(picture.HasBitmap());
  EXPECT_TRUE(page.Draw(kInitialTexts));
  EXPECT_EQ(Pixels(picture.Bitmap()), PlotPixels({kInitialTexts}));
  EXPECT_TRUE(page.Draw(WithA("1", "0")));
  EXPECT_EQ(Pixels(picture.Bitmap()), PlotPixels({kInitialTexts, WithA("1", "0")}));
}

struct OutcomeCase {
  const char* name;
  PlotTexts texts;
  DrawFailure::Kind kind;
  std::string message;
  std::optional<FieldRole> focus;
};

void ExpectOutcome(const OutcomeCase& test) {
  SCOPED_TRACE(test.name);
  Page page(1.0);
  const DrawOutcome outcome = page.Draw(test.texts);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().kind, test.kind);
  EXPECT_EQ(outcome.error().message, test.message);
  EXPECT_EQ(outcome.error().focus, test.focus);
}

TEST(PagePictureTest, ReportsWrongEntriesAndCatchesEveryFaultAsTheFaultBoxText) {
  PlotTexts xminWrong = kInitialTexts;
  xminWrong.Xmin = "abc";
  PlotTexts infiniteLimits = kInitialTexts;
  infiniteLimits.Xmin = "-1E5120";
  infiniteLimits.Xmax = "1E5120";
  const OutcomeCase cases[] = {
      {"b before a", WithA("x", "y"), DrawFailure::Kind::invalidEntry, "Chybně zadaný údaj b",
       FieldRole::b},
      {"a zero", WithA("-0"), DrawFailure::Kind::invalidEntry, "Chybně zadaný údaj a",
       FieldRole::a},
      {"Xmin keeps the focus", xminWrong, DrawFailure::Kind::invalidEntry,
       "Chybně zadaný údaj Xmin", std::nullopt},
      {"b beyond the range", WithA("-2", "1E5000"), DrawFailure::Kind::arithmeticFault,
       "Floating point overflow.", std::nullopt},
      {"(-b)/a beyond the range", WithA("1E-4000", "1E4000"), DrawFailure::Kind::arithmeticFault,
       "Floating point overflow.", std::nullopt},
      {"a line too steep", WithA("1E20"), DrawFailure::Kind::arithmeticFault,
       "Invalid floating point operation.", std::nullopt},
      {"a crossing far away", WithA("1E-30", "1"), DrawFailure::Kind::arithmeticFault,
       "Invalid floating point operation.", std::nullopt},
      {"infinite limits", infiniteLimits, DrawFailure::Kind::arithmeticFault,
       "Invalid floating point operation.", std::nullopt},
  };
  for (const OutcomeCase& test : cases) ExpectOutcome(test);
}

TEST(PagePictureTest, AFaultKeepsWhatWasPaintedAndTheSettingsItLeft) {
  Page page(1.0);
  PagePicture& picture = page.picture;
  ASSERT_EQ(FailureKind(page.Draw(WithA("1E20"))), DrawFailure::Kind::arithmeticFault);
  ASSERT_TRUE(picture.HasBitmap());
  EXPECT_EQ(picture.Bitmap().pixel(100, 221), PixelValue(kBlack)) << "the x axis";
  EXPECT_EQ(picture.GetCanvas().settings().penWidth, 3);
  ASSERT_TRUE(page.Draw(kInitialTexts));
  EXPECT_EQ(picture.Bitmap().pixel(100, 220), PixelValue(kBlack)) << "a three-pixel axis";
}

TEST(PagePictureTest, EraseFillsTheWindowsOuterSizeAndHidesThePicture) {
  Page page(1.0);
  const PagePicture& picture = page.picture;
  page.Erase(kLaidOutWindowWidth, kLaidOutWindowHeight);
  ASSERT_TRUE(picture.HasBitmap()) << "the brush makes the bitmap";
  EXPECT_FALSE(picture.IsVisible());
  const std::vector<std::uint32_t> white(std::size_t{kLaidOutPictureWidth} * kLaidOutPictureHeight,
                                         PixelValue(kWhite));
  EXPECT_EQ(Pixels(picture.Bitmap()), white);

  ASSERT_TRUE(page.Draw(kInitialTexts));
  EXPECT_TRUE(picture.IsVisible());
  // A smaller window leaves the rest of the drawing.
  page.Erase(100, 50);
  EXPECT_EQ(picture.Bitmap().pixel(99, 49), PixelValue(kWhite));
  EXPECT_EQ(picture.Bitmap().pixel(100, 221), PixelValue(kBlack));
}

TEST(PagePictureTest, DescribesTheLinesDrawnToTheEndSinceTheLastErase) {
  Page page(1.0);
  const std::string empty = page.document.Description();
  ASSERT_TRUE(page.Draw(kInitialTexts));
  const std::string one = page.document.Description();
  EXPECT_NE(one, empty);
  EXPECT_NE(one.find("1,50"), std::string::npos) << one;
  EXPECT_EQ(page.document.Announcement(),
            "Nakresleno. Klesající přímka y = -2x + 3 protíná osu x v bodě 1,50 a osu y v bodě "
            "3,00.");
  ASSERT_EQ(FailureKind(page.Draw(WithA("1E20"))), DrawFailure::Kind::arithmeticFault);
  EXPECT_EQ(page.document.Description(), one) << "a faulted drawing is not described";
  page.Erase(kLaidOutWindowWidth, kLaidOutWindowHeight);
  EXPECT_EQ(page.document.Description(), empty);
}

TEST(PagePictureTest, TheBitmapHasTheDevicePixelsOfItsLaidOutSize) {
  struct ScaleCase {
    double ratio;
    int width, height, window;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  const ScaleCase cases[] = {
      {1.0, 649, 441, 798},    {1.5, 974, 662, 1197},         {2.0, 1298, 882, 1596},
      {0.75, 487, 331, 599},   {0.5, 325, 221, 399},          {0.3, 325, 221, 399},
      {-2, 649, 441, 798},     {std::nan(""), 649, 441, 798}, {infinity, 649, 441, 798},
      {100, 5192, 3528, 6384},
  };
  for (const ScaleCase& test : cases) {
    SCOPED_TRACE(test.ratio);
    PagePicture picture(test.ratio);
    EXPECT_EQ(picture.Width(), test.width);
    EXPECT_EQ(picture.Height(), test.height);
    EXPECT_EQ(picture.DevicePixels(kLaidOutWindowWidth), test.window);
  }
  Page doubled(2.0);
  ASSERT_TRUE(doubled.Draw(kInitialTexts));
  EXPECT_EQ(doubled.picture.Bitmap().size(), (PixelSize{1298, 882}));
  // At 1298 x 882 the x axis runs along row 442.
  EXPECT_EQ(doubled.picture.Bitmap().pixel(10, 442), PixelValue(kBlack));
  // "Mazání" covers the window's outer size in device pixels: the whole bitmap.
  doubled.Erase(kLaidOutWindowWidth, kLaidOutWindowHeight);
  EXPECT_EQ(doubled.picture.Bitmap().pixel(10, 442), PixelValue(kWhite));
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
