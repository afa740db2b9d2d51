// The real message boxes: what each shows and which of its answers count as yes.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include "app/window_description.h"
#include "platform/message_boxes.h"
#include "tests/support/modal_answer.h"
#include "tests/support/recording_boxes.h"

namespace pramik {
namespace {

using testing::AnswerNextBox;
using testing::ButtonCaptioned;
using testing::SeenBox;

class MessageBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // The rule is app/'s, with its cases there; the wrapper passes the message and the text through
  // as UTF-8 both ways.
  void FaultTextAddsAFullStop() {
    QCOMPARE(FaultText(QStringLiteral("chyba č")), QStringLiteral("chyba č."));
    QCOMPARE(FaultText(QStringLiteral("Stop!")), QStringLiteral("Stop!"));
  }

  // The information and fault boxes come up once the call that asked for them has returned (a
  // caller from outside gets its answer first); the confirmation answers where it is asked.
  void BoxesAfterTheCallOpenFromTheEventLoop() {
    testing::RecordingBoxes shown;
    shown.confirmAnswer = true;
    BoxesAfterTheCall boxes(shown);
    boxes.ShowInformation(QStringLiteral("Chybně zadaný údaj b"));
    boxes.ShowFault(QStringLiteral("Floating point overflow"));
    QVERIFY(shown.shown.empty());
    QTRY_COMPARE(shown.Texts(), (QStringList{QStringLiteral("Chybně zadaný údaj b"),
                                             QStringLiteral("Floating point overflow")}));
    QCOMPARE(shown.shown[1].kind, testing::RecordingBoxes::Kind::Fault);
    QVERIFY(boxes.Confirm(QStringLiteral("Opravdu chcete skončit?")));
    QCOMPARE(shown.shown.size(), size_t{3});
  }

  void InformationBoxHasNoIconAndOneOkForEnterAndEsc() {
    QtMessageBoxes boxes(QStringLiteral("pramik"));
    SeenBox seen;
    const testing::ModalAnswer answering =
        AnswerNextBox(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    boxes.ShowInformation(QStringLiteral("Chybně zadaný údaj b"));
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("pramik"));
    QCOMPARE(seen.text, QStringLiteral("Chybně zadaný údaj b"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
    QCOMPARE(seen.escapeButton, QStringLiteral("OK"));
  }

  void ConfirmationBoxCountsOnlyYesAsYes_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("&Yes clicked") << "yes" << true;
    QTest::newRow("Enter presses the default &Yes") << "enter" << true;
    QTest::newRow("&No clicked") << "no" << false;
    QTest::newRow("Esc") << "escape" << false;
    QTest::newRow("closed by the window system") << "close" << false;
  }
  void ConfirmationBoxCountsOnlyYesAsYes() {
    QFETCH(QString, how);
    QFETCH(bool, answer);
    QtMessageBoxes boxes(QStringLiteral("pramik"));
    SeenBox seen;
    const testing::ModalAnswer answering = AnswerNextBox(seen, [how](QMessageBox& box) {
      if (how == QLatin1String("yes")) ButtonCaptioned(box, QStringLiteral("&Yes"))->click();
      if (how == QLatin1String("no")) ButtonCaptioned(box, QStringLiteral("&No"))->click();
      if (how == QLatin1String("enter")) QTest::keyClick(&box, Qt::Key_Return);
      if (how == QLatin1String("escape")) QTest::keyClick(&box, Qt::Key_Escape);
      if (how == QLatin1String("close")) box.close();
    });
    const QString question = QString::fromUtf8(kCloseQuestion.data(), kCloseQuestion.size());
    QCOMPARE(boxes.Confirm(question), answer);
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Confirm"));
    QCOMPARE(seen.text, question);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    QCOMPARE(seen.defaultButton, QStringLiteral("&Yes"));
    QCOMPARE(seen.escapeButton, QStringLiteral("&No"));
  }

  void FaultBoxShowsTheMessageWithItsFullStop() {
    QtMessageBoxes boxes(QStringLiteral("Pramik"));
    SeenBox seen;
    const testing::ModalAnswer answering = AnswerNextBox(
        seen, [](QMessageBox& box) { ButtonCaptioned(box, QStringLiteral("OK"))->click(); });
    boxes.ShowFault(QStringLiteral("Floating point overflow"));
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Pramik"));
    QCOMPARE(seen.text, QStringLiteral("Floating point overflow."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
  }

  // Qt's own Wayland decoration, with its measures: a frame 3 pixels wide on each side, the
  // title centred over the frame by its width in the application's face, drawn at 14 pixels, and
  // cut where the three buttons begin, 77 pixels from the frame's right edge, and after the
  // icon, 35 pixels from its left. At the width the boxes take there, the whole title shows.
  void TheBoxesTitleFitsQtsOwnTitleBar_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("application") << QStringLiteral("Pramik");
    QTest::newRow("confirmation") << QStringLiteral("Confirm");
    QTest::newRow("long") << QStringLiteral("Pramik – grafy lineárních funkcí y = ax + b");
  }
  void TheBoxesTitleFitsQtsOwnTitleBar() {
    QFETCH(QString, title);
    const int frame = WidthForWholeTitle(title) + 2 * 3;
    QFont drawn = QGuiApplication::font();
    drawn.setPixelSize(14);
    const int centred = QFontMetrics(QGuiApplication::font()).horizontalAdvance(title);
    const int left = (frame - centred) / 2;
    QVERIFY(left >= 35);
    QVERIFY(left + QFontMetrics(drawn).horizontalAdvance(title) <= frame - 77);
    QVERIFY(WidthForWholeTitle(title + title) > WidthForWholeTitle(title));
  }

  void BoxesStandInTheMiddleOfTheScreen() {
    QtMessageBoxes boxes(QStringLiteral("pramik"));
    QRect frame;
    SeenBox seen;
    const testing::ModalAnswer answering = AnswerNextBox(seen, [&frame](QMessageBox& box) {
      frame = box.frameGeometry();
      box.close();
    });
    boxes.ShowInformation(QStringLiteral("Chybně zadaný údaj Xmax"));
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((frame.center() - middle).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box centre (%1, %2), screen centre (%3, %4)")
                            .arg(frame.center().x())
                            .arg(frame.center().y())
                            .arg(middle.x())
                            .arg(middle.y())));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::MessageBoxesTest)
#include "message_boxes_test.moc"
