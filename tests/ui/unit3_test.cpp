// The table window: its layout, opened from the picture's menu beside the main window and kept
// open while the user works, following the commands, read by assistive tools as a table, copied
// as tab-separated text, closed as About is, and showing the cells pramik-plot's CSV holds.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/window_description.h"
#include "tests/support/recording_boxes.h"
#include "ui/form_layout.h"
#include "ui/unit1.h"
#include "ui/unit3.h"

namespace pramik {
namespace {

using testing::RecordingBoxes;

// Each test starts from a fresh main window, message boxes and table window, which init() joins
// and cleanup() takes apart. A test types into the main window's fields, presses its buttons and
// then reads the table window, either through the widget's items with Shown() or through the
// accessible interface with Heard(). Plotted() runs the command line program and reads its CSV.
// All three give rows of texts with the headings first, so that one comparison covers a whole
// table. Open() has to come before Shown(), which gives nothing while the table is hidden.
class TForm3Test : public QObject {
  Q_OBJECT

 private:
  // Declared in the order of building: members are destroyed in reverse, so the boxes that main_
  // was built with go last. cleanup() keeps the same order.
  std::unique_ptr<RecordingBoxes> boxes_;
  std::unique_ptr<TForm1> main_;
  std::unique_ptr<TForm3> form_;

  template <typename Control>
  static Control* Find(QWidget& in, const char* name) {
    // The search goes by object name and type through all descendants, so a right name with the
    // wrong type also finds nothing. qFatal then ends the whole program, which is why callers use
    // the result unchecked.
    auto* control = in.findChild<Control*>(QLatin1String(name));
    if (control == nullptr) qFatal("no control %s", name);
    return control;
  }
  QTableWidget* Table() { return Find<QTableWidget>(*form_, "Tabulka1"); }
  QLineEdit* Field(const char* name) { return Find<QLineEdit>(*main_, name); }
  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void Press(const char* button) { Click(Find<QPushButton>(*main_, button)); }
  // Takes texts rather than numbers, so that a test can enter forms such as "-0" or "3.3E1"
  // exactly as a user would type them.
  void Draw(const QString& a, const QString& b) {
    Field("Edit1")->setText(a);
    Field("Edit2")->setText(b);
    Press("Button1");
  }
  void Open() {
    Find<QAction>(*main_, "Tabulkahodnot1")->trigger();
    // Lets events run until the window system has exposed the window, so that the keys, focus
    // checks and reads that follow meet a window on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  // What the window shows: the headings, then every row, as the cells' texts.
  QList<QStringList> Shown() {
    QList<QStringList> shown;
    // A hidden table gives an empty list, which differs from a visible table without rows: that
    // one still gives its headings.
    if (!Table()->isVisible()) return shown;
    QStringList headings;
    for (int column = 0; column < Table()->columnCount(); ++column) {
      headings << Table()->horizontalHeaderItem(column)->text();
    }
    shown << headings;
    for (int row = 0; row < Table()->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < Table()->columnCount(); ++column) {
        cells << Table()->item(row, column)->text();
      }
      shown << cells;
    }
    return shown;
  }

  // What an assistive tool reads: the column headers and the cells of the accessible table.
  QList<QStringList> Heard() {
    QList<QStringList> heard;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Table());
    // A table that offers no accessible interface gives an empty list, so the comparison in the
    // test fails instead of a null pointer being followed.
    if (accessible == nullptr || accessible->tableInterface() == nullptr) return heard;
    QAccessibleTableInterface* table = accessible->tableInterface();
    QStringList headings;
    for (int column = 0; column < table->columnCount(); ++column) {
      headings << table->columnDescription(column);
    }
    heard << headings;
    for (int row = 0; row < table->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        // The placeholder keeps the row at its full length, so a missing cell shows up at its own
        // column in a failed comparison.
        cells << (cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("(none)"));
      }
      heard << cells;
    }
    return heard;
  }

  // pramik-plot's CSV for these lines on the initial limits, split into fields (none of the
  // cells it writes here is quoted but the headings with a decimal comma).
  static QList<QStringList> Plotted(const QStringList& lines) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.csv"));
    QStringList arguments;
    // Option and value go as one argument, --line=-2,3, so the value does not stand alone with a
    // leading minus.
    for (const QString& line : lines) arguments << QStringLiteral("--line=") + line;
    QProcess process;
    process.start(QStringLiteral(PRAMIK_PLOT), arguments << QStringLiteral("-o") << path);
    // Waits up to a minute. A program that does not start, does not finish or reports an error
    // gives an empty list, which the caller must check.
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QStringList> records;
    for (QString record : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
      // The CRLF after the last record leaves an empty piece at the end of the split.
      if (record.isEmpty()) continue;
      QStringList fields;
      while (!record.isEmpty()) {
        if (record.startsWith(QLatin1Char('"'))) {
          // Finds the closing quote. For "y = -0,5x - 4" in quotes, 13 characters long, end is 14:
          // mid(1, 13) takes the text between the quotes and mid(16) goes on after the quote and
          // the comma. At the end of the record mid gives an empty string, which ends the loop.
          const qsizetype end = record.indexOf(QLatin1Char('"'), 1);
          fields << record.mid(1, end - 1);
          record = record.mid(end + 2);
        } else {
          // For the last field no comma is found and end is -1; left(-1) then returns the whole
          // rest, and the record is emptied to end the loop.
          const qsizetype end = record.indexOf(QLatin1Char(','));
          fields << record.left(end);
          record = end < 0 ? QString() : record.mid(end + 1);
        }
      }
      records << fields;
    }
    return records;
  }

 private slots:
  void init() {
    boxes_ = std::make_unique<RecordingBoxes>();
    main_ = std::make_unique<TForm1>(*boxes_);
    form_ = std::make_unique<TForm3>();
    main_->SetTableWindow(form_.get());
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
  }

  void cleanup() {
    boxes_->confirmAnswer = true;
    // The main window was given a plain pointer, so it has to let go of the table window before
    // form_ is destroyed.
    main_->SetTableWindow(nullptr);
    form_.reset();
    main_.reset();
    boxes_.reset();
  }

  void LaidOutBesideTheMainWindow() {
    // A window of its own, neither shown nor joined to the main window, so the sizes and places
    // compared are those its constructor sets.
    TForm3 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Tabulka hodnot"));
    QCOMPARE(form.pos(), QPoint(806, 3));
    QCOMPARE(form.size(), QSize(384, 544));
    QCOMPARE(Find<QTableWidget>(form, "Tabulka1")->geometry(), QRect(8, 8, 368, 495));
    QCOMPARE(Find<QPushButton>(form, "Button1")->geometry(), QRect(311, 511, 65, 25));
    QCOMPARE(Find<QPushButton>(form, "Button1")->text(), QStringLiteral("Zavřít"));
    // The label starts at the table's own corner with the same width, since only one of the two is
    // seen at a time.
    QCOMPARE(Find<QLabel>(form, "Label1")->geometry(), QRect(8, 8, 368, 13));
    QCOMPARE(Find<QTableWidget>(form, "Tabulka1")->accessibleName(),
             QStringLiteral("Tabulka hodnot"));
    QCOMPARE(form.windowModality(), Qt::NonModal);
  }

  void OpensFromThePictureMenuAndFollowsTheCommandsWhileOpen() {
    Press("Button1");
    Open();
    QCOMPARE(form_->windowModality(), Qt::NonModal);
    // The table first in the tab order, then the button.
    QTRY_COMPARE(QApplication::focusWidget(), Table());
    QTest::keyClick(Table(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(*form_, "Button1"));
    const QList<QStringList> shown = Shown();
    // The headings and one row for each whole x from -5 to 5, which is 1 + 11. At the ends, -2 *
    // -5 + 3 = 13 and -2 * 5 + 3 = -7.
    QCOMPARE(shown.size(), 12);
    QCOMPARE(shown[0], (QStringList{"x", "y = -2x + 3"}));
    QCOMPARE(shown[1], (QStringList{"-5", "13.00"}));
    QCOMPARE(shown[11], (QStringList{"5", "-7.00"}));

    // The main window goes on working beside it.
    Press("Button2");
    QVERIFY(form_->isVisible());
    Draw(QStringLiteral("1"), QStringLiteral("0"));
    // The second line adds a column on the right, and the first one stays although Button2 was
    // pressed in between.
    QCOMPARE(Shown()[0], (QStringList{"x", "y = -2x + 3", "y = x"}));
    QCOMPARE(Shown()[1], (QStringList{"-5", "13.00", "-5.00"}));

    // A wrong entry changes nothing.
    Draw(QStringLiteral("0"), QStringLiteral("1"));
    QCOMPARE(Shown()[0].size(), 3);

    Press("Button4");
    QVERIFY(form_->isVisible());
    QVERIFY(!Table()->isVisible());
    QVERIFY(Find<QLabel>(*form_, "Label1")->isVisible());
    QCOMPARE(Find<QLabel>(*form_, "Label1")->text(),
             QStringLiteral("Tabulka je prázdná, nic není nakresleno."));

    for (const char* field : {"Edit4", "Edit5", "Edit6", "Edit7"}) Field(field)->setText({});
    Field("Edit4")->setText(QStringLiteral("-0.5"));
    Field("Edit5")->setText(QStringLiteral("0.5"));
    Field("Edit6")->setText(QStringLiteral("-10"));
    Field("Edit7")->setText(QStringLiteral("10"));
    Draw(QStringLiteral("2"), QStringLiteral("-0"));
    // Zero is the only whole number between -0.5 and 0.5, so one row is left. The entered "-0"
    // adds no term to the heading and no minus sign to the cell.
    QCOMPARE(Shown(), (QList<QStringList>{{"x", "y = 2x"}, {"0", "0.00"}}));
    QVERIFY(!Find<QLabel>(*form_, "Label1")->isVisible());
  }

  void AssistiveToolsReadATableWithTheEquationsAsColumnHeaders() {
    Draw(QStringLiteral("-0.5"), QStringLiteral("-4"));
    Open();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Table());
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Table);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Tabulka hodnot"));
    const QList<QStringList> heard = Heard();
    QCOMPARE(heard, Shown());
    // The heading is written with a decimal comma, the cells with a decimal point: -0.5 * -5 - 4 =
    // -1.50.
    QCOMPARE(heard[0][1], QStringLiteral("y = -0,5x - 4"));
    QCOMPARE(heard[1], (QStringList{"-5", "-1.50"}));
  }

  void TheCellsAreThoseOfPramikPlotsCsv() {
    // The limits stay untouched in this test, because Plotted() passes none and the two tables
    // must cover the same x.
    Draw(QStringLiteral("-2"), QStringLiteral("3"));
    Press("Button2");
    Draw(QStringLiteral("-0.5"), QStringLiteral("-4"));
    Press("Button2");
    Draw(QStringLiteral("1E-30"), QStringLiteral("1.005"));
    Press("Button2");
    Draw(QStringLiteral("3.3E1"), QStringLiteral("-0"));
    Open();
    const QList<QStringList> plotted =
        Plotted({QStringLiteral("-2,3"), QStringLiteral("-0.5,-4"), QStringLiteral("3.3E1,-0")});
    // Checked first, so that a failed run of the program is not reported as a difference between
    // cells.
    QVERIFY(!plotted.isEmpty());
    // 1E-30 faulted on its crossing and shows nowhere.
    QCOMPARE(Shown(), plotted);
    QCOMPARE(Heard(), plotted);
  }

  void CtrlCCopiesTheSelectionOrTheWholeTable() {
    Field("Edit4")->setText(QStringLiteral("-1"));
    Field("Edit5")->setText(QStringLiteral("1"));
    Draw(QStringLiteral("-2"), QStringLiteral("3"));
    Press("Button2");
    Draw(QStringLiteral("1"), QStringLiteral("0"));
    Open();
    Table()->setFocus();
    // Without a selection Ctrl+C takes the whole table with its headings. The clipboard is emptied
    // too, so the text found below can only come from this key press.
    Table()->clearSelection();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(
        QGuiApplication::clipboard()->text(),
        QStringLiteral("x\ty = -2x + 3\ty = x\n-1\t5.00\t-1.00\n0\t3.00\t0.00\n1\t1.00\t1.00\n"));

    // The range is given as top, left, bottom, right: rows 1 to 2 are x = 0 and x = 1, columns 1
    // to 2 the two equations. A partial selection is copied without headings.
    Table()->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3.00\t0.00\n1.00\t1.00\n"));

    // Everything selected: the headings come along.
    QTest::keyClick(Table(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("x\ty = -2x + 3\t")));
  }

  void ClosesByItsButtonAndTheTitleBarButNotByEsc() {
    Press("Button1");
    Open();
    QTest::keyClick(Table(), Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    Click(Find<QPushButton>(*form_, "Button1"));
    QVERIFY(!form_->isVisible());
    // Opened again, it is the same window, and the main window's close question is not asked
    // when it closes by its title bar (or Alt+F4, which the window manager turns into the same
    // request).
    Open();
    // close() returns true only when the window accepts the request.
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QVERIFY(main_->isVisible());
    // Covers the whole test: neither way of closing the table window put up a box.
    QVERIFY(boxes_->shown.empty());
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::TForm3Test)
#include "unit3_test.moc"
