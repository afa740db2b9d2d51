// The shell's fault handling with the real boxes: an overflow raised while "Kreslení" validates
// reaches the application, which shows the fault box, and the program goes on.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/window_description.h"
#include "platform/application.h"
#include "platform/image_control.h"
#include "platform/message_boxes.h"
#include "tests/support/modal_answer.h"
#include "ui/form_layout.h"
#include "ui/unit1.h"

namespace pramik {
namespace {

using testing::AnswerNextBox;
using testing::ButtonCaptioned;
using testing::SeenBox;

class FaultBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void OverflowInDrawShowsTheFaultBoxAndTheProgramGoesOn() {
    auto& application = *static_cast<Application*>(qApp);
    QtMessageBoxes boxes(application.Title());
    application.SetFaultBoxes(&boxes);
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* Edit2 = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
    auto* Button1 = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* Button3 = form.findChild<QPushButton*>(QStringLiteral("Button3"));
    auto* obrazek = form.findChild<ImageControl*>(QStringLiteral("obrazek"));

    Edit2->setText(QStringLiteral("1E5000"));
    SeenBox seen;
    const testing::ModalAnswer answeringFault =
        AnswerNextBox(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    QTest::mouseClick(Button1, Qt::LeftButton);
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("fault_box_test"));
    QCOMPARE(seen.text, QStringLiteral("Floating point overflow."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});

    // Nothing was rolled back or drawn, and the window works on.
    QVERIFY(form.isVisible());
    QCOMPARE(Edit2->text(), QStringLiteral("1E5000"));
    QVERIFY(!obrazek->HasBitmap());
    Edit2->setText(QStringLiteral("3"));
    QTest::mouseClick(Button1, Qt::LeftButton);
    QVERIFY(obrazek->HasBitmap());

    // The real confirmation box: No and Esc both refuse the close.
    for (const bool byEscape : {false, true}) {
      SeenBox asked;
      const testing::ModalAnswer answeringQuestion =
          AnswerNextBox(asked, [byEscape](QMessageBox& box) {
            if (byEscape) {
              QTest::keyClick(&box, Qt::Key_Escape);
            } else {
              ButtonCaptioned(box, QStringLiteral("&No"))->click();
            }
          });
      // The question comes once the click has returned.
      QTest::mouseClick(Button3, Qt::LeftButton);
      QTRY_VERIFY(asked.seen);
      QCOMPARE(asked.text, ToQString(kCloseQuestion));
      QVERIFY(form.isVisible());
    }
    SeenBox agreed;
    const testing::ModalAnswer agreeing =
        AnswerNextBox(agreed, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    QTest::mouseClick(Button3, Qt::LeftButton);
    QTRY_VERIFY(!form.isVisible());
    application.SetFaultBoxes(nullptr);
  }
};

}  // namespace
}  // namespace pramik

int main(int argc, char** argv) {
  pramik::Application application(argc, argv);
  pramik::FaultBoxTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "fault_box_test.moc"
