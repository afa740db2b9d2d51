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
#include "graph/validation.h"
#include "platform/fonts.h"
#include "platform/image_control.h"
#include "tests/support/recording_boxes.h"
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
  QList<QLineEdit*> AllFields() {
    return {form_->Edit1, form_->Edit2, form_->Edit4, form_->Edit5, form_->Edit6, form_->Edit7};
  }
  Fields Texts() {
    return {form_->Edit1->text(), form_->Edit2->text(), form_->Edit4->text(),
            form_->Edit5->text(), form_->Edit6->text(), form_->Edit7->text()};
  }
  void SetTexts(const Fields& texts) {
    form_->Edit1->setText(texts.a);
    form_->Edit2->setText(texts.b);
    form_->Edit4->setText(texts.Xmin);
    form_->Edit5->setText(texts.Xmax);
    form_->Edit6->setText(texts.Ymin);
    form_->Edit7->setText(texts.Ymax);
  }
  static QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
  }
  QImage Bitmap() { return form_->obrazek->Image(); }
  // Clicks with the mouse, so the button takes the focus first, as a user's click does.
  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  static QString Accessible(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(text) : QStringLiteral("(none)");
  }

  // A right click at a point of the picture, as the window system delivers it: the picture
  // takes no mouse input, so the click lands on the client area under it.
  void RightClickOnPicture(QPoint inPicture = QPoint(300, 200)) {
    RightClick(Form().obrazek->mapTo(&Form(), inPicture));
  }
  void RightClick(QPoint inWindow) {
    QTest::mouseClick(Form().windowHandle(), Qt::RightButton, {}, inWindow);
  }
  bool MenuShown() {
    const bool shown = Form().PopupMenu1->isVisible();
    Form().PopupMenu1->hide();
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
    QCOMPARE(Form().frameGeometry(), QRect(2, 3, 798, 571));
    QCOMPARE(Form().windowTitle(), QStringLiteral("Pramik"));
    QCOMPARE(Form().palette().color(QPalette::Window), QColor(240, 240, 240));
    QCOMPARE(Form().font().family(), StandInFamily());
    QCOMPARE(Form().font().pixelSize(), 11);
    QCOMPARE(Form().MainMenu1->actions().size(), 1);
    QCOMPARE(Form().Oprogramu1->text(), QStringLiteral("O programu"));
    QCOMPARE(Form().Oprogramu1->menu(), nullptr);
    QCOMPARE(Form().findChild<QAction*>(QStringLiteral("Oprogramu1")), Form().Oprogramu1);
  }

  void ControlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    auto row = [](const char* name, const char* kind, QRect at, const char* text, int pixels,
                  bool bold = false) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << at
                          << QString::fromUtf8(text) << pixels << bold;
    };
    row("Label4", "QLabel", {312, 8, 202, 20}, "Graf lineární funkce y=ax+b", 16);
    row("Label7", "QLabel", {136, 40, 645, 13},
        "Pro správné zobrazení os je třeba dvojice mezí Xmin, Xmax a Ymin, Ymax zadávat "
        "symetricky vzhledem k počátku soustavy souřadnic 0.",
        11);
    row("Label1", "QLabel", {8, 75, 57, 16}, "Zadejte a", 13);
    row("Edit1", "QLineEdit", {80, 72, 41, 24}, "-2", 13);
    row("Label2", "QLabel", {8, 115, 57, 16}, "Zadejte b", 13);
    row("Edit2", "QLineEdit", {80, 112, 41, 24}, "3", 13);
    row("Label5", "QLabel", {8, 155, 29, 16}, "Xmin", 13);
    row("Edit4", "QLineEdit", {80, 152, 41, 24}, "-5", 13);
    row("Label6", "QLabel", {8, 194, 33, 16}, "Xmax", 13);
    row("Edit5", "QLineEdit", {80, 192, 41, 24}, "5", 13);
    row("Label9", "QLabel", {8, 235, 30, 16}, "Ymin", 13);
    row("Edit6", "QLineEdit", {80, 232, 41, 24}, "-10", 13);
    row("Label10", "QLabel", {8, 275, 34, 16}, "Ymax", 13);
    row("Edit7", "QLineEdit", {80, 272, 41, 24}, "10", 13);
    row("Button1", "QPushButton", {8, 336, 73, 33}, "Kreslení", 13, true);
    row("Button2", "QPushButton", {8, 384, 97, 33}, "Nové zadání", 13, true);
    row("Button4", "QPushButton", {8, 432, 73, 33}, "Mazání", 13, true);
    row("Button3", "QPushButton", {8, 480, 65, 33}, "Konec", 13, true);
    row("obrazek", "pramik::ImageControl", {136, 72, 649, 441}, "", 11);
  }
  void ControlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    auto* control = Form().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->parentWidget(), Form().centralWidget());
    QCOMPARE(control->geometry(), geometry);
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
    QCOMPARE(control->font().pixelSize(), pixels);
    QCOMPARE(control->font().bold(), bold);
  }

  void TitleIsRedOnSilver() {
    const QImage shot = Form().Label4->grab().toImage();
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
    Form().resize(500, 300);
    QCOMPARE(Form().Edit7->geometry(), QRect(80, 272, 41, 24));
    QCOMPARE(Form().obrazek->geometry(), QRect(136, 72, 649, 441));
    Form().resize(1000, 800);
    QCOMPARE(Form().Button3->geometry(), QRect(8, 480, 65, 33));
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

  void PictureStartsVisibleAndEmpty() {
    QVERIFY(Form().obrazek->AsPicture().IsVisible());
    QVERIFY(!Form().obrazek->HasBitmap());
    QVERIFY(!Form().obrazek->isEnabled());
    const QImage shot = Form().grab().toImage();
    const QPoint inside = Form().obrazek->mapTo(&Form(), QPoint(300, 200));
    QCOMPARE(shot.pixelColor(inside), QColor(240, 240, 240));
  }

  void DrawAtStartPaintsTheInitialGraph() {
    Click(Form().Button1);
    QVERIFY(boxes_->shown.empty());
    QVERIFY(Form().obrazek->AsPicture().IsVisible());
    const QImage bitmap = Bitmap();
    QCOMPARE(bitmap.size(), QSize(649, 441));
    // Axes on row 221 and column 324, the line's last point at (648, 376).
    QCOMPARE(bitmap.pixelColor(100, 221), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(324, 300), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(647, 375), QColor(Qt::black));
    // The window shows the bitmap at the picture's place.
    const QImage shot = Form().grab().toImage();
    QCOMPARE(shot.pixelColor(Form().obrazek->mapTo(&Form(), QPoint(100, 221))), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(Form().obrazek->mapTo(&Form(), QPoint(100, 100))), QColor(Qt::white));
    QCOMPARE(Texts().a, QStringLiteral("-2"));
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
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
    Click(Form().Button1);
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].kind, Kind::Information);
    QCOMPARE(boxes_->shown[0].text, message);
    // The focus moves before the box comes up.
    QCOMPARE(boxes_->shown[0].focus, focus);
    QCOMPARE(FocusName(), focus);
    QCOMPARE(Texts().Xmin, typed.Xmin);
    QCOMPARE(Texts().b, typed.b);
    QVERIFY(!Form().obrazek->HasBitmap());
    QVERIFY(Form().obrazek->AsPicture().IsVisible());
  }

  void NewInputLocksTheLimitsUntilTheNextDraw() {
    Click(Form().Button1);
    const QImage first = Bitmap();
    Click(Form().Button2);
    QCOMPARE(Texts().a, QString());
    QCOMPARE(Texts().b, QString());
    QCOMPARE(Texts().Xmin, QStringLiteral("-5"));
    QCOMPARE(Texts().Ymax, QStringLiteral("10"));
    for (QLineEdit* field : {Form().Edit4, Form().Edit5, Form().Edit6, Form().Edit7}) {
      QVERIFY(field->isReadOnly());
    }
    QVERIFY(!Form().Edit1->isReadOnly());
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    QCOMPARE(Bitmap(), first);

    // Typing into a locked limit changes nothing.
    Form().Edit4->setFocus();
    QTest::keyClicks(Form().Edit4, QStringLiteral("7"));
    QCOMPARE(Texts().Xmin, QStringLiteral("-5"));

    // Drawing with a and b still empty: b is blamed, and the limits are editable again.
    Click(Form().Button1);
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].text, QStringLiteral("Chybně zadaný údaj b"));
    QCOMPARE(FocusName(), QStringLiteral("Edit2"));
    for (QLineEdit* field : AllFields()) QVERIFY(!field->isReadOnly());
  }

  void ASecondLineIsDrawnOnTheSameAxes() {
    Click(Form().Button1);
    Click(Form().Button2);
    Form().Edit1->setText(QStringLiteral("1"));
    Form().Edit2->setText(QStringLiteral("0"));
    Click(Form().Button1);
    QVERIFY(boxes_->shown.empty());
    const QImage bitmap = Bitmap();
    // The first line's end and the second line's (it ends at (648, 110)).
    QCOMPARE(bitmap.pixelColor(647, 375), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(647, 111), QColor(Qt::black));
  }

  void EraseAtStartHidesThePictureAndEmptiesTheFields() {
    Click(Form().Button4);
    QVERIFY(!Form().obrazek->AsPicture().IsVisible());
    for (QLineEdit* field : AllFields()) {
      QCOMPARE(field->text(), QString());
      QVERIFY(!field->isReadOnly());
    }
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    const QImage shot = Form().grab().toImage();
    QCOMPARE(shot.pixelColor(Form().obrazek->mapTo(&Form(), QPoint(300, 200))),
             QColor(240, 240, 240));
    // The next drawing comes up on a white picture.
    SetTexts({"-2", "3", "-5", "5", "-10", "10"});
    Click(Form().Button1);
    QVERIFY(Form().obrazek->AsPicture().IsVisible());
    QCOMPARE(Bitmap().pixelColor(100, 100), QColor(Qt::white));
    QCOMPARE(Bitmap().pixelColor(100, 221), QColor(Qt::black));
  }

  void EraseAfterNewInputKeepsTheLimitsLocked() {
    Click(Form().Button2);
    Click(Form().Button4);
    for (QLineEdit* field : AllFields()) QCOMPARE(field->text(), QString());
    for (QLineEdit* field : {Form().Edit4, Form().Edit5, Form().Edit6, Form().Edit7}) {
      QVERIFY(field->isReadOnly());
    }
  }

  void EraseCoversOnlyTheWindowsOuterSize() {
    Click(Form().Button1);
    const QSize frame = Form().frameGeometry().size() - Form().size();
    Form().resize(QSize(400, 300) - frame);
    QTRY_COMPARE(Form().frameGeometry().size(), QSize(400, 300));
    Click(Form().Button4);
    const QImage bitmap = Bitmap();
    QCOMPARE(bitmap.pixelColor(100, 221), QColor(Qt::white));
    QCOMPARE(bitmap.pixelColor(399, 221), QColor(Qt::white));
    // Right column and bottom row of the fill excluded; beyond it the old drawing stays.
    QCOMPARE(bitmap.pixelColor(400, 221), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(324, 300), QColor(Qt::black));
    QCOMPARE(bitmap.pixelColor(324, 299), QColor(Qt::white));
  }

  void CloseAsksAndNoKeepsEverything() {
    Click(Form().Button1);
    const QImage drawn = Bitmap();
    boxes_->confirmAnswer = false;
    Click(Form().Button3);
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].kind, Kind::Confirmation);
    QCOMPARE(boxes_->shown[0].text, QStringLiteral("Opravdu chcete skončit?"));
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
    Click(Form().Button3);
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QVERIFY(!Form().isVisible());
  }

  void EveryFieldIsAnnouncedWithItsCaption_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description");
    QTest::newRow("a") << "Edit1"
                       << "Label1"
                       << "Koeficient a funkce y = ax + b, nesmí být nula";
    QTest::newRow("b") << "Edit2"
                       << "Label2"
                       << "Koeficient b funkce y = ax + b";
    QTest::newRow("Xmin") << "Edit4"
                          << "Label5"
                          << "Dolní mez osy x, opačná k Xmax";
    QTest::newRow("Xmax") << "Edit5"
                          << "Label6"
                          << "Horní mez osy x, kladná";
    QTest::newRow("Ymin") << "Edit6"
                          << "Label9"
                          << "Dolní mez osy y, opačná k Ymax";
    QTest::newRow("Ymax") << "Edit7"
                          << "Label10"
                          << "Horní mez osy y, kladná";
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
    QWidget* picture = Form().obrazek;
    QCOMPARE(Accessible(picture, QAccessible::Name), QStringLiteral("Graf"));
    const QString empty = QString::fromStdString(DescribeDrawing({}));
    QCOMPARE(Accessible(picture, QAccessible::Description), empty);

    Click(Form().Button1);
    std::vector<TPlotRequest> drawn{Validate({"-2", "3", "-5", "5", "-10", "10"}).value()};
    QCOMPARE(Accessible(picture, QAccessible::Description),
             QString::fromStdString(DescribeDrawing(drawn)));
    QVERIFY(Accessible(picture, QAccessible::Description).contains(QStringLiteral("1.50")));

    Click(Form().Button2);
    Form().Edit1->setText(QStringLiteral("1"));
    Form().Edit2->setText(QStringLiteral("0"));
    Click(Form().Button1);
    drawn.push_back(Validate({"1", "0", "-5", "5", "-10", "10"}).value());
    QCOMPARE(Accessible(picture, QAccessible::Description),
             QString::fromStdString(DescribeDrawing(drawn)));

    // A drawing stopped by a fault adds no line to the description.
    Form().Edit1->setText(QStringLiteral("1E20"));
    Click(Form().Button1);
    QCOMPARE(Accessible(picture, QAccessible::Description),
             QString::fromStdString(DescribeDrawing(drawn)));

    Click(Form().Button4);
    QCOMPARE(Accessible(picture, QAccessible::Description), empty);
  }

  void PictureMenuOnlyOnAShownDrawnPicture() {
    QCOMPARE(Form().PopupMenu1->actions().size(), 2);
    QCOMPARE(Form().Kopirovatobrazek1->text(), QStringLiteral("Kopírovat obrázek"));
    QCOMPARE(Form().Ulozitobrazek1->text(), QStringLiteral("Uložit obrázek…"));

    // Never drawn: nothing is offered.
    RightClickOnPicture();
    QVERIFY(!MenuShown());

    Click(Form().Button1);
    const QImage drawn = Bitmap();
    Form().Edit4->setFocus();
    RightClickOnPicture();
    QVERIFY(MenuShown());
    RightClickOnPicture(QPoint(0, 0));
    QVERIFY(MenuShown());
    // Beside the picture: nothing.
    RightClick(Form().centralWidget()->mapTo(&Form(), QPoint(130, 300)));
    QVERIFY(!MenuShown());
    // The click changed nothing else: the picture is still disabled and unchanged, the focus
    // and the texts stayed.
    QVERIFY(!Form().obrazek->isEnabled());
    QCOMPARE(Bitmap(), drawn);
    QCOMPARE(FocusName(), QStringLiteral("Edit4"));
    QCOMPARE(Texts().a, QStringLiteral("-2"));
    QVERIFY(boxes_->shown.empty());

    // Erased, and so hidden: nothing again.
    Click(Form().Button4);
    RightClickOnPicture();
    QVERIFY(!MenuShown());
  }

  void CopyPutsTheBitmapOnTheClipboard() {
    Click(Form().Button1);
    QGuiApplication::clipboard()->clear();
    Form().Kopirovatobrazek1->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), Bitmap());
    // The clipboard keeps the picture as it was copied.
    Click(Form().Button2);
    Form().Edit1->setText(QStringLiteral("1"));
    Form().Edit2->setText(QStringLiteral("0"));
    Click(Form().Button1);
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
      if (command == QStringLiteral("draw")) Click(Form().Button1);
      if (command == QStringLiteral("erase")) Click(Form().Button4);
      if (command.startsWith(QStringLiteral("new"))) {
        Click(Form().Button2);
        Form().Edit1->setText(values[0]);
        Form().Edit2->setText(values[1]);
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
      Form().Ulozitobrazek1->trigger();
      const QByteArray expected = Plotted(plot, folder.filePath(name));
      QVERIFY2(!expected.isEmpty(), "pramik-plot failed");
      QCOMPARE(Contents(saved), expected);
    }
    QVERIFY(boxes_->shown.empty());
  }

  void SaveCancelledOrFailedWritesNothing() {
    Click(Form().Button1);
    QTemporaryDir folder;
    Form().SetSavePathChooser([] { return QString(); });
    Form().Ulozitobrazek1->trigger();
    QVERIFY(QDir(folder.path()).isEmpty());
    QVERIFY(boxes_->shown.empty());

    const QString unwritable = folder.filePath(QStringLiteral("no-such-folder/graf.png"));
    Form().SetSavePathChooser([&] { return unwritable; });
    Form().Ulozitobrazek1->trigger();
    QVERIFY(!QFile::exists(unwritable));
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].kind, Kind::Information);
    QVERIFY(boxes_->shown[0].text.startsWith(QStringLiteral("Obrázek nelze uložit do ")));
  }

  void SessionEndAsksOnceAndIsRefusedOnNo() {
    boxes_->confirmAnswer = false;
    QVERIFY(!Form().QueryEndSession());
    QCOMPARE(boxes_->shown.size(), size_t{1});
    QCOMPARE(boxes_->shown[0].text, QStringLiteral("Opravdu chcete skončit?"));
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
    Click(Form().Button3);
    QCOMPARE(boxes_->shown.size(), size_t{2});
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
