// While one of the real message boxes is open, the main window takes no input: a click or a key
// sent to it the way the window system sends them changes nothing. Once the box is closed the
// same click and key work again, so the refusal is the box's doing, not the way they are sent.
#include <functional>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/application.h"
#include "platform/message_boxes.h"
#include "tests/support/modal_answer.h"
#include "ui/unit1.h"

namespace pramik {
namespace {

struct FieldsState {
  QStringList texts;
  QList<bool> readOnly;
  friend bool operator==(const FieldsState&, const FieldsState&) = default;
};

const char* const kFields[] = {"Edit1", "Edit2", "Edit4", "Edit5", "Edit6", "Edit7"};

QLineEdit* Field(QWidget& form, const char* name) {
  return form.findChild<QLineEdit*>(QString::fromLatin1(name));
}

FieldsState Fields(QWidget& form) {
  FieldsState state;
  for (const char* name : kFields) {
    state.texts << Field(form, name)->text();
    state.readOnly << Field(form, name)->isReadOnly();
  }
  return state;
}

// A left click on "Nové zadání", as the window system delivers one to the main window: it clears a
// and b and locks the limits. Then a key, which goes to the field that has the window's focus.
void ClickNewInputAndType(QWidget& form) {
  auto* Button2 = form.findChild<QPushButton*>(QStringLiteral("Button2"));
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                    Button2->mapTo(&form, Button2->rect().center()));
  QTest::keyClick(form.windowHandle(), Qt::Key_7);
}

// Like AnswerNextBox, but finds the box among the open windows rather than as the modal one, so
// that a box that fails to be modal is found and answered too, and the test fails on what it
// checks instead of waiting forever.
testing::ModalAnswer WhenBoxShown(std::function<void(QMessageBox&)> whileOpen) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, whileOpen = std::move(whileOpen)] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box == nullptr || !box->isVisible() || !box->isActiveWindow()) continue;
      timer->stop();
      timer->deleteLater();
      whileOpen(*box);
      return;
    }
  });
  timer->start();
  return testing::ModalAnswer(timer);
}

class ModalBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void TheMainWindowTakesNoInputWhileABoxIsOpen_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("information") << QStringLiteral("Edit2") << QStringLiteral("y")
                                 << QStringLiteral("Button1")
                                 << QStringLiteral("Chybně zadaný údaj b");
    QTest::newRow("fault") << QStringLiteral("Edit2") << QStringLiteral("1E5000")
                           << QStringLiteral("Button1")
                           << QStringLiteral("Floating point overflow.");
    QTest::newRow("confirmation") << QStringLiteral("Edit2") << QStringLiteral("3")
                                  << QStringLiteral("Button3")
                                  << QStringLiteral("Opravdu chcete skončit?");
  }

  void TheMainWindowTakesNoInputWhileABoxIsOpen() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, message);
    auto& application = *static_cast<Application*>(qApp);
    QtMessageBoxes boxes(application.Title());
    application.SetFaultBoxes(&boxes);
    struct Detach {
      Application& application;
      ~Detach() { application.SetFaultBoxes(nullptr); }
    } detach{application};
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.findChild<QLineEdit*>(field)->setText(text);

    FieldsState before;
    FieldsState whileOpen;
    bool seen = false;
    bool modal = false;
    QString shown;
    const testing::ModalAnswer answering = WhenBoxShown([&](QMessageBox& box) {
      seen = true;
      shown = box.text();
      modal = QApplication::activeModalWidget() == &box;
      before = Fields(form);
      ClickNewInputAndType(form);
      QCoreApplication::processEvents();
      whileOpen = Fields(form);
      // Esc: no for the question, OK for the others.
      QTest::keyClick(&box, Qt::Key_Escape);
    });
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
    QTRY_VERIFY(seen);
    QCOMPARE(shown, message);
    QVERIFY2(whileOpen == before,
             qPrintable(QStringLiteral("texts %1, then %2")
                            .arg(before.texts.join(u' '), whileOpen.texts.join(u' '))));
    QVERIFY(modal);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(form.isVisible());

    // The same click and key once the box is closed: a and b cleared, then "7" typed into a.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ClickNewInputAndType(form);
    QTRY_COMPARE(Field(form, "Edit1")->text(), QStringLiteral("7"));
    QCOMPARE(Field(form, "Edit2")->text(), QString());
    QVERIFY(Field(form, "Edit4")->isReadOnly());
  }
};

}  // namespace
}  // namespace pramik

int main(int argc, char** argv) {
  pramik::Application application(argc, argv);
  pramik::ModalBoxesTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "modal_boxes_test.moc"
