// The main window on a HiDPI screen (the test runs at the device-pixel ratio QT_SCALE_FACTOR
// gives, 1.5 or 2, with the layout at 96 dpi): the picture's bitmap is made at the picture's
// size in device pixels and drawn at that size, thin lines one device pixel, texts at the scaled
// font size, and shown unscaled.
#include <QAction>
#include <QFile>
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

bool IsBlack(const QImage& image, int x, int y) {
  return image.pixel(x, y) == qRgb(0, 0, 0);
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

  // The drawing's geometry follows the device-pixel size: the axes through its middle, one
  // device pixel thick, a tick at every integer where the geometry puts it for that size.
  void TheInitialGraphIsDrawnAtTheDevicePixelSize() {
    form_->Button1Click();
    QVERIFY(boxes_.shown.empty());
    const QImage bitmap = Picture()->Image();
    const int W = qRound(649 * ratio_);
    const int H = qRound(441 * ratio_);
    QCOMPARE(bitmap.size(), QSize(W, H));
    QCOMPARE(bitmap.devicePixelRatio(), ratio_);
    const int xr = W - 1;
    const int yr = H + 1;
    const int cx = (xr + 1) / 2;
    const int cy = (yr + 1) / 2;

    // The x ticks, q = trunc(k xr / 10) + cx for the limits -5 and 5, each from row cy - 3 to
    // cy + 2; integer division truncates toward zero as the drawing does.
    QList<int> tickColumns;
    for (int k = -5; k <= 5; ++k) {
      const int q = k * xr / 10 + cx;
      tickColumns << q;
      QVERIFY2(IsBlack(bitmap, q, cy - 3) && IsBlack(bitmap, q, cy + 2),
               qPrintable(QString::number(k)));
      if (k != 0) {
        QVERIFY2(!IsBlack(bitmap, q, cy - 4) && !IsBlack(bitmap, q, cy + 3),
                 qPrintable(QString::number(k)));
      }
    }
    // The y ticks, q = cy - trunc(k yr / 20) for the limits -10 and 10, from column cx - 3 to
    // cx + 2, where they fall on the bitmap.
    for (int k = -10; k <= 10; ++k) {
      const int q = cy - k * yr / 20;
      if (q < 0 || q >= H) continue;
      QVERIFY2(IsBlack(bitmap, cx - 3, q) && IsBlack(bitmap, cx + 2, q),
               qPrintable(QString::number(k)));
    }

    // The x axis, one device pixel thick: on row cy alone, wherever no tick, label or the graph
    // is near. The graph, three pixels wide, crosses it at x = 1.5.
    const int crossing = 15 * xr / 100 + cx;
    int checked = 0;
    for (int x = 0; x < xr; ++x) {
      bool nearOther = std::abs(x - crossing) <= 8 || (x >= cx - 3 && x <= cx + 2) || x >= W - 20;
      for (const int q : tickColumns) nearOther = nearOther || std::abs(x - q) <= 1;
      if (nearOther) continue;
      ++checked;
      QVERIFY2(IsBlack(bitmap, x, cy), qPrintable(QString::number(x)));
      QVERIFY2(!IsBlack(bitmap, x, cy - 1) && !IsBlack(bitmap, x, cy + 1),
               qPrintable(QString::number(x)));
    }
    QVERIFY(checked > W / 2);
    // The y axis likewise on column cx, here between the ticks of 9 and 8, clear of the labels.
    for (int y = cy - 9 * yr / 20 + 2; y <= cy - 8 * yr / 20 - 2; ++y) {
      QVERIFY(IsBlack(bitmap, cx, y));
      QVERIFY(!IsBlack(bitmap, cx - 1, y) && !IsBlack(bitmap, cx + 1, y));
    }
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

  // The saved SVG is pramik-plot's at the laid-out size whatever the ratio; the PNG holds the
  // bitmap's device pixels, as shown.
  void SavedFilesKeepTheirSizes() {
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

    QImage bitmap = Picture()->Image().copy();
    bitmap.setDevicePixelRatio(1);  // a file's pixels are just pixels
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), bitmap);
    QVERIFY(boxes_.shown.empty());
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::HighDpiTest)
#include "high_dpi_test.moc"
