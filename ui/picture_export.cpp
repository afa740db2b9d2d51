#include "ui/picture_export.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

#include "graph/draw.h"
#include "graph/real.h"
#include "platform/svg_canvas.h"

namespace pramik {
namespace {

void ApplySettings(const CanvasSettings& settings, Canvas& canvas) {
  canvas.SetPenWidth(settings.penWidth);
  canvas.SetFontSize(settings.fontSizePoints);
  canvas.SetFontColor(settings.fontColor);
  canvas.SetBrushColor(settings.brushColor);
  canvas.MoveTo(settings.position);
}

}  // namespace

void SvgRecording::Start() {
  if (started_) return;
  started_ = true;
  width_ = shown_.Width();
  height_ = shown_.Height();
  settings_ = shown_.GetCanvas().settings();
}

void SvgRecording::Draw(const TPlotRequest& request) {
  Start();
  drawings_.push_back(request);
}

void SvgRecording::Erase(const PixelRect& rect) {
  Start();
  if (rect.left <= 0 && rect.top <= 0 && rect.right >= width_ && rect.bottom >= height_) {
    // Nothing drawn before shows any more.
    drawings_.clear();
    erases_.clear();
    settings_ = shown_.GetCanvas().settings();
  } else {
    erases_.push_back(PartialErase{drawings_.size(), rect});
  }
}

QByteArray SvgRecording::Document() const {
  // Before anything was done, the picture is the size it would be made at now.
  SvgCanvas canvas(started_ ? width_ : shown_.Width(), started_ ? height_ : shown_.Height());
  ApplySettings(settings_, canvas);
  // The geometry of every drawing came from the shown picture's size, which is fixed in the
  // window.
  FixedPicture picture(shown_.Width(), shown_.Height(), canvas);
  auto erase = erases_.begin();
  for (std::size_t drawing = 0; drawing <= drawings_.size(); ++drawing) {
    for (; erase != erases_.end() && erase->afterDrawings == drawing; ++erase) {
      canvas.SetBrushColor(kWhite);
      canvas.FillRect(erase->rect);
    }
    if (drawing == drawings_.size()) break;
    try {
      pramik::Draw(drawings_[drawing], picture);
    } catch (const ArithmeticFault&) {
      // It stopped here on the shown picture too.
    }
  }
  return canvas.Document();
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
