// The main window's captions as a real X server shows them at the device-pixel ratio the test
// runs at (QT_SCALE_FACTOR): a pair of letters is set with the same gap wherever it occurs in a
// caption of the same face, every word gap is at least the face's blank less a pixel, and each
// field's caption stands on the field's baseline, within a pixel. Prints the figures it measures.
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "platform/fonts.h"
#include "tests/support/recording_boxes.h"
#include "ui/unit1.h"

namespace pramik {
namespace {

bool IsInk(QRgb pixel) {
  return qGray(pixel) < 160;
}

bool Blank(const QImage& image, int x, int top, int bottom) {
  if (x < 0 || x >= image.width()) return false;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
    if (IsInk(image.pixel(x, y))) return false;
  }
  return true;
}

// The widest run of blank columns over rows [top, bottom) that meets columns [from, to].
int GapNear(const QImage& image, int from, int to, int top, int bottom) {
  int widest = 0;
  for (int x = from; x <= to; ++x) {
    if (!Blank(image, x, top, bottom)) continue;
    int left = x, right = x;
    while (Blank(image, left - 1, top, bottom)) --left;
    while (Blank(image, right + 1, top, bottom)) ++right;
    widest = std::max(widest, right - left + 1);
  }
  return widest;
}

// The lowest row with ink in columns [left, right), or -1.
int LowestInk(const QImage& image, int left, int right, int top, int bottom) {
  for (int y = std::min(bottom, image.height()) - 1; y >= std::max(top, 0); --y) {
    for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
      if (IsInk(image.pixel(x, y))) return y;
    }
  }
  return -1;
}

class EvenTextTest : public QObject {
  Q_OBJECT

 private:
  qreal ratio_ = 1;
  testing::RecordingBoxes boxes_;
  std::unique_ptr<TForm1> form_;
  QImage screen_;

  // A caption's text as it sets it: in its face at its device size, from the device pixel its
  // text starts at. The caption's logical metrics give its rows.
  struct Line {
    QLabel* caption;
    QString text;
    QFontMetricsF metrics;  // device pixels
    QFontMetricsF rows;     // logical
    QPointF start;          // logical
    qreal Position(int i) const { return metrics.horizontalAdvance(text.left(i)); }
  };
  Line LineOf(QLabel* caption) {
    return {caption, caption->text(), QFontMetricsF(DeviceFont(caption->font(), *caption), caption),
            QFontMetricsF(caption->font(), caption),
            caption->mapTo(form_.get(), caption->contentsRect().topLeft())};
  }
  int Top(const Line& line) const { return static_cast<int>(std::lround(line.start.y() * ratio_)); }
  int Bottom(const Line& line) const {
    return static_cast<int>(std::lround((line.start.y() + line.rows.height()) * ratio_));
  }
  // The device column of a place along the line, given in device pixels from its start.
  int Column(const Line& line, qreal x) const {
    return static_cast<int>(std::floor(line.start.x() * ratio_ + x));
  }

 private slots:
  void initTestCase() {
    ratio_ = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    form_ = std::make_unique<TForm1>(boxes_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->devicePixelRatio(), ratio_);
    // No caret blinks in the picture taken: the focus on a button.
    form_->findChild<QPushButton*>(QStringLiteral("Button1"))->setFocus();
    // The window as shown once it has painted its captions: their pixels no longer change.
    QImage previous;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          const QImage now = form_->screen()
                                 ->grabWindow(form_->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
          const bool settled = !now.isNull() && now == previous;
          previous = now;
          return settled;
        }(),
        10000);
    screen_ = previous;
  }
  void cleanupTestCase() {
    boxes_.confirmAnswer = true;
    form_.reset();
  }

  void APairOfLettersHasOneGapInAFace() {
    // Gaps of each pair, by face (its pixel size and stretch) and pair.
    QMap<QString, QList<int>> gaps;
    for (QLabel* caption : form_->centralWidget()->findChildren<QLabel*>()) {
      const Line line = LineOf(caption);
      const QString face = QStringLiteral("%1px/%2%%")
                               .arg(caption->font().pixelSize())
                               .arg(caption->font().stretch());
      for (int i = 1; i < line.text.size(); ++i) {
        if (line.text.at(i - 1).isSpace() || line.text.at(i).isSpace()) continue;
        const int at = Column(line, line.Position(i));
        gaps[face + QLatin1Char(' ') + line.text.mid(i - 1, 2)]
            << GapNear(screen_, at - 1, at + 1, Top(line), Bottom(line));
      }
    }
    QStringList uneven;
    int pairs = 0;
    for (auto pair = gaps.cbegin(); pair != gaps.cend(); ++pair) {
      if (pair.value().size() < 2) continue;
      ++pairs;
      const auto [least, most] = std::minmax_element(pair.value().begin(), pair.value().end());
      if (*most != *least)
        uneven << QStringLiteral("\"%1\" %2 to %3 px").arg(pair.key()).arg(*least).arg(*most);
    }
    qInfo("ratio %g: %d of %d repeated letter pairs uneven", ratio_, int(uneven.size()), pairs);
    QVERIFY(pairs > 10);
    QVERIFY2(uneven.isEmpty(), qPrintable(uneven.join(QStringLiteral("; "))));
  }

  void EveryWordGapIsAtLeastABlankLessAPixel() {
    QStringList narrow;
    int narrowest = 1000;
    for (QLabel* caption : form_->centralWidget()->findChildren<QLabel*>()) {
      const Line line = LineOf(caption);
      const int blank =
          static_cast<int>(std::floor(line.metrics.horizontalAdvance(QLatin1Char(' '))));
      for (int i = 1; i + 1 < line.text.size(); ++i) {
        if (!line.text.at(i).isSpace()) continue;
        const int from = Column(line, line.Position(i));
        const int to = Column(line, line.Position(i + 1));
        const int gap = GapNear(screen_, from, to, Top(line), Bottom(line));
        narrowest = std::min(narrowest, gap);
        if (gap < blank - 1) {
          narrow << QStringLiteral("%1 \"%2\" %3 px, the blank %4 px")
                        .arg(caption->objectName(), line.text.mid(std::max(i - 6, 0), 13))
                        .arg(gap)
                        .arg(blank);
        }
      }
    }
    qInfo("ratio %g: narrowest word gap %d px, %d narrower than the blank less a pixel", ratio_,
          narrowest, int(narrow.size()));
    QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral("; "))));
  }

  void EachCaptionStandsOnItsFieldsBaseline() {
    QStringList off;
    for (QLineEdit* field : form_->centralWidget()->findChildren<QLineEdit*>()) {
      QLabel* caption = nullptr;
      for (QLabel* label : form_->centralWidget()->findChildren<QLabel*>()) {
        if (label->buddy() == field) caption = label;
      }
      QVERIFY(caption != nullptr);
      // The caption's first letter (a capital) and the field's first digit sit on the baseline.
      const Line line = LineOf(caption);
      const int captionBase = LowestInk(screen_, Column(line, 0), Column(line, line.Position(1)),
                                        Top(line), Bottom(line));
      const QString digits = field->text();
      const auto first = digits.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
      QVERIFY(first >= 0);
      // The caret stands at the text's end.
      const QFontMetricsF metrics(field->font());
      const qreal textLeft =
          field
              ->mapTo(form_.get(), field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center())
              .x() -
          metrics.horizontalAdvance(digits);
      const qreal digitLeft = textLeft + metrics.horizontalAdvance(digits.left(first));
      const qreal digitRight = digitLeft + metrics.horizontalAdvance(digits.at(first));
      const QRect inField(field->mapTo(form_.get(), QPoint(0, 0)), field->size());
      const int fieldBase =
          LowestInk(screen_, static_cast<int>(std::floor(digitLeft * ratio_)),
                    static_cast<int>(std::ceil(digitRight * ratio_)),
                    static_cast<int>(std::lround((inField.top() + 3) * ratio_)),
                    static_cast<int>(std::lround((inField.bottom() - 2) * ratio_)));
      const qreal offset = (fieldBase - captionBase) / ratio_;
      qInfo("ratio %g: %s stands %+.2f px off %s's baseline", ratio_,
            qPrintable(caption->objectName()), -offset, qPrintable(field->objectName()));
      if (captionBase < 0 || fieldBase < 0 || std::abs(offset) > 1) {
        off << QStringLiteral("%1 %2 px").arg(caption->objectName()).arg(offset);
      }
    }
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QStringLiteral("; "))));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::EvenTextTest)
#include "even_text_test.moc"
