// The one rounding rule of the picture's lengths at a device-pixel ratio.
#include "picture/pixel_ratio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace pramik {
namespace {

TEST(PixelRatioTest, LengthsRoundToTheNearestPixelHalvesUpAndMirrorAboutZero) {
  const struct {
    double ratio;
    std::int64_t length, scaled;
  } cases[] = {
      {1, 5, 5},
      {1, -18, -18},
      {1.25, 2, 3},
      {1.25, 14, 18},
      {1.25, 5, 6},
      {1.5, 5, 8},
      {1.5, 15, 23},
      {1.5, 1, 2},
      {1.75, 2, 4},
      {1.75, 10, 18},
      {2, 38, 76},
      {2.5, 5, 13},
      {3, 18, 54},
      {4, 14, 56},
      {1.1, 5, 6},
      {1.5, -5, -8},
      {2.5, -3, -8},
      {1.25, -2, -3},
      {3, 0, 0},
      {0.5, 3, 2},
      // Below 1: a page zoomed out.
      {0.5, 5, 3},
      {0.5, 1, 1},
      {0.5, 14, 7},
      {0.5, 38, 19},
      {0.75, 5, 4},
      {0.75, 2, 2},
      {0.75, 1, 1},
      {0.75, 18, 14},
      {0.6, 10, 6},
      {0.5, -5, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", length " + std::to_string(c.length));
    const PixelRatio ratio(c.ratio);
    EXPECT_EQ(ratio.Scaled(c.length), c.scaled);
    EXPECT_EQ(ratio.Scaled(-c.length), -c.scaled);
  }
  // The laid-out picture's size as a window, a page and pramik-plot make it at these ratios.
  EXPECT_EQ(PixelRatio(1.25).Scaled(649), 811);
  EXPECT_EQ(PixelRatio(1.5).Scaled(441), 662);
  EXPECT_EQ(PixelRatio(2.5).Scaled(649), 1623);
  EXPECT_EQ(PixelRatio(0.5).Scaled(649), 325);
  EXPECT_EQ(PixelRatio(0.75).Scaled(441), 331);
  // Lengths far beyond any picture stay defined.
  EXPECT_GT(PixelRatio(4).Scaled(std::numeric_limits<std::int64_t>::max()), std::int64_t{1} << 61);
  EXPECT_LT(PixelRatio(4).Scaled(std::numeric_limits<std::int64_t>::min() + 1),
            -(std::int64_t{1} << 61));
}

TEST(PixelRatioTest, PensRoundToTheNearestOddWidth) {
  const struct {
    double ratio;
    int width, scaled;
  } cases[] = {
      {1, 1, 1},
      {1, 2, 2},
      {1, 3, 3},
      {1.25, 1, 1},
      {1.25, 3, 3},
      {1.5, 1, 1},
      {1.5, 3, 5},
      {1.75, 1, 1},
      {1.75, 3, 5},
      {2, 1, 3},
      {2, 3, 7},
      {2.5, 1, 3},
      {2.5, 3, 7},
      {3, 1, 3},
      {3, 3, 9},
      {4, 1, 5},
      {4, 3, 13},
      {2, 0, 0},
      {0.5, 3, 1},
      // Below 1 no pen gets narrower than a pixel: the axes and the line are always painted.
      {0.5, 1, 1},
      {0.75, 1, 1},
      {0.6, 3, 1},
      {0.75, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", width " + std::to_string(c.width));
    EXPECT_EQ(PixelRatio(c.ratio).PenWidth(c.width), c.scaled);
  }
  EXPECT_GT(PixelRatio(4).PenWidth(std::numeric_limits<int>::max()), 1 << 15);
}

TEST(PixelRatioTest, RatiosThatAreNoNumberAboveZeroAreOne) {
  for (const double bad : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(PixelRatio(bad).IsOne());
    EXPECT_EQ(PixelRatio(bad).Scaled(14), 14);
  }
  EXPECT_EQ(PixelRatio().value(), 1.0);
  EXPECT_EQ(PixelRatio(2.5).value(), 2.5);
}

}  // namespace
}  // namespace pramik
