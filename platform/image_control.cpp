#include "platform/image_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWindow>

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
  // The picture only shows; clicks on it go to the window under it, and it takes no focus until
  // the window lets it. It stays enabled, so assistive tools do not report it as unavailable.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  WatchParent();
}

qreal ImageControl::ScreenPixelRatio() const {
  if (const QWindow* shown = window()->windowHandle()) return shown->devicePixelRatio();
  if (const QScreen* on = screen()) return on->devicePixelRatio();
  return qApp->devicePixelRatio();
}

void ImageControl::WatchParent() {
  QWidget* parent = parentWidget();
  if (parent == watchedParent_) return;
  if (watchedParent_ != nullptr) watchedParent_->removeEventFilter(this);
  watchedParent_ = parent;
  if (watchedParent_ != nullptr) watchedParent_->installEventFilter(this);
}

void ImageControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ParentChange) WatchParent();
  QWidget::changeEvent(event);
}

bool ImageControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedParent_ && event->type() == QEvent::Paint && isVisible()) {
    const QRegion& region = static_cast<QPaintEvent*>(event)->region();
    if (region.intersects(geometry().adjusted(0, 0, 1, 1))) {
      QPainter painter(watchedParent_);
      painter.setClipRegion(region);
      PaintBitmap(painter, pos());
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ImageControl::Repaint() {
  update();
  // One more logical pixel right and below: the device pixels the control's rectangle leaves out.
  if (parentWidget() != nullptr) parentWidget()->update(geometry().adjusted(0, 0, 1, 1));
}

void ImageControl::SetTakesFocus(bool takesFocus) {
  if (!takesFocus && hasFocus()) focusNextChild();
  setFocusPolicy(takesFocus ? Qt::TabFocus : Qt::NoFocus);
}

BitmapCanvas& ImageControl::EnsureCanvas() {
  if (!canvas_) {
    canvasPixelRatio_ = ScreenPixelRatio();
    canvas_.emplace(
        [this] {
          const QSize size = ToDevicePixels(this->size());
          return PixelSize{size.width(), size.height()};
        },
        canvasPixelRatio_);
    canvas_->SetChangedHandler([this] { Repaint(); });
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
  control_.Repaint();
}

void ImageControl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  PaintBitmap(painter, QPoint(0, 0));
  if (hasFocus()) {
    // The style's focus frame, kept to a band along the edges: some styles also tint what the
    // frame surrounds, and the drawing inside stays exactly as drawn.
    constexpr int kBand = 2;
    painter.setClipRegion(event->region().intersected(
        QRegion(rect()).subtracted(QRegion(rect().adjusted(kBand, kBand, -kBand, -kBand)))));
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = Qt::white;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
  }
}

void ImageControl::focusInEvent(QFocusEvent* event) {
  update();
  QWidget::focusInEvent(event);
}

void ImageControl::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

void ImageControl::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool menuKey = (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                       (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
  if (!menuKey) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Sent to the control, which passes it on to the window like any menu request it has no
  // menu for; the window offers the picture's menu at the picture.
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), mapToGlobal(QPoint(0, 0)),
                            event->modifiers());
  QCoreApplication::sendEvent(this, &request);
  event->accept();
}

void ImageControl::PaintBitmap(QPainter& painter, QPoint at) const {
  if (!shown_ || !HasBitmap()) return;
  // At its own ratio the image covers its pixels one to one: shown unscaled.
  painter.drawImage(at, Image());
}

}  // namespace pramik
