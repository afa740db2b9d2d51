#include "platform/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "platform/accessible_factory.h"

namespace pramik {
namespace {

// A label that holds its text for assistive tools only.
class SilentLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
  if (className == QLatin1String(Announcer::staticMetaObject.className()) &&
      object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactoryOnce<&AccessibleFor>();
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // One pixel in the corner, painted by nobody: the label must be "showing" for a screen reader
  // to read it, and a widget of no size is not on the screen.
  setGeometry(0, 0, 1, 1);
  message_ = new SilentLabel(this);
  message_->setObjectName(QStringLiteral("AnnouncerMessage"));
  message_->setAttribute(Qt::WA_TransparentForMouseEvents);
  message_->setGeometry(0, 0, 1, 1);
  hide();
}

void Announcer::Announce(const QString& text) {
  message_->setText(text);
  // Hidden and shown again: the notification's "showing" state changes to true, which is the
  // event a screen reader presents.
  hide();
  show();
  lower();
}

QString Announcer::Text() const {
  return message_->text();
}

void Announcer::paintEvent(QPaintEvent*) {}

}  // namespace pramik
