#include "platform/message_boxes.h"

#include <algorithm>
#include <string_view>

#include <QCoreApplication>
#include <QFontMetrics>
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
    // Where Qt draws the frame itself (on Wayland, when the compositor leaves it to the program),
    // its title bar cuts a title longer than the box is narrow. The box fixes its own size while
    // it is being shown; it is widened past that once.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      const int whole = WidthForWholeTitle(windowTitle());
      if (width() < whole) setFixedWidth(whole);
    }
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

int WidthForWholeTitle(const QString& title) {
  // The decoration's measures: a frame of 3 pixels on each side; the icon, 22 pixels, 5 from the
  // left edge with 5 more after it; three buttons of 18 pixels, 5 apart, 8 from the right edge,
  // with 5 pixels before them. The title is centred over the frame by its width in the
  // application's face and drawn in that face at 14 pixels.
  constexpr int kFrame = 3, kSpacing = 5, kIcon = 22, kButton = 18, kRightMargin = 8;
  constexpr int kLeftOfTitle = kFrame + kSpacing + kIcon + kSpacing;
  constexpr int kRightOfTitle = 3 * kButton + 3 * kSpacing + kRightMargin;
  QFont drawn = QGuiApplication::font();
  drawn.setPixelSize(14);
  const int centred = QFontMetrics(QGuiApplication::font()).horizontalAdvance(title);
  const int shown = QFontMetrics(drawn).horizontalAdvance(title);
  // Centred at half the frame's width, the title ends at (frame - centred) / 2 + shown.
  const int frame = std::max(2 * shown - centred + 2 * kRightOfTitle, centred + 2 * kLeftOfTitle);
  // One pixel more for the rounding of the centre.
  return frame - 2 * kFrame + 1;
}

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
