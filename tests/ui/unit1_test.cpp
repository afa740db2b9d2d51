// The main window: its layout at 96 dpi, its tab order, and what each command does to the
// fields, the focus, the picture and the boxes.
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/drawing_description.h"
#include "app/window_description.h"
#include "graph/validation.h"
#include "platform/announcer.h"
#include "platform/fonts.h"
#include "platform/image_control.h"
#include "tests/support/awkward_texts.h"
#include "tests/support/recording_boxes.h"
#include "ui/form_layout.h"
#include "ui/unit1.h"

namespace pramik {
namespace {

using testing::RecordingBoxes;
using Kind = RecordingBoxes::Kind;

struct Fields {
  QString a, b, Xmin, Xmax, Ymin, Ymax;
};

class TForm1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<RecordingBoxes> boxes_;
  std::unique_ptr<TForm1> form_;

  TForm1& Form() { return *form_; }
  // The controls, found by the names the window's description gives them.
  template <typename Control>
  Control* Find(const char* name) {
    auto* control = form_->findChild<Control*>(QLatin1String(name));
    if (control == nullptr) qFatal("no control %s", name);
    return control;
  }
  QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
  ImageControl* Picture() { return Find<ImageControl>("obrazek"); }
  QList<QLineEdit*> AllFields() {
    return {Field("Edit1"), Field("Edit2"), Field("Edit4"),
            Field("Edit5"), Field("Edit6"), Field("Edit7")};
  }
  Fields Texts() {
    return {Field("Edit1")->text(), Field("Edit2")->text(), Field("Edit4")->text(),
            Field("Edit5")->text(), Field("Edit6")->text(), Field("Edit7")->text()};
  }
  void SetTexts(const Fields& texts) {
    Field("Edit1")->setText(texts.a);
    Field("Edit2")->setText(texts.b);
    Field("Edit4")->setText(texts.Xmin);
    Field("Edit5")->setText(texts.Xmax);
    Field("Edit6")->setText(texts.Ymin);
    Field("Edit7")->setText(texts.Ymax);
  }
  static QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
  }
  QImage Bitmap() { return Picture()->Image(); }
  // Clicks with the mouse, so the button takes the focus first, as a user's click does.
  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  static QString Accessible(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(text) : QStringLiteral("(none)");
  }

  // A right click at a point of the picture, as the window system delivers it: the picture
  // takes no mouse input, so the click lands on the client area under it.
  void RightClickOnPicture(QPoint inPicture = QPoint(300, 200)) {
    RightClick(Picture()->mapTo(&Form(), inPicture));
  }
  void RightClick(QPoint inWindow) {
    QTest::mouseClick(Form().windowHandle(), Qt::RightButton, {}, inWindow);
  }
  bool MenuShown() {
    const bool shown = Find<QMenu>("PopupMenu1")->isVisible();
    Find<QMenu>("PopupMenu1")->hide();
    return shown;
  }

  static QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // What pramik-plot writes for the arguments, or nothing if it failed.
  static QByteArray Plotted(QStringList arguments, const QString& path) {
    QProcess process;
    process.start(QStringLiteral(PRAMIK_PLOT), arguments << QStringLiteral("-o") << path);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) return {};
    return Contents(path);
  }

  // The session manager ends an agreed session by sending the application a quit.
  static void EndSession() {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  }

 private slots:
  void init() {
    boxes_ = std::make_unique<RecordingBoxes>();
    form_ = std::make_unique<TForm1>(*boxes_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    boxes_->confirmAnswer = true;
    form_.reset();
    boxes_.reset();
  }

  void WindowStandsAtItsPlaceWithItsCaptionAndMenu() {
    const WindowDescription& window = MainWindow();
    QCOMPARE(Form().objectName(), ToQString(window.name));
    QCOMPARE(Form().pos(), ToQRect(window.outer).topLeft());
    QCOMPARE(Form().centralWidget()->size(), QSize(window.client.width, window.client.height));
    // The menu bar lies on top of the client area, outside it.
    QCOMPARE(Form().centralWidget()->geometry().top(), Form().menuBar()->geometry().bottom() + 1);
    QCOMPARE(Form().windowTitle(), ToQString(window.caption));
    QCOMPARE(Form().palette().color(QPalette::Window), ToQColor(window.background));
    QCOMPARE(Form().font().family(), StandInFamily());
    QCOMPARE(Form().font().pixelSize(), window.font.pixelHeight);
    QCOMPARE(Form().menuBar()->objectName(), ToQString(window.menu.name));
    QCOMPARE(Form().menuBar()->actions().size(), 1);
    QAction* item = Form().menuBar()->actions().constFirst();
    QCOMPARE(item->objectName(), ToQString(window.menu.items[0].name));
    QCOMPARE(item->text(), ToQString(window.menu.items[0].caption));
    QCOMPARE(item->menu(), nullptr);
  }

  // Every control of the description, made as described.
  void ControlsStandAtTheirPlaces_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < MainWindow().controls.size(); ++i) {
      QTest::newRow(ToQString(MainWindow().controls[i].name).toUtf8().constData())
          << static_cast<int>(i);
    }
  }
  void ControlsStandAtTheirPlaces() {
    QFETCH(int, index);
    const ControlDescription& described = MainWindow().controls[static_cast<std::size_t>(index)];
    auto* control = Form().findChild<QWidget*>(ToQString(described.name));
    QVERIFY(control != nullptr);
    const char* kind = "";
    switch (described.kind) {
      case ControlKind::caption:
        kind = "QLabel";
        break;
      case ControlKind::entryField:
        kind = "QLineEdit";
        break;
      case ControlKind::pushButton:
        kind = "QPushButton";
        break;
      case ControlKind::picture:
        kind = "pramik::ImageControl";
        break;
      case ControlKind::textBox:
        kind = "QPlainTextEdit";
        break;
      case ControlKind::table:
        kind = "QTableWidget";
        break;
    }
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), QString::fromLatin1(kind));
    QCOMPARE(control->parentWidget(), Form().centralWidget());
    QCOMPARE(control->geometry(), ToQRect(described.place));
    const QString text = ToQString(described.text);
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), text);
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
      QCOMPARE(field->text(), text);
      QVERIFY(!field->isReadOnly());
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), text);
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
    QCOMPARE(control->font().family(), StandInFamily());
    QCOMPARE(control->font().pixelSize(), described.font.pixelHeight);
    QCOMPARE(control->font().bold(), described.font.bold);
    QCOMPARE(control->focusPolicy() != Qt::NoFocus, described.tabOrder.has_value());
  }

  void TitleIsRedOnSilver() {
    const QImage shot = Find<QLabel>("Label4")->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() - 1, 0), QColor(192, 192, 192));
    bool red = false;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) red = red || shot.pixelColor(x, y) == Qt::red;
    }
    QVERIFY(red);
  }

  void EveryCaptionShowsAllItsText() {
    for (const QLabel* label : Form().centralWidget()->findChildren<QLabel*>()) {
      QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
               qPrintable(label->objectName()));
    }
  }

  void ControlsKeepTheirPlacesWhenTheWindowIsResized() {
    const auto laidOut = [](const char* name) {
      return ToQRect(FindControl(MainWindow(), name)->place);
    };
    Form().resize(500, 300);
    QCOMPARE(Field("Edit7")->geometry(), laidOut("Edit7"));
    QCOMPARE(Picture()->geometry(), laidOut("obrazek"));
    Form().resize(1000, 800);
    QCOMPARE(Button("Button3")->geometry(), laidOut("Button3"));
  }

  void FocusStartsInAAndTabFollowsTheLaidOutOrder() {
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    QStringList visited;
    for (int step = 0; step < 10; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << FocusName();
    }
    QCOMPARE(visited, (QStringList{"Edit2", "Button1", "Button2", "Button3", "Edit4", "Edit5",
                                   "Edit6", "Button4", "Edit7", "Edit1"}));
  }

  // Once a line is drawn the picture is the last stop of the tab order, after Ymax, and tells
  // what it shows when it has the focus; a wrong entry before any drawing and Mazání leave it
  // out. The other controls keep their order.
  void DrawnPictureTakesTheFocusLastUntilErased() {
    const auto cycle = [] {
      QStringList visited;
      for (int step = 0; step < 11; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << FocusName();
        if (visited.back() == QLatin1String("Edit1")) break;
      }
      return visited;
    };
    const QStringList laidOut{"Edit2", "Button1", "Button2", "Button3", "Edit4",
                              "Edit5", "Edit6",   "Button4", "Edit7",   "Edit1"};
    Field("Edit2")->setText(QStringLiteral("x"));
    Form().Button1Click();
    Field("Edit1")->setFocus();
    QCOMPARE(cycle(), laidOut);

    QCOMPARE(boxes_->shown.size(), size_t{1});
    boxes_->shown.clear();
    Field("Edit2")->setText(QStringLiteral("3"));
    Form().Button1Click();
    QVERIFY(boxes_->shown.empty());
    Field("Edit1")->setFocus();
    QStringList withPicture = laidOut;
    withPicture.insert(laidOut.size() - 1, QStringLiteral("obrazek"));
    QCOMPARE(cycle(), withPicture);

    Field("Edit7")->setFocus();
    QTest::keyClick(Field("Edit7"), Qt::Key_Tab);
    QVERIFY(Picture()->hasFocus());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Picture());
    QVERIFY(accessible->state().focusable && accessible->state().focused);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Graf"));
    const std::vector<TPlotRequest> drawn{Validate({"-2", "3", "-5", "5", "-10", "10"}).value()};
    QCOMPARE(accessible->text(QAccessible::Description),
             QString::fromStdString(DescribeDrawing(drawn)));

    Form().Button4Click();
    QVERIFY(!Picture()->hasFocus());
    QVERIFY(!QAccessible::queryAccessibleInterface(Picture())->state().focusable);
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    SetTexts({"-2", "3", "-5", "5", "-10", "10"});
    QCOMPARE(cycle(), laidOut);
  }

  void PictureStartsVisibleAndEmpty() {
    QVERIFY(Picture()->AsPicture().IsVisible());
    QVERIFY(!Picture()->HasBitmap());
    // Enabled for assistive tools, but the mouse goes through it.
    QVERIFY(Picture()->isEnabled());
    QVERIFY(Picture()->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage shot = Form().grab().toImage();
    const QPoint inside = Picture()->mapTo(&Form(), QPoint(300, 200));
    QCOMPARE(shot.pixelColor(inside), QColor(240, 240, 240));
  }

  void DrawAtStartPaintsTheInitialGraph() {
    Click(Button("Button1"));
    QVERIFY(boxes_->shown.empty());
    QVERIFY(Picture()->AsPicture().IsVisible());
    const QImage bitmap = Bitmap();
    QCOMPARE(bitmap.size(), QSize(649, 441));
    // Axes on row 221 and column 324, the line's last point at (648, 376).
    QCOMPARE(bitmap.pixelColor(100, 221), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(324, 300), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(647, 375), QColor(Qt::black));
    // The window shows the bitmap at the picture's place.
    const QImage shot = Form().grab().toImage();
    QCOMPARE(shot.pixelColor(Picture()->mapTo(&Form(), QPoint(100, 221))), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(Picture()->mapTo(&Form(), QPoint(100, 100))), QColor(Qt::white));
    QCOMPARE(Texts().a, QStringLiteral("-2"));
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
  }

  // The awkward texts of the table the page and pramik-plot share: a NUL, a lone surrogate,
  // combining and right-to-left marks, full-width digits, 10,000 characters.
  void AwkwardTextsGiveTheSharedOutcome_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    for (const testing::AwkwardText& text : testing::AwkwardTexts()) {
      QTest::newRow(qPrintable(text.name)) << text.a << text.b << text.outcome << text.message;
    }
  }
  void AwkwardTextsGiveTheSharedOutcome() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    SetTexts({a, b, QStringLiteral("-5"), QStringLiteral("5"), QStringLiteral("-10"),
              QStringLiteral("10")});
    QCOMPARE(Texts().a, a);  // the fields hold the texts whole
    QCOMPARE(Texts().b, b);
    Click(Button("Button1"));
    if (outcome == QStringLiteral("drawn")) {
      QCOMPARE(boxes_->Texts(), QStringList());
      QVERIFY(Picture()->HasBitmap());
      return;
    }
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].kind,
             outcome == QStringLiteral("fault") ? Kind::Fault : Kind::Information);
    QCOMPARE(boxes_->shown[0].text, message);
    // A wrong text stays as typed, with the focus in its field.
    QCOMPARE(Texts().a, a);
    QCOMPARE(Texts().b, b);
    if (outcome == QStringLiteral("invalid")) {
      QCOMPARE(FocusName(), message.endsWith(QStringLiteral(" a")) ? QStringLiteral("Edit1")
                                                                   : QStringLiteral("Edit2"));
    }
  }

  void DrawReportsTheFirstWrongField_data() {
    QTest::addColumn<QStringList>("texts");  // a, b, Xmin, Xmax, Ymin, Ymax
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("b before a") << QStringList{"x", "y", "-5", "5", "-10", "10"}
                                << "Chybně zadaný údaj b"
                                << "Edit2";
    QTest::newRow("a zero") << QStringList{"-0", "3", "-5", "5", "-10", "10"}
                            << "Chybně zadaný údaj a"
                            << "Edit1";
    // Only the Xmin failure leaves the focus where it was: on the clicked button.
    QTest::newRow("Xmin") << QStringList{"1", "3", "abc", "5", "-10", "10"}
                          << "Chybně zadaný údaj Xmin"
                          << "Button1";
    QTest::newRow("Xmax not symmetric")
        << QStringList{"1", "3", "-5", "4", "-10", "10"} << "Chybně zadaný údaj Xmax"
        << "Edit5";
    QTest::newRow("Ymin") << QStringList{"1", "3", "-5", "5", "", "10"} << "Chybně zadaný údaj Ymin"
                          << "Edit6";
    QTest::newRow("Ymax in the wrong order")
        << QStringList{"1", "3", "-5", "5", "10", "-10"} << "Chybně zadaný údaj Ymax"
        << "Edit7";
  }
  void DrawReportsTheFirstWrongField() {
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const Fields typed{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
    SetTexts(typed);
    Click(Button("Button1"));
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].kind, Kind::Information);
    QCOMPARE(boxes_->shown[0].text, message);
    // The focus moves before the box comes up.
    QCOMPARE(boxes_->shown[0].focus, focus);
    QCOMPARE(FocusName(), focus);
    QCOMPARE(Texts().Xmin, typed.Xmin);
    QCOMPARE(Texts().b, typed.b);
    QVERIFY(!Picture()->HasBitmap());
    QVERIFY(Picture()->AsPicture().IsVisible());
  }

  void NewInputLocksTheLimitsUntilTheNextDraw() {
    Click(Button("Button1"));
    const QImage first = Bitmap();
    Click(Button("Button2"));
    QCOMPARE(Texts().a, QString());
    QCOMPARE(Texts().b, QString());
    QCOMPARE(Texts().Xmin, QStringLiteral("-5"));
    QCOMPARE(Texts().Ymax, QStringLiteral("10"));
    for (QLineEdit* field : {Field("Edit4"), Field("Edit5"), Field("Edit6"), Field("Edit7")}) {
      QVERIFY(field->isReadOnly());
      // Assistive tools hear it locked: read-only, not editable, taking no text from them.
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
      QVERIFY(accessible->state().readOnly && !accessible->state().editable);
      QCOMPARE(accessible->editableTextInterface(), nullptr);
      QCOMPARE(accessible->textInterface()->text(0, 2), field->text().left(2));
    }
    QVERIFY(!Field("Edit1")->isReadOnly());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Field("Edit1"));
    QVERIFY(!a->state().readOnly && a->state().editable);
    QCOMPARE(a->role(), QAccessible::EditableText);
    a->editableTextInterface()->insertText(0, QStringLiteral("12"));
    QCOMPARE(Field("Edit1")->text(), QStringLiteral("12"));
    Field("Edit1")->clear();
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    QCOMPARE(Bitmap(), first);

    // Typing into a locked limit changes nothing.
    Field("Edit4")->setFocus();
    QTest::keyClicks(Field("Edit4"), QStringLiteral("7"));
    QCOMPARE(Texts().Xmin, QStringLiteral("-5"));

    // Drawing with a and b still empty: b is blamed, and the limits are editable again.
    Click(Button("Button1"));
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].text, QStringLiteral("Chybně zadaný údaj b"));
    QCOMPARE(FocusName(), QStringLiteral("Edit2"));
    for (QLineEdit* field : AllFields()) {
      QVERIFY(!field->isReadOnly());
      QVERIFY(QAccessible::queryAccessibleInterface(field)->state().editable);
    }
  }

  void ASecondLineIsDrawnOnTheSameAxes() {
    Click(Button("Button1"));
    Click(Button("Button2"));
    Field("Edit1")->setText(QStringLiteral("1"));
    Field("Edit2")->setText(QStringLiteral("0"));
    Click(Button("Button1"));
    QVERIFY(boxes_->shown.empty());
    const QImage bitmap = Bitmap();
    // The first line's end and the second line's (it ends at (648, 110)).
    QCOMPARE(bitmap.pixelColor(647, 375), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(647, 111), QColor(Qt::black));
  }

  void EraseAtStartHidesThePictureAndEmptiesTheFields() {
    Click(Button("Button4"));
    QVERIFY(!Picture()->AsPicture().IsVisible());
    for (QLineEdit* field : AllFields()) {
      QCOMPARE(field->text(), QString());
      QVERIFY(!field->isReadOnly());
    }
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    const QImage shot = Form().grab().toImage();
    QCOMPARE(shot.pixelColor(Picture()->mapTo(&Form(), QPoint(300, 200))), QColor(240, 240, 240));
    // The next drawing comes up on a white picture.
    SetTexts({"-2", "3", "-5", "5", "-10", "10"});
    Click(Button("Button1"));
    QVERIFY(Picture()->AsPicture().IsVisible());
    QCOMPARE(Bitmap().pixelColor(100, 100), QColor(Qt::white));
    QCOMPARE(Bitmap().pixelColor(100, 221), QColor(Qt::black));
  }

  void EraseAfterNewInputKeepsTheLimitsLocked() {
    Click(Button("Button2"));
    Click(Button("Button4"));
    for (QLineEdit* field : AllFields()) QCOMPARE(field->text(), QString());
    for (QLineEdit* field : {Field("Edit4"), Field("Edit5"), Field("Edit6"), Field("Edit7")}) {
      QVERIFY(field->isReadOnly());
    }
  }

  void EraseCoversOnlyTheWindowsOuterSize() {
    Click(Button("Button1"));
    const QSize frame = Form().frameGeometry().size() - Form().size();
    Form().resize(QSize(400, 300) - frame);
    QTRY_COMPARE(Form().frameGeometry().size(), QSize(400, 300));
    Click(Button("Button4"));
    const QImage bitmap = Bitmap();
    QCOMPARE(bitmap.pixelColor(100, 221), QColor(Qt::white));
    QCOMPARE(bitmap.pixelColor(399, 221), QColor(Qt::white));
    // Right column and bottom row of the fill excluded; beyond it the old drawing stays.
    QCOMPARE(bitmap.pixelColor(400, 221), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(324, 300), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(324, 299), QColor(Qt::white));
  }

  void CloseAsksAndNoKeepsEverything() {
    Click(Button("Button1"));
    const QImage drawn = Bitmap();
    boxes_->confirmAnswer = false;
    Click(Button("Button3"));
    // Asked once the click has returned.
    QCOMPARE(boxes_->shown.size(), size_t{0});
    QTRY_COMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].kind, Kind::Confirmation);
    QCOMPARE(boxes_->shown[0].text, ToQString(kCloseQuestion));
    QVERIFY(Form().isVisible());
    QCOMPARE(Texts().a, QStringLiteral("-2"));
    QCOMPARE(Bitmap(), drawn);
    // The title bar's close asks the same.
    QVERIFY(!Form().close());
    QCOMPARE(boxes_->shown.size(), size_t{2});
    QVERIFY(Form().isVisible());
  }

  void CloseOnYesClosesTheWindow() {
    boxes_->confirmAnswer = true;
    Click(Button("Button3"));
    QTRY_VERIFY(!Form().isVisible());
    QCOMPARE(boxes_->shown.size(), size_t{1});
  }

  void EveryFieldIsAnnouncedWithItsCaption_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description");
    for (const ControlDescription& control : MainWindow().controls) {
      if (control.kind != ControlKind::entryField) continue;
      QTest::newRow(ToQString(control.name).toUtf8().constData())
          << ToQString(control.name) << ToQString(control.labelledBy)
          << ToQString(control.accessibleDescription);
    }
  }
  void EveryFieldIsAnnouncedWithItsCaption() {
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(QString, description);
    auto* edit = Form().findChild<QLineEdit*>(field);
    auto* label = Form().findChild<QLabel*>(caption);
    QVERIFY(edit != nullptr && label != nullptr);
    QCOMPARE(label->buddy(), edit);
    QCOMPARE(Accessible(edit, QAccessible::Name), label->text());
    QCOMPARE(Accessible(edit, QAccessible::Description), description);
    // The caption is the field's label for assistive tools too.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    bool labelled = false;
    // Pairs of the related object and what it is to the field.
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
      labelled = labelled || other->object() == label;
    }
    QVERIFY(labelled);
  }

  // The picture says what it shows, from the texts painted on it, and nothing after an erase.
  void PictureDescribesWhatIsDrawn() {
    QWidget* picture = Picture();
    QCOMPARE(Accessible(picture, QAccessible::Name),
             ToQString(FindControl(MainWindow(), "obrazek")->accessibleName));
    const QString empty = QString::fromStdString(DescribeDrawing({}));
    QCOMPARE(Accessible(picture, QAccessible::Description), empty);

    Click(Button("Button1"));
    std::vector<TPlotRequest> drawn{Validate({"-2", "3", "-5", "5", "-10", "10"}).value()};
    QCOMPARE(Accessible(picture, QAccessible::Description),
             QString::fromStdString(DescribeDrawing(drawn)));
    QVERIFY(Accessible(picture, QAccessible::Description).contains(QStringLiteral("1,50")));

    Click(Button("Button2"));
    Field("Edit1")->setText(QStringLiteral("1"));
    Field("Edit2")->setText(QStringLiteral("0"));
    Click(Button("Button1"));
    drawn.push_back(Validate({"1", "0", "-5", "5", "-10", "10"}).value());
    QCOMPARE(Accessible(picture, QAccessible::Description),
             QString::fromStdString(DescribeDrawing(drawn)));

    // A drawing stopped by a fault adds no line to the description.
    Field("Edit1")->setText(QStringLiteral("1E20"));
    Click(Button("Button1"));
    QCOMPARE(Accessible(picture, QAccessible::Description),
             QString::fromStdString(DescribeDrawing(drawn)));

    Click(Button("Button4"));
    QCOMPARE(Accessible(picture, QAccessible::Description), empty);
    // Erased, it is still there for a screen reader, an enabled image.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
    QCOMPARE(accessible->role(), QAccessible::Graphic);
    QVERIFY(!accessible->state().invisible);
    QVERIFY(!accessible->state().disabled);
  }

  // Each command says what it changed, and the focus stays where the command put it.
  void EveryCommandAnnouncesItsChange() {
    QCOMPARE(Find<Announcer>("Oznameni")->Text(), QString());
    Click(Button("Button1"));
    std::vector<TPlotRequest> drawn{Validate({"-2", "3", "-5", "5", "-10", "10"}).value()};
    QCOMPARE(Find<Announcer>("Oznameni")->Text(), QString::fromStdString(AnnounceDrawn(drawn)));
    QCOMPARE(FocusName(), QStringLiteral("Button1"));

    Click(Button("Button2"));
    QCOMPARE(Find<Announcer>("Oznameni")->Text(), QString::fromStdString(AnnounceNewInput()));
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));

    // A wrong entry is said by its box, not by the announcer.
    Click(Button("Button1"));
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(Find<Announcer>("Oznameni")->Text(), QString::fromStdString(AnnounceNewInput()));

    Click(Button("Button4"));
    QCOMPARE(Find<Announcer>("Oznameni")->Text(), QString::fromStdString(AnnounceErased()));
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
  }

  void PictureMenuOnlyOnAShownDrawnPicture() {
    const QList<QAction*> items = Find<QMenu>("PopupMenu1")->actions();
    QCOMPARE(items.size(), static_cast<qsizetype>(PictureMenu().items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      const MenuItemDescription& described = PictureMenu().items[static_cast<std::size_t>(i)];
      QCOMPARE(items[i]->objectName(), ToQString(described.name));
      QCOMPARE(items[i]->text(), ToQString(described.caption));
    }

    // Never drawn: nothing is offered.
    RightClickOnPicture();
    QVERIFY(!MenuShown());

    Click(Button("Button1"));
    const QImage drawn = Bitmap();
    Field("Edit4")->setFocus();
    RightClickOnPicture();
    QVERIFY(MenuShown());
    RightClickOnPicture(QPoint(0, 0));
    QVERIFY(MenuShown());
    // Beside the picture: nothing.
    RightClick(Form().centralWidget()->mapTo(&Form(), QPoint(130, 300)));
    QVERIFY(!MenuShown());
    // The click changed nothing else: the picture is unchanged, the focus and the texts stayed.
    QCOMPARE(Bitmap(), drawn);
    QCOMPARE(FocusName(), QStringLiteral("Edit4"));
    QCOMPARE(Texts().a, QStringLiteral("-2"));
    QVERIFY(boxes_->shown.empty());

    // Erased, and so hidden: nothing again.
    Click(Button("Button4"));
    RightClickOnPicture();
    QVERIFY(!MenuShown());
  }

  void CopyPutsTheBitmapOnTheClipboard() {
    Click(Button("Button1"));
    QGuiApplication::clipboard()->clear();
    Find<QAction>("Kopirovatobrazek1")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), Bitmap());
    // The clipboard keeps the picture as it was copied.
    Click(Button("Button2"));
    Field("Edit1")->setText(QStringLiteral("1"));
    Field("Edit2")->setText(QStringLiteral("0"));
    Click(Button("Button1"));
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             copied.convertToFormat(QImage::Format_RGB32));
  }

  void SavedFilesAreThoseOfPramikPlot_data() {
    QTest::addColumn<QStringList>("commands");  // "draw", "new a,b", "erase", "texts a,b,X,Y"
    QTest::addColumn<QStringList>("plot");      // pramik-plot's arguments for the same picture
    QTest::newRow("initial graph") << QStringList{"draw"} << QStringList{};
    QTest::newRow("a second line on the same axes")
        << QStringList{"draw", "new 1,0", "draw"} << QStringList{"--line=-2,3", "--line=1,0"};
    QTest::newRow("drawn again after an erase")
        << QStringList{"draw", "erase", "texts -0.5,-4,8,6", "draw"}
        << QStringList{"--line=-0.5,-4", "--x=-8,8", "--y=-6,6"};
  }
  void SavedFilesAreThoseOfPramikPlot() {
    QFETCH(QStringList, commands);
    QFETCH(QStringList, plot);
    for (const QString& command : commands) {
      const QStringList values = command.section(QLatin1Char(' '), 1).split(QLatin1Char(','));
      if (command == QStringLiteral("draw")) Click(Button("Button1"));
      if (command == QStringLiteral("erase")) Click(Button("Button4"));
      if (command.startsWith(QStringLiteral("new"))) {
        Click(Button("Button2"));
        Field("Edit1")->setText(values[0]);
        Field("Edit2")->setText(values[1]);
      }
      if (command.startsWith(QStringLiteral("texts"))) {
        SetTexts({values[0], values[1], "-" + values[2], values[2], "-" + values[3], values[3]});
      }
    }
    QVERIFY(boxes_->shown.empty());

    QTemporaryDir folder;
    for (const QString& name : {QStringLiteral("graf.png"), QStringLiteral("graf.svg")}) {
      const QString saved = folder.filePath(QStringLiteral("okno-") + name);
      Form().SetSavePathChooser([&] { return saved; });
      Find<QAction>("Ulozitobrazek1")->trigger();
      const QByteArray expected = Plotted(plot, folder.filePath(name));
      QVERIFY2(!expected.isEmpty(), "pramik-plot failed");
      QCOMPARE(Contents(saved), expected);
    }
    QVERIFY(boxes_->shown.empty());
  }

  void SaveCancelledOrFailedWritesNothing() {
    Click(Button("Button1"));
    QTemporaryDir folder;
    Form().SetSavePathChooser([] { return QString(); });
    Find<QAction>("Ulozitobrazek1")->trigger();
    QVERIFY(QDir(folder.path()).isEmpty());
    QVERIFY(boxes_->shown.empty());

    const QString unwritable = folder.filePath(QStringLiteral("no-such-folder/graf.png"));
    Form().SetSavePathChooser([&] { return unwritable; });
    Find<QAction>("Ulozitobrazek1")->trigger();
    QVERIFY(!QFile::exists(unwritable));
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].kind, Kind::Information);
    QVERIFY(
        boxes_->shown[0].text.startsWith(ToQString(SaveFailureText(unwritable.toStdString(), ""))));
  }

  void SessionEndAsksOnceAndIsRefusedOnNo() {
    boxes_->confirmAnswer = false;
    QVERIFY(!Form().QueryEndSession());
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].text, ToQString(kCloseQuestion));
    // Refused: a later close still asks.
    QVERIFY(!Form().close());
    QCOMPARE(boxes_->shown.size(), size_t{2});

    boxes_->confirmAnswer = true;
    QVERIFY(Form().QueryEndSession());
    // Agreed: the session's end then closes the window without a second question.
    boxes_->confirmAnswer = false;
    EndSession();
    QVERIFY(!Form().isVisible());
    QCOMPARE(boxes_->shown.size(), size_t{3});
  }

  // Another program cancels the logout after our yes: the yes was for that session end only.
  void CloseAsksAgainAfterACancelledSessionEnd() {
    boxes_->confirmAnswer = true;
    QVERIFY(Form().QueryEndSession());
    QCOMPARE(boxes_->shown.size(), size_t{1});

    boxes_->confirmAnswer = false;
    Click(Button("Button3"));
    QTRY_COMPARE(boxes_->shown.size(), size_t{2});
    QCOMPARE(boxes_->shown[1].kind, Kind::Confirmation);
    QVERIFY(Form().isVisible());
    QVERIFY(!Form().close());
    QCOMPARE(boxes_->shown.size(), size_t{3});

    // A later session end asked about afresh and refused is not ended by the old yes.
    QVERIFY(!Form().QueryEndSession());
    EndSession();
    QVERIFY(Form().isVisible());
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::TForm1Test)
#include "unit1_test.moc"
