// The About window's text fits its box at the resolution and device-pixel ratio the test is run
// at: each of the 15 lines on one line of the box, and the last one within the box's height, as
// the box has no scroll bars to reach it.
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "ui/unit2.h"

namespace pramik {
namespace {

class AboutTextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryLineFitsTheBox() {
    TForm2 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    QVERIFY(memo != nullptr);
    const QTextDocument& text = *memo->document();
    QCOMPARE(text.blockCount(), 15);
    // The last line's height takes the margin below it.
    qreal bottom = 0;
    for (QTextBlock line = text.begin(); line.isValid(); line = line.next()) {
      QVERIFY2(line.layout()->lineCount() == 1,
               qPrintable(QStringLiteral("wraps: ") + line.text().trimmed()));
      bottom += text.documentLayout()->blockBoundingRect(line).height();
    }
    // Nothing to scroll to: the whole text stands in the box from its first line.
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    // Each line's height ends in the face's leading, below its letters.
    const qreal letters = bottom - QFontMetricsF(memo->font()).leading();
    QVERIFY2(
        letters <= memo->viewport()->height(),
        qPrintable(QStringLiteral("%1 of %2 rows").arg(letters).arg(memo->viewport()->height())));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::AboutTextFitTest)
#include "about_text_fit_test.moc"
