#include "ui/application_shell.h"

#include <QApplication>

namespace pramik {

int RunApplication(int argc, char** argv) {
  QApplication application(argc, argv);
  return 0;
}

}  // namespace pramik
