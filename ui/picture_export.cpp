#include "ui/picture_export.h"

#include <QSaveFile>

#include "app/plot_document.h"
#include "picture/png_writer.h"
#include "platform/image_control.h"

namespace pramik {

QByteArray EncodedSvg(const PlotDocument& document, const ImageControl& picture) {
  return QByteArray::fromStdString(SvgDocument(document, picture.width(), picture.height()));
}

QByteArray EncodedPng(const ImageControl& picture) {
  const PixelBuffer* bitmap = picture.Bitmap();
  if (bitmap == nullptr) return {};
  const PngEncoding png = EncodePng(*bitmap);
  if (!png) return {};
  return QByteArray(reinterpret_cast<const char*>(png->data()),
                    static_cast<qsizetype>(png->size()));
}

Result<void, QString> WriteFileReplacing(const QString& path, const QByteArray& content) {
  QSaveFile file(path);
  // Never fall back to writing the target in place: a failure must leave it as it was.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return Unexpected(reason);
  }
  return {};
}

}  // namespace pramik
