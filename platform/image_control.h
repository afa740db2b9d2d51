// The picture control: a window control that shows the bitmap the drawing paints on.
//
// It owns the bitmap and its canvas. The bitmap is made on first use at the control's size at
// that moment, in device pixels: on a screen that shows a logical pixel as 1.25, 1.5 or 2 device
// pixels the canvas paints at that ratio, and the drawing is the laid-out picture at that many
// times the detail (texts, their offsets, ticks and pens alike), the PNG `pramik-plot --scale`
// writes for the ratio. The canvas, and with it the ratio, is settled when the canvas is first
// asked for, by then on the screen the window stands on. Both are kept until the control is
// destroyed. While the control is visible and the bitmap exists, the bitmap is shown unscaled at
// the control's top-left; before that the window's background shows through. The control takes
// no mouse input, and the focus only from the keyboard once it may (SetTakesFocus): a
// screen-reader user can then come back to it and hear its description again. With the focus it
// shows the style's focus frame over the bitmap (never in it), and the keyboard's menu keys
// (the Menu key, Shift+F10) ask for its context menu as a right click would.
//
// At a fractional ratio the control's logical rectangle covers whole device pixels only to the
// nearest pixel, and the bitmap's last row or column can fall just outside it (771 of 772 rows at
// 1.75). So the bitmap is also painted by the control's parent, whose area takes it whole, under
// the control, which paints it again over itself (and so in a grab of the control alone).
//
// To assistive tools it is an image, enabled and readable, named and described by what the
// window sets; hidden by the drawing, it only stops painting, so a screen reader still finds it
// (and hears its description of an empty picture).
#pragma once

#include <optional>

#include <QImage>
#include <QSize>
#include <QWidget>

#include "picture/bitmap_canvas.h"
#include "picture/canvas.h"

namespace pramik {

class ImageControl final : public QWidget {
  Q_OBJECT

 public:
  explicit ImageControl(QWidget* parent = nullptr);

  // The control as the drawing sees it: shown or hidden on its own account (whether or not its
  // window is on the screen yet), its size in device pixels, its canvas.
  Picture& AsPicture() { return picture_; }
  const Picture& AsPicture() const { return picture_; }

  // Whether Tab stops on the picture; never while it shows nothing. It gives the focus up when
  // it stops taking it.
  void SetTakesFocus(bool takesFocus);

  bool HasBitmap() const { return canvas_ && canvas_->HasBitmap(); }
  // The bitmap's pixels as the drawing painted them, for encoding; null until the bitmap exists.
  const PixelBuffer* Bitmap() const { return HasBitmap() ? &canvas_->Bitmap() : nullptr; }
  // The bitmap as an image on the bitmap's own memory, no copy, carrying the device-pixel ratio
  // it was made at; a null image until the bitmap exists. Valid while the control lives.
  QImage Image() const;

  // A size in the control's logical pixels as the bitmap's device pixels, rounded as Qt rounds
  // the window's own.
  QSize ToDevicePixels(QSize logical) const { return logical * PixelRatio(); }
  // The screen's device pixels per logical pixel when the canvas was made, or now while there is
  // no canvas yet. The bitmap's size, its texts and the way it is shown all keep to this one
  // ratio, so they always agree. It is the ratio exactly as the window's screen gives it (1.1 is
  // 1.1), not the widget's devicePixelRatioF(), which Qt passes through a metric in steps of
  // 1/65536 and so rounds down.
  qreal PixelRatio() const { return canvas_ ? canvasPixelRatio_ : ScreenPixelRatio(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class DrawnPicture final : public Picture {
   public:
    explicit DrawnPicture(ImageControl& control) : control_(control) {}
    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    int Width() const override { return control_.ToDevicePixels(control_.size()).width(); }
    int Height() const override { return control_.ToDevicePixels(control_.size()).height(); }
    Canvas& GetCanvas() override { return control_.EnsureCanvas(); }

   private:
    ImageControl& control_;
  };

  BitmapCanvas& EnsureCanvas();
  qreal ScreenPixelRatio() const;
  // Paints the bitmap at the control's top-left with painter, which paints the control or its
  // parent.
  void PaintBitmap(QPainter& painter, QPoint at) const;
  // Asks for the bitmap to be painted again wherever it shows.
  void Repaint();
  void WatchParent();

  QWidget* watchedParent_ = nullptr;

  bool shown_ = true;  // the drawing's visibility: the widget itself stays on the screen
  qreal canvasPixelRatio_ = 1;
  std::optional<BitmapCanvas> canvas_;
  DrawnPicture picture_{*this};
};

}  // namespace pramik
