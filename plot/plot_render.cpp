#include "plot/plot_render.h"

#include <cstdint>
#include <string_view>

#include "app/plot_document.h"
#include "picture/bitmap_canvas.h"
#include "picture/png_writer.h"

namespace pramik {
namespace {

// A canvas that paints nothing: the vector picture is the record's, drawn once it is known
// whole, as the window saves it.
class UnpaintedCanvas final : public Canvas {
 public:
  UnpaintedCanvas(int width, int height) : width_(width), height_(height) {}
  // The vector picture's, so the ticks are decided on as there.
  PixelRect PaintableArea() const override { return {0, 0, width_, height_}; }

 protected:
  void PaintLine(Point, Point) override {}
  std::int64_t PaintText(Point, std::string_view) override { return 0; }
  void PaintFill(const PixelRect&) override {}

 private:
  int width_;
  int height_;
};

// Every line in order, each as one "Kreslení"; stops at the first
// failure, leaving what was drawn before it (which is then thrown away).
Result<void, PlotFailure> DrawLines(const PlotOptions& options, Picture& picture,
                                    PlotDocument& document) {
  for (const PlotTexts& texts : DrawnTexts(options)) {
    const DrawOutcome outcome = document.Draw(texts, picture);
    if (!outcome) {
      const DrawFailure& failure = outcome.error();
      return Unexpected(PlotFailure{
          failure.kind == DrawFailure::Kind::invalidEntry ? kExitValidationFailure : kExitFault,
          failure.message});
    }
  }
  return {};
}

Result<std::string, PlotFailure> EncodedPng(const BitmapCanvas& canvas, PixelSize size) {
  // Nothing painted: a new bitmap is white.
  const PngEncoding png =
      canvas.HasBitmap() ? EncodePng(canvas.Bitmap()) : EncodePng(PixelBuffer(size, kWhite));
  if (!png) {
    return Unexpected(PlotFailure{kExitCannotWrite,
                                  "pramik-plot: cannot encode the picture as PNG: " + png.error()});
  }
  return std::string(png->begin(), png->end());
}

}  // namespace

Result<std::string, PlotFailure> RenderPlot(const PlotOptions& options) {
  PlotDocument document;
  if (options.format != PictureFormat::png) {
    UnpaintedCanvas canvas(options.width, options.height);
    FixedPicture picture(options.width, options.height, canvas);
    if (auto drawn = DrawLines(options, picture, document); !drawn) {
      return Unexpected(drawn.error());
    }
    if (options.format == PictureFormat::csv) return TableCsv(document.Table());
    return SvgDocument(document, options.width, options.height);
  }
  // At a scale the bitmap has the picture's size in device pixels, as a window on a screen of
  // that ratio makes it, and the canvas paints at that ratio.
  const PixelRatio ratio(options.scale);
  const PixelSize size{static_cast<int>(ratio.Scaled(options.width)),
                       static_cast<int>(ratio.Scaled(options.height))};
  BitmapCanvas canvas([size] { return size; }, ratio.value());
  FixedPicture picture(size.width, size.height, canvas);
  if (auto drawn = DrawLines(options, picture, document); !drawn) {
    return Unexpected(drawn.error());
  }
  return EncodedPng(canvas, size);
}

}  // namespace pramik
