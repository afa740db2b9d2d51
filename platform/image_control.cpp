#include "platform/image_control.h"

#include <QPaintEvent>
#include <QPainter>

namespace pramik {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  // The picture only shows; clicks on it go nowhere.
  setEnabled(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

BitmapCanvas& ImageControl::EnsureCanvas() {
  if (!canvas_) {
    canvasPixelRatio_ = devicePixelRatioF();
    canvas_.emplace(
        [this] {
          const QSize size = ToDevicePixels(this->size());
          return PixelSize{size.width(), size.height()};
        },
        canvasPixelRatio_);
    canvas_->SetChangedHandler([this] { update(); });
  }
  return *canvas_;
}

QImage ImageControl::Image() const {
  if (!HasBitmap()) return QImage();
  const PixelBuffer& bitmap = canvas_->Bitmap();
  // The buffer's pixels are laid out as Format_RGB32's; the image reads them where they are.
  QImage image(bitmap.bits(), bitmap.width(), bitmap.height(),
               static_cast<qsizetype>(bitmap.bytesPerLine()), QImage::Format_RGB32);
  image.setDevicePixelRatio(canvasPixelRatio_);
  return image;
}

bool ImageControl::DrawnPicture::IsVisible() const {
  if (const QWidget* parent = control_.parentWidget()) return control_.isVisibleTo(parent);
  return !control_.isHidden();
}

void ImageControl::paintEvent(QPaintEvent* event) {
  if (!HasBitmap()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  // At its own ratio the image covers its pixels one to one: shown unscaled.
  painter.drawImage(QPoint(0, 0), Image());
}

}  // namespace pramik
