// The bitmap canvas's pixel rules, pixel for pixel on small bitmaps, and the initial request
// rendered on the laid-out 649 x 441 bitmap.
#include "platform/bitmap_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QTest>

#include <cstdint>
#include <limits>
#include <random>
#include <variant>

#include "graph/draw.h"
#include "graph/validation.h"
#include "platform/fonts.h"

namespace pramik {
namespace {

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr Color kGreen{0, 160, 0};

// A pixel as a character: '.' white, '#' black, 'r' red, 'g' green, '?' anything else.
char Kind(QRgb pixel) {
  switch (pixel & 0xffffff) {
    case 0xffffff:
      return '.';
    case 0x000000:
      return '#';
    case 0xff0000:
      return 'r';
    case 0x00a000:
      return 'g';
    default:
      return '?';
  }
}

char KindAt(const QImage& bitmap, int x, int y) {
  return Kind(bitmap.pixel(x, y));
}

QStringList Art(const QImage& bitmap, const QRect& area) {
  QStringList rows;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    QString row;
    for (int x = area.left(); x <= area.right(); ++x) row += QChar(KindAt(bitmap, x, y));
    rows << row;
  }
  return rows;
}

QStringList Art(const QImage& bitmap) {
  return Art(bitmap, bitmap.rect());
}

BitmapCanvas SmallCanvas(int width, int height) {
  return BitmapCanvas([width, height] { return QSize(width, height); });
}

}  // namespace

class BitmapCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(StandInFamily().contains("Liberation Sans")); }

  // One-pixel lines: no end point, nothing for zero length, Bresenham with a half going on toward
  // the end, clipped before rasterising (the 64-bit extremes would take forever otherwise).
  void thinLines_data() {
    QTest::addColumn<qint64>("x0");
    QTest::addColumn<qint64>("y0");
    QTest::addColumn<qint64>("x1");
    QTest::addColumn<qint64>("y1");
    QTest::addColumn<QStringList>("expected");
    const auto add = [](const char* name, qint64 x0, qint64 y0, qint64 x1, qint64 y1,
                        QStringList art) { QTest::newRow(name) << x0 << y0 << x1 << y1 << art; };
    add("horizontal", 1, 1, 5, 1,
        {"........", ".####...", "........", "........", "........", "........"});
    add("horizontal, leftward", 5, 1, 1, 1,
        {"........", "..####..", "........", "........", "........", "........"});
    add("vertical", 2, 0, 2, 3,
        {"..#.....", "..#.....", "..#.....", "........", "........", "........"});
    add("one step right", 2, 2, 3, 2,
        {"........", "........", "..#.....", "........", "........", "........"});
    add("one step up", 2, 2, 2, 1,
        {"........", "........", "..#.....", "........", "........", "........"});
    add("zero length", 3, 3, 3, 3,
        {"........", "........", "........", "........", "........", "........"});
    add("diagonal", 0, 0, 4, 4,
        {"#.......", ".#......", "..#.....", "...#....", "........", "........"});
    add("shallow", 0, 0, 6, 2,
        {"##......", "..###...", ".....#..", "........", "........", "........"});
    add("half rounds on toward the end", 0, 0, 4, 2,
        {"#.......", ".##.....", "...#....", "........", "........", "........"});
    add("half, reversed", 4, 2, 0, 0,
        {".#......", "..##....", "....#...", "........", "........", "........"});
    add("steep", 1, 0, 3, 5,
        {".#......", ".#......", "..#.....", "..#.....", "...#....", "........"});
    add("clipped diagonal", -3, -3, 10, 10,
        {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.."});
    add("clipped horizontal", -4, 2, 12, 2,
        {"........", "........", "########", "........", "........", "........"});
    add("row -66 to 10^12", 3, -66, 3, 1000000000000,
        {"...#....", "...#....", "...#....", "...#....", "...#....", "...#...."});
    add("64-bit diagonal", kMin, kMin, kMax, kMax,
        {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.."});
    // Column 3.5 and a little more on every visible row: rounds to 4.
    add("64-bit steep", 0, kMin, 7, kMax,
        {"....#...", "....#...", "....#...", "....#...", "....#...", "....#..."});
    add("64-bit horizontal, leftward", kMax, 3, kMin, 3,
        {"........", "........", "........", "########", "........", "........"});
    add("wholly outside", -10, -10, -2, 20,
        {"........", "........", "........", "........", "........", "........"});
  }

  void thinLines() {
    QFETCH(qint64, x0);
    QFETCH(qint64, y0);
    QFETCH(qint64, x1);
    QFETCH(qint64, y1);
    QFETCH(QStringList, expected);
    BitmapCanvas canvas = SmallCanvas(8, 6);
    canvas.MoveTo({x0, y0});
    canvas.LineTo({x1, y1});
    QCOMPARE(Art(canvas.Bitmap()), expected);
    QCOMPARE(canvas.settings().position, (Point{x1, y1}));
  }

  // Wider pens: every pixel whose centre lies within half the width of the segment.
  void wideLines_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("x0");
    QTest::addColumn<qint64>("y0");
    QTest::addColumn<qint64>("x1");
    QTest::addColumn<qint64>("y1");
    QTest::addColumn<QStringList>("expected");
    const auto add = [](const char* name, int width, qint64 x0, qint64 y0, qint64 x1, qint64 y1,
                        QStringList art) {
      QTest::newRow(name) << width << x0 << y0 << x1 << y1 << art;
    };
    add("3, horizontal: round ends reach one pixel past", 3, 2, 3, 6, 3,
        {"..........", "..........", ".#######..", ".#######..", ".#######..", "..........",
         "..........", ".........."});
    add("3, zero length: a dot", 3, 4, 4, 4, 4,
        {"..........", "..........", "..........", "...###....", "...###....", "...###....",
         "..........", ".........."});
    add("2, horizontal", 2, 2, 3, 6, 3,
        {"..........", "..........", "..#####...", ".#######..", "..#####...", "..........",
         "..........", ".........."});
    add("3, diagonal", 3, 1, 1, 6, 6,
        {"###.......", "####......", "#####.....", ".#####....", "..#####...", "...#####..",
         "....####..", ".....###.."});
    add("3, shallow", 3, 1, 2, 8, 4,
        {"..........", "###.......", "#######...", "##########", "...#######", ".......###",
         "..........", ".........."});
    add("5, steep", 5, 4, 0, 5, 7,
        {"..#####...", "..#####...", "..#####...", "..#####...", "...#####..", "...#####..",
         "...#####..", "...#####.."});
    add("4, vertical", 4, 4, 1, 4, 5,
        {"...###....", "..#####...", "..#####...", "..#####...", "..#####...", "..#####...",
         "...###....", "....#....."});
    add("3, clipped", 3, -100, 3, 100, 3,
        {"..........", "..........", "##########", "##########", "##########", "..........",
         "..........", ".........."});
    add("3, rows -10^12 to 10^12", 3, 4, -1000000000000, 5, 1000000000000,
        {"...####...", "....###...", "....###...", "....###...", "....###...", "....###...",
         "....###...", "....###..."});
    add("3, rows -10^15 to 10^15", 3, 4, -1000000000000000, 5, 1000000000000000,
        {"...####...", "....###...", "....###...", "....###...", "....###...", "....###...",
         "....###...", "....###..."});
    add("3, the 64-bit rows", 3, 3, kMin, 4, kMax,
        {"...###....", "...###....", "...###....", "...###....", "...###....", "...###....",
         "...###....", "...###...."});
    add("3, the 64-bit diagonal", 3, kMin, kMin, kMax, kMax,
        {"###.......", "####......", "#####.....", ".#####....", "..#####...", "...#####..",
         "....#####.", ".....#####"});
    add("3, 2^62 columns", 3, -(qint64{1} << 62), 5, qint64{1} << 62, 2,
        {"..........", "..........", "##########", "##########", "##########", "#.........",
         "..........", ".........."});
  }

  void wideLines() {
    QFETCH(int, width);
    QFETCH(qint64, x0);
    QFETCH(qint64, y0);
    QFETCH(qint64, x1);
    QFETCH(qint64, y1);
    QFETCH(QStringList, expected);
    BitmapCanvas canvas = SmallCanvas(10, 8);
    canvas.SetPenWidth(width);
    canvas.MoveTo({x0, y0});
    canvas.LineTo({x1, y1});
    QCOMPARE(Art(canvas.Bitmap()), expected);
  }

  // Random segments, short and long, near and far, against the rule computed here in plain
  // integers: within w / 2 of the nearest point of the segment.
  void wideLinesFollowTheDistanceRule() {
    __extension__ typedef __int128 Wide;
    std::mt19937_64 random(20261215);
    for (int round = 0; round < 400; ++round) {
      const bool far = round % 4 == 3;
      const qint64 spread = far ? qint64{1} << 28 : 50;
      std::uniform_int_distribution<qint64> coordinate(-spread, spread + 40);
      std::uniform_int_distribution<int> widths(2, 7);
      const qint64 x0 = coordinate(random), y0 = coordinate(random);
      qint64 x1 = coordinate(random), y1 = coordinate(random);
      if (round % 5 == 0) {  // short ones, as the graph draws them
        x1 = x0 + round % 3 - 1;
        y1 = y0 + (round / 5) % 5 - 2;
      }
      if (far) {  // through the bitmap: mirror the start about a pixel on it
        x1 = 2 * (round % 40) - x0;
        y1 = 2 * (round % 30) - y0;
      }
      const int width = widths(random);
      const Wide dx = x1 - x0, dy = y1 - y0, length = dx * dx + dy * dy, square = width * width;
      QStringList expected;
      for (qint64 y = 0; y < 30; ++y) {
        QString row;
        for (qint64 x = 0; x < 40; ++x) {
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
        expected << row;
      }
      BitmapCanvas canvas = SmallCanvas(40, 30);
      canvas.SetPenWidth(width);
      canvas.MoveTo({x0, y0});
      canvas.LineTo({x1, y1});
      QVERIFY2(Art(canvas.Bitmap()) == expected,
               qPrintable(QString("width %1 from (%2, %3) to (%4, %5)")
                              .arg(width)
                              .arg(x0)
                              .arg(y0)
                              .arg(x1)
                              .arg(y1)));
    }
  }

  void fills_data() {
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<qint64>("right");
    QTest::addColumn<qint64>("bottom");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("right column and bottom row excluded")
        << qint64{2} << qint64{1} << qint64{5} << qint64{4}
        << QStringList{"......", "..ggg.", "..ggg.", "..ggg.", "......"};
    QTest::newRow("clipped") << kMin << qint64{-1000000000000} << kMax << qint64{2}
                             << QStringList{"gggggg", "gggggg", "......", "......", "......"};
    QTest::newRow("reversed: nothing")
        << qint64{5} << qint64{4} << qint64{2} << qint64{1}
        << QStringList{"......", "......", "......", "......", "......"};
  }

  void fills() {
    QFETCH(qint64, left);
    QFETCH(qint64, top);
    QFETCH(qint64, right);
    QFETCH(qint64, bottom);
    QFETCH(QStringList, expected);
    BitmapCanvas canvas = SmallCanvas(6, 5);
    canvas.SetBrushColor(kGreen);
    canvas.FillRect({left, top, right, bottom});
    QCOMPARE(Art(canvas.Bitmap()), expected);
  }

  // A text fills its cell with the brush colour, then draws unantialiased glyphs of the pinned
  // face at the font's pixel height in the font colour, and nothing outside the cell.
  void texts_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<QString>("text");
    QTest::newRow("10 pt") << 10 << 13 << "-10";
    QTest::newRow("8 pt") << 8 << 11 << "1.50";
    QTest::newRow("UTF-8") << 8 << 11 << QString::fromUtf8("−0,5 Kč");
    QTest::newRow("long: drawn straight on") << 10 << 13 << QString(300, '7');
  }

  void texts() {
    QFETCH(int, points);
    QFETCH(int, pixelHeight);
    QFETCH(QString, text);
    QCOMPARE(FontPixelHeight(points), pixelHeight);
    const QFontMetrics metrics(StandInFont(pixelHeight));
    const QRect cell(7, 5, metrics.horizontalAdvance(text), metrics.height());

    BitmapCanvas canvas = SmallCanvas(cell.right() + 8, cell.bottom() + 6);
    canvas.SetFontSize(points);
    canvas.SetFontColor(kRed);
    canvas.SetBrushColor(kGreen);
    const QByteArray utf8 = text.toUtf8();
    canvas.TextOut({cell.left(), cell.top()}, std::string_view(utf8.data(), utf8.size()));
    QCOMPARE(canvas.settings().position, (Point{cell.left() + cell.width(), cell.top()}));

    const QImage& bitmap = canvas.Bitmap();
    int red = 0, inkTop = bitmap.height(), inkBottom = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        const char pixel = KindAt(bitmap, x, y);
        if (!cell.contains(x, y)) {
          QVERIFY2(pixel == '.',
                   qPrintable(QString("painted outside the cell at %1, %2").arg(x).arg(y)));
        } else if (pixel == 'r') {
          ++red;
          inkTop = qMin(inkTop, y);
          inkBottom = qMax(inkBottom, y);
        } else {
          QVERIFY2(pixel == 'g',
                   qPrintable(QString("neither brush nor font at %1, %2").arg(x).arg(y)));
        }
      }
    }
    QVERIFY(red > 0);
    // Digits stand about as high as the face's cap height.
    QVERIFY(inkBottom - inkTop + 1 >= pixelHeight * 6 / 10);

    // The glyphs are the ones Qt draws, wherever the text stands, the bitmap's edges included.
    QImage expected = bitmap.copy();
    const QPoint elsewhere[] = {{2, 3}, {-4, -6}, {int(bitmap.width()) - 5, 1}};
    QPainter painter(&expected);
    painter.setFont(StandInFont(pixelHeight));
    painter.setPen(QColor(255, 0, 0));
    for (const QPoint& corner : elsewhere) {
      painter.fillRect(QRect(corner, cell.size()), QColor(0, 160, 0));
      painter.drawText(corner + QPoint(0, metrics.ascent()), text);
      canvas.TextOut({corner.x(), corner.y()}, std::string_view(utf8.data(), utf8.size()));
    }
    painter.end();
    QCOMPARE(Art(canvas.Bitmap()), Art(expected));
  }

  void textsFarOutsideAreNotPainted() {
    BitmapCanvas canvas = SmallCanvas(20, 10);
    canvas.TextOut({kMax - 2, 0}, "123");
    QCOMPARE(canvas.settings().position.x, kMax);  // saturated, not wrapped
    canvas.TextOut({-1000, 2}, "123");
    canvas.TextOut({3, kMin}, "123");
    QCOMPARE(Art(canvas.Bitmap()).join(""), QString(200, '.'));
  }

  // The bitmap is made on the first painting, fill or brush change, white, at the size asked
  // then; the size asked later no longer matters.
  void bitmapIsMadeOnFirstUse() {
    QSize size(4, 3);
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
    QVERIFY(!canvas.HasBitmap());
    QCOMPARE(asked, 0);

    canvas.SetBrushColor(kWhite);
    QVERIFY(canvas.HasBitmap());
    QCOMPARE(asked, 1);
    QCOMPARE(changes, 1);
    QCOMPARE(Art(canvas.Bitmap()), (QStringList{"....", "....", "...."}));

    size = QSize(100, 100);
    canvas.SetPenWidth(1);
    canvas.LineTo({3, 1});
    QCOMPARE(asked, 1);
    QCOMPARE(changes, 2);
    QCOMPARE(canvas.Bitmap().size(), QSize(4, 3));
    QCOMPARE(Art(canvas.Bitmap()), (QStringList{"....", ".##.", "...."}));
  }

  void zeroLengthLineStillMakesTheBitmap() {
    BitmapCanvas canvas = SmallCanvas(3, 2);
    canvas.LineTo({0, 0});
    QVERIFY(canvas.HasBitmap());
    QCOMPARE(Art(canvas.Bitmap()), (QStringList{"...", "..."}));
  }

  // The initial request (a -2, b 3, limits 5 and 10) on the laid-out bitmap.
  void initialRequestRendered() {
    const ValidationResult result = Validate(PlotTexts{"-2", "3", "-5", "5", "-10", "10"});
    QVERIFY(std::holds_alternative<TPlotRequest>(result));
    BitmapCanvas canvas = SmallCanvas(649, 441);
    FixedPicture picture(649, 441, canvas, /*visible=*/false);
    Draw(std::get<TPlotRequest>(result), picture);
    QVERIFY(picture.IsVisible());
    const QImage& bitmap = canvas.Bitmap();
    QCOMPARE(bitmap.size(), QSize(649, 441));
    QCOMPARE(bitmap.format(), QImage::Format_RGB32);
    const auto at = [&](int x, int y) { return KindAt(bitmap, x, y); };

    for (int x = 0; x < 649; ++x) QCOMPARE(at(x, 221), '#');
    for (int y = 0; y < 441; ++y) QCOMPARE(at(324, y), '#');
    // The line enters at the top around column 97 and ends on its last point with a round end.
    QCOMPARE(at(97, 0), '#');
    QCOMPARE(at(648, 376), '#');
    QCOMPARE(at(648, 377), '#');
    QCOMPARE(at(648, 378), '.');
    QCOMPARE(at(0, 0), '.');

    const QFontMetrics large(StandInFont(13));
    const QFontMetrics small(StandInFont(11));
    const auto cell = [](const QFontMetrics& metrics, int x, int y, const char* text) {
      return QRect(x, y, metrics.horizontalAdvance(QString::fromUtf8(text)), metrics.height());
    };
    const QRect labels[] = {
        cell(large, 5, 226, "-5"), cell(large, 635, 226, "5"), cell(large, 334, 425, "-10"),
        cell(large, 334, 2, "10"), cell(large, 329, 226, "0"), cell(large, 635, 203, "x"),
        cell(large, 314, 1, "y"),
    };
    const QRect crossings[] = {cell(small, 403, 226, "1.50"), cell(small, 339, 145, "3.00")};
    int redIn[2] = {0, 0};
    for (int y = 0; y < 441; ++y) {
      for (int x = 0; x < 649; ++x) {
        const char pixel = at(x, y);
        QVERIFY2(pixel == '.' || pixel == '#' || pixel == 'r',
                 qPrintable(QString("a colour of its own at %1, %2").arg(x).arg(y)));
        if (pixel == 'r') {
          const int which =
              crossings[0].contains(x, y) ? 0 : (crossings[1].contains(x, y) ? 1 : -1);
          QVERIFY2(which >= 0,
                   qPrintable(QString("red outside the crossings at %1, %2").arg(x).arg(y)));
          ++redIn[which];
        } else if (pixel == '#') {
          // Black belongs to an axis with its ticks, a label, or the line (row -66 + 442 x / 648).
          bool expected = (y >= 218 && y <= 223) || (x >= 321 && x <= 326);
          for (const QRect& label : labels) expected = expected || label.contains(x, y);
          const double lineRow = -66.0 + 442.0 * x / 648.0;
          expected = expected || (y >= lineRow - 3 && y <= lineRow + 3);
          QVERIFY2(expected, qPrintable(QString("stray black at %1, %2").arg(x).arg(y)));
        }
      }
    }
    QVERIFY(redIn[0] > 0);
    QVERIFY(redIn[1] > 0);
  }
};

}  // namespace pramik

QTEST_MAIN(pramik::BitmapCanvasTest)
#include "bitmap_canvas_test.moc"
