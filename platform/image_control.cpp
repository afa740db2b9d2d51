#include "platform/image_control.h"

#include <QPaintEvent>
#include <QPainter>

namespace pramik {

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent), canvas_([this] {
        bitmapPixelRatio_ = devicePixelRatioF();
        return ToDevicePixels(size());
      }) {
  // The picture only shows; clicks on it go nowhere.
  setEnabled(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  canvas_.SetChangedHandler([this] { update(); });
}

QSize ImageControl::ToDevicePixels(QSize logical) const {
  return logical * devicePixelRatioF();
}

QImage ImageControl::Image() const {
  if (!canvas_.HasBitmap()) return QImage();
  QImage image = canvas_.Bitmap();
  image.setDevicePixelRatio(bitmapPixelRatio_);
  return image;
}

bool ImageControl::DrawnPicture::IsVisible() const {
  if (const QWidget* parent = control_.parentWidget()) return control_.isVisibleTo(parent);
  return !control_.isHidden();
}

void ImageControl::paintEvent(QPaintEvent* event) {
  if (!canvas_.HasBitmap()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  // At its own ratio the image covers its pixels one to one: shown unscaled.
  painter.drawImage(QPoint(0, 0), Image());
}

}  // namespace pramik
