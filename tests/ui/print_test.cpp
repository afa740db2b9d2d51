// Printing from the main window, to a PDF file offscreen: the print dialog's place taken by a
// printer set up as a user would set it up. The page holds the title, the picture drawn at the
// printer's resolution (taken out of the PDF with pdfimages, the pixels pramik-plot writes at
// that scale), its description and the table of values (pdftotext).
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/image_control.h"
#include "tests/support/recording_boxes.h"
#include "ui/unit1.h"

namespace pramik {
namespace {

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60'000) || process.exitCode() != 0)
    return QStringLiteral("(failed)");
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Blanks and line ends as one space: the PDF's text is laid out in lines of its own.
QString Words(QString text) {
  return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::RecordingBoxes> boxes_;
  std::unique_ptr<TForm1> form_;
  QTemporaryDir folder_;
  int printed_ = 0;

  template <typename Control>
  Control* Find(const char* name) {
    auto* control = form_->findChild<Control*>(QLatin1String(name));
    if (control == nullptr) qFatal("no control %s", name);
    return control;
  }

  void Draw(const QString& a, const QString& b) {
    Find<QLineEdit>("Edit1")->setText(a);
    Find<QLineEdit>("Edit2")->setText(b);
    QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
  }

  // The printer a user chose in the dialog: a PDF file at this resolution.
  void PrintToPdf(int dotsPerInch, const QString& path) {
    form_->SetPrinterSetup([this, dotsPerInch, path](QPrinter& printer) {
      ++printed_;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      printer.setResolution(dotsPerInch);
      return true;
    });
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    boxes_ = std::make_unique<testing::RecordingBoxes>();
    form_ = std::make_unique<TForm1>(*boxes_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    printed_ = 0;
  }
  void cleanup() {
    form_.reset();
    boxes_.reset();
  }

  void printsTheTitleThePictureAtThePrintersResolutionItsWordsAndTable_data() {
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("onPaper");  // the picture's pixels per inch on paper
    QTest::newRow("300 dpi") << 300 << QStringLiteral("3.125") << QSize(2028, 1378) << 300;
    QTest::newRow("1200 dpi, at the highest ratio")
        << 1200 << QStringLiteral("8") << QSize(5192, 3528) << 768;
    QTest::newRow("a coarse printer, at the screen's")
        << 72 << QStringLiteral("1") << QSize(649, 441) << 96;
  }
  void printsTheTitleThePictureAtThePrintersResolutionItsWordsAndTable() {
    QFETCH(int, dotsPerInch);
    QFETCH(QString, scale);
    QFETCH(QSize, size);
    QFETCH(int, onPaper);
    Draw(QStringLiteral("-0.5"), QStringLiteral("-4"));
    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    Draw(QStringLiteral("1"), QStringLiteral("0"));
    const QString pdf = folder_.filePath(QStringLiteral("graf.pdf"));
    PrintToPdf(dotsPerInch, pdf);
    // From the picture's menu.
    QAction* print = nullptr;
    for (QAction* action : Find<QMenu>("PopupMenu1")->actions()) {
      if (action->objectName() == QStringLiteral("Tisk1")) print = action;
    }
    QVERIFY(print != nullptr);
    QCOMPARE(print->text(), QStringLiteral("Tisk…"));
    print->trigger();
    QCOMPARE(printed_, 1);
    QVERIFY(boxes_->shown.empty());

    // The picture: pramik-plot's pixels at the print's ratio, at the laid-out size on paper.
    const QString prefix = folder_.filePath(QStringLiteral("obrazek"));
    QCOMPARE(Run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix}), QString());
    const QImage printed =
        QImage(prefix + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(printed.size(), size);
    QVERIFY2(!QFile::exists(prefix + QStringLiteral("-001.png")), "one picture, no mask");
    const QString plotted = folder_.filePath(QStringLiteral("plot.png"));
    QCOMPARE(Run(QStringLiteral(PRAMIK_PLOT),
                 {QStringLiteral("--line=-0.5,-4"), QStringLiteral("--line=1,0"),
                  QStringLiteral("--scale=") + scale, QStringLiteral("-o"), plotted}),
             QString());
    QVERIFY(printed == QImage(plotted).convertToFormat(QImage::Format_RGB32));
    // Its place on the page: 649 x 441 pixels of 1/96 inch, 6.76 x 4.59 inches whatever the
    // printer's resolution, as pdfimages gives it: the picture's pixels per inch on paper.
    const QStringList listed = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'))
                                   .filter(QStringLiteral(" image "));
    QCOMPARE(listed.size(), 1);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList columns = Words(listed.front()).split(QLatin1Char(' '));
    QCOMPARE(columns.value(12), QString::number(onPaper));
    QCOMPARE(columns.value(13), QString::number(onPaper));

    // The words: the title, the description screen readers hear, the table.
    const QString text = Words(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QVERIFY2(text.startsWith(QStringLiteral("Graf lineární funkce y=ax+b ")), qPrintable(text));
    const QString description =
        Words(QAccessible::queryAccessibleInterface(Find<ImageControl>("obrazek"))
                  ->text(QAccessible::Description));
    QVERIFY(!description.isEmpty());
    QVERIFY2(text.contains(description), qPrintable(text));
    // The table's cells, in rows, headings first (the text extractor's blanks between the
    // cells are its own guess).
    QString cells = text;
    cells.remove(QLatin1Char(' '));
    QVERIFY2(cells.contains(QStringLiteral("xy=-0,5x-4y=x-5-1.50-5.00-4-2.00-4.00-3-2.50-3.00")),
             qPrintable(text));
    QVERIFY2(cells.endsWith(QStringLiteral("5-6.50 5.00").remove(QLatin1Char(' '))),
             qPrintable(text));
  }

  // Ctrl+P prints from anywhere in the window; a cancelled dialog prints nothing.
  void ctrlPPrintsAndCancellingPrintsNothing() {
    Draw(QStringLiteral("-2"), QStringLiteral("3"));
    const QString pdf = folder_.filePath(QStringLiteral("ctrl-p.pdf"));
    form_->SetPrinterSetup([this](QPrinter&) {
      ++printed_;
      return false;
    });
    QTest::keyClick(Find<QLineEdit>("Edit4"), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printed_, 1);
    QVERIFY(!QFile::exists(pdf));
    PrintToPdf(300, pdf);
    QTest::keyClick(Find<QPushButton>("Button1"), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printed_, 2);
    QVERIFY(QFile::exists(pdf));
  }
};

}  // namespace pramik

QTEST_MAIN(pramik::PrintTest)
#include "print_test.moc"
