#include "tools/plot_render.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include "graph/draw.h"
#include "graph/fault_text.h"
#include "graph/real.h"
#include "graph/validation.h"
#include "picture/bitmap_canvas.h"
#include "platform/svg_canvas.h"

namespace pramik {
namespace {

// Every line in order, each as one "Kreslení" with the same limit texts; stops at the first
// failure, leaving what was drawn before it (which is then thrown away).
std::optional<PlotFailure> DrawLines(const PlotOptions& options, Picture& picture) {
  try {
    for (const LineTexts& line : options.lines) {
      const ValidationResult result = Validate(
          PlotTexts{line.a, line.b, options.Xmin, options.Xmax, options.Ymin, options.Ymax});
      if (const auto* failure = std::get_if<ValidationFailure>(&result)) {
        return PlotFailure{kExitValidationFailure, failure->message};
      }
      Draw(std::get<TPlotRequest>(result), picture);
    }
  } catch (const ArithmeticFault& fault) {
    return PlotFailure{kExitFault, FaultText(fault.what())};
  }
  return std::nullopt;
}

std::variant<std::string, PlotFailure> EncodedPng(const BitmapCanvas& canvas, int width,
                                                  int height) {
  QImage bitmap;
  if (canvas.HasBitmap()) {
    const PixelBuffer& pixels = canvas.Bitmap();
    bitmap = QImage(pixels.bits(), pixels.width(), pixels.height(),
                    static_cast<qsizetype>(pixels.bytesPerLine()), QImage::Format_RGB32);
  } else {  // nothing was painted: a new bitmap is white
    bitmap = QImage(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
  }
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(bitmap)) {
    return PlotFailure{kExitCannotWrite, "pramik-plot: cannot encode the picture as PNG: " +
                                             writer.errorString().toStdString()};
  }
  return encoded.toStdString();
}

}  // namespace

std::variant<std::string, PlotFailure> RenderPlot(const PlotOptions& options) {
  if (options.format == PictureFormat::svg) {
    SvgCanvas canvas(options.width, options.height);
    FixedPicture picture(options.width, options.height, canvas);
    if (auto failure = DrawLines(options, picture)) return *failure;
    return canvas.Document().toStdString();
  }
  BitmapCanvas canvas([&options] { return PixelSize{options.width, options.height}; });
  FixedPicture picture(options.width, options.height, canvas);
  if (auto failure = DrawLines(options, picture)) return *failure;
  return EncodedPng(canvas, options.width, options.height);
}

}  // namespace pramik
