#include "platform/accessible_state.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace pramik {
namespace {

// An object on the accessibility bus: the bus name of its application and its path. Every
// AT-SPI event names the application it comes from this way.
struct AtSpiReference {
  QString service;
  QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const AtSpiReference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AtSpiReference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

// The paths under which Qt's bridge publishes every accessible object.
constexpr char kAccessiblePath[] = "/org/a11y/atspi/accessible/";
constexpr char kApplicationPath[] = "/org/a11y/atspi/accessible/root";

}  // namespace
}  // namespace pramik

Q_DECLARE_METATYPE(pramik::AtSpiReference)

namespace pramik {

void ReportReadOnlyChange(QWidget& field, bool readOnly) {
  if (!QAccessible::isActive()) return;
  QAccessible::State changed;
  changed.readOnly = true;
  QAccessibleStateChangeEvent event(&field, changed);
  QAccessible::updateAccessibility(&event);

  // The bridge's connection, if it has one; otherwise no screen reader listens on AT-SPI.
  QDBusConnection bus(QStringLiteral("a11y"));
  if (!bus.isConnected()) return;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
  if (accessible == nullptr) return;
  static const QMetaType registered = qDBusRegisterMetaType<AtSpiReference>();
  Q_UNUSED(registered);
  const QString path =
      QLatin1String(kAccessiblePath) + QString::number(QAccessible::uniqueId(accessible));
  const AtSpiReference application{bus.baseService(),
                                   QDBusObjectPath(QLatin1String(kApplicationPath))};
  // A field is read-only or editable, one or the other: both states change together.
  const auto send = [&](const QString& state, bool value) {
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << state << (value ? 1 : 0) << 0 << QVariant::fromValue(QDBusVariant(QVariant(0)))
           << QVariant::fromValue(application);
    bus.send(signal);
  };
  send(QStringLiteral("read-only"), readOnly);
  send(QStringLiteral("editable"), !readOnly);
}

}  // namespace pramik
