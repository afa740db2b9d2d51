#include "ui/form_layout.h"

#include <cmath>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include "platform/fonts.h"

namespace pramik {

namespace {

constexpr int kWindowFontPoints = 8;
constexpr qreal kLaidOutDotsPerInch = 96;

int TextHeight(int pixelHeight) {
  return QFontMetrics(StandInFont(pixelHeight)).height();
}

}  // namespace

int WindowFontPixelHeight(qreal dotsPerInch) {
  return static_cast<int>(std::lround(kWindowFontPoints * dotsPerInch / 72));
}

int LayoutScale::operator()(int pixels) const {
  if (numerator == denominator) return pixels;
  const long long product = static_cast<long long>(pixels) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

QRect LayoutScale::operator()(const QRect& rect) const {
  return QRect((*this)(rect.left()), (*this)(rect.top()), (*this)(rect.width()),
               (*this)(rect.height()));
}

QSize LayoutScale::operator()(const QSize& size) const {
  return QSize((*this)(size.width()), (*this)(size.height()));
}

LayoutScale LayoutScaleFor(qreal dotsPerInch) {
  // The resolution the layout was made for needs no font measured.
  if (WindowFontPixelHeight(dotsPerInch) == WindowFontPixelHeight(kLaidOutDotsPerInch)) return {};
  const int laidOut = TextHeight(WindowFontPixelHeight(kLaidOutDotsPerInch));
  const int here = TextHeight(WindowFontPixelHeight(dotsPerInch));
  if (laidOut <= 0 || here <= 0 || here == laidOut) return {};
  return {here, laidOut};
}

LayoutScale ScreenLayoutScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return LayoutScaleFor(screen->logicalDotsPerInchY());
}

void SetWindowColours(QWidget& window, const QColor& background) {
  QPalette colours = window.palette();
  colours.setColor(QPalette::Window, background);
  colours.setColor(QPalette::Button, kButtonFaceColor);
  colours.setColor(QPalette::Base, kWindowColor);
  colours.setColor(QPalette::WindowText, Qt::black);
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::ButtonText, Qt::black);
  window.setPalette(colours);
}

QFont WindowFont() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return StandInFont(
      WindowFontPixelHeight(screen ? screen->logicalDotsPerInchY() : kLaidOutDotsPerInch));
}

QFont ScaledFont(const LayoutScale& scale, int pixelHeight, bool bold) {
  return StandInFont(scale(pixelHeight), bold);
}

void FrameFitter::Place(QWidget& window, const LayoutScale& scale, QRect outer) {
  outer.setSize(scale(outer.size()));
  outerSize_ = outer.size();
  // move() places a top-level window's frame, resize() sizes what lies inside it.
  window.move(outer.topLeft());
  window.resize(outer.size());
}

void FrameFitter::Notice(QWidget& window, const QEvent& event) {
  if (fitted_) return;
  const QEvent::Type type = event.type();
  if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) return;
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  if (frame.size() == inner.size()) return;
  fitted_ = true;
  window.resize(outerSize_ - (frame.size() - inner.size()));
}

}  // namespace pramik
