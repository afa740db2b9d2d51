// The windows on a screen of another resolution (the test runs at 144 dpi): the window font
// follows the resolution, the layout is scaled by how much its text grew, and the drawing
// follows the picture's scaled size.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/fonts.h"
#include "platform/image_control.h"
#include "tests/support/recording_boxes.h"
#include "ui/form_layout.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace pramik {
namespace {

class ScaledLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void ScaleRoundsToTheNearestPixel_data() {
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("scaled");
    QTest::newRow("identity") << 1 << 1 << 649 << 649;
    QTest::newRow("half rounds up") << 3 << 2 << 1 << 2;
    QTest::newRow("down") << 16 << 13 << 41 << 50;  // 50.46
    QTest::newRow("up") << 16 << 13 << 24 << 30;    // 29.54
    QTest::newRow("negative, symmetric") << 3 << 2 << -1 << -2;
  }
  void ScaleRoundsToTheNearestPixel() {
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, pixels);
    QFETCH(int, scaled);
    QCOMPARE((LayoutScale{numerator, denominator}(pixels)), scaled);
  }

  void At96DpiNothingIsScaled() {
    const LayoutScale scale = LayoutScaleFor(96);
    QCOMPARE(scale.numerator, scale.denominator);
    QCOMPARE(WindowFontPixelHeight(96), 11);
  }

  void WindowsScaleByTheGrowthOfTheWindowFontsText() {
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 144.0);
    const LayoutScale scale = ScreenLayoutScale();
    QCOMPARE(scale.numerator, QFontMetrics(StandInFont(16)).height());
    QCOMPARE(scale.denominator, QFontMetrics(StandInFont(11)).height());
    QVERIFY(scale.numerator > scale.denominator);

    testing::RecordingBoxes boxes;
    boxes.confirmAnswer = true;
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.font().pixelSize(), 16);
    const auto clientSize = [](const WindowDescription& window) {
      return QSize(window.client.width, window.client.height);
    };
    QCOMPARE(form.centralWidget()->size(), scale(clientSize(MainWindow())));
    const auto laidOut = [](const WindowDescription& window, const char* name) {
      return *FindControl(window, name);
    };
    auto* Edit1 = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* Button3 = form.findChild<QPushButton*>(QStringLiteral("Button3"));
    auto* obrazek = form.findChild<ImageControl*>(QStringLiteral("obrazek"));
    QCOMPARE(Edit1->geometry(), scale(ToQRect(laidOut(MainWindow(), "Edit1").place)));
    QCOMPARE(Edit1->font().pixelSize(), scale(laidOut(MainWindow(), "Edit1").font.pixelHeight));
    QCOMPARE(Button3->geometry(), scale(ToQRect(laidOut(MainWindow(), "Button3").place)));
    QCOMPARE(obrazek->geometry(), scale(ToQRect(laidOut(MainWindow(), "obrazek").place)));

    // The drawing takes the picture's actual size: the y axis in its middle column.
    form.Button1Click();
    const QImage bitmap = obrazek->Image();
    QCOMPARE(bitmap.size(), obrazek->size());
    const int axisColumn = bitmap.width() / 2;
    QCOMPARE(bitmap.pixelColor(axisColumn, 40), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(axisColumn, bitmap.height() - 40), QColor(Qt::black));

    TForm2 about;
    QCOMPARE(about.size(), scale(clientSize(AboutWindow())));
    QCOMPARE(about.findChild<QWidget*>(QStringLiteral("Memo1"))->geometry(),
             scale(ToQRect(laidOut(AboutWindow(), "Memo1").place)));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::ScaledLayoutTest)
#include "scaled_layout_test.moc"
