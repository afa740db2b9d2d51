#include "platform/message_boxes.h"

#include <string_view>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "app/fault_text.h"
#include "app/window_description.h"

namespace pramik {
namespace {

// A message box that places itself in the middle of the screen once it knows its final size,
// which QMessageBox settles only while it is being shown.
class CentredMessageBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
};

// Without a parent the box is modal for the whole application: no window takes input while it is
// open.
void Run(QMessageBox& box) {
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon ToIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::none:
      return QMessageBox::NoIcon;
    case BoxIcon::question:
      return QMessageBox::Question;
    case BoxIcon::stop:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// Shows a box as described, its first button the default one; true when the button pressed
// answers yes. Every other way of closing the box is the cancel button's answer.
bool Show(const BoxDescription& described, const QString& applicationTitle, const QString& text) {
  const QString title = described.title.empty() ? applicationTitle : ToQString(described.title);
  CentredMessageBox box(ToIcon(described.icon), title, text);
  QList<QPushButton*> buttons;
  for (const BoxButtonDescription& button : described.buttons) {
    const QMessageBox::ButtonRole role = described.buttons.size() == 1 ? QMessageBox::AcceptRole
                                         : button.yes                  ? QMessageBox::YesRole
                                                                       : QMessageBox::NoRole;
    buttons << box.addButton(ToQString(button.caption), role);
  }
  box.setDefaultButton(buttons.front());
  box.setEscapeButton(buttons.at(described.cancelButton));
  Run(box);
  const auto pressed = buttons.indexOf(box.clickedButton());
  const auto answered = pressed >= 0 ? pressed : described.cancelButton;
  return described.buttons[static_cast<std::size_t>(answered)].yes;
}

}  // namespace

QString FaultText(const QString& message) {
  return QString::fromStdString(FaultText(message.toStdString()));
}

QtMessageBoxes::QtMessageBoxes(QString applicationTitle)
    : applicationTitle_(std::move(applicationTitle)) {}

void QtMessageBoxes::ShowInformation(const QString& text) {
  Show(InformationBox(), applicationTitle_, text);
}

bool QtMessageBoxes::Confirm(const QString& text) {
  return Show(ConfirmationBox(), applicationTitle_, text);
}

void QtMessageBoxes::ShowFault(const QString& message) {
  Show(FaultBox(), applicationTitle_, FaultText(message));
}

// Posted to the application, so a box still comes up when the window that asked for it has gone.
void BoxesAfterTheCall::ShowInformation(const QString& text) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [this, text] { boxes_.ShowInformation(text); },
      Qt::QueuedConnection);
}

void BoxesAfterTheCall::ShowFault(const QString& message) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [this, message] { boxes_.ShowFault(message); },
      Qt::QueuedConnection);
}

}  // namespace pramik
