// From the click on "Kreslení" to the picture repainted on the screen, in the running program:
// the mouse press and release reach the button, the command validates and draws the initial
// request onto the bitmap, and the event loop repaints the picture. Goal: under one frame at
// 60 Hz (16.7 ms).
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "platform/image_control.h"
#include "tests/support/recording_boxes.h"
#include "ui/unit1.h"

namespace {

// Counts the picture's paint events.
class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

void Click(QPushButton& button) {
  const QPointF local = QRectF(button.rect()).center();
  const QPointF global = button.mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &press);
  QCoreApplication::sendEvent(&button, &release);
}

void BM_KresleniClickToPictureRepainted(benchmark::State& state) {
  pramik::testing::RecordingBoxes boxes;
  pramik::TForm1 form(boxes);
  form.show();
  while (form.windowHandle() == nullptr || !form.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents();
  auto* picture = form.findChild<pramik::ImageControl*>(QStringLiteral("obrazek"));
  auto* button = form.findChild<QPushButton*>(QStringLiteral("Button1"));
  PaintCounter counter;
  picture->installEventFilter(&counter);

  for (auto _ : state) {
    const int before = counter.paints;
    Click(*button);
    while (counter.paints == before) QCoreApplication::processEvents();
  }
  picture->removeEventFilter(&counter);
  form.hide();
}
BENCHMARK(BM_KresleniClickToPictureRepainted)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
