// The announcer: a notification that screen readers present when it comes up, holding the text
// in a label, and showing nothing to the eye.
#include <QAccessible>
#include <QTest>

#include "platform/announcer.h"

namespace pramik {
namespace {

class AnnouncerTest : public QObject {
  Q_OBJECT

 private slots:
  void ComesUpAsANotificationWithTheTextInALabel() {
    QWidget window;
    window.resize(200, 100);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor(10, 200, 30));
    window.setPalette(colours);
    window.setAutoFillBackground(true);
    auto* announcer = new Announcer(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nothing is said before the first announcement.
    QVERIFY(!announcer->isVisible());

    // The events a screen reader hears are checked on AT-SPI itself (tests/e2e): here the
    // object they come from.
    announcer->Announce(QStringLiteral("Nakresleno."));
    QVERIFY(announcer->isVisible());
    QCOMPARE(announcer->Text(), QStringLiteral("Nakresleno."));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcer);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QVERIFY(!accessible->state().invisible);
    QCOMPARE(accessible->childCount(), 1);
    QAccessibleInterface* label = accessible->child(0);
    QCOMPARE(label->role(), QAccessible::StaticText);
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Nakresleno."));
    QVERIFY(!label->state().invisible);
    QVERIFY(label->relations().isEmpty());

    // To the eye, and to the mouse, there is nothing.
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.pixelColor(0, 0), QColor(10, 200, 30));
    QCOMPARE(window.childAt(0, 0), nullptr);
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::AnnouncerTest)
#include "announcer_test.moc"
