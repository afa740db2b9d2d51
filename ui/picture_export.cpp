#include "ui/picture_export.h"

#include <QSaveFile>

#include "graph/draw.h"
#include "numeric/real.h"
#include "picture/bitmap_canvas.h"
#include "picture/png_writer.h"
#include "picture/svg_canvas.h"
#include "platform/image_control.h"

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

CanvasSettings SvgRecording::ShownSettings() const {
  return picture_.AsPicture().GetCanvas().settings();
}

void SvgRecording::Start() {
  if (started_) return;
  started_ = true;
  width_ = picture_.width();
  height_ = picture_.height();
  settings_ = ShownSettings();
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
    settings_ = ShownSettings();
  } else {
    erases_.push_back(PartialErase{drawings_.size(), rect});
  }
}

QByteArray SvgRecording::Document() const {
  // Before anything was done, the picture is the size it would be made at now; the control's
  // size is fixed in the window.
  const int width = started_ ? width_ : picture_.width();
  const int height = started_ ? height_ : picture_.height();
  SvgCanvas canvas(width, height);
  ApplySettings(settings_, canvas);
  FixedPicture picture(width, height, canvas);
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
  return QByteArray::fromStdString(canvas.Document());
}

QByteArray EncodedPng(ImageControl& picture) {
  if (!picture.HasBitmap()) return {};
  const auto* canvas = dynamic_cast<const BitmapCanvas*>(&picture.AsPicture().GetCanvas());
  if (canvas == nullptr) return {};
  const PngEncoding png = EncodePng(canvas->Bitmap());
  if (!png.error.empty()) return {};
  return QByteArray(reinterpret_cast<const char*>(png.bytes.data()),
                    static_cast<qsizetype>(png.bytes.size()));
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
