#include "ui/picture_export.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

#include "graph/draw.h"
#include "graph/real.h"

namespace pramik {

SvgCanvas& SvgRecording::RecordedPicture::Svg() {
  if (!canvas_) {
    width_ = shown_.Width();
    height_ = shown_.Height();
    canvas_.emplace(width_, height_);
  }
  return *canvas_;
}

PixelRect SvgRecording::RecordedPicture::Area() {
  Svg();
  return PixelRect{0, 0, width_, height_};
}

void SvgRecording::RecordedPicture::Restart() {
  const CanvasSettings settings = Svg().settings();
  canvas_.emplace(width_, height_);
  canvas_->SetPenWidth(settings.penWidth);
  canvas_->SetFontSize(settings.fontSizePoints);
  canvas_->SetFontColor(settings.fontColor);
  canvas_->SetBrushColor(settings.brushColor);
  canvas_->MoveTo(settings.position);
}

void SvgRecording::Draw(const TPlotRequest& request) {
  try {
    pramik::Draw(request, picture_);
  } catch (const ArithmeticFault&) {
    // The drawing on the shown picture stops here too, and reports it.
  }
}

void SvgRecording::Erase(const PixelRect& rect) {
  Canvas& canvas = picture_.GetCanvas();
  canvas.SetBrushColor(kWhite);
  const PixelRect whole = picture_.Area();
  if (rect.left <= whole.left && rect.top <= whole.top && rect.right >= whole.right &&
      rect.bottom >= whole.bottom) {
    picture_.Restart();
  } else {
    canvas.FillRect(rect);
  }
}

QByteArray SvgRecording::Document() {
  return picture_.Svg().Document();
}

QByteArray EncodedPng(const QImage& bitmap) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(bitmap)) return {};
  return encoded;
}

std::optional<QString> WriteFileReplacing(const QString& path, const QByteArray& content) {
  QSaveFile file(path);
  // Never fall back to writing the target in place: a failure must leave it as it was.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  return std::nullopt;
}

}  // namespace pramik
