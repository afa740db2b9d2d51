// The yardstick of the start-up benchmark: the barest Qt Widgets program that shows one empty
// window of the main window's size.
#include <QApplication>
#include <QWidget>

#include "first_paint_marker.h"

namespace {
void MarkFirstPaint() {
  pramik::bench::InstallFirstPaintMarker();
}
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(MarkFirstPaint)

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setGeometry(2, 3, 798, 571);
  window.show();
  return QApplication::exec();
}
