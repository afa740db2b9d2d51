// The printed page: the print's ratio for a printer's resolution, and a page holding the title,
// the picture drawn afresh at that ratio, its description and the table.
#include "app/printed_page.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "picture/bitmap_canvas.h"

namespace pramik {
namespace {

TEST(PrintPixelRatio, IsTheDotsPerLaidOutPixelUpToTheHighest) {
  struct Case {
    double dotsPerInch;
    double ratio;
  };
  const Case cases[] = {
      {96, 1},
      {192, 2},
      {300, 3.125},
      {384, 4},
      {600, 6.25},
      {768, 8},
      {1200, 8},
      {72, 1},
      {0, 1},
      {-300, 1},
      {std::numeric_limits<double>::quiet_NaN(), 1},
      {std::numeric_limits<double>::infinity(), 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.dotsPerInch);
    EXPECT_EQ(PrintPixelRatio(test.dotsPerInch), test.ratio);
  }
}

struct Bitmap {
  explicit Bitmap(double ratio)
      : size{static_cast<int>(PixelRatio(ratio).Scaled(kLaidOutPictureWidth)),
             static_cast<int>(PixelRatio(ratio).Scaled(kLaidOutPictureHeight))},
        canvas([this] { return size; }, ratio),
        picture(size.width, size.height, canvas) {}
  PixelSize size;
  BitmapCanvas canvas;
  FixedPicture picture;
};

bool SamePixels(const PixelBuffer& one, const PixelBuffer& other) {
  if (one.size() != other.size()) return false;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      if (one.scanLine(y)[x] != other.scanLine(y)[x]) return false;
    }
  }
  return true;
}

TEST(MakePrintedPage, HoldsTheTitleThePictureDrawnAtTheRatioItsWordsAndTable) {
  const PlotTexts first{"-0.5", "-4", "-8", "8", "-6", "6"};
  const PlotTexts second{"1", "0", "-8", "8", "-6", "6"};
  // The window's picture at ratio 1, and the same commands drawn straight at 3.125, as
  // pramik-plot --scale=3.125 draws them.
  Bitmap screen(1), direct(3.125);
  PlotDocument document, directDocument;
  for (const PlotTexts& texts : {first, second}) {
    ASSERT_TRUE(document.Draw(texts, screen.picture));
    ASSERT_TRUE(directDocument.Draw(texts, direct.picture));
  }
  const PrintedPage page = MakePrintedPage(document, true, 3.125);
  EXPECT_EQ(page.title, "Graf lineární funkce y=ax+b");
  EXPECT_EQ(page.ratio, 3.125);
  EXPECT_EQ(page.picture.size(), (PixelSize{2028, 1378}));
  EXPECT_TRUE(SamePixels(page.picture, direct.canvas.Bitmap()));
  EXPECT_EQ(page.description, document.Description());
  EXPECT_NE(page.description, "");
  ASSERT_EQ(page.table.headings, (std::vector<std::string>{"x", "y = -0,5x - 4", "y = x"}));
  EXPECT_EQ(page.table.rows.front(), (std::vector<std::string>{"-8", "0.00", "-8.00"}));

  // Erased: the picture is hidden, as on the screen, and nothing is described.
  const PrintedPage hidden = MakePrintedPage(PlotDocument{}, false, 4);
  EXPECT_FALSE(hidden.pictureShown);
  EXPECT_TRUE(hidden.picture.isEmpty());
  EXPECT_EQ(hidden.description, "");
  EXPECT_TRUE(hidden.table.Empty());
}

}  // namespace
}  // namespace pramik
