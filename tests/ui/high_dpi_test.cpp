// The main window on a HiDPI screen (the test runs at the device-pixel ratio QT_SCALE_FACTOR
// gives, 1.25, 1.5 or 2, with the layout at 96 dpi): the picture's bitmap is made at the
// picture's size in device pixels and drawn there at r times the detail, pixel for pixel what
// `pramik-plot --scale=r` writes, and shown unscaled; the saved and copied pictures are that PNG.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "picture/glyphs.h"
#include "platform/image_control.h"
#include "tests/support/recording_boxes.h"
#include "ui/unit1.h"

namespace pramik {
namespace {

// pramik-plot's PNG at this scale for the lines given, as an image of plain pixels.
QImage PlotAtScale(qreal ratio, const QStringList& lines) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("graf.png"));
  QStringList arguments;
  for (const QString& line : lines) arguments << QStringLiteral("--line=") + line;
  arguments << QStringLiteral("--scale=") + QString::number(ratio) << QStringLiteral("-o") << path;
  QProcess plot;
  plot.start(QStringLiteral(PRAMIK_PLOT), arguments);
  if (!plot.waitForFinished(60'000) || plot.exitCode() != 0) return {};
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The picture's pixels without their ratio: a file's pixels are just pixels.
QImage PlainPixels(const QImage& image) {
  QImage plain = image.convertToFormat(QImage::Format_RGB32);
  plain.setDevicePixelRatio(1);
  return plain;
}

// The first pixel where two images differ, for the failure message; empty if they do not.
QString FirstDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) {
    return QStringLiteral("size %1 x %2, expected %3 x %4")
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height());
  }
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        return QStringLiteral("(%1, %2) differs").arg(x).arg(y);
      }
    }
  }
  return {};
}

class HighDpiTest : public QObject {
  Q_OBJECT

 private:
  qreal ratio_ = 0;
  testing::RecordingBoxes boxes_;
  std::unique_ptr<TForm1> form_;

  ImageControl* Picture() { return form_->findChild<ImageControl*>(QStringLiteral("obrazek")); }

 private slots:
  void initTestCase() {
    ratio_ = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY(ratio_ > 1);
  }
  void init() {
    form_ = std::make_unique<TForm1>(boxes_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() {
    boxes_.confirmAnswer = true;
    form_.reset();
  }

  // Laid out at 649 x 441 logical pixels, which Qt rounds to whole device pixels as it rounds
  // the window's: 974 x 662 at 1.5, 1298 x 882 at 2.
  void ThePictureMeasuresItsLaidOutSizeInDevicePixels() {
    const ImageControl& picture = *Picture();
    QCOMPARE(picture.geometry(), QRect(136, 72, 649, 441));
    QCOMPARE(picture.devicePixelRatioF(), ratio_);
    QCOMPARE(picture.AsPicture().Width(), qRound(649 * ratio_));
    QCOMPARE(picture.AsPicture().Height(), qRound(441 * ratio_));
  }

  // "Kreslení", then "Nové zadání" with another line: the bitmap is pramik-plot's PNG at the
  // same scale, pixel for pixel, so every length on it follows the ratio as pramik-plot's do.
  void TheBitmapIsPramikPlotsAtTheSameScale() {
    form_->Button1Click();
    form_->Button2Click();
    form_->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("0.5"));
    form_->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("-2"));
    form_->Button1Click();
    QVERIFY(boxes_.shown.empty());
    const QImage bitmap = Picture()->Image();
    QCOMPARE(bitmap.devicePixelRatio(), ratio_);
    const QImage expected = PlotAtScale(ratio_, {QStringLiteral("-2,3"), QStringLiteral("0.5,-2")});
    QVERIFY(!expected.isNull());
    const QString difference = FirstDifference(PlainPixels(bitmap), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  // On the screen every bitmap pixel is one device pixel: the control's own rendering at the
  // screen's ratio is the bitmap itself.
  void TheBitmapIsShownUnscaled() {
    form_->Button1Click();
    const QImage bitmap = Picture()->Image();
    const QImage shown = Picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), bitmap.size());
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        if (shown.pixel(x, y) != bitmap.pixel(x, y)) {
          QFAIL(qPrintable(QStringLiteral("(%1, %2) differs").arg(x).arg(y)));
        }
      }
    }
  }

  // Texts take the font size times the ratio: an 8-point text cell on the bitmap is as high as
  // the glyph table of that scaled size says, taller than at 96 dpi.
  void TextsAreDrawnAtTheScaledFontSize() {
    Canvas& canvas = Picture()->AsPicture().GetCanvas();
    canvas.SetBrushColor(kRed);
    canvas.SetFontSize(8);
    canvas.TextOut(Point{0, 0}, "0");
    const QImage bitmap = Picture()->Image();
    int cellHeight = 0;
    while (cellHeight < bitmap.height() && bitmap.pixel(0, cellHeight) != qRgb(255, 255, 255)) {
      ++cellHeight;
    }
    QCOMPARE(cellHeight, GlyphTableFor(ScaledFontPixelHeight(8, ratio_)).CellHeight());
    QVERIFY(cellHeight > GlyphTableFor(FontPixelHeight(8)).CellHeight());
  }

  // "Mazání" fills the window's outer size in the bitmap's device pixels, so the whole bitmap,
  // wider than the window's outer size in logical pixels, is white again.
  void EraseWhitensTheWholeDevicePixelBitmap() {
    form_->Button1Click();
    form_->Button4Click();
    QVERIFY(!Picture()->AsPicture().IsVisible());
    const QImage bitmap = Picture()->Image();
    QVERIFY(bitmap.width() > form_->frameGeometry().width());
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        if (bitmap.pixel(x, y) != qRgb(255, 255, 255)) {
          QFAIL(qPrintable(QStringLiteral("(%1, %2) is not white").arg(x).arg(y)));
        }
      }
    }
  }

  // The saved SVG is pramik-plot's at the laid-out size whatever the ratio; the saved PNG and
  // the copied picture are pramik-plot's PNG at the screen's ratio.
  void SavedAndCopiedPicturesArePramikPlotsAtTheScreensRatio() {
    form_->Button1Click();
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("okno.svg"));
    const QString png = folder.filePath(QStringLiteral("okno.png"));
    for (const QString& path : {svg, png}) {
      form_->SetSavePathChooser([&] { return path; });
      form_->findChild<QAction*>(QStringLiteral("Ulozitobrazek1"))->trigger();
    }
    QProcess plot;
    const QString plotted = folder.filePath(QStringLiteral("graf.svg"));
    plot.start(QStringLiteral(PRAMIK_PLOT), {QStringLiteral("-o"), plotted});
    QVERIFY(plot.waitForFinished(60'000) && plot.exitCode() == 0);
    QFile saved(svg), expected(plotted);
    QVERIFY(saved.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected.readAll());

    const QImage atScale = PlotAtScale(ratio_, {QStringLiteral("-2,3")});
    QVERIFY(!atScale.isNull());
    QString difference =
        FirstDifference(QImage(png).convertToFormat(QImage::Format_RGB32), atScale);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("saved: ") + difference));
    form_->findChild<QAction*>(QStringLiteral("Kopirovatobrazek1"))->trigger();
    difference = FirstDifference(PlainPixels(QGuiApplication::clipboard()->image()), atScale);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("copied: ") + difference));
    QVERIFY(boxes_.shown.empty());
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::HighDpiTest)
#include "high_dpi_test.moc"
