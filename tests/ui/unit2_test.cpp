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

#include "platform/fonts.h"
#include "tests/support/modal_answer.h"
#include "tests/support/recording_boxes.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace pramik {
namespace {

using testing::WhenOpen;

class TForm2Test : public QObject {
  Q_OBJECT

 private slots:
  void LaidOutAsDesigned() {
    TForm2 form;
    QVERIFY(!form.isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("O programu"));
    QCOMPARE(form.frameGeometry(), QRect(127, 165, 488, 283));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(240, 240, 240));
    QCOMPARE(form.Memo1->geometry(), QRect(12, 8, 455, 201));
    QCOMPARE(form.Button1->geometry(), QRect(408, 216, 57, 25));
    QCOMPARE(form.Button1->text(), QStringLiteral("Konec"));
    QVERIFY(!form.Button1->isDefault() && !form.Button1->autoDefault());
    for (const QWidget* control :
         {static_cast<QWidget*>(form.Memo1), static_cast<QWidget*>(form.Button1)}) {
      QCOMPARE(control->font().family(), StandInFamily());
      QCOMPARE(control->font().pixelSize(), 11);
      QVERIFY(!control->font().bold());
    }
    QVERIFY(!form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }

  void TextBoxHoldsTheFifteenLines() {
    TForm2 form;
    const QTextDocument& text = *form.Memo1->document();
    QCOMPARE(text.blockCount(), 15);
    const QStringList expected = {
        "     Program vykresluje grafy lineárních funkcí a určuje souřadnice průsečíků s osami. ",
        "     Meze na osách je nutno volit symetricky. ",
        "",
        "Volby:",
        "",
        "Kreslení - po zadání všech údajů se vykreslí graf.",
        "Nové zadání - volíme pouze jinou hodnotu a, při této volbě nelze volit jiné meze na "
        "osách,",
        "                       pak volba Kreslení .",
        "Mazání - možno začít vše od začátku včetně jiných mezí na  osách, po zadání údajů "
        "stiskněte ",
        "              tlačítko Kreslení.",
        "Konec - ukončení aplikace.",
        "",
        "",
        nullptr,  // the credits line: any wording, but not empty
        "",
    };
    for (int line = 0; line < 15; ++line) {
      const QString shown = text.findBlockByNumber(line).text();
      if (line == 13) {
        QVERIFY(!shown.trimmed().isEmpty());
      } else {
        QCOMPARE(shown, expected[line]);
      }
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
    WhenOpen(about, [&] {
      wasOpen = true;
      openAt = about.frameGeometry();
      focus = QApplication::focusWidget();
      // A click on the main window goes the way the window system's would, and is refused.
      const QPoint onButton2 = main.Button2->mapTo(&main, main.Button2->rect().center());
      QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, onButton2);
      textAfterClick = main.Edit1->text();
      QTest::mouseClick(about.Button1, Qt::LeftButton);
    });
    main.Edit2->setFocus();
    // It opens once the menu's call has returned.
    main.Oprogramu1->trigger();
    QVERIFY(!wasOpen);
    QTRY_VERIFY(wasOpen);
    QTRY_VERIFY(!about.isVisible());
    QCOMPARE(openAt, QRect(127, 165, 488, 283));
    QCOMPARE(focus, about.Memo1);
    QCOMPARE(textAfterClick, QStringLiteral("-2"));
    QVERIFY(main.isVisible());
    // The control that had the focus has it again.
    QTRY_COMPARE(QApplication::focusWidget(), main.Edit2);

    // The main window takes clicks again.
    const QPoint onButton2 = main.Button2->mapTo(&main, main.Button2->rect().center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, onButton2);
    QCOMPARE(main.Edit1->text(), QString());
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
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(about.Memo1);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Popis programu"));
    // Shown, it stands above the main window.
    WhenOpen(about, [&] {
      QCOMPARE(about.windowHandle()->transientParent(), main.windowHandle());
      about.close();
    });
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    about.ShowModal();
  }

  void TypedTextPlaceAndSizeSurviveReopening() {
    TForm2 form;
    WhenOpen(form, [&] {
      QTest::keyClicks(form.Memo1, QStringLiteral("Poznamka"));
      form.setGeometry(200, 220, 400, 260);
      form.close();
    });
    form.ShowModal();
    QVERIFY(!form.isVisible());

    QRect reopenedAt;
    QString reopenedText;
    QWidget* afterTab = nullptr;
    WhenOpen(form, [&] {
      reopenedAt = form.geometry();
      reopenedText = form.Memo1->toPlainText();
      // Tab leaves the text box for the button rather than typing a tab.
      QTest::keyClick(form.Memo1, Qt::Key_Tab);
      afterTab = QApplication::focusWidget();
      QTest::keyClick(form.Button1, Qt::Key_Space);
      form.close();
    });
    form.ShowModal();
    QCOMPARE(afterTab, form.Button1);
    QCOMPARE(reopenedAt, QRect(200, 220, 400, 260));
    QVERIFY(reopenedText.startsWith(QStringLiteral("Poznamka     Program vykresluje")));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::TForm2Test)
#include "unit2_test.moc"
