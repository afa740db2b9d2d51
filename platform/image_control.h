// The picture control: a window control that shows the bitmap the drawing paints on.
//
// It owns the bitmap and its canvas. The bitmap is made on first use at the control's size at
// that moment and kept until the control is destroyed. While the control is visible and the
// bitmap exists, the bitmap is shown unscaled at the control's top-left; before that the
// window's background shows through. The control takes no mouse input.
#pragma once

#include <QWidget>

#include "graph/canvas.h"
#include "platform/bitmap_canvas.h"

namespace pramik {

class ImageControl final : public QWidget, public Picture {
  Q_OBJECT

 public:
  explicit ImageControl(QWidget* parent = nullptr);

  // Shown or hidden on its own account, whether or not its window is on the screen yet.
  bool IsVisible() const override;
  void SetVisible(bool visible) override { setVisible(visible); }
  int Width() const override { return width(); }
  int Height() const override { return height(); }
  Canvas& GetCanvas() override { return canvas_; }

  const BitmapCanvas& Bitmap() const { return canvas_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BitmapCanvas canvas_;
};

}  // namespace pramik
