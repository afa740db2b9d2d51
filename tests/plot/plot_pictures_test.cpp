// pramik-plot's pictures against the window's: the PNG holds, pixel for pixel, the bitmap of the
// main window's picture after the same commands; the SVG, read by an XML parser, holds the texts
// the drawing painted at the cells it painted them (the labels of a run of lines on one set of
// axes once), and strokes of both pen widths.
#include <set>

#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "app/plot_document.h"
#include "graph/validation.h"
#include "picture/glyphs.h"
#include "platform/image_control.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_canvas.h"
#include "ui/unit1.h"

namespace pramik {
namespace {

using testing::RecordingBoxes;

// Runs pramik-plot with the arguments and "-o output"; true when it succeeded.
bool Plot(QStringList arguments, const QString& output) {
  arguments << QStringLiteral("-o") << output;
  QProcess process;
  process.start(QStringLiteral(PRAMIK_PLOT), arguments);
  if (!process.waitForFinished(60'000)) return false;
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    qWarning() << "pramik-plot" << arguments << "exited with" << process.exitCode()
               << process.readAllStandardError();
    return false;
  }
  return true;
}

QString Colour(Color colour) {
  return QStringLiteral("#%1%2%3")
      .arg(colour.red, 2, 16, QLatin1Char('0'))
      .arg(colour.green, 2, 16, QLatin1Char('0'))
      .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

}  // namespace

class PlotPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void pngHoldsTheWindowsPicture_data() {
    QTest::addColumn<QStringList>("lines");   // "a,b" in drawing order; none: the initial texts
    QTest::addColumn<QStringList>("limits");  // Xmin, Xmax, Ymin, Ymax; none: the initial texts
    QTest::newRow("initial texts") << QStringList() << QStringList();
    QTest::newRow("a second line on the same axes")
        << QStringList{"-2,3", "1,0"} << QStringList{"-5", "5", "-10", "10"};
    QTest::newRow("falling line, other limits, blanks kept")
        << QStringList{"-0.5,-4"} << QStringList{" -8", "8", "-6", "6"};
  }

  // "Kreslení" for the first line; "Nové zadání", the next a and b, "Kreslení" for each further.
  void pngHoldsTheWindowsPicture() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, limits);
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("graf.png"));
    QStringList arguments;
    for (const QString& line : lines) arguments << QStringLiteral("--line=") + line;
    if (!limits.isEmpty()) {
      arguments << QStringLiteral("--x=%1,%2").arg(limits[0], limits[1])
                << QStringLiteral("--y=%1,%2").arg(limits[2], limits[3]);
    }
    QVERIFY(Plot(arguments, output));
    const QImage plotted(output);
    QVERIFY(!plotted.isNull());

    RecordingBoxes boxes;  // the window must show no box at all here
    TForm1 form(boxes);
    form.show();
    const auto field = [&form](const char* name) {
      return form.findChild<QLineEdit*>(QLatin1String(name));
    };
    const auto button = [&form](const char* name) {
      return form.findChild<QPushButton*>(QLatin1String(name));
    };
    if (!limits.isEmpty()) {
      field("Edit4")->setText(limits[0]);
      field("Edit5")->setText(limits[1]);
      field("Edit6")->setText(limits[2]);
      field("Edit7")->setText(limits[3]);
    }
    if (lines.isEmpty()) {
      button("Button1")->click();
    }
    for (qsizetype index = 0; index < lines.size(); ++index) {
      if (index > 0) button("Button2")->click();
      field("Edit1")->setText(lines[index].section(QLatin1Char(','), 0, 0));
      field("Edit2")->setText(lines[index].section(QLatin1Char(','), 1, 1));
      button("Button1")->click();
    }
    QCOMPARE(boxes.Texts(), QStringList());
    const auto* picture = form.findChild<ImageControl*>(QStringLiteral("obrazek"));
    QVERIFY(picture != nullptr);
    QVERIFY(picture->HasBitmap());
    const QImage shown = picture->Image().convertToFormat(QImage::Format_RGB32);
    const QImage fromFile = plotted.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(fromFile.size(), shown.size());
    QCOMPARE(fromFile.pixel(100, 221), qRgb(0, 0, 0));  // on the x axis: not a blank picture
    qsizetype differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (shown.pixel(x, y) != fromFile.pixel(x, y)) {
          if (differing++ == 0) first = QPoint(x, y);
        }
      }
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())));
  }

  void svgHoldsTheRecordedTextsAndBothPens() {
    const QStringList lines{"-2,3", "1,0"};
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("graf.svg"));
    QVERIFY(
        Plot({QStringLiteral("--line=") + lines[0], QStringLiteral("--line=") + lines[1]}, output));

    // The window's record of the same commands, painted as a saved picture paints it.
    RecordingPicture shown;
    PlotDocument document;
    for (const QString& line : lines) {
      QVERIFY(
          document.Draw(PlotTexts{line.section(',', 0, 0).toStdString(),
                                  line.section(',', 1, 1).toStdString(), "-5", "5", "-10", "10"},
                        shown));
    }
    RecordingPicture recorded;
    document.Replay(recorded);
    QStringList expectedTexts;
    for (const PaintOperation& operation : recorded.canvas().operations()) {
      if (operation.kind != PaintOperation::Kind::kText) continue;
      const int pixelHeight = FontPixelHeight(operation.state.fontSizePoints);
      expectedTexts << QStringLiteral("%1 at %2,%3 %4px %5")
                           .arg(QString::fromStdString(operation.text))
                           .arg(operation.from.x)
                           .arg(operation.from.y + GlyphTableFor(pixelHeight).ascent)
                           .arg(pixelHeight)
                           .arg(Colour(operation.state.fontColor));
    }
    // Nine texts a drawing, all inside the picture; the limit labels once for both lines.
    QCOMPARE(expectedTexts.size(), 11);

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList texts;
    std::set<QString> strokeWidths;
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      const QXmlStreamAttributes attributes = reader.attributes();
      if (attributes.hasAttribute(QStringLiteral("stroke-width"))) {
        strokeWidths.insert(attributes.value(QStringLiteral("stroke-width")).toString());
      }
      if (reader.name() == QStringLiteral("text")) {
        QCOMPARE(
            attributes.value(QStringLiteral("font-family")).toString(),
            QString::fromUtf8(GlyphFamily().data(), static_cast<qsizetype>(GlyphFamily().size())));
        const QString x = attributes.value(QStringLiteral("x")).toString();
        const QString y = attributes.value(QStringLiteral("y")).toString();
        const QString size = attributes.value(QStringLiteral("font-size")).toString();
        const QString fill = attributes.value(QStringLiteral("fill")).toString();
        texts
            << QStringLiteral("%1 at %2,%3 %4 %5").arg(reader.readElementText(), x, y, size, fill);
      }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(texts, expectedTexts);
    QCOMPARE(strokeWidths, (std::set<QString>{QStringLiteral("1"), QStringLiteral("3")}));
  }
};

}  // namespace pramik

QTEST_MAIN(pramik::PlotPicturesTest)
#include "plot_pictures_test.moc"
