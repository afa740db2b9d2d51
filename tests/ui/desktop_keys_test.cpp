// The windows from the keyboard, as a user of the original meets them, on a real X server with
// openbox: Enter presses the focused button and no other, Esc closes no window, the About text
// survives Tab and a key, the field at fault is selected, Ctrl+A selects a field; locked fields
// look locked; the picture shows its focus and offers its menu and its keys; Qt's own dialogs
// speak Czech.
#include <QAccessible>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/application.h"
#include "platform/image_control.h"
#include "tests/support/modal_answer.h"
#include "tests/support/recording_boxes.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace pramik {
namespace {

using testing::RecordingBoxes;
using testing::WhenModal;
using testing::WhenOpen;

// A key as the window system delivers it: to the widget with the keyboard focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  QVERIFY2(focus != nullptr, qPrintable(QTest::toString(key)));
  QTest::keyClick(focus, key, modifiers);
}

QColor Inside(QWidget& control) {
  // Right of any text a field holds, inside its frame.
  return control.grab().toImage().pixelColor(control.width() - 5, control.height() / 2);
}

class DesktopKeysTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<RecordingBoxes> boxes_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TForm2> about_;

  template <typename Control>
  Control* Find(const char* name) {
    auto* control = form_->findChild<Control*>(QLatin1String(name));
    if (control == nullptr) qFatal("no control %s", name);
    return control;
  }
  QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
  ImageControl* Picture() { return Find<ImageControl>("obrazek"); }
  QMenu* PictureMenu() { return Find<QMenu>("PopupMenu1"); }
  QPlainTextEdit* Memo() { return about_->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }
  QPushButton* AboutButton() { return about_->findChild<QPushButton*>(QStringLiteral("Button1")); }

  // Drawn, and the focus on the picture, where Tab from Ymax takes it.
  void DrawAndFocusThePicture() {
    Button("Button1")->click();
    Field("Edit7")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Picture());
  }

 private slots:
  void init() {
    boxes_ = std::make_unique<RecordingBoxes>();
    form_ = std::make_unique<TForm1>(*boxes_);
    about_ = std::make_unique<TForm2>();
    form_->SetAboutWindow(about_.get());
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    PictureMenu()->hide();
    boxes_->confirmAnswer = true;
    about_.reset();
    form_.reset();
    boxes_.reset();
  }

  void EnterPressesTheFocusedButtonOnly_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("shown");  // the boxes' texts after Enter
    QTest::addColumn<QString>("a");          // a's text after Enter
    QTest::addColumn<QString>("picture");
    QTest::newRow("Kreslení") << "Button1" << QStringList{} << "-2"
                              << "drawn";
    QTest::newRow("Nové zadání") << "Button2" << QStringList{} << ""
                                 << "empty";
    QTest::newRow("Mazání") << "Button4" << QStringList{} << ""
                            << "hidden";
    QTest::newRow("Konec") << "Button3" << QStringList{"Opravdu chcete skončit?"} << "-2"
                           << "empty";
    // No button is the default: Enter in a field presses none.
    QTest::newRow("field a") << "Edit1" << QStringList{} << "-2"
                             << "empty";
    QTest::newRow("field Ymax") << "Edit7" << QStringList{} << "-2"
                                << "empty";
  }
  void EnterPressesTheFocusedButtonOnly() {
    QFETCH(QString, focus);
    QFETCH(QStringList, shown);
    QFETCH(QString, a);
    QFETCH(QString, picture);
    boxes_->confirmAnswer = false;
    form_->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    // Konec asks once the key's call has returned.
    if (!shown.isEmpty()) QTRY_COMPARE(boxes_->Texts(), shown);
    QCOMPARE(boxes_->Texts(), shown);
    QCOMPARE(Field("Edit1")->text(), a);
    const QString shows = !Picture()->AsPicture().IsVisible() ? QStringLiteral("hidden")
                          : Picture()->HasBitmap()            ? QStringLiteral("drawn")
                                                              : QStringLiteral("empty");
    QCOMPARE(shows, picture);
    QVERIFY(form_->isVisible());
    // The keypad's Enter too.
    if (focus == QLatin1String("Button2")) {
      Field("Edit1")->setText(QStringLiteral("1"));
      Button("Button2")->setFocus(Qt::TabFocusReason);
      Press(Qt::Key_Enter, Qt::KeypadModifier);
      QCOMPARE(Field("Edit1")->text(), QString());
    }
  }

  void EnterOnAboutsKonecClosesItAndEscClosesNoWindow() {
    QString afterEnterInText;
    bool openAfterEsc = false;
    bool openAfterEscOnKonec = false;
    bool closedByEnter = false;
    const auto answer = WhenOpen(*about_, [&] {
      QCOMPARE(QApplication::focusWidget(), Memo());
      Press(Qt::Key_Escape);
      openAfterEsc = about_->isVisible();
      // Enter in the text is a new line, not a press of Konec.
      Memo()->moveCursor(QTextCursor::End);
      Press(Qt::Key_Return);
      afterEnterInText = Memo()->toPlainText();
      Press(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), AboutButton());
      Press(Qt::Key_Escape);
      openAfterEscOnKonec = about_->isVisible();
      Press(Qt::Key_Return);
      closedByEnter = !about_->isVisible();
      about_->close();
    });
    about_->ShowModal();
    QVERIFY(openAfterEsc);
    QVERIFY(openAfterEscOnKonec);
    QVERIFY(afterEnterInText.endsWith(QLatin1Char('\n')));
    QVERIFY(closedByEnter);

    QTRY_VERIFY(form_->isActiveWindow());
    Field("Edit2")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QVERIFY(boxes_->shown.empty());
  }

  void TabBackIntoTheAboutTextKeepsItsCaretAndTheText() {
    QString selected = QStringLiteral("(not open)");
    QString afterSpace;
    const auto answer = WhenOpen(*about_, [&] {
      QTextCursor caret = Memo()->textCursor();
      caret.setPosition(5);
      Memo()->setTextCursor(caret);
      Press(Qt::Key_Tab);
      Press(Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), Memo());
      selected = Memo()->textCursor().selectedText();
      Press(Qt::Key_Space);
      afterSpace = Memo()->toPlainText();
      about_->close();
    });
    about_->ShowModal();
    QCOMPARE(selected, QString());
    // One blank more at the caret, every line kept.
    QVERIFY(afterSpace.startsWith(QStringLiteral("      Program vykresluje grafy")));
    QCOMPARE(afterSpace.count(QLatin1Char('\n')), 14);
  }

  void TheFieldAtFaultHasItsTextSelected_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("a zero") << "0"
                            << "3"
                            << "Edit1"
                            << "Chybně zadaný údaj a";
    QTest::newRow("b not a number") << "-2"
                                    << "1,5x"
                                    << "Edit2"
                                    << "Chybně zadaný údaj b";
  }
  void TheFieldAtFaultHasItsTextSelected() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, field);
    QFETCH(QString, message);
    Field("Edit1")->setText(a);
    Field("Edit2")->setText(b);
    Button("Button1")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QCOMPARE(boxes_->Texts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), Field(field.toLatin1().constData()));
    auto* wrong = Field(field.toLatin1().constData());
    QCOMPARE(wrong->selectedText(), wrong->text());
    // What is typed next replaces it.
    Press(Qt::Key_7);
    QCOMPARE(wrong->text(), QStringLiteral("7"));
  }

  void CtrlASelectsAFieldsText() {
    Button("Button2")->click();  // Xmin locked: read-only fields select too
    Field("Edit1")->setText(QStringLiteral("-2"));
    for (const char* name : {"Edit1", "Edit4"}) {
      QLineEdit* field = Field(name);
      field->setFocus(Qt::MouseFocusReason);
      field->setCursorPosition(1);
      QVERIFY2(!field->hasSelectedText(), name);
      Press(Qt::Key_A, Qt::ControlModifier);
      QVERIFY2(field->selectedText() == field->text(), name);
    }
  }

  void LockedFieldsLookLockedAndStayReadOnlyToScreenReaders() {
    const QColor editable = Inside(*Field("Edit4"));
    QCOMPARE(editable, QColor(Qt::white));
    Button("Button2")->click();
    for (const char* name : {"Edit4", "Edit5", "Edit6", "Edit7"}) {
      // The window's own background, as the palette draws a read-only field.
      QVERIFY2(Inside(*Field(name)) == QColor(240, 240, 240), name);
      QVERIFY2(QAccessible::queryAccessibleInterface(Field(name))->state().readOnly, name);
    }
    QCOMPARE(Inside(*Field("Edit1")), editable);
    QVERIFY(!QAccessible::queryAccessibleInterface(Field("Edit1"))->state().readOnly);
    Field("Edit1")->setText(QStringLiteral("1"));
    Field("Edit2")->setText(QStringLiteral("0"));
    Button("Button1")->click();
    for (const char* name : {"Edit4", "Edit7"}) {
      QVERIFY2(Inside(*Field(name)) == editable, name);
      QVERIFY2(!QAccessible::queryAccessibleInterface(Field(name))->state().readOnly, name);
    }
  }

  // The frame is drawn over the shown picture, never into the bitmap, and only with the focus.
  void ThePictureShowsItsFocus() {
    Button("Button1")->click();
    const QImage bitmap = Picture()->Image().copy();
    const QImage unfocused = Picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(unfocused, bitmap);
    DrawAndFocusThePicture();
    const QImage focused = Picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(focused != bitmap);
    // Only along the edges: the drawing inside stays as drawn.
    const QRect inner = focused.rect().adjusted(2, 2, -2, -2);
    QCOMPARE(focused.copy(inner), bitmap.copy(inner));
    QCOMPARE(Picture()->Image(), bitmap);
    Press(Qt::Key_Tab);
    QVERIFY(!Picture()->hasFocus());
    QCOMPARE(Picture()->grab().toImage().convertToFormat(QImage::Format_RGB32), bitmap);
  }

  void MenuKeysOpenThePictureMenuWhileItHasTheFocus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void MenuKeysOpenThePictureMenuWhileItHasTheFocus() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    DrawAndFocusThePicture();
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(PictureMenu()->isVisible());
    QVERIFY(Picture()->rect().contains(Picture()->mapFromGlobal(PictureMenu()->pos())));
    PictureMenu()->hide();
    // In a field the key is the field's: its own menu, not the picture's.
    Field("Edit4")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!PictureMenu()->isVisible());
    // Never drawn, or erased: the picture takes no focus, and no key opens its menu.
    Button("Button4")->click();
    QVERIFY(Picture()->focusPolicy() == Qt::NoFocus);
  }

  void CtrlCAndCtrlSAreThePicturesWhileItHasTheFocus() {
    // The menu shows each item's key.
    QCOMPARE(Find<QAction>("Kopirovatobrazek1")->shortcut().toString(QKeySequence::PortableText),
             QStringLiteral("Ctrl+C"));
    QCOMPARE(Find<QAction>("Ulozitobrazek1")->shortcut().toString(QKeySequence::PortableText),
             QStringLiteral("Ctrl+S"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("graf.png"));
    int asked = 0;
    form_->SetSavePathChooser([&] {
      ++asked;
      return path;
    });
    DrawAndFocusThePicture();
    QGuiApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             Picture()->Image());
    Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QVERIFY(QFile::exists(path));

    // In a field Ctrl+C copies its text and Ctrl+S saves nothing.
    Field("Edit6")->setFocus(Qt::TabFocusReason);
    Field("Edit6")->selectAll();
    Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-10"));
    Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked, 1);
  }

  // Qt's own parts speak Czech: the save dialog's button.
  void TheSaveDialogReadsCzech() {
    QString accept = QStringLiteral("(no dialog)");
    const auto answer =
        WhenModal([](QWidget& modal) { return qobject_cast<QFileDialog*>(&modal) != nullptr; },
                  [&](QWidget& modal) {
                    for (const QPushButton* button : modal.findChildren<QPushButton*>()) {
                      if (button->isDefault()) accept = button->text();
                    }
                    static_cast<QFileDialog&>(modal).reject();
                  });
    Button("Button1")->click();
    Find<QAction>("Ulozitobrazek1")->trigger();
    QCOMPARE(accept.remove(QLatin1Char('&')), QStringLiteral("Uložit"));
  }
};

}  // namespace
}  // namespace pramik

int main(int argc, char** argv) {
  pramik::Application application(argc, argv);
  pramik::DesktopKeysTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "desktop_keys_test.moc"
