// The windows' texts keep their word gaps on a screen of another device-pixel ratio (the test runs
// in a real X server at the ratio QT_SCALE_FACTOR gives): every gap between two words of every
// caption and of the About text, as the screen shows it, is there, and at least half as wide as
// at ratio 1 times the ratio. (Both texts are rounded to whole pixels in their own way, so a gap
// comes out a pixel or two off its scaled width; a lost gap is 0 or 1 pixel wide.)
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/fonts.h"
#include "tests/support/recording_boxes.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace pramik {
namespace {

bool IsInk(QRgb pixel) {
  return qGray(pixel) < 160;
}

// The width in columns of the inkless run of image around column, over rows [top, bottom); 0 when
// the column itself has ink.
int GapAround(const QImage& image, int column, int top, int bottom) {
  const auto blank = [&](int x) {
    if (x < 0 || x >= image.width()) return false;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
      if (IsInk(image.pixel(x, y))) return false;
    }
    return true;
  };
  if (!blank(column)) return 0;
  int left = column, right = column;
  while (blank(left - 1)) --left;
  while (blank(right + 1)) ++right;
  return right - left + 1;
}

// One line of text as laid out in a control: its text, its font, where its first character starts
// and the rows it covers, in the window's logical pixels, and the places of its characters from
// the start of the line.
struct ShownLine {
  QString name;
  QString text;
  QFont font;
  QPointF start;
  qreal height = 0;
  std::function<qreal(int)> offsetOf;
  // The same at ratio 1, as AtRatioOne paints it.
  std::function<qreal(int)> offsetAtOne;
};

// The gaps between words of a line: the indexes of blanks with a non-blank on either side.
QList<int> WordGaps(const QString& text) {
  QList<int> gaps;
  for (int i = 1; i + 1 < text.size(); ++i) {
    if (text.at(i).isSpace() && !text.at(i - 1).isSpace() && !text.at(i + 1).isSpace()) gaps << i;
  }
  return gaps;
}

class WordGapsTest : public QObject {
  Q_OBJECT

 private:
  qreal ratio_ = 1;
  testing::RecordingBoxes boxes_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;

  static QImage OnTheScreen(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The lines of every caption of the main window and of the About window's text box.
  QList<ShownLine> Lines() {
    QList<ShownLine> lines;
    for (const QLabel* caption : form1_->centralWidget()->findChildren<QLabel*>()) {
      if (caption->text().isEmpty()) continue;
      const QFontMetricsF metrics(caption->font());
      // A caption sets its text in device pixels.
      const QFontMetricsF onScreen(DeviceFont(caption->font(), *caption), caption);
      const qreal ratio = caption->devicePixelRatio();
      const QString text = caption->text();
      lines << ShownLine{
          caption->objectName(),
          text,
          caption->font(),
          caption->mapTo(form1_.get(), caption->contentsRect().topLeft()),
          metrics.height(),
          [onScreen, ratio, text](int i) {
            return onScreen.horizontalAdvance(text.left(i)) / ratio;
          },
          [metrics, text](int i) { return metrics.horizontalAdvance(text.left(i)); }};
    }
    auto* memo = form2_->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    // Nothing is scrolled: the blocks stand one below the other from the viewport's top, below
    // the document's margin.
    QPointF blockAt = memo->viewport()->mapTo(form2_.get(), QPoint(0, 0)) +
                      QPointF(0, memo->document()->documentMargin());
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
      QTextLayout* layout = block.layout();
      for (int n = 0; n < layout->lineCount(); ++n) {
        const QTextLine line = layout->lineAt(n);
        const int first = line.textStart();
        const QString text = block.text().mid(first, line.textLength());
        const qreal lineStart = line.cursorToX(first);
        lines << ShownLine{
            QStringLiteral("Memo1 line %1.%2").arg(block.blockNumber() + 1).arg(n),
            text,
            memo->font(),
            blockAt + layout->position() + QPointF(lineStart, line.y()),
            line.height(),
            [line, first, lineStart](int i) { return line.cursorToX(first + i) - lineStart; },
            [line, first, lineStart](int i) { return line.cursorToX(first + i) - lineStart; }};
      }
      blockAt.ry() += memo->document()->documentLayout()->blockBoundingRect(block).height();
    }
    return lines;
  }

  // The gap around the middle of blank i of the line, on an image of the line's window at ratio.
  static int GapOf(const std::function<qreal(int)>& offsetOf, const ShownLine& line, int i,
                   const QImage& image, QPointF origin, qreal ratio) {
    const qreal middle = (offsetOf(i) + offsetOf(i + 1)) / 2;
    const QPointF at = origin + QPointF(middle, 0);
    return GapAround(image, static_cast<int>(std::floor(at.x() * ratio)),
                     static_cast<int>(std::lround(origin.y() * ratio)),
                     static_cast<int>(std::lround((origin.y() + line.height) * ratio)));
  }

  // The line at ratio 1: its text painted alone in its font.
  static QImage AtRatioOne(const ShownLine& line) {
    const QFontMetricsF metrics(line.font);
    QImage image(static_cast<int>(std::ceil(line.offsetAtOne(int(line.text.size())))) + 8,
                 static_cast<int>(std::ceil(line.height)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(line.font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, metrics.ascent()), line.text);
    return image;
  }

 private slots:
  void initTestCase() {
    ratio_ = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    form1_ = std::make_unique<TForm1>(boxes_);
    form2_ = std::make_unique<TForm2>();
    form1_->show();
    form2_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    QVERIFY(QTest::qWaitForWindowExposed(form2_.get()));
    QCOMPARE(form1_->devicePixelRatio(), ratio_);
  }
  void cleanupTestCase() {
    boxes_.confirmAnswer = true;
    form2_.reset();
    form1_.reset();
  }

  // Whether the screen shows ink at the first and the last character of every line: the windows
  // have been painted and their pixels have reached the screen.
  bool ShowsEveryLine(const QImage& screen1, const QImage& screen2) {
    for (const ShownLine& line : Lines()) {
      const QImage& screen = line.name.startsWith(QLatin1String("Memo1")) ? screen2 : screen1;
      const qsizetype first = line.text.indexOf(QRegularExpression(QStringLiteral("\\S")));
      const qsizetype last = line.text.lastIndexOf(QRegularExpression(QStringLiteral("\\S")));
      if (first < 0) continue;
      for (const int i : {int(first), int(last)}) {
        const int left = static_cast<int>(std::floor((line.start.x() + line.offsetOf(i)) * ratio_));
        const int right =
            static_cast<int>(std::ceil((line.start.x() + line.offsetOf(i + 1)) * ratio_));
        const int top = static_cast<int>(std::lround(line.start.y() * ratio_));
        const int bottom = static_cast<int>(std::lround((line.start.y() + line.height) * ratio_));
        bool ink = false;
        for (int y = std::max(top, 0); y < std::min(bottom, screen.height()) && !ink; ++y) {
          for (int x = std::max(left, 0); x < std::min(right, screen.width()) && !ink; ++x) {
            ink = IsInk(screen.pixel(x, y));
          }
        }
        if (!ink) return false;
      }
    }
    return true;
  }

  void EveryWordGapStays() {
    QImage screen1;
    QImage screen2;
    QTRY_VERIFY_WITH_TIMEOUT((screen1 = OnTheScreen(*form1_), screen2 = OnTheScreen(*form2_),
                              ShowsEveryLine(screen1, screen2)),
                             30000);
    QStringList lost;
    int measured = 0;
    for (const ShownLine& line : Lines()) {
      const QImage alone = AtRatioOne(line);
      const QImage& screen = line.name.startsWith(QLatin1String("Memo1")) ? screen2 : screen1;
      for (const int i : WordGaps(line.text)) {
        const int atOne = GapOf(line.offsetAtOne, line, i, alone, QPointF(0, 0), 1);
        const int here = GapOf(line.offsetOf, line, i, screen, line.start, ratio_);
        ++measured;
        if (here < 1 || here < atOne * ratio_ / 2) {
          lost << QStringLiteral("%1: \"%2\" %3 px, at ratio 1 %4 px")
                      .arg(line.name, line.text.mid(std::max(i - 6, 0), 13))
                      .arg(here)
                      .arg(atOne);
        }
      }
    }
    QVERIFY(measured > 50);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral("\n"))));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::WordGapsTest)
#include "word_gaps_test.moc"
