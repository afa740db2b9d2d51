// The SVG canvas on its own: what each painting operation becomes, read back with an XML parser.
// The whole drawing through it is checked by the pramik-plot tests.
#include "platform/svg_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>
#include <QXmlStreamReader>

#include "platform/fonts.h"

namespace pramik {
namespace {

struct Element {
  QString name;
  QXmlStreamAttributes attributes;
  QString text;
  QString Attribute(const char* attributeName) const {
    return attributes.value(QLatin1String(attributeName)).toString();
  }
};

// The elements inside the root, in document order; fails the test if the XML is not well formed.
std::vector<Element> Elements(const QByteArray& document) {
  std::vector<Element> elements;
  QXmlStreamReader reader(document);
  int depth = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      ++depth;
      if (depth == 2) elements.push_back({reader.name().toString(), reader.attributes(), {}});
    } else if (reader.isEndElement()) {
      --depth;
    } else if (reader.isCharacters() && depth == 2) {
      elements.back().text += reader.text();
    }
  }
  if (reader.hasError()) {
    qWarning() << reader.errorString() << "at line" << reader.lineNumber();
    return {};
  }
  return elements;
}

std::vector<Element> Named(const std::vector<Element>& elements, const char* name) {
  std::vector<Element> found;
  for (const Element& element : elements) {
    if (element.name == QLatin1String(name)) found.push_back(element);
  }
  return found;
}

}  // namespace

class SvgCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  void startsAsAWhitePictureOfItsSize() {
    const SvgCanvas canvas(649, 441);
    QXmlStreamReader reader(canvas.Document());
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("svg"));
    QCOMPARE(reader.attributes().value("viewBox").toString(), QStringLiteral("0 0 649 441"));
    const std::vector<Element> elements = Elements(canvas.Document());
    QCOMPARE(elements.size(), 1u);
    QCOMPARE(elements[0].Attribute("fill"), QStringLiteral("#ffffff"));
    QCOMPARE(elements[0].Attribute("width"), QStringLiteral("649"));
  }

  // One pixel at a time, as the axes are drawn: one stroke that covers the painted columns and
  // stops where the bitmap leaves out the end point.
  void onePixelStepsBecomeOneStrokeWithoutTheEndPoint() {
    SvgCanvas canvas(649, 441);
    canvas.MoveTo({0, 221});
    for (int column = 0; column <= 648; ++column) canvas.LineTo({column, 221});
    canvas.MoveTo({324, 0});
    for (int row = 0; row <= 442; ++row) canvas.LineTo({324, row});
    canvas.MoveTo({65, 218});
    canvas.LineTo({65, 224});
    canvas.MoveTo({10, 10});
    canvas.LineTo({10, 10});  // zero length: nothing

    const std::vector<Element> lines = Named(Elements(canvas.Document()), "line");
    QCOMPARE(lines.size(), 3u);
    const auto ends = [](const Element& line) {
      return QStringList{line.Attribute("x1"), line.Attribute("y1"), line.Attribute("x2"),
                         line.Attribute("y2")}
          .join(' ');
    };
    QCOMPARE(ends(lines[0]), QStringLiteral("0 221.5 648 221.5"));
    QCOMPARE(ends(lines[1]), QStringLiteral("324.5 0 324.5 442"));
    QCOMPARE(ends(lines[2]), QStringLiteral("65.5 218 65.5 224"));
    for (const Element& line : lines) {
      QCOMPARE(line.Attribute("stroke-width"), QStringLiteral("1"));
      QCOMPARE(line.Attribute("stroke-linecap"), QStringLiteral("butt"));
    }
  }

  // The graph: a wide pen through the pixel centres with round ends, one polyline; the far end
  // of a line towards a point 10^18 pixels away is cut just outside the picture.
  void widePenLinesBecomeOnePolylineCutOutsideThePicture() {
    SvgCanvas canvas(100, 50);
    canvas.SetPenWidth(3);
    canvas.MoveTo({0, -66});
    canvas.LineTo({1, -66});
    canvas.LineTo({2, -65});
    canvas.LineTo({40, 25});
    canvas.LineTo({40, 1'000'000'000'000'000'000});
    canvas.SetPenWidth(1);
    canvas.MoveTo({0, 0});
    canvas.LineTo({1, 1});

    const std::vector<Element> elements = Elements(canvas.Document());
    const std::vector<Element> polylines = Named(elements, "polyline");
    QCOMPARE(polylines.size(), 1u);
    QCOMPARE(polylines[0].Attribute("stroke-width"), QStringLiteral("3"));
    QCOMPARE(polylines[0].Attribute("stroke-linecap"), QStringLiteral("round"));
    QCOMPARE(polylines[0].Attribute("stroke-linejoin"), QStringLiteral("round"));
    // The first two segments lie wholly above the picture's margin; the third is cut where it
    // enters it, the last where it leaves it.
    const QStringList points = polylines[0].Attribute("points").split(' ');
    QCOMPARE(points.size(), 3);
    QCOMPARE(points[0].split(',')[1], QStringLiteral("-5"));
    QCOMPARE(points[1], QStringLiteral("40.5,25.5"));
    QCOMPARE(points[2], QStringLiteral("40.5,55"));
    QCOMPARE(Named(elements, "line").size(), 1u);  // after the wide pen, in painting order
    QCOMPARE(elements.back().name, QStringLiteral("line"));
  }

  void texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("shown");
    QTest::newRow("label") << QStringLiteral("-10") << 334 << 425 << true;
    QTest::newRow("blanks kept") << QStringLiteral("  -5 ") << 5 << 226 << true;
    QTest::newRow("markup escaped") << QStringLiteral("<a & \"b\" 'c'>") << 0 << 0 << true;
    QTest::newRow("diacritics") << QStringLiteral("Kreslení") << 10 << 10 << true;
    QTest::newRow("partly left of the picture") << QStringLiteral("-8.00") << -18 << 226 << true;
    QTest::newRow("wholly below") << QStringLiteral("3.00") << 339 << 441 << false;
    QTest::newRow("far above") << QStringLiteral("3.00") << 339 << -2'000'000'000 << false;
  }

  // The cell is filled in the brush colour first; the text stands on the baseline at the top of
  // the cell plus the face's ascent, in the font colour, size and the stand-in face.
  void texts() {
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, shown);
    SvgCanvas canvas(649, 441);
    canvas.SetFontSize(10);
    canvas.SetFontColor(kRed);
    canvas.TextOut({x, y}, text.toStdString());
    const QFontMetrics metrics(StandInFont(13));
    QCOMPARE(canvas.settings().position.x, x + metrics.horizontalAdvance(text));

    const std::vector<Element> elements = Elements(canvas.Document());
    QVERIFY(!elements.empty());
    const std::vector<Element> texts = Named(elements, "text");
    if (!shown) {
      QCOMPARE(texts.size(), 0u);
      return;
    }
    QCOMPARE(texts.size(), 1u);
    QCOMPARE(elements.size(), 3u);
    const Element& cell = elements[1];
    QCOMPARE(cell.name, QStringLiteral("rect"));
    QCOMPARE(cell.Attribute("x").toInt(), x);
    QCOMPARE(cell.Attribute("y").toInt(), y);
    QCOMPARE(cell.Attribute("width").toInt(), metrics.horizontalAdvance(text));
    QCOMPARE(cell.Attribute("height").toInt(), metrics.height());
    QCOMPARE(cell.Attribute("fill"), QStringLiteral("#ffffff"));
    const Element& shownText = texts[0];
    QCOMPARE(shownText.text, text);
    QCOMPARE(shownText.Attribute("x").toInt(), x);
    QCOMPARE(shownText.Attribute("y").toInt(), y + metrics.ascent());
    QCOMPARE(shownText.Attribute("fill"), QStringLiteral("#ff0000"));
    QCOMPARE(shownText.Attribute("font-size"), QStringLiteral("13px"));
    QCOMPARE(shownText.Attribute("font-family"), StandInFamily());
  }

  void fillsAreCutToThePicture() {
    SvgCanvas canvas(649, 441);
    canvas.SetBrushColor(kRed);
    canvas.FillRect({0, 0, 798, 571});
    canvas.FillRect({-5, 10, 3, 12});
    canvas.FillRect({700, 0, 800, 10});  // wholly outside
    canvas.FillRect({10, 10, 5, 20});    // empty
    const std::vector<Element> rects = Named(Elements(canvas.Document()), "rect");
    QCOMPARE(rects.size(), 3u);
    const auto box = [](const Element& rect) {
      return QStringList{rect.Attribute("x"), rect.Attribute("y"), rect.Attribute("width"),
                         rect.Attribute("height"), rect.Attribute("fill")}
          .join(' ');
    };
    QCOMPARE(box(rects[1]), QStringLiteral("0 0 649 441 #ff0000"));
    QCOMPARE(box(rects[2]), QStringLiteral("0 10 3 2 #ff0000"));
  }
};

}  // namespace pramik

QTEST_MAIN(pramik::SvgCanvasTest)
#include "svg_canvas_test.moc"
