#include "platform/accessible_field.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>

#include "platform/accessible_factory.h"

namespace pramik {
namespace {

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
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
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
