#include "platform/image_control.h"

#include <QPaintEvent>
#include <QPainter>

namespace pramik {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent), canvas_([this] { return size(); }) {
  // The picture only shows; clicks on it go nowhere.
  setEnabled(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  canvas_.SetChangedHandler([this] { update(); });
}

bool ImageControl::IsVisible() const {
  if (const QWidget* parent = parentWidget()) return isVisibleTo(parent);
  return !isHidden();
}

void ImageControl::paintEvent(QPaintEvent* event) {
  if (!canvas_.HasBitmap()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawImage(QPoint(0, 0), canvas_.Bitmap());
}

}  // namespace pramik
