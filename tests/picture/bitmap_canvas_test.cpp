// The bitmap canvas's pixel rules, pixel for pixel on small bitmaps, and the initial request
// rendered on the laid-out 649 x 441 bitmap.
#include "picture/bitmap_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "graph/draw.h"
#include "graph/validation.h"
#include "picture/glyphs.h"

namespace pramik {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr Color kGreen{0, 160, 0};

// A pixel as a character: '.' white, '#' black, 'r' red, 'g' green, '?' anything else.
char Kind(std::uint32_t pixel) {
  switch (pixel) {
    case 0xffffffff:
      return '.';
    case 0xff000000:
      return '#';
    case 0xffff0000:
      return 'r';
    case 0xff00a000:
      return 'g';
    default:
      return '?';
  }
}

using Art = std::vector<std::string>;

Art ArtOf(const PixelBuffer& bitmap) {
  Art rows;
  for (int y = 0; y < bitmap.height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.width(); ++x) row += Kind(bitmap.pixel(x, y));
    rows.push_back(row);
  }
  return rows;
}

BitmapCanvas SmallCanvas(int width, int height, double textScale = 1.0) {
  return BitmapCanvas([width, height] { return PixelSize{width, height}; }, textScale);
}

struct LineCase {
  const char* name;
  int penWidth;
  Point from, to;
  Art expected;
};

void ExpectLine(int width, int height, const LineCase& c) {
  SCOPED_TRACE(c.name);
  BitmapCanvas canvas = SmallCanvas(width, height);
  canvas.SetPenWidth(c.penWidth);
  canvas.MoveTo(c.from);
  canvas.LineTo(c.to);
  EXPECT_EQ(ArtOf(canvas.Bitmap()), c.expected);
  EXPECT_EQ(canvas.settings().position, c.to);
}

// One-pixel lines: no end point, nothing for zero length, Bresenham with a half going on toward
// the end, clipped before rasterising (the 64-bit extremes would take forever otherwise).
TEST(BitmapCanvasTest, ThinLines) {
  const LineCase cases[] = {
      {"horizontal",
       1,
       {1, 1},
       {5, 1},
       {"........", ".####...", "........", "........", "........", "........"}},
      {"horizontal, leftward",
       1,
       {5, 1},
       {1, 1},
       {"........", "..####..", "........", "........", "........", "........"}},
      {"vertical",
       1,
       {2, 0},
       {2, 3},
       {"..#.....", "..#.....", "..#.....", "........", "........", "........"}},
      {"one step right",
       1,
       {2, 2},
       {3, 2},
       {"........", "........", "..#.....", "........", "........", "........"}},
      {"one step up",
       1,
       {2, 2},
       {2, 1},
       {"........", "........", "..#.....", "........", "........", "........"}},
      {"zero length",
       1,
       {3, 3},
       {3, 3},
       {"........", "........", "........", "........", "........", "........"}},
      {"diagonal",
       1,
       {0, 0},
       {4, 4},
       {"#.......", ".#......", "..#.....", "...#....", "........", "........"}},
      {"shallow",
       1,
       {0, 0},
       {6, 2},
       {"##......", "..###...", ".....#..", "........", "........", "........"}},
      {"half rounds on toward the end",
       1,
       {0, 0},
       {4, 2},
       {"#.......", ".##.....", "...#....", "........", "........", "........"}},
      {"half, reversed",
       1,
       {4, 2},
       {0, 0},
       {".#......", "..##....", "....#...", "........", "........", "........"}},
      {"steep",
       1,
       {1, 0},
       {3, 5},
       {".#......", ".#......", "..#.....", "..#.....", "...#....", "........"}},
      {"clipped diagonal",
       1,
       {-3, -3},
       {10, 10},
       {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.."}},
      {"clipped horizontal",
       1,
       {-4, 2},
       {12, 2},
       {"........", "........", "########", "........", "........", "........"}},
      {"row -66 to 10^12",
       1,
       {3, -66},
       {3, 1000000000000},
       {"...#....", "...#....", "...#....", "...#....", "...#....", "...#...."}},
      {"64-bit diagonal",
       1,
       {kMin, kMin},
       {kMax, kMax},
       {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.."}},
      // Column 3.5 and a little more on every visible row: rounds to 4.
      {"64-bit steep",
       1,
       {0, kMin},
       {7, kMax},
       {"....#...", "....#...", "....#...", "....#...", "....#...", "....#..."}},
      {"64-bit horizontal, leftward",
       1,
       {kMax, 3},
       {kMin, 3},
       {"........", "........", "........", "########", "........", "........"}},
      {"wholly outside",
       1,
       {-10, -10},
       {-2, 20},
       {"........", "........", "........", "........", "........", "........"}},
  };
  for (const LineCase& c : cases) ExpectLine(8, 6, c);
}

// Wider pens: every pixel whose centre lies within half the width of the segment.
TEST(BitmapCanvasTest, WideLines) {
  const LineCase cases[] = {
      {"3, horizontal: round ends reach one pixel past",
       3,
       {2, 3},
       {6, 3},
       {"..........", "..........", ".#######..", ".#######..", ".#######..", "..........",
        "..........", ".........."}},
      {"3, zero length: a dot",
       3,
       {4, 4},
       {4, 4},
       {"..........", "..........", "..........", "...###....", "...###....", "...###....",
        "..........", ".........."}},
      {"2, horizontal",
       2,
       {2, 3},
       {6, 3},
       {"..........", "..........", "..#####...", ".#######..", "..#####...", "..........",
        "..........", ".........."}},
      {"3, diagonal",
       3,
       {1, 1},
       {6, 6},
       {"###.......", "####......", "#####.....", ".#####....", "..#####...", "...#####..",
        "....####..", ".....###.."}},
      {"3, shallow",
       3,
       {1, 2},
       {8, 4},
       {"..........", "###.......", "#######...", "##########", "...#######", ".......###",
        "..........", ".........."}},
      {"5, steep",
       5,
       {4, 0},
       {5, 7},
       {"..#####...", "..#####...", "..#####...", "..#####...", "...#####..", "...#####..",
        "...#####..", "...#####.."}},
      {"4, vertical",
       4,
       {4, 1},
       {4, 5},
       {"...###....", "..#####...", "..#####...", "..#####...", "..#####...", "..#####...",
        "...###....", "....#....."}},
      {"3, clipped",
       3,
       {-100, 3},
       {100, 3},
       {"..........", "..........", "##########", "##########", "##########", "..........",
        "..........", ".........."}},
      {"3, rows -10^12 to 10^12",
       3,
       {4, -1000000000000},
       {5, 1000000000000},
       {"...####...", "....###...", "....###...", "....###...", "....###...", "....###...",
        "....###...", "....###..."}},
      {"3, rows -10^15 to 10^15",
       3,
       {4, -1000000000000000},
       {5, 1000000000000000},
       {"...####...", "....###...", "....###...", "....###...", "....###...", "....###...",
        "....###...", "....###..."}},
      {"3, the 64-bit rows",
       3,
       {3, kMin},
       {4, kMax},
       {"...###....", "...###....", "...###....", "...###....", "...###....", "...###....",
        "...###....", "...###...."}},
      {"3, the 64-bit diagonal",
       3,
       {kMin, kMin},
       {kMax, kMax},
       {"###.......", "####......", "#####.....", ".#####....", "..#####...", "...#####..",
        "....#####.", ".....#####"}},
      {"3, 2^62 columns",
       3,
       {-(std::int64_t{1} << 62), 5},
       {std::int64_t{1} << 62, 2},
       {"..........", "..........", "##########", "##########", "##########", "#.........",
        "..........", ".........."}},
  };
  for (const LineCase& c : cases) ExpectLine(10, 8, c);
}

// Random segments, short and long, near and far, against the rule computed here in plain
// integers: within w / 2 of the nearest point of the segment.
TEST(BitmapCanvasTest, WideLinesFollowTheDistanceRule) {
  __extension__ typedef __int128 Wide;
  std::mt19937_64 random(20261215);
  for (int round = 0; round < 600; ++round) {
    const bool far = round % 4 == 3;
    // Steep lines with an end or both billions of rows off the bitmap, as the graph of a steep
    // line with wide limits draws them, some passing the bitmap, some missing it.
    const bool steep = round >= 400;
    const std::int64_t spread = far ? std::int64_t{1} << 28 : 50;
    std::uniform_int_distribution<std::int64_t> coordinate(-spread, spread + 40);
    std::uniform_int_distribution<int> widths(2, 7);
    std::int64_t x0 = coordinate(random), y0 = coordinate(random);
    std::int64_t x1 = coordinate(random), y1 = coordinate(random);
    if (round % 5 == 0) {  // short ones, as the graph draws them
      x1 = x0 + round % 3 - 1;
      y1 = y0 + (round / 5) % 5 - 2;
    }
    if (far) {  // through the bitmap: mirror the start about a pixel on it
      x1 = 2 * (round % 40) - x0;
      y1 = 2 * (round % 30) - y0;
    }
    if (steep) {
      std::uniform_int_distribution<std::int64_t> column(-8, 48),
          rows(std::int64_t{1} << 30, std::int64_t{1} << 35);
      x0 = column(random);
      x1 = x0 + round % 5 - 2;
      y0 = -rows(random);
      y1 = rows(random);
      // Some start on the bitmap or near it, as the graph's step to or from its middle does.
      if (round % 2 == 0) y0 = round % 37 - 4;
      if (round % 3 == 0) std::swap(y0, y1);
    }
    const int width = widths(random);
    const Wide dx = x1 - x0, dy = y1 - y0, length = dx * dx + dy * dy, square = width * width;
    Art expected;
    for (std::int64_t y = 0; y < 30; ++y) {
      std::string row;
      for (std::int64_t x = 0; x < 40; ++x) {
        const Wide ex = x - x0, ey = y - y0, along = ex * dx + ey * dy;
        bool covered;
        if (length == 0 || along < 0) {
          covered = 4 * (ex * ex + ey * ey) <= square;
        } else if (along > length) {
          covered = 4 * ((x - x1) * Wide{x - x1} + (y - y1) * Wide{y - y1}) <= square;
        } else {
          const Wide cross = ex * dy - ey * dx;
          covered = 4 * cross * cross <= square * length;
        }
        row += covered ? '#' : '.';
      }
      expected.push_back(row);
    }
    SCOPED_TRACE("width " + std::to_string(width) + " from (" + std::to_string(x0) + ", " +
                 std::to_string(y0) + ") to (" + std::to_string(x1) + ", " + std::to_string(y1) +
                 ")");
    BitmapCanvas canvas = SmallCanvas(40, 30);
    canvas.SetPenWidth(width);
    canvas.MoveTo({x0, y0});
    canvas.LineTo({x1, y1});
    ASSERT_EQ(ArtOf(canvas.Bitmap()), expected);
  }
}

// A polyline paints what its segments paint one by one, over whatever was there: the graph's
// short steps, zigzags that cross a row more than once, long steps, and steps far off the bitmap,
// with every pen from one pixel to wider than the shapes kept, at several ratios.
TEST(BitmapCanvasTest, PolylinesPaintWhatTheirSegmentsPaint) {
  std::mt19937_64 random(20261216);
  const auto integer = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  for (int round = 0; round < 400; ++round) {
    const double ratio = std::vector<double>{0.5, 1, 1.5, 2, 3, 4}[round % 6];
    const int penWidth = static_cast<int>(integer(1, 6));
    std::vector<Point> points;
    Point at{integer(-10, 50), integer(-10, 40)};
    const Point start = at;
    for (int k = 0; k < 60; ++k) {
      const std::int64_t kind = integer(0, 19);
      if (kind < 10) {  // a step of the graph
        at = {at.x + 1, at.y + integer(-3, 3)};
      } else if (kind < 16) {  // a zigzag
        at = {at.x + integer(-6, 6), at.y + integer(-6, 6)};
      } else if (kind < 19) {  // anywhere near
        at = {integer(-20, 60), integer(-20, 50)};
      } else {  // far off, as a steep line's rows are
        at = {at.x + integer(-2, 2), integer(0, 1) == 0 ? integer(-(std::int64_t{1} << 40), -100)
                                                        : integer(100, std::int64_t{1} << 40)};
      }
      points.push_back(at);
    }
    const auto paint = [&](bool asPolyline) {
      BitmapCanvas canvas = SmallCanvas(40, 30, ratio);
      canvas.SetBrushColor(kGreen);
      canvas.FillRect({5, 5, 30, 20});
      canvas.SetPenWidth(penWidth);
      canvas.MoveTo(start);
      if (asPolyline) {
        canvas.PolylineTo(points);
      } else {
        for (const Point& point : points) canvas.LineTo(point);
      }
      EXPECT_EQ(canvas.settings().position, points.back());
      return ArtOf(canvas.Bitmap());
    };
    SCOPED_TRACE("round " + std::to_string(round) + ", pen " + std::to_string(penWidth) +
                 " at ratio " + std::to_string(ratio));
    ASSERT_EQ(paint(true), paint(false));
  }
}

TEST(BitmapCanvasTest, FillsLeaveOutTheRightColumnAndBottomRow) {
  const struct {
    const char* name;
    PixelRect rect;
    Art expected;
  } cases[] = {
      {"right column and bottom row excluded",
       {2, 1, 5, 4},
       {"......", "..ggg.", "..ggg.", "..ggg.", "......"}},
      {"clipped",
       {kMin, -1000000000000, kMax, 2},
       {"gggggg", "gggggg", "......", "......", "......"}},
      {"reversed: nothing", {5, 4, 2, 1}, {"......", "......", "......", "......", "......"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapCanvas canvas = SmallCanvas(6, 5);
    canvas.SetBrushColor(kGreen);
    canvas.FillRect(c.rect);
    EXPECT_EQ(ArtOf(canvas.Bitmap()), c.expected);
  }
}

// The text as the glyph tables give it, drawn here pixel by pixel: the cell in green, the ink in
// red, clipped to the art.
void DrawExpectedText(Art& art, const GlyphTable& table, Point at, std::string_view text) {
  const auto set = [&](std::int64_t x, std::int64_t y, char kind) {
    if (y >= 0 && y < static_cast<std::int64_t>(art.size()) && x >= 0 &&
        x < static_cast<std::int64_t>(art[0].size())) {
      art[y][x] = kind;
    }
  };
  const std::int64_t width = TextWidth(table, text);
  for (std::int64_t y = at.y; y < at.y + table.CellHeight(); ++y) {
    for (std::int64_t x = at.x; x < at.x + width; ++x) set(x, y, 'g');
  }
  std::int64_t pen = at.x;
  while (!text.empty()) {
    const Glyph& glyph = table.For(TakeCharacter(text));
    for (int row = 0; row < glyph.rows; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        if (glyph.Ink(table.bits, column, row)) {
          set(pen + glyph.left + column, at.y + table.ascent - glyph.top + row, 'r');
        }
      }
    }
    pen += glyph.advance;
  }
}

// A text fills its cell with the brush colour, then draws the glyphs of the table for the font's
// pixel height in the font colour, the same wherever the text stands, the bitmap's edges
// included, and nothing outside the cell.
TEST(BitmapCanvasTest, TextsFillTheirCellThenDrawTheGlyphs) {
  const struct {
    const char* name;
    int points;
    double textScale;
    int pixelHeight;
    std::string text;
  } cases[] = {
      {"10 pt", 10, 1.0, 13, "-10"},
      {"8 pt", 8, 1.0, 11, "1.50"},
      {"8 pt at 150 %", 8, 1.5, 17, "3.00"},
      {"10 pt at 200 %", 10, 2.0, 26, "-5"},
      {"not ASCII: boxes", 8, 1.0, 11,
       "\xe2\x88\x92"
       "0,5 K\xc4\x8d"},
      {"long", 10, 1.0, 13, std::string(300, '7')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GlyphTable& table = GlyphTableFor(c.pixelHeight);
    ASSERT_EQ(table.pixelHeight, c.pixelHeight);
    const std::int64_t width = TextWidth(table, c.text);
    const Point at{7, 5};
    BitmapCanvas canvas =
        SmallCanvas(static_cast<int>(width) + 15, table.CellHeight() + 11, c.textScale);
    canvas.SetFontSize(c.points);
    canvas.SetFontColor(kRed);
    canvas.SetBrushColor(kGreen);
    canvas.TextOut(at, c.text);
    EXPECT_EQ(canvas.settings().position, (Point{at.x + width, at.y}));

    Art expected = ArtOf(PixelBuffer(canvas.Bitmap().size(), kWhite));
    DrawExpectedText(expected, table, at, c.text);
    const Art drawn = ArtOf(canvas.Bitmap());
    ASSERT_EQ(drawn, expected);
    int red = 0, inkTop = 1000, inkBottom = -1;
    for (int y = 0; y < static_cast<int>(drawn.size()); ++y) {
      for (int x = 0; x < static_cast<int>(drawn[y].size()); ++x) {
        const bool inCell =
            x >= at.x && x < at.x + width && y >= at.y && y < at.y + table.CellHeight();
        EXPECT_EQ(drawn[y][x] == '.', !inCell) << "at " << x << ", " << y;
        if (drawn[y][x] == 'r') {
          ++red;
          inkTop = std::min(inkTop, y);
          inkBottom = std::max(inkBottom, y);
        }
      }
    }
    EXPECT_GT(red, 0);
    // Digits and boxes stand about as high as the face's cap height.
    EXPECT_GE(inkBottom - inkTop + 1, c.pixelHeight * 6 / 10);

    const Point elsewhere[] = {{2, 3}, {-4, -6}, {canvas.Bitmap().width() - 5, 1}};
    for (const Point corner : elsewhere) {
      canvas.TextOut(corner, c.text);
      DrawExpectedText(expected, table, corner, c.text);
    }
    EXPECT_EQ(ArtOf(canvas.Bitmap()), expected);
  }
}

TEST(BitmapCanvasTest, TextsFarOutsideAreNotPainted) {
  BitmapCanvas canvas = SmallCanvas(20, 10);
  canvas.TextOut({kMax - 2, 0}, "123");
  EXPECT_EQ(canvas.settings().position.x, kMax);  // saturated, not wrapped
  canvas.TextOut({-1000, 2}, "123");
  canvas.TextOut({3, kMin}, "123");
  EXPECT_EQ(ArtOf(canvas.Bitmap()), Art(10, std::string(20, '.')));
}

// The bitmap is made on the first painting, fill or brush change, white, at the size asked
// then; the size asked later no longer matters.
TEST(BitmapCanvasTest, BitmapIsMadeOnFirstUse) {
  PixelSize size{4, 3};
  int asked = 0, changes = 0;
  BitmapCanvas canvas([&] {
    ++asked;
    return size;
  });
  canvas.SetChangedHandler([&] { ++changes; });
  canvas.MoveTo({1, 1});
  canvas.SetPenWidth(3);
  canvas.SetFontSize(10);
  canvas.SetFontColor(kRed);
  EXPECT_FALSE(canvas.HasBitmap());
  EXPECT_TRUE(canvas.Bitmap().isEmpty());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(canvas.PaintableArea().right, kMax) << "unbounded before the bitmap exists";

  canvas.SetBrushColor(kWhite);
  EXPECT_TRUE(canvas.HasBitmap());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ArtOf(canvas.Bitmap()), (Art{"....", "....", "...."}));
  EXPECT_EQ(canvas.PaintableArea(), (PixelRect{0, 0, 4, 3}));

  size = PixelSize{100, 100};
  canvas.SetPenWidth(1);
  canvas.LineTo({3, 1});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(canvas.Bitmap().size(), (PixelSize{4, 3}));
  EXPECT_EQ(ArtOf(canvas.Bitmap()), (Art{"....", ".##.", "...."}));
}

TEST(BitmapCanvasTest, ZeroLengthLineStillMakesTheBitmap) {
  BitmapCanvas canvas = SmallCanvas(3, 2);
  canvas.LineTo({0, 0});
  EXPECT_TRUE(canvas.HasBitmap());
  EXPECT_EQ(ArtOf(canvas.Bitmap()), (Art{"...", "..."}));
}

TEST(BitmapCanvasTest, EmptyBitmapTakesEveryOperation) {
  BitmapCanvas canvas = SmallCanvas(0, 5);
  canvas.SetPenWidth(3);
  canvas.LineTo({10, 10});
  canvas.TextOut({0, 0}, "5");
  canvas.FillRect({0, 0, 10, 10});
  EXPECT_TRUE(canvas.HasBitmap());
  EXPECT_TRUE(canvas.Bitmap().isEmpty());
}

// The initial request (a -2, b 3, limits 5 and 10) on the laid-out bitmap.
TEST(BitmapCanvasTest, InitialRequestRendered) {
  const ValidationResult result = Validate(PlotTexts{"-2", "3", "-5", "5", "-10", "10"});
  ASSERT_TRUE(result);
  BitmapCanvas canvas = SmallCanvas(649, 441);
  FixedPicture picture(649, 441, canvas, /*visible=*/false);
  Draw(result.value(), picture);
  EXPECT_TRUE(picture.IsVisible());
  const PixelBuffer& bitmap = canvas.Bitmap();
  ASSERT_EQ(bitmap.size(), (PixelSize{649, 441}));
  const auto at = [&](int x, int y) { return Kind(bitmap.pixel(x, y)); };

  for (int x = 0; x < 649; ++x) ASSERT_EQ(at(x, 221), '#') << x;
  for (int y = 0; y < 441; ++y) ASSERT_EQ(at(324, y), '#') << y;
  // The line enters at the top around column 97 and ends on its last point with a round end.
  EXPECT_EQ(at(97, 0), '#');
  EXPECT_EQ(at(648, 376), '#');
  EXPECT_EQ(at(648, 377), '#');
  EXPECT_EQ(at(648, 378), '.');
  EXPECT_EQ(at(0, 0), '.');

  struct Cell {
    std::int64_t left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  };
  const GlyphTable& large = GlyphTableFor(13);
  const GlyphTable& small = GlyphTableFor(11);
  const auto cell = [](const GlyphTable& table, std::int64_t x, std::int64_t y, const char* text) {
    return Cell{x, y, x + TextWidth(table, text), y + table.CellHeight()};
  };
  const Cell labels[] = {
      cell(large, 5, 226, "-5"), cell(large, 635, 226, "5"), cell(large, 334, 425, "-10"),
      cell(large, 334, 2, "10"), cell(large, 329, 226, "0"), cell(large, 635, 203, "x"),
      cell(large, 314, 1, "y"),
  };
  const Cell crossings[] = {cell(small, 403, 226, "1.50"), cell(small, 339, 145, "3.00")};
  int redIn[2] = {0, 0};
  for (int y = 0; y < 441; ++y) {
    for (int x = 0; x < 649; ++x) {
      const char pixel = at(x, y);
      ASSERT_TRUE(pixel == '.' || pixel == '#' || pixel == 'r')
          << "a colour of its own at " << x << ", " << y;
      if (pixel == 'r') {
        const int which = crossings[0].Contains(x, y) ? 0 : (crossings[1].Contains(x, y) ? 1 : -1);
        ASSERT_GE(which, 0) << "red outside the crossings at " << x << ", " << y;
        ++redIn[which];
      } else if (pixel == '#') {
        // Black belongs to an axis with its ticks, a label, or the line (row -66 + 442 x / 648).
        bool expected = (y >= 218 && y <= 223) || (x >= 321 && x <= 326);
        for (const Cell& label : labels) expected = expected || label.Contains(x, y);
        const double lineRow = -66.0 + 442.0 * x / 648.0;
        expected = expected || (y >= lineRow - 3 && y <= lineRow + 3);
        ASSERT_TRUE(expected) << "stray black at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(redIn[0], 0);
  EXPECT_GT(redIn[1], 0);
}

// At every ratio from 0.5 to 4, fractional ones and those between the quarters too, and at higher
// ones up to the highest, 8, the axes run
// whole through the middle of the bitmap and the line has a pixel in every column it crosses:
// nothing of them is lost, not even where the picture has fewer pixels than laid out.
TEST(BitmapCanvasTest, TheAxesAndTheLineShowAtEveryRatio) {
  const TPlotRequest request = Validate(PlotTexts{"-2", "3", "-5", "5", "-10", "10"}).value();
  std::vector<double> ratios{0.6, 0.8, 0.9, 1.1, 2.625, 5.3, 6.5, 8};
  for (int quarters = 2; quarters <= 16; ++quarters) ratios.push_back(quarters / 4.0);
  for (const double ratio : ratios) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    const int width = static_cast<int>(PixelRatio(ratio).Scaled(649));
    const int height = static_cast<int>(PixelRatio(ratio).Scaled(441));
    BitmapCanvas canvas = SmallCanvas(width, height, ratio);
    FixedPicture picture(width, height, canvas);
    Draw(request, picture);
    const PixelBuffer& bitmap = canvas.Bitmap();
    const int xr = width - 1, yr = height + 1, cx = (xr + 1) / 2, cy = (yr + 1) / 2;
    for (int x = 0; x < xr; ++x) ASSERT_EQ(Kind(bitmap.pixel(x, cy)), '#') << x;
    for (int y = 0; y < height; ++y) ASSERT_EQ(Kind(bitmap.pixel(cx, y)), '#') << y;
    int columns = 0;
    for (int x = 0; x < xr; ++x) {
      const double y = -2 * (-5 + 10.0 * x / xr) + 3;
      const int row = static_cast<int>(std::lround((1 - (y + 10) / 20) * yr));
      if (row < 1 || row >= height - 1) continue;
      ++columns;
      const bool painted = Kind(bitmap.pixel(x, row - 1)) == '#' ||
                           Kind(bitmap.pixel(x, row)) == '#' ||
                           Kind(bitmap.pixel(x, row + 1)) == '#';
      ASSERT_TRUE(painted) << "the line in column " << x << " near row " << row;
    }
    EXPECT_GT(columns, width / 2);
  }
}

// At a device-pixel ratio above 1 a pen is painted at the ratio's odd width (a horizontal stroke
// as many rows high), centred on its row; a one-pixel pen stays a one-pixel line where the ratio
// rounds its width to 1, and at ratio 1 every pen keeps its width, even ones too.
TEST(BitmapCanvasTest, PensArePaintedAtThePixelRatiosWidth) {
  const struct {
    double ratio;
    int pen;
    int rows;  // covered rows of a horizontal line along row 20
  } cases[] = {
      {1, 1, 1},   {1, 2, 3},    {1, 3, 3}, {1.25, 1, 1}, {1.25, 3, 3}, {1.5, 1, 1},
      {1.5, 3, 5}, {1.75, 3, 5}, {2, 1, 3}, {2, 3, 7},    {2.5, 1, 3},  {2.5, 3, 7},
      {3, 1, 3},   {3, 3, 9},    {4, 1, 5}, {4, 3, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", pen " + std::to_string(c.pen));
    BitmapCanvas canvas = SmallCanvas(40, 41, c.ratio);
    canvas.SetPenWidth(c.pen);
    canvas.MoveTo({10, 20});
    canvas.LineTo({30, 20});
    EXPECT_EQ(canvas.settings().penWidth, c.pen) << "the setting stays the ratio-1 width";
    int first = -1, last = -1;
    for (int y = 0; y < 41; ++y) {
      if (Kind(canvas.Bitmap().pixel(20, y)) != '#') continue;
      if (first < 0) first = y;
      last = y;
    }
    EXPECT_EQ(last - first + 1, c.rows);
    EXPECT_EQ(first + last, 40) << "centred on row 20";
    // A one-pixel line leaves out its end point; a wider stroke has round ends past it.
    EXPECT_EQ(Kind(canvas.Bitmap().pixel(30, 20)), c.rows == 1 ? '.' : '#');
  }
}

}  // namespace
}  // namespace pramik
