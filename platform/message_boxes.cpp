#include "platform/message_boxes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "app/fault_text.h"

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

// The information and fault boxes: one "OK" that Enter and Esc both press.
void ShowWithOk(QMessageBox::Icon icon, const QString& title, const QString& text) {
  CentredMessageBox box(icon, title, text);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  Run(box);
}

}  // namespace

QString FaultText(const QString& message) {
  return QString::fromStdString(FaultText(message.toStdString()));
}

QtMessageBoxes::QtMessageBoxes(QString applicationTitle)
    : applicationTitle_(std::move(applicationTitle)) {}

void QtMessageBoxes::ShowInformation(const QString& text) {
  ShowWithOk(QMessageBox::NoIcon, applicationTitle_, text);
}

bool QtMessageBoxes::Confirm(const QString& text) {
  CentredMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  Run(box);
  return box.clickedButton() == yes;
}

void QtMessageBoxes::ShowFault(const QString& message) {
  ShowWithOk(QMessageBox::Critical, applicationTitle_, FaultText(message));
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
