// The About window: its layout and text, shown modally from the main window's menu item and
// reused, keeping what was typed and where it was put.
#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include "app/window_description.h"
#include "platform/fonts.h"
#include "tests/support/modal_answer.h"
#include "tests/support/recording_boxes.h"
#include "ui/form_layout.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace pramik {
namespace {

using testing::WhenOpen;

// The controls, found by the names the windows' description gives them.
QPlainTextEdit* Memo(TForm2& form) {
  return form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}
QPushButton* Button(TForm2& form) {
  return form.findChild<QPushButton*>(QStringLiteral("Button1"));
}
QPushButton* MainButton(TForm1& form, const char* name) {
  return form.findChild<QPushButton*>(QLatin1String(name));
}
QLineEdit* MainField(TForm1& form, const char* name) {
  return form.findChild<QLineEdit*>(QLatin1String(name));
}

class TForm2Test : public QObject {
  Q_OBJECT

 private slots:
  void LaidOutAsDesigned() {
    TForm2 form;
    const WindowDescription& window = AboutWindow();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.objectName(), ToQString(window.name));
    QCOMPARE(form.windowTitle(), ToQString(window.caption));
    QCOMPARE(form.pos(), ToQRect(window.outer).topLeft());
    QCOMPARE(form.size(), QSize(window.client.width, window.client.height));
    QCOMPARE(form.palette().color(QPalette::Window), ToQColor(window.background));
    for (const ControlDescription& described : window.controls) {
      auto* control = form.findChild<QWidget*>(ToQString(described.name));
      QVERIFY(control != nullptr);
      QCOMPARE(control->geometry(), ToQRect(described.place));
      QCOMPARE(control->font().family(), StandInFamily());
      QCOMPARE(control->font().pixelSize(), described.font.pixelHeight);
      QCOMPARE(control->font().bold(), described.font.bold);
    }
    QCOMPARE(Button(form)->text(), ToQString(FindControl(window, "Button1")->text));
    QVERIFY(!Button(form)->isDefault() && !Button(form)->autoDefault());
    QVERIFY(!Memo(form)->isReadOnly());
    QCOMPARE(Memo(form)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(Memo(form)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Memo(form)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }

  void TextBoxHoldsTheFifteenLines() {
    TForm2 form;
    const QTextDocument& text = *Memo(form)->document();
    QCOMPARE(text.blockCount(), 15);
    for (int line = 0; line < 15; ++line) {
      QCOMPARE(text.findBlockByNumber(line).text(),
               ToQString(AboutLines()[static_cast<std::size_t>(line)]));
    }
  }

  void MenuItemOpensItModallyAndKonecClosesIt() {
    testing::RecordingBoxes boxes;
    boxes.confirmAnswer = true;
    TForm1 main(boxes);
    TForm2 about;
    main.SetAboutWindow(&about);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    bool wasOpen = false;
    QRect openAt;
    QWidget* focus = nullptr;
    QString textAfterClick;
    const testing::ModalAnswer answering = WhenOpen(about, [&] {
      wasOpen = true;
      // The frame at the laid-out place, the client area of the laid-out size inside it.
      openAt = QRect(about.frameGeometry().topLeft(), about.size());
      focus = QApplication::focusWidget();
      // A click on the main window goes the way the window system's would, and is refused.
      const QPoint onButton2 =
          MainButton(main, "Button2")->mapTo(&main, MainButton(main, "Button2")->rect().center());
      QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, onButton2);
      textAfterClick = MainField(main, "Edit1")->text();
      QTest::mouseClick(Button(about), Qt::LeftButton);
    });
    MainField(main, "Edit2")->setFocus();
    // It opens once the menu's call has returned.
    main.findChild<QAction*>(QStringLiteral("Oprogramu1"))->trigger();
    QVERIFY(!wasOpen);
    QTRY_VERIFY(wasOpen);
    QTRY_VERIFY(!about.isVisible());
    QCOMPARE(openAt, QRect(127, 165, 480, 256));
    QCOMPARE(focus, Memo(about));
    QCOMPARE(textAfterClick, QStringLiteral("-2"));
    QVERIFY(main.isVisible());
    // The control that had the focus has it again.
    QTRY_COMPARE(QApplication::focusWidget(), MainField(main, "Edit2"));

    // The main window takes clicks again.
    const QPoint onButton2 =
        MainButton(main, "Button2")->mapTo(&main, MainButton(main, "Button2")->rect().center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, onButton2);
    QCOMPARE(MainField(main, "Edit1")->text(), QString());
  }

  // To assistive tools it is a dialog of the main window, and its text area has a name.
  void ADialogOfTheMainWindowWithANamedTextArea() {
    testing::RecordingBoxes boxes;
    TForm1 main(boxes);
    TForm2 about;
    main.SetAboutWindow(&about);
    QCOMPARE(about.parentWidget(), &main);
    QVERIFY(about.isWindow());
    QVERIFY(!about.isVisible());
    QCOMPARE(about.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(about.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&about);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("O programu"));
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(Memo(about));
    QCOMPARE(text->text(QAccessible::Name),
             ToQString(FindControl(AboutWindow(), "Memo1")->accessibleName));
    // Shown, it stands above the main window.
    const testing::ModalAnswer answering = WhenOpen(about, [&] {
      QCOMPARE(about.windowHandle()->transientParent(), main.windowHandle());
      about.close();
    });
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    about.ShowModal();
  }

  void TypedTextPlaceAndSizeSurviveReopening() {
    TForm2 form;
    const testing::ModalAnswer typing = WhenOpen(form, [&] {
      QTest::keyClicks(Memo(form), QStringLiteral("Poznamka"));
      form.setGeometry(200, 220, 400, 260);
      form.close();
    });
    form.ShowModal();
    QVERIFY(!form.isVisible());

    QRect reopenedAt;
    QString reopenedText;
    QWidget* afterTab = nullptr;
    const testing::ModalAnswer reopening = WhenOpen(form, [&] {
      reopenedAt = form.geometry();
      reopenedText = Memo(form)->toPlainText();
      // Tab leaves the text box for the button rather than typing a tab.
      QTest::keyClick(Memo(form), Qt::Key_Tab);
      afterTab = QApplication::focusWidget();
      QTest::keyClick(Button(form), Qt::Key_Space);
      form.close();
    });
    form.ShowModal();
    QCOMPARE(afterTab, Button(form));
    QCOMPARE(reopenedAt, QRect(200, 220, 400, 260));
    QVERIFY(reopenedText.startsWith(QStringLiteral("Poznamka") + ToQString(AboutLines()[0])));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::TForm2Test)
#include "unit2_test.moc"
