// Lets a program started by the start-up benchmark say when its window is first on the screen:
// after the first paint of a top-level window has been flushed, "painted" goes to standard output
// and the program ends at once, so its peak memory is what start-up needed.
//
// Including this header installs it, the same way in the program and in the bare yardstick:
// from a start-up function that runs when the application object is made. Include it in one
// source file of a program only.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pramik::bench {

class FirstPaintMarker final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!marked_ && event->type() == QEvent::Paint) {
      const auto* widget = qobject_cast<const QWidget*>(watched);
      if (widget != nullptr && widget->isWindow()) {
        marked_ = true;
        // The window's children are painted and the frame flushed within the same event; the
        // timer fires after it.
        QTimer::singleShot(0, [] {
          static const char kMarker[] = "painted\n";
          [[maybe_unused]] const ssize_t written = ::write(1, kMarker, sizeof kMarker - 1);
          std::_Exit(0);
        });
      }
    }
    return false;
  }

 private:
  bool marked_ = false;
};

inline void InstallFirstPaintMarker() {
  QCoreApplication::instance()->installEventFilter(
      new FirstPaintMarker());  // lives until the program ends
}

}  // namespace pramik::bench

namespace {
void MarkFirstPaint() {
  pramik::bench::InstallFirstPaintMarker();
}
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(MarkFirstPaint)
