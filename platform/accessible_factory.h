// Our own accessible interfaces reach Qt through factories, which Qt keeps for the whole process:
// each control that has one installs it when the first of its kind is made, and only then.
#pragma once

#include <QAccessible>

namespace pramik {

template <QAccessible::InterfaceFactory factory>
void InstallAccessibleFactoryOnce() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace pramik
