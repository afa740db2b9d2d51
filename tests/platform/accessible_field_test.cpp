// The entry fields as a screen reader reads them: the text by character, word, sentence and line
// before, at and after any offset, answered for every text and offset, and the text attributes as
// one run over the whole value.
#include <QAccessible>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "platform/accessible_field.h"

namespace pramik {
namespace {

enum class Whence { before, at, after };

struct Answer {
  QString text;
  int start = 0;
  int end = 0;
  friend bool operator==(const Answer&, const Answer&) = default;
};

char* toString(const Answer& answer) {
  return QTest::toString(
      QStringLiteral("\"%1\" [%2, %3)").arg(answer.text).arg(answer.start).arg(answer.end));
}

class AccessibleFieldTest : public QObject {
  Q_OBJECT

 private:
  QMainWindow window_;
  QLineEdit* field_ = nullptr;

  QAccessibleTextInterface& Text() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field_);
    Q_ASSERT(accessible != nullptr && accessible->textInterface() != nullptr);
    return *accessible->textInterface();
  }
  Answer Ask(Whence whence, int offset, QAccessible::TextBoundaryType kind) {
    Answer answer;
    QAccessibleTextInterface& text = Text();
    switch (whence) {
      case Whence::before:
        answer.text = text.textBeforeOffset(offset, kind, &answer.start, &answer.end);
        break;
      case Whence::at:
        answer.text = text.textAtOffset(offset, kind, &answer.start, &answer.end);
        break;
      case Whence::after:
        answer.text = text.textAfterOffset(offset, kind, &answer.start, &answer.end);
        break;
    }
    return answer;
  }

 private slots:
  void initTestCase() {
    InstallAccessibleFields();
    field_ = new QLineEdit(&window_);
    window_.setCentralWidget(field_);
  }

  void PiecesOfTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("whence");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    constexpr int before = int(Whence::before), at = int(Whence::at), after = int(Whence::after);
    constexpr int character = QAccessible::CharBoundary, word = QAccessible::WordBoundary,
                  sentence = QAccessible::SentenceBoundary, line = QAccessible::LineBoundary;
    // Where Qt's own answer never returns: a number's word at its end and at its start.
    QTest::newRow("word at the end of -2") << "-2" << at << 2 << word << "-2" << 0 << 2;
    QTest::newRow("word at the start of -2") << "-2" << at << 0 << word << "-2" << 0 << 2;
    QTest::newRow("word after -10") << "-10" << after << 1 << word << "" << 3 << 3;
    QTest::newRow("word before -10") << "-10" << before << 3 << word << "" << 0 << 0;
    QTest::newRow("character at the end") << "-2" << at << 2 << character << "" << 2 << 2;
    QTest::newRow("character before the end") << "-2" << before << 2 << character << "2" << 1 << 2;
    QTest::newRow("character after the start") << "-2" << after << 0 << character << "2" << 1 << 2;
    QTest::newRow("line of a field") << "1E5000" << at << 3 << line << "1E5000" << 0 << 6;
    QTest::newRow("empty text") << "" << at << 0 << word << "" << 0 << 0;
    QTest::newRow("empty text, character") << "" << before << 0 << character << "" << 0 << 0;
    QTest::newRow("outside the text") << "-2" << at << 3 << word << "" << -1 << -1;
    QTest::newRow("before the text") << "-2" << after << -1 << character << "" << -1 << -1;
    // A word takes the blanks after it; "1.5" ends no sentence, ". " does.
    QTest::newRow("word with its blanks") << "ab  cd" << at << 1 << word << "ab  " << 0 << 4;
    QTest::newRow("word in the blanks") << "ab  cd" << at << 3 << word << "ab  " << 0 << 4;
    QTest::newRow("next word") << "ab  cd" << after << 0 << word << "cd" << 4 << 6;
    QTest::newRow("last word at the end") << "ab  cd" << before << 6 << word << "ab  " << 0 << 4;
    QTest::newRow("leading blanks") << "  ab" << at << 0 << word << "  " << 0 << 2;
    QTest::newRow("sentence") << "Je 1.5. Dál" << at << 2 << sentence << "Je 1.5. " << 0 << 8;
    QTest::newRow("next sentence") << "Je 1.5. Dál" << after << 0 << sentence << "Dál" << 8 << 11;
    // A combining mark, and a character outside the basic plane, are one character.
    QTest::newRow("combining mark") << "e\u0301x" << at << 1 << character << "e\u0301" << 0 << 2;
    QTest::newRow("after the mark") << "e\u0301x" << after << 0 << character << "x" << 2 << 3;
    QTest::newRow("surrogate pair")
        << "a\U0001D465b" << at << 2 << character << "\U0001D465" << 1 << 3;
  }
  void PiecesOfTheText() {
    QFETCH(QString, text);
    QFETCH(int, whence);
    QFETCH(int, offset);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);
    field_->setText(text);
    QCOMPARE(Ask(Whence(whence), offset, QAccessible::TextBoundaryType(kind)),
             (Answer{expected, start, end}));
  }

  // Every query answers with a piece of the text that lies in it, for texts a screen reader meets
  // in a field: empty, a number, combining marks, and a long one.
  void EveryQueryAnswersWithAPieceOfTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("number") << QStringLiteral("-10");
    QTest::newRow("blanks") << QStringLiteral("  1  2  ");
    QTest::newRow("marks") << QStringLiteral("\u0301a\u0301\u0323 b\u200d\u0301. c");
    QTest::newRow("long") << QStringLiteral("-1.5 ").repeated(2000);
  }
  void EveryQueryAnswersWithAPieceOfTheText() {
    QFETCH(QString, text);
    field_->setText(text);
    const int length = int(text.size());
    QList<int> offsets;
    if (length > 100) {
      offsets = {-1, 0, 1, 2, 3, 4, 5, length / 2, length - 2, length - 1, length, length + 1};
    } else {
      for (int offset = -1; offset <= length + 1; ++offset) offsets << offset;
    }
    for (const int kind :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
      for (const Whence whence : {Whence::before, Whence::at, Whence::after}) {
        for (const int offset : offsets) {
          const Answer answer = Ask(whence, offset, QAccessible::TextBoundaryType(kind));
          const QString where = QStringLiteral("kind %1, whence %2, offset %3")
                                    .arg(kind)
                                    .arg(int(whence))
                                    .arg(offset);
          if (offset < 0 || offset > length) {
            QVERIFY2(answer == (Answer{QString(), -1, -1}), qPrintable(where));
            continue;
          }
          QVERIFY2(0 <= answer.start && answer.start <= answer.end && answer.end <= length,
                   qPrintable(where));
          QVERIFY2(answer.text == text.mid(answer.start, answer.end - answer.start),
                   qPrintable(where));
          if (whence == Whence::at && kind != QAccessible::CharBoundary && length > 0) {
            QVERIFY2(answer.start <= offset && (offset < answer.end || offset == length),
                     qPrintable(where));
          }
        }
      }
    }
  }

  // One run over the whole value, at any offset in it, so the value is read whole.
  void AttributesAreOneRunOverTheWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::newRow("-2 at its start") << "-2" << 0;
    QTest::newRow("-10 in its middle") << "-10" << 1;
    QTest::newRow("-10 at its end") << "-10" << 3;
    QTest::newRow("empty") << "" << 0;
  }
  void AttributesAreOneRunOverTheWholeText() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    field_->setText(text);
    int start = -2, end = -2;
    Text().attributes(offset, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, int(text.size()));
  }
};

}  // namespace
}  // namespace pramik

QTEST_MAIN(pramik::AccessibleFieldTest)
#include "accessible_field_test.moc"
