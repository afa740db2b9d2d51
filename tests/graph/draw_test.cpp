// The drawing's sequence of canvas operations, checked on a recording canvas against worked
// examples on the laid-out 649 x 441 picture.
#include "graph/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "picture/bitmap_canvas.h"
#include "picture/glyphs.h"
#include "tests/support/recording_canvas.h"

namespace pramik {
namespace {

PlotTexts Texts(std::string a, std::string b, std::string x = "5", std::string y = "10") {
  return PlotTexts{a, b, "-" + x, x, "-" + y, y};
}

TPlotRequest Request(const PlotTexts& texts) {
  const ValidationResult result = Validate(texts);
  if (!result) {
    ADD_FAILURE() << "the texts do not pass: " << result.error().message;
    return TPlotRequest{};
  }
  return *result;
}

constexpr PaintState kLabelState{1, 10, kWindowText, kWhite};
constexpr PaintState kGraphState{3, 10, kBlack, kWhite};
constexpr PaintState kCrossingState{1, 8, kRed, kWhite};
constexpr PaintState kTickState{1, 8, kBlack, kWhite};

// One drawing's operations, cut into the parts of the sequence. Parts a fault cut short are short
// or empty.
struct Parts {
  std::vector<PaintOperation> labels, xAxis, yAxis, graph, crossings, xTicks, yTicks;
};

Parts Split(const std::vector<PaintOperation>& operations, std::size_t begin, int width,
            int height) {
  Parts parts;
  std::size_t at = begin;
  const auto take = [&](std::vector<PaintOperation>& part, std::size_t count) {
    for (; count > 0 && at < operations.size(); --count) part.push_back(operations[at++]);
  };
  take(parts.labels, 7);
  take(parts.xAxis, static_cast<std::size_t>(width));
  take(parts.yAxis, static_cast<std::size_t>(height) + 2);
  take(parts.graph, static_cast<std::size_t>(width) - 1);
  while (at < operations.size() && operations[at].kind == PaintOperation::Kind::kText) {
    parts.crossings.push_back(operations[at++]);
  }
  while (at < operations.size() && operations[at].from.x == operations[at].to.x) {
    parts.xTicks.push_back(operations[at++]);
  }
  take(parts.yTicks, operations.size() - at);
  return parts;
}

// The graph's points: where it moved to, then where each line went.
std::vector<Point> GraphPoints(const Parts& parts) {
  std::vector<Point> points;
  for (const PaintOperation& line : parts.graph) {
    if (points.empty()) points.push_back(line.from);
    EXPECT_EQ(line.from, points.back()) << "the graph is one connected polyline";
    EXPECT_EQ(line.state, kGraphState) << line;
    points.push_back(line.to);
  }
  return points;
}

// Checks that every tick is a short line across its axis, painted with a one-pixel black pen,
// and returns the tick positions in the order painted.
std::vector<std::int64_t> TickColumns(const Parts& parts, std::int64_t cy) {
  std::vector<std::int64_t> columns;
  for (const PaintOperation& tick : parts.xTicks) {
    EXPECT_TRUE(tick.IsLine({tick.from.x, cy - 3}, {tick.from.x, cy + 3})) << tick;
    EXPECT_EQ(tick.state, kTickState) << tick;
    columns.push_back(tick.from.x);
  }
  return columns;
}

std::vector<std::int64_t> TickRows(const Parts& parts, std::int64_t cx) {
  std::vector<std::int64_t> rows;
  for (const PaintOperation& tick : parts.yTicks) {
    EXPECT_TRUE(tick.IsLine({cx - 3, tick.from.y}, {cx + 3, tick.from.y})) << tick;
    EXPECT_EQ(tick.state, kTickState) << tick;
    rows.push_back(tick.from.y);
  }
  return rows;
}

class DrawTest : public ::testing::Test {
 protected:
  // Draws on the test's picture and returns the parts of this drawing.
  Parts DrawAndSplit(const PlotTexts& texts) {
    const std::size_t begin = picture_.canvas().operations().size();
    Draw(Request(texts), picture_);
    return Split(picture_.canvas().operations(), begin, picture_.Width(), picture_.Height());
  }

  RecordingPicture picture_;
};

TEST_F(DrawTest, InitialRequestFollowsTheWholeSequence) {
  picture_.SetVisible(false);
  const Parts parts = DrawAndSplit(Texts("-2", "3"));
  EXPECT_TRUE(picture_.IsVisible());

  const struct {
    const char* text;
    Point at;
  } labels[] = {{"-5", {5, 226}},  {"5", {635, 226}}, {"-10", {334, 425}}, {"10", {334, 2}},
                {"0", {329, 226}}, {"x", {635, 203}}, {"y", {314, 1}}};
  ASSERT_EQ(parts.labels.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_TRUE(parts.labels[i].IsText(labels[i].at, labels[i].text)) << parts.labels[i];
    EXPECT_EQ(parts.labels[i].state, kLabelState);
  }

  // One line per pixel, the first of zero length.
  ASSERT_EQ(parts.xAxis.size(), 649u);
  for (std::int64_t i = 0; i < 649; ++i) {
    const PaintOperation& line = parts.xAxis[static_cast<std::size_t>(i)];
    ASSERT_TRUE(line.IsLine({i == 0 ? 0 : i - 1, 221}, {i, 221})) << line;
    ASSERT_EQ(line.state, kLabelState);
  }
  ASSERT_EQ(parts.yAxis.size(), 443u);
  for (std::int64_t i = 0; i < 443; ++i) {
    const PaintOperation& line = parts.yAxis[static_cast<std::size_t>(i)];
    ASSERT_TRUE(line.IsLine({324, i == 0 ? 0 : i - 1}, {324, i})) << line;
  }

  const std::vector<Point> points = GraphPoints(parts);
  ASSERT_EQ(points.size(), 649u);
  EXPECT_EQ(points[0], (Point{0, -66}));
  EXPECT_EQ(points[1], (Point{1, -66}));
  EXPECT_EQ(points[2], (Point{2, -65}));
  EXPECT_EQ(points[647], (Point{647, 375}));
  EXPECT_EQ(points[648], (Point{648, 376}));
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].x, std::int64_t(i));

  ASSERT_EQ(parts.crossings.size(), 2u);
  EXPECT_TRUE(parts.crossings[0].IsText({403, 226}, "1.50")) << parts.crossings[0];
  EXPECT_TRUE(parts.crossings[1].IsText({339, 145}, "3.00")) << parts.crossings[1];
  EXPECT_EQ(parts.crossings[0].state, kCrossingState);
  EXPECT_EQ(parts.crossings[1].state, kCrossingState);

  EXPECT_EQ(TickColumns(parts, 221),
            (std::vector<std::int64_t>{0, 65, 130, 195, 260, 324, 388, 453, 518, 583, 648}));
  EXPECT_EQ(TickRows(parts, 324),
            (std::vector<std::int64_t>{442, 419, 397, 375, 353, 331, 309, 287, 265, 243, 221,
                                       199, 177, 155, 133, 111, 89,  67,  45,  23,  0}));

  const CanvasSettings& after = picture_.GetCanvas().settings();
  EXPECT_EQ(picture_.canvas().State(), kTickState);
  EXPECT_EQ(after.position, (Point{327, 0}));
  EXPECT_EQ(picture_.canvas().brushChanges(), 0);
}

struct GraphCase {
  const char* name;
  PlotTexts texts;
  Point first, last;
  const char* x0Text;
  Point x0At;
  const char* bText;
  Point bAt;
};

TEST_F(DrawTest, GraphEndsAndCrossingLabels) {
  const GraphCase cases[] = {
      {"initial", Texts("-2", "3"), {0, -66}, {648, 376}, "1.50", {403, 226}, "3.00", {339, 145}},
      // 331.5 rounds to the even 332, 110.5 to the even 110.
      {"a 1 b 0", Texts("1", "0"), {0, 332}, {648, 110}, "-0.00", {326, 226}, "0.00", {286, 211}},
      // A rising line: px is -97 + 324, -97.2 truncated toward zero.
      {"a 2 b 3", Texts("2", "3"), {0, 376}, {648, -66}, "-1.50", {229, 226}, "3.00", {286, 145}},
      // px is 0, so the label starts left of the picture; py is 221 - (-137).
      {"a -0.5 b -4, limits 8 and 6",
       Texts("-0.5", "-4", "8", "6"),
       {0, 221},
       {648, 516},
       "-8.00",
       {-18, 226},
       "-4.00",
       {339, 358}},
  };
  for (const GraphCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPicture picture;
    Draw(Request(c.texts), picture);
    const Parts parts = Split(picture.canvas().operations(), 0, 649, 441);
    const std::vector<Point> points = GraphPoints(parts);
    ASSERT_EQ(points.size(), 649u);
    EXPECT_EQ(points.front(), c.first);
    EXPECT_EQ(points.back(), c.last);
    ASSERT_EQ(parts.crossings.size(), 2u);
    EXPECT_TRUE(parts.crossings[0].IsText(c.x0At, c.x0Text)) << parts.crossings[0];
    EXPECT_TRUE(parts.crossings[1].IsText(c.bAt, c.bText)) << parts.crossings[1];
  }
}

struct TickCase {
  const char* name;
  PlotTexts texts;
  std::vector<std::int64_t> columns, rows;
};

TEST_F(DrawTest, TicksAtEveryIntegerTruncatedTowardZero) {
  const TickCase cases[] = {
      {"limits 8 and 6",
       Texts("-0.5", "-4", "8", "6"),
       {0, 41, 81, 122, 162, 203, 243, 284, 324, 364, 405, 445, 486, 526, 567, 607, 648},
       {442, 405, 368, 331, 294, 257, 221, 185, 148, 111, 74, 37, 0}},
      {"limits 0.5: one tick on each axis", Texts("-2", "3", "0.5", "0.5"), {324}, {221}},
      {"limits 2.7: k from -2 to 2",
       Texts("-2", "3", "2.7", "2.7"),
       {84, 204, 324, 444, 564},
       {384, 302, 221, 140, 58}},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPicture picture;
    Draw(Request(c.texts), picture);
    const Parts parts = Split(picture.canvas().operations(), 0, 649, 441);
    EXPECT_EQ(TickColumns(parts, 221), c.columns);
    EXPECT_EQ(TickRows(parts, 324), c.rows);
  }
}

TEST_F(DrawTest, DrawingsAccumulateOnOneSetOfAxes) {
  const Parts first = DrawAndSplit(Texts("-2", "3"));
  const Parts second = DrawAndSplit(Texts("2", "3"));
  // Everything but the line and its crossings is painted again on the same places, with the
  // settings the first drawing left: black labels at size 10, a one-pixel pen.
  const auto same = [](const std::vector<PaintOperation>& a, const std::vector<PaintOperation>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].from, b[i].from);
      EXPECT_EQ(a[i].to, b[i].to);
      EXPECT_EQ(a[i].text, b[i].text);
      EXPECT_EQ(a[i].state, b[i].state);
    }
  };
  same(first.labels, second.labels);
  same(first.xAxis, second.xAxis);
  same(first.yAxis, second.yAxis);
  same(first.xTicks, second.xTicks);
  same(first.yTicks, second.yTicks);
  EXPECT_EQ(GraphPoints(first).front(), (Point{0, -66}));
  EXPECT_EQ(GraphPoints(second).front(), (Point{0, 376}));
  ASSERT_EQ(second.crossings.size(), 2u);
  EXPECT_EQ(second.crossings[0].text, "-1.50");
}

// What a fault leaves: the operations painted before it and the settings reached, which the next
// drawing then starts from.
struct FaultCase {
  const char* name;
  PlotTexts texts;
  std::size_t operations;  // painted before the fault
  PaintState left;
};

constexpr std::size_t kLabelsAndAxes = 7 + 649 + 443;

TEST_F(DrawTest, FaultLeavesWhatWasPaintedAndTheSettingsReached) {
  const FaultCase cases[] = {
      // The first point of the graph lies more than 2^63 rows away.
      {"a 1E20: in the graph", Texts("1E20", "3"), kLabelsAndAxes, {3, 10, kWindowText, kWhite}},
      {"infinite limits: in the graph",
       Texts("-2", "3", "1E5120"),
       kLabelsAndAxes,
       {3, 10, kWindowText, kWhite}},
      // The line leaves the 64-bit rows after column 335: its first 336 points are painted.
      {"a 1E17, b 4E17: part-way along the graph",
       Texts("1E17", "4E17"),
       kLabelsAndAxes + 335,
       {3, 10, kWindowText, kWhite}},
      // Every point is infinitely far away; the crossing, -3 / inf, is -0.
      {"a infinite: in the graph",
       Texts("1E5120", "3"),
       kLabelsAndAxes,
       {3, 10, kWindowText, kWhite}},
      {"a minus infinite: in the graph",
       Texts("-1E5120", "3"),
       kLabelsAndAxes,
       {3, 10, kWindowText, kWhite}},
      // The whole flat graph is drawn; the crossing lies far outside the picture.
      {"a 1E-30: before the crossing labels",
       Texts("1E-30", "1"),
       kLabelsAndAxes + 648,
       {1, 8, kRed, kWhite}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPicture picture;
    picture.SetVisible(false);
    EXPECT_THROW(Draw(Request(c.texts), picture), InvalidFloatingPointOperation);
    EXPECT_TRUE(picture.IsVisible());
    EXPECT_EQ(picture.canvas().operations().size(), c.operations);
    EXPECT_EQ(picture.canvas().State(), c.left);
  }
}

// A fault part-way along the line leaves the points before it painted, as one connected line,
// on the recording canvas and on the bitmap alike.
TEST_F(DrawTest, AFaultPartWayAlongTheGraphKeepsThePointsBeforeIt) {
  EXPECT_THROW(Draw(Request(Texts("1E17", "4E17")), picture_), InvalidFloatingPointOperation);
  const Parts parts = Split(picture_.canvas().operations(), 0, 649, 441);
  const std::vector<Point> points = GraphPoints(parts);
  ASSERT_EQ(points.size(), 336u);
  // (1 - (1E17 * -5 + 4E17 + 10) / 20) * 442, exact in the extended arithmetic.
  EXPECT_EQ(points.front(), (Point{0, 2210000000000000221}));
  // Column 335 lies 9215154320987654099.6 rows above the picture, column 336 beyond 2^63.
  EXPECT_EQ(points.back().x, 335);
  EXPECT_LE(std::abs(points.back().y - (-9215154320987654100)), 2) << points.back().y;
  EXPECT_TRUE(parts.crossings.empty());
  EXPECT_TRUE(parts.xTicks.empty());

  // The bitmap shows what the recording says was painted: replayed operation by operation onto a
  // second bitmap, it gives the same pixels, and the line's steep stretch across the picture,
  // near x = -4, is on it.
  const PixelSize size{649, 441};
  BitmapCanvas drawn([size] { return size; });
  FixedPicture picture(649, 441, drawn);
  EXPECT_THROW(Draw(Request(Texts("1E17", "4E17")), picture), InvalidFloatingPointOperation);
  EXPECT_EQ(drawn.settings().penWidth, 3);
  BitmapCanvas replayed([size] { return size; });
  for (const PaintOperation& operation : picture_.canvas().operations()) {
    replayed.SetPenWidth(operation.state.penWidth);
    replayed.SetFontSize(operation.state.fontSizePoints);
    replayed.SetFontColor(operation.state.fontColor);
    if (operation.kind == PaintOperation::Kind::kText) {
      replayed.TextOut(operation.from, operation.text);
    } else {
      replayed.MoveTo(operation.from);
      replayed.LineTo(operation.to);
    }
  }
  ASSERT_EQ(drawn.Bitmap().size(), replayed.Bitmap().size());
  for (int y = 0; y < 441; ++y) {
    for (int x = 0; x < 649; ++x) {
      ASSERT_EQ(drawn.Bitmap().pixel(x, y), replayed.Bitmap().pixel(x, y)) << x << ", " << y;
    }
  }
  const auto column = [&](int x) {
    int black = 0;
    for (int y = 0; y < 441; ++y) black += drawn.Bitmap().pixel(x, y) == PixelValue(kBlack);
    return black;
  };
  // Column 65 (x = -3.98) lies on the steep stretch: black from top to bottom but for the labels.
  EXPECT_GT(column(65), 400);
  EXPECT_EQ(column(200), 1) << "only the x axis, as neither ticks nor the line reach there";
}

// A picture no pixel wide: the line has no column, so nothing of it is computed, and the
// drawing goes on to the crossings and the ticks as on any other picture. With a of about
// 2^499 and limits of 2^16380, the first column would overflow; the ticks instead meet the
// limits that no 64-bit integer holds.
TEST_F(DrawTest, APictureNoPixelWideComputesNoColumnOfTheGraph) {
  TPlotRequest request;
  request.a = Real::FromBits(0x41F2, 0xC492FF467A0C9466);  // 0x62497fa33d064a33p+437
  request.b = Real(3);
  request.Xmax = request.Ymax = Real::FromBits(0x3FFF + 16380, 0x8000000000000000);
  request.Xmin = request.Ymin = Real::FromBits(0x8000 | (0x3FFF + 16380), 0x8000000000000000);
  request.x0 = (-request.b) / request.a;
  request.x0Text = "-0.00";
  request.bText = "3.00";
  request.XminText = request.YminText = "-2^16380";
  request.XmaxText = request.YmaxText = "2^16380";

  RecordingPicture picture(0, 441);
  EXPECT_THROW(Draw(request, picture), InvalidFloatingPointOperation);
  const std::vector<PaintOperation>& operations = picture.canvas().operations();
  // The labels, no x axis, the y axis on column 0, and both crossing labels of a rising line.
  ASSERT_EQ(operations.size(), 7u + 443u + 2u);
  EXPECT_TRUE(operations[7].IsLine({0, 0}, {0, 0})) << operations[7];
  EXPECT_TRUE(operations[7 + 443].IsText({2, 226}, "-0.00")) << operations[7 + 443];
  EXPECT_TRUE(operations[7 + 444].IsText({-38, 211}, "3.00")) << operations[7 + 444];
  EXPECT_EQ(operations[7 + 444].state, kCrossingState);
  // The fault came at the ticks: the pen is back to one pixel and the font black.
  EXPECT_EQ(picture.canvas().State(), kTickState);
}

TEST_F(DrawTest, NextDrawingStartsFromTheSettingsAFaultLeft) {
  EXPECT_THROW(Draw(Request(Texts("1E20", "3")), picture_), InvalidFloatingPointOperation);
  Parts parts = DrawAndSplit(Texts("-2", "3"));
  ASSERT_EQ(parts.xAxis.size(), 649u);
  EXPECT_EQ(parts.xAxis[1].state.penWidth, 3) << "the axes are painted three pixels wide";
  EXPECT_EQ(parts.yAxis[1].state.penWidth, 3);

  EXPECT_THROW(Draw(Request(Texts("1E-30", "1")), picture_), InvalidFloatingPointOperation);
  parts = DrawAndSplit(Texts("-2", "3"));
  EXPECT_EQ(parts.labels[0].state, (PaintState{1, 10, kRed, kWhite})) << "the labels are red";
  EXPECT_EQ(parts.xAxis[1].state.penWidth, 1);
}

// Far-apart limits: the ticks lie closer than a pixel, and every column (row) between the
// outermost ticks gets one, in the order of the full loop, which ends at the last one. The
// recording canvas has no bitmap to clip to, so the rows 441 and 442 below the picture get theirs
// too, as in the full loop.
TEST_F(DrawTest, DenseTicksCoverEveryPixelBetweenTheOutermost) {
  const Parts parts = DrawAndSplit(Texts("1E10", "3", "1E9", "1E9"));
  std::vector<std::int64_t> columns, rows;
  for (std::int64_t i = 0; i < 649; ++i) columns.push_back(i);
  for (std::int64_t i = 442; i >= 0; --i) rows.push_back(i);
  EXPECT_EQ(TickColumns(parts, 221), columns);
  EXPECT_EQ(TickRows(parts, 324), rows);
  EXPECT_EQ(picture_.GetCanvas().settings().position, (Point{327, 0}));
}

// A recording canvas on a bitmap of its own size, which need not be the picture's: the bitmap
// keeps the size it was made at when the picture's size changes.
class BitmapRecordingCanvas final : public Canvas {
 public:
  explicit BitmapRecordingCanvas(PixelRect bitmap) : bitmap_(bitmap) {}

  PixelRect PaintableArea() const override { return bitmap_; }
  const std::vector<PaintOperation>& operations() const { return operations_; }

 protected:
  void PaintLine(Point from, Point to) override {
    Record({PaintOperation::Kind::kLine, from, to, {}, {}, {}});
  }
  std::int64_t PaintText(Point at, std::string_view text) override {
    Record({PaintOperation::Kind::kText, at, {}, std::string(text), {}, {}});
    return 0;
  }
  void PaintFill(const PixelRect& rect) override {
    Record({PaintOperation::Kind::kFill, {}, {}, {}, rect, {}});
  }

 private:
  void Record(PaintOperation operation) {
    const CanvasSettings& now = settings();
    operation.state = {now.penWidth, now.fontSizePoints, now.fontColor, now.brushColor};
    operations_.push_back(std::move(operation));
  }

  PixelRect bitmap_;
  std::vector<PaintOperation> operations_;
};

// The same positions, tick for tick, as a loop over every integer would give, within what the
// canvas can paint, on small pictures where that loop is cheap. The positions are computed here
// as the formulas write them.
TEST_F(DrawTest, DenseTicksMatchTheFullLoop) {
  constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
  const struct {
    int width, height;    // the picture's
    PixelRect paintable;  // the canvas's
    const char *xLimit, *yLimit;
  } cases[] = {
      {11, 7, {0, 0, 11, 7}, "30", "30"},
      {11, 7, {0, 0, 11, 7}, "25.9", "25.9"},
      {40, 3, {0, 0, 40, 3}, "1000.5", "1000.5"},
      {2, 30, {0, 0, 2, 30}, "77", "77"},
      {11, 7, {-kFar, -kFar, kFar, kFar}, "30", "30"},  // no bitmap: nothing clipped
      // The picture shrank by a row after the bitmap was made: the bitmap's last row gets its
      // tick, as in the full loop.
      {649, 440, {0, 0, 649, 441}, "5", "1000"},
      {600, 300, {0, 0, 649, 441}, "5000", "5000"},  // shrank both ways
      {649, 441, {0, 0, 300, 200}, "5000", "5000"},  // grew
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " on " +
                 std::to_string(c.paintable.right) + " x " + std::to_string(c.paintable.bottom) +
                 ", limits " + c.xLimit + " and " + c.yLimit);
    BitmapRecordingCanvas canvas(c.paintable);
    FixedPicture picture(c.width, c.height, canvas);
    const TPlotRequest request = Request(Texts("1", "0", c.xLimit, c.yLimit));
    Draw(request, picture);
    const Parts parts = Split(canvas.operations(), 0, c.width, c.height);
    const std::int64_t xr = c.width - 1, yr = c.height + 1, cx = (xr + 1) / 2, cy = (yr + 1) / 2;
    std::vector<std::int64_t> columns, rows;
    for (std::int64_t k = TruncToInt(request.Xmin); k <= TruncToInt(request.Xmax); ++k) {
      const std::int64_t q = TruncToInt((Real(k) * Real(xr)) / (request.Xmax - request.Xmin)) + cx;
      if (q >= c.paintable.left && q < c.paintable.right &&
          (columns.empty() || columns.back() != q)) {
        columns.push_back(q);
      }
    }
    for (std::int64_t k = TruncToInt(request.Ymin); k <= TruncToInt(request.Ymax); ++k) {
      const std::int64_t q = cy - TruncToInt((Real(k) * Real(yr)) / (request.Ymax - request.Ymin));
      if (q >= c.paintable.top && q < c.paintable.bottom && (rows.empty() || rows.back() != q)) {
        rows.push_back(q);
      }
    }
    EXPECT_EQ(TickColumns(parts, cy), columns);
    EXPECT_EQ(TickRows(parts, cx), rows);
  }
}

// Limits at the ends of the 64-bit range: no loop over 2^64 integers, no overflow; a tick on
// every column, and on every row from 0 to yr.
TEST_F(DrawTest, TicksNearTheEndsOfTheIntegerRange) {
  const Parts parts = DrawAndSplit(Texts("1", "0", "9.2E18", "9.2E18"));
  EXPECT_EQ(parts.xTicks.size(), 649u);
  EXPECT_EQ(parts.yTicks.size(), 443u);
}

// At device-pixel ratio r the drawing is the ratio-1 drawing at r times the detail. A handful of
// requests, each drawn as "Kreslení" and then "Nové zadání" with the next a and b, at ratio 1 and
// at r, on pictures of the laid-out size in device pixels, checked against each other.
struct RatioRequest {
  const char* name;
  std::vector<PlotTexts> lines;
  // For one line with ticks apart: Xmax - Xmin, and the line's rows per column at ratio 1.
  int xExtent = 0;
  double slope = 0;
};

struct DrawnAt {
  PixelSize size;
  std::vector<PaintOperation> operations;  // as recorded at the ratio
  PixelBuffer bitmap;                      // as painted at the ratio
};

DrawnAt DrawAtRatio(const RatioRequest& request, double r) {
  const PixelRatio ratio(r);
  const PixelSize size{static_cast<int>(ratio.Scaled(kLaidOutPictureWidth)),
                       static_cast<int>(ratio.Scaled(kLaidOutPictureHeight))};
  RecordingPicture recording(size.width, size.height, ratio);
  BitmapCanvas canvas([size] { return size; }, r);
  FixedPicture painted(size.width, size.height, canvas);
  for (const PlotTexts& line : request.lines) {
    Draw(Request(line), recording);
    Draw(Request(line), painted);
  }
  return DrawnAt{size, recording.canvas().operations(), canvas.Bitmap()};
}

struct TextCell {
  std::string text;
  std::int64_t left, top, right, bottom;
};

std::vector<TextCell> TextCells(const DrawnAt& drawn, double r) {
  std::vector<TextCell> cells;
  for (const PaintOperation& operation : drawn.operations) {
    if (operation.kind != PaintOperation::Kind::kText) continue;
    const GlyphTable& table =
        GlyphTableFor(ScaledFontPixelHeight(operation.state.fontSizePoints, r));
    cells.push_back({operation.text, operation.from.x, operation.from.y,
                     operation.from.x + TextWidth(table, operation.text),
                     operation.from.y + table.CellHeight()});
  }
  return cells;
}

bool IsBlack(const PixelBuffer& bitmap, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < bitmap.width() && y < bitmap.height() &&
         bitmap.pixel(static_cast<int>(x), static_cast<int>(y)) == PixelValue(kBlack);
}

// The black run through (x, y) along a column (or a row): its first and last pixel.
std::pair<std::int64_t, std::int64_t> BlackRun(const PixelBuffer& bitmap, std::int64_t x,
                                               std::int64_t y, bool alongColumn) {
  const auto at = [&](std::int64_t step) {
    return alongColumn ? IsBlack(bitmap, x, y + step) : IsBlack(bitmap, x + step, y);
  };
  std::int64_t before = 0, after = 0;
  while (at(before - 1)) --before;
  while (at(after + 1)) ++after;
  return {(alongColumn ? y : x) + before, (alongColumn ? y : x) + after};
}

// The thickness of the axis most columns (or rows) show across it.
std::int64_t UsualAxisThickness(const PixelBuffer& bitmap, std::int64_t axis, bool xAxis) {
  std::map<std::int64_t, int> counts;
  const int along = xAxis ? bitmap.width() : bitmap.height();
  for (int i = 0; i < along; ++i) {
    const auto [first, last] =
        xAxis ? BlackRun(bitmap, i, axis, true) : BlackRun(bitmap, axis, i, false);
    ++counts[last - first + 1];
  }
  std::int64_t usual = 0;
  int most = 0;
  for (const auto& [thickness, count] : counts) {
    if (count > most) usual = thickness, most = count;
  }
  return usual;
}

class DrawAtPixelRatioTest : public ::testing::TestWithParam<double> {};

TEST_P(DrawAtPixelRatioTest, IsTheRatioOneDrawingAtRTimesTheDetail) {
  const double r = GetParam();
  const PixelRatio ratio(r);
  const RatioRequest requests[] = {
      {"initial", {Texts("-2", "3")}, 10, 442.0 / 648},
      {"long crossing labels", {{"3", "12345.678", "-5000", "5000", "-50000", "50000"}}},
      {"extreme limits", {{"1E10", "3", "-1E9", "1E9", "-1E9", "1E9"}}},
      {"negative slope", {Texts("-0.5", "-4", "8", "6")}, 16, 0.5 * 16 / 648 / 12 * 442},
      {"three lines", {Texts("-2", "3"), Texts("1", "0"), Texts("0.5", "-2")}},
  };
  for (const RatioRequest& request : requests) {
    SCOPED_TRACE(std::string(request.name) + " at ratio " + std::to_string(r));
    const DrawnAt one = DrawAtRatio(request, 1);
    const DrawnAt scaled = DrawAtRatio(request, r);

    // The bitmap has the laid-out size in device pixels.
    EXPECT_EQ(scaled.size, (PixelSize{static_cast<int>(std::lround(649 * r)),
                                      static_cast<int>(std::lround(441 * r))}));
    EXPECT_EQ(scaled.bitmap.size(), scaled.size);

    // Every text at the ratio-1 text's place times r, to a pixel; none the ratio-1 picture
    // shows whole is cut. The crossing labels stand where the crossing, truncated to a whole
    // pixel, is: at ratio 1 that drops up to a pixel, r pixels at ratio r, where the finer
    // pixels find the crossing more closely.
    const std::vector<TextCell> cellsAtOne = TextCells(one, 1);
    const std::vector<TextCell> cells = TextCells(scaled, r);
    ASSERT_EQ(cells.size(), cellsAtOne.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const TextCell& at = cells[i];
      const TextCell& atOne = cellsAtOne[i];
      SCOPED_TRACE("text \"" + at.text + "\"");
      EXPECT_EQ(at.text, atOne.text);
      const bool crossing = i % 9 >= 7;  // after each drawing's seven limit and axis labels
      const double tolerance = crossing ? r + 1 : 1;
      EXPECT_LE(std::abs(at.left - std::lround(atOne.left * r)), tolerance) << at.left;
      EXPECT_LE(std::abs(at.top - std::lround(atOne.top * r)), tolerance) << at.top;
      const bool wholeAtOne =
          atOne.left >= 0 && atOne.top >= 0 && atOne.right <= 649 && atOne.bottom <= 441;
      if (wholeAtOne) {
        EXPECT_TRUE(at.left >= 0 && at.top >= 0 && at.right <= scaled.size.width &&
                    at.bottom <= scaled.size.height)
            << "cut: " << at.left << ", " << at.top << " to " << at.right << ", " << at.bottom;
      }
    }

    // The pens: the axes about r pixels thick, the ticks as wide and 3r long on either side,
    // the line about 3r pixels wide; all of an odd width, centred on their row or column.
    const std::int64_t xr = scaled.size.width - 1, yr = scaled.size.height + 1;
    const std::int64_t cx = (xr + 1) / 2, cy = (yr + 1) / 2;
    const std::int64_t thin = ratio.PenWidth(1), wide = ratio.PenWidth(3);
    EXPECT_NEAR(thin, r, 1.0);
    EXPECT_NEAR(wide, 3 * r, 1.0);
    if (request.xExtent != 0) {
      EXPECT_EQ(UsualAxisThickness(scaled.bitmap, cy, true), thin);
      EXPECT_EQ(UsualAxisThickness(scaled.bitmap, cx, false), thin);
      // The tick of x = -1, clear of the labels and the line.
      const std::int64_t q = -xr / request.xExtent + cx;
      const std::int64_t arm = ratio.Scaled(3);
      const std::int64_t above = cy - thin / 2 - 1;  // just above the axis's stroke
      const auto [left, right] = BlackRun(scaled.bitmap, q, above, false);
      EXPECT_EQ(right - left + 1, thin);
      EXPECT_EQ(left + right, 2 * q) << "centred on its column";
      const auto [top, bottom] = BlackRun(scaled.bitmap, q, cy, true);
      EXPECT_EQ(top, cy - arm - thin / 2);
      // A one-pixel line leaves out its end point; a wider pen's round end reaches past it.
      EXPECT_EQ(bottom, thin == 1 ? cy + arm - 1 : cy + arm + thin / 2);
      // The line, with slope s on the picture, across a column away from the axes: a stroke w
      // wide covers about w sqrt(1 + s^2) rows of it.
      const std::int64_t column = xr / 5;
      const auto [lineTop, lineBottom] = BlackRun(
          scaled.bitmap, column,
          [&] {
            for (std::int64_t y = 0; y < scaled.size.height; ++y) {
              if (IsBlack(scaled.bitmap, column, y) && std::abs(y - cy) > 2 * wide) return y;
            }
            return std::int64_t{0};
          }(),
          true);
      EXPECT_NEAR(static_cast<double>(lineBottom - lineTop + 1),
                  static_cast<double>(wide) * std::sqrt(1 + request.slope * request.slope), 1.0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, DrawAtPixelRatioTest, ::testing::Values(1.25, 1.5, 2.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "r" + std::to_string(static_cast<int>(info.param * 100));
                         });

}  // namespace
}  // namespace pramik
