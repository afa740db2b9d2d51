#include "web/page_picture.h"

#include <cmath>
#include <variant>

#include "app/fault_text.h"
#include "graph/draw.h"
#include "numeric/real.h"

namespace pramik {

namespace {

// Beyond any screen's ratio the bitmap would not fit the module's memory.
constexpr double kLargestScale = 8;

double UsableScale(double devicePixelRatio) {
  if (!(devicePixelRatio > 1) || !std::isfinite(devicePixelRatio)) return 1;
  return devicePixelRatio < kLargestScale ? devicePixelRatio : kLargestScale;
}

}  // namespace

PagePicture::PagePicture(double devicePixelRatio)
    : scale_(UsableScale(devicePixelRatio)),
      width_(DevicePixels(kLaidOutPictureWidth)),
      height_(DevicePixels(kLaidOutPictureHeight)),
      canvas_(
          [this] {
            return PixelSize{width_, height_};
          },
          scale_) {}

int PagePicture::DevicePixels(int laidOut) const {
  // Rounded as every length of the picture is, and as a window rounds its own size.
  return static_cast<int>(PixelRatio(scale_).Scaled(laidOut));
}

DrawOutcome DrawCommand(const PlotTexts& texts, PagePicture& picture) {
  try {
    const ValidationResult result = Validate(texts);
    if (const auto* failure = std::get_if<ValidationFailure>(&result)) {
      return DrawOutcome{DrawOutcome::Kind::invalid, failure->message, failure->focus};
    }
    const TPlotRequest& request = std::get<TPlotRequest>(result);
    Draw(request, picture);
    // Only a drawing carried to its end is described, as in the window.
    picture.Drawn(request);
    return DrawOutcome{};
  } catch (const ArithmeticFault& fault) {
    return DrawOutcome{DrawOutcome::Kind::fault, FaultText(fault.what()), std::nullopt};
  }
}

void EraseCommand(PagePicture& picture, int outerWidth, int outerHeight) {
  Canvas& canvas = picture.GetCanvas();
  canvas.SetBrushColor(kWhite);
  canvas.FillRect(PixelRect{0, 0, outerWidth, outerHeight});
  picture.SetVisible(false);
  picture.Erased();
}

void ConvertToRgba(const PixelBuffer& bitmap, std::vector<std::uint8_t>& rgba) {
  const int width = bitmap.width();
  const int height = bitmap.height();
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = bitmap.scanLine(y);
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
