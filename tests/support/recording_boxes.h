// The one stand-in for the message boxes: records what would have been shown, with the focus at
// that moment, and answers the confirmation box as the test says. No box ever comes up.
#pragma once

#include <optional>
#include <vector>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "platform/message_boxes.h"

namespace pramik::testing {

class RecordingBoxes final : public MessageBoxes {
 public:
  enum class Kind { Information, Confirmation, Fault };
  struct Shown {
    Kind kind;
    QString text;
    QString focus;  // objectName of the focused widget while the box was up
  };

  void ShowInformation(const QString& text) override { Record(Kind::Information, text); }
  bool Confirm(const QString& text) override {
    Record(Kind::Confirmation, text);
    return confirmAnswer;
  }
  void ShowFault(const QString& message) override { Record(Kind::Fault, message); }

  // The texts shown, in order: of one kind, or of every kind.
  QStringList Texts(std::optional<Kind> kind = std::nullopt) const {
    QStringList texts;
    for (const Shown& box : shown) {
      if (!kind || box.kind == *kind) texts << box.text;
    }
    return texts;
  }

  std::vector<Shown> shown;
  bool confirmAnswer = false;

 private:
  void Record(Kind kind, const QString& text) {
    const QWidget* focus = QApplication::focusWidget();
    shown.push_back({kind, text, focus != nullptr ? focus->objectName() : QString()});
  }
};

}  // namespace pramik::testing
