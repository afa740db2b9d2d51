#include "platform/image_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

#include "platform/accessible_factory.h"

namespace pramik {
namespace {

// The picture as an image: its description is what a screen reader reads for it.
class AccessibleImageControl final : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit AccessibleImageControl(QWidget* control)
      : QAccessibleWidget(control, QAccessible::Graphic) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
  }
  QString imageDescription() const override { return text(QAccessible::Description); }
  QSize imageSize() const override { return widget()->size(); }
  QPoint imagePosition() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
  if (className == QLatin1String(ImageControl::staticMetaObject.className()) &&
      object->isWidgetType()) {
    return new AccessibleImageControl(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactoryOnce<&AccessibleFor>();
  // The picture only shows; clicks on it go to the window under it, and it never takes the
  // focus. It stays enabled, so assistive tools do not report it as unavailable.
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
  if (!control_.shown_) return false;
  if (const QWidget* parent = control_.parentWidget()) return control_.isVisibleTo(parent);
  return !control_.isHidden();
}

void ImageControl::DrawnPicture::SetVisible(bool visible) {
  control_.shown_ = visible;
  if (visible) control_.show();
  control_.update();
}

void ImageControl::paintEvent(QPaintEvent* event) {
  if (!shown_ || !HasBitmap()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  // At its own ratio the image covers its pixels one to one: shown unscaled.
  painter.drawImage(QPoint(0, 0), Image());
}

}  // namespace pramik
