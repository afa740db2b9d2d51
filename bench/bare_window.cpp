// The yardstick of the start-up benchmark: the barest Qt Widgets program that shows one empty
// window of the main window's size. Given the argument "caption", the window holds one line of
// text as well: the least any window with text costs, fonts included.
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_paint_marker.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setGeometry(2, 3, 798, 571);
  if (argc > 1 && std::strcmp(argv[1], "caption") == 0) {
    auto* caption = new QLabel(QStringLiteral("Graf lineární funkce y=ax+b"), &window);
    caption->move(312, 8);
  }
  window.show();
  return QApplication::exec();
}
