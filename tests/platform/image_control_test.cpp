// The picture control: nothing of its own before the bitmap exists or while hidden; otherwise
// the bitmap, unscaled, at its top-left; deaf to the mouse.
#include <QAccessible>
#include <QPainter>
#include <QTest>

#include "platform/image_control.h"

namespace pramik {
namespace {

const QColor kBackground(10, 200, 30);

// A parent painted in a colour no drawing uses, so whatever shows through is recognisable.
class Window final : public QWidget {
 public:
  Window() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);
    resize(300, 200);
    picture = new ImageControl(this);
    picture->setGeometry(20, 10, 120, 80);
  }
  ImageControl* picture;
};

QImage Shot(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class ImageControlTest : public QObject {
  Q_OBJECT

 private slots:
  void BeforeTheBitmapExistsTheBackgroundShows() {
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.picture->HasBitmap());
    const QImage shot = Shot(window);
    QCOMPARE(shot.pixelColor(20, 10), kBackground);
    QCOMPARE(shot.pixelColor(139, 89), kBackground);
  }

  void TheBitmapIsMadeAtTheControlsSizeAndShownUnscaledAtItsTopLeft() {
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Canvas& canvas = window.picture->AsPicture().GetCanvas();
    canvas.SetBrushColor(kRed);
    canvas.FillRect(PixelRect{0, 0, 2, 3});
    QCOMPARE(window.picture->Image().size(), QSize(120, 80));
    // Growing the control later leaves the bitmap as it was made.
    window.picture->resize(150, 90);
    QCOMPARE(window.picture->Image().size(), QSize(120, 80));

    const QImage shot = Shot(window);
    QCOMPARE(shot.pixelColor(20, 10), QColor(255, 0, 0));
    QCOMPARE(shot.pixelColor(21, 12), QColor(255, 0, 0));
    QCOMPARE(shot.pixelColor(22, 10), QColor(255, 255, 255));
    QCOMPARE(shot.pixelColor(20, 13), QColor(255, 255, 255));
    QCOMPARE(shot.pixelColor(139, 89), QColor(255, 255, 255));
    // Beyond the bitmap, inside the grown control, the background shows.
    QCOMPARE(shot.pixelColor(145, 95), kBackground);
  }

  // The image is a view of the bitmap's memory, not a copy: what is painted later shows in an
  // image taken before.
  void TheImageReadsTheBitmapWhereItIs() {
    Window window;
    Canvas& canvas = window.picture->AsPicture().GetCanvas();
    canvas.FillRect(PixelRect{0, 0, 1, 1});
    const QImage before = window.picture->Image();
    QCOMPARE(before.pixelColor(5, 6), QColor(255, 255, 255));
    canvas.SetBrushColor(kRed);
    canvas.FillRect(PixelRect{5, 6, 7, 8});
    QCOMPARE(before.pixelColor(5, 6), QColor(255, 0, 0));
    QCOMPARE(window.picture->Image().constBits(), before.constBits());
  }

  void HiddenItShowsNothing() {
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.picture->AsPicture().GetCanvas().FillRect(PixelRect{0, 0, 120, 80});
    window.picture->AsPicture().SetVisible(false);
    QVERIFY(!window.picture->AsPicture().IsVisible());
    QCOMPARE(Shot(window).pixelColor(50, 50), kBackground);
    window.picture->AsPicture().SetVisible(true);
    QCOMPARE(Shot(window).pixelColor(50, 50), QColor(255, 255, 255));
  }

  void VisibilityIsItsOwnBeforeTheWindowIsShown() {
    Window window;
    QVERIFY(window.picture->AsPicture().IsVisible());
    window.picture->AsPicture().SetVisible(false);
    QVERIFY(!window.picture->AsPicture().IsVisible());
    window.picture->AsPicture().SetVisible(true);
    QVERIFY(window.picture->AsPicture().IsVisible());
    QCOMPARE(window.picture->AsPicture().Width(), 120);
    QCOMPARE(window.picture->AsPicture().Height(), 80);
  }

  // An image to assistive tools: enabled, readable, with its description; hidden by the drawing
  // it stays there, only painting nothing.
  void AssistiveToolsFindAnEnabledImage() {
    Window window;
    window.picture->setAccessibleName(QStringLiteral("Graf"));
    window.picture->setAccessibleDescription(QStringLiteral("Prázdný obrázek"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.picture);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Graphic);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Graf"));
    QVERIFY(!accessible->state().disabled);
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().focusable);
    auto* image = static_cast<QAccessibleImageInterface*>(
        accessible->interface_cast(QAccessible::ImageInterface));
    QVERIFY(image != nullptr);
    QCOMPARE(image->imageDescription(), QStringLiteral("Prázdný obrázek"));
    QCOMPARE(image->imageSize(), QSize(120, 80));
    QCOMPARE(image->imagePosition(), window.picture->mapToGlobal(QPoint(0, 0)));

    Canvas& canvas = window.picture->AsPicture().GetCanvas();
    canvas.SetBrushColor(kRed);
    canvas.FillRect(PixelRect{0, 0, 120, 80});
    window.picture->AsPicture().SetVisible(false);
    QVERIFY(window.picture->isVisible());
    QVERIFY(!accessible->state().invisible);
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(&window);
    QVERIFY(parent->indexOfChild(accessible) >= 0);
    QCOMPARE(Shot(window).pixelColor(50, 50), kBackground);
  }

  void TheMouseGoesThrough() {
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.picture->isEnabled());
    QCOMPARE(window.childAt(50, 50), nullptr);
    QCOMPARE(window.picture->focusPolicy(), Qt::NoFocus);
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::ImageControlTest)
#include "image_control_test.moc"
