#include "platform/accessible_field.h"

#include <algorithm>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>

#include "platform/accessible_factory.h"

namespace pramik {
namespace {

// The pieces a text is read in by a screen reader: characters, words, sentences and lines, each
// a range of UTF-16 offsets. Qt's own answer to these queries steps through the text's boundaries
// in a loop that never ends at some offsets (at the end of "-2", or at its start), which would
// freeze the program for good under a screen reader; these are worked out here in one pass over
// the text, and every query is answered.
struct Piece {
  int start = 0;
  int end = 0;
};

// The code point that starts at offset (a lone surrogate stands for itself).
char32_t CodePointAt(const QString& text, int offset) {
  const QChar unit = text.at(offset);
  if (unit.isHighSurrogate() && offset + 1 < text.size() && text.at(offset + 1).isLowSurrogate()) {
    return QChar::surrogateToUcs4(unit, text.at(offset + 1));
  }
  return unit.unicode();
}

constexpr char16_t kZeroWidthJoiner = u'\u200d';

// Whether a character begins at offset rather than continuing the one before it: the second half
// of a surrogate pair, a combining mark and what a zero-width joiner joins all belong to the
// character before them.
bool StartsCharacter(const QString& text, int offset) {
  if (offset == 0) return true;
  const QChar unit = text.at(offset);
  const QChar before = text.at(offset - 1);
  if (unit.isLowSurrogate() && before.isHighSurrogate()) return false;
  if (unit == kZeroWidthJoiner || before == kZeroWidthJoiner) return false;
  return !QChar::isMark(CodePointAt(text, offset));
}

bool IsBlank(QChar unit) {
  return unit.isSpace();
}

bool EndsSentence(QChar unit) {
  return unit == u'.' || unit == u'!' || unit == u'?' || unit == u'\u2026';
}

// Where each piece of the kind starts, in order; the first at 0. A word is a run of non-blank
// characters with the blanks after it, so that a number such as "-2" or "1E5000" is one word; a
// sentence ends with a full stop, question or exclamation mark followed by blanks; a line (and a
// paragraph) ends after a line break.
std::vector<int> PieceStarts(const QString& text, QAccessible::TextBoundaryType kind) {
  std::vector<int> starts;
  if (text.isEmpty()) return starts;
  starts.push_back(0);
  const int length = static_cast<int>(text.size());
  bool sentenceEnded = false;
  bool blankAfterSentence = false;
  for (int offset = 1; offset < length; ++offset) {
    const QChar unit = text.at(offset);
    const QChar before = text.at(offset - 1);
    bool startsHere = false;
    switch (kind) {
      case QAccessible::CharBoundary:
        startsHere = StartsCharacter(text, offset);
        break;
      case QAccessible::WordBoundary:
        startsHere = !IsBlank(unit) && IsBlank(before);
        break;
      case QAccessible::SentenceBoundary:
        if (EndsSentence(before)) {
          sentenceEnded = true;
          blankAfterSentence = false;
        } else if (IsBlank(before)) {
          blankAfterSentence = sentenceEnded;
        } else {
          sentenceEnded = false;
        }
        startsHere = blankAfterSentence && !IsBlank(unit);
        if (startsHere) sentenceEnded = blankAfterSentence = false;
        break;
      case QAccessible::LineBoundary:
      case QAccessible::ParagraphBoundary:
        startsHere = before == u'\n';
        break;
      case QAccessible::NoBoundary:
        break;
    }
    if (startsHere) starts.push_back(offset);
  }
  return starts;
}

// The piece's text, and its range through start and end.
QString Answer(const QString& text, Piece piece, int* start, int* end) {
  *start = piece.start;
  *end = piece.end;
  return text.mid(piece.start, piece.end - piece.start);
}

enum class Whence { before, at, after };

// The piece before, at or after offset. At the end of the text the piece at the offset is the
// last one (the word or line the caret has just left), except for a character, of which there is
// none there. Nothing before the first piece or after the last: an empty piece at the text's
// start or end. An offset outside the text has no piece: empty, at -1.
QString PieceOfText(const QString& text, int offset, QAccessible::TextBoundaryType kind,
                    Whence whence, int* start, int* end) {
  const int length = static_cast<int>(text.size());
  if (offset < 0 || offset > length) return Answer(text, {-1, -1}, start, end);
  if (kind == QAccessible::NoBoundary) return Answer(text, {0, length}, start, end);
  const std::vector<int> starts = PieceStarts(text, kind);
  const auto count = static_cast<std::ptrdiff_t>(starts.size());
  // The index of the piece at offset; count for the empty place past the last character.
  std::ptrdiff_t at = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
  if (offset == length) at = kind == QAccessible::CharBoundary ? count : count - 1;
  std::ptrdiff_t wanted = at;
  if (whence == Whence::before) wanted = at - 1;
  if (whence == Whence::after) wanted = at + 1;
  if (wanted < 0) return Answer(text, {0, 0}, start, end);
  if (wanted >= count) return Answer(text, {length, length}, start, end);
  const auto index = static_cast<std::size_t>(wanted);
  const int pieceEnd = index + 1 < starts.size() ? starts[index + 1] : length;
  return Answer(text, {starts[index], pieceEnd}, start, end);
}

class AccessibleField final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleField(QLineEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && !Field()->isReadOnly()) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // One or the other: a locked field is read-only and not editable.
    state.readOnly = Field()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    if (Field()->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return Field()->echoMode() == QLineEdit::Normal ? Field()->text() : Field()->displayText();
    }
    return QAccessibleWidget::text(kind);
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) {
      QAccessibleWidget::setText(kind, text);
      return;
    }
    if (!Field()->isReadOnly()) Field()->setText(text);
  }

  // The text interface, on the field's own text.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Field()->hasSelectedText()) return;
    *start = Field()->selectionStart();
    *end = Field()->selectionEnd();
  }
  int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Field()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    Field()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Field()->cursorPosition(); }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const QString shown = text(QAccessible::Value);
    start = std::clamp(start, 0, static_cast<int>(shown.size()));
    end = std::clamp(end, start, static_cast<int>(shown.size()));
    return shown.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(text(QAccessible::Value).size()); }
  // Where a character stands on the screen, from the text's advance in the field's font. The
  // fields are narrow and never scroll far; this is a place to point at, not a layout.
  QRect characterRect(int offset) const override {
    const QString shown = text(QAccessible::Value);
    if (offset < 0 || offset >= shown.size()) return QRect();
    const QFontMetrics metrics(Field()->font());
    const QRect contents = Field()->contentsRect().marginsRemoved(Field()->textMargins());
    const int left = contents.left() + 2 + metrics.horizontalAdvance(shown.left(offset));
    const int width = metrics.horizontalAdvance(shown.at(offset));
    const int top = contents.top() + (contents.height() - metrics.height()) / 2;
    return QRect(Field()->mapToGlobal(QPoint(left, top)), QSize(width, metrics.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Field()->mapFromGlobal(point);
    if (!Field()->rect().contains(local)) return -1;
    return Field()->cursorPositionAt(local);
  }
  void scrollToSubstring(int start, int) override { Field()->setCursorPosition(start); }
  // The field's text is one run in one face: a screen reader that reads a text run by run gets
  // the whole value ("-10") at once, not a character and then nothing.
  QString attributes(int offset, int* start, int* end) const override {
    const int length = characterCount();
    if (offset < 0 || offset > length) {
      *start = *end = -1;
    } else {
      *start = 0;
      *end = length;
    }
    return QString();
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                           int* end) const override {
    return PieceOfText(text(QAccessible::Value), offset, kind, Whence::before, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                       int* end) const override {
    return PieceOfText(text(QAccessible::Value), offset, kind, Whence::at, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                          int* end) const override {
    return PieceOfText(text(QAccessible::Value), offset, kind, Whence::after, start, end);
  }

  // The editable text interface, offered only while the field is editable.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& inserted) override {
    replaceText(offset, offset, inserted);
  }
  void replaceText(int start, int end, const QString& replacement) override {
    if (Field()->isReadOnly()) return;
    QString changed = Field()->text();
    start = std::clamp(start, 0, static_cast<int>(changed.size()));
    end = std::clamp(end, start, static_cast<int>(changed.size()));
    changed.replace(start, end - start, replacement);
    Field()->setText(changed);
    Field()->setCursorPosition(start + static_cast<int>(replacement.size()));
  }

 private:
  QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
};

bool InMainWindow(const QObject* object) {
  for (const QObject* ancestor = object->parent(); ancestor != nullptr;
       ancestor = ancestor->parent()) {
    if (qobject_cast<const QMainWindow*>(ancestor) != nullptr) return true;
    if (ancestor->isWidgetType() && static_cast<const QWidget*>(ancestor)->isWindow()) break;
  }
  return false;
}

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
  if (className != QLatin1String("QLineEdit")) return nullptr;
  auto* field = qobject_cast<QLineEdit*>(object);
  if (field == nullptr || !InMainWindow(field)) return nullptr;
  return new AccessibleField(field);
}

}  // namespace

void InstallAccessibleFields() {
  InstallAccessibleFactoryOnce<&AccessibleFor>();
}

}  // namespace pramik
