#include "web/page_picture.h"

#include <cmath>
#include <variant>

#include "graph/draw.h"
#include "graph/fault_text.h"
#include "graph/real.h"

namespace pramik {

namespace {

int ScaledPixels(int laidOut, double scale) {
  return static_cast<int>(std::lround(laidOut * scale));
}

}  // namespace

PagePicture::PagePicture(int laidOutWidth, int laidOutHeight, double devicePixelRatio)
    : scale_(devicePixelRatio > 1 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0),
      width_(ScaledPixels(laidOutWidth, scale_)),
      height_(ScaledPixels(laidOutHeight, scale_)),
      canvas_([this] { return PixelSize{width_, height_}; }, scale_) {}

DrawOutcome DrawCommand(const PlotTexts& texts, Picture& picture) {
  try {
    const ValidationResult result = Validate(texts);
    if (const auto* failure = std::get_if<ValidationFailure>(&result)) {
      return DrawOutcome{DrawOutcome::Kind::invalid, failure->message, failure->focus};
    }
    Draw(std::get<TPlotRequest>(result), picture);
    return DrawOutcome{};
  } catch (const ArithmeticFault& fault) {
    return DrawOutcome{DrawOutcome::Kind::fault, FaultText(fault.what()), std::nullopt};
  }
}

void EraseCommand(Picture& picture, int outerWidth, int outerHeight) {
  Canvas& canvas = picture.GetCanvas();
  canvas.SetBrushColor(kWhite);
  canvas.FillRect(PixelRect{0, 0, outerWidth, outerHeight});
  picture.SetVisible(false);
}

void ConvertToRgba(const PixelBuffer& bitmap, std::vector<std::uint8_t>& rgba) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];
      *out++ = static_cast<std::uint8_t>(pixel >> 16);
      *out++ = static_cast<std::uint8_t>(pixel >> 8);
      *out++ = static_cast<std::uint8_t>(pixel);
      *out++ = static_cast<std::uint8_t>(pixel >> 24);
    }
  }
}

}  // namespace pramik
