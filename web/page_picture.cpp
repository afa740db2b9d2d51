#include "web/page_picture.h"

#include <cmath>

namespace pramik {

namespace {

// Beyond the highest ratio the picture's texts would have no glyph table of their height, and a
// bitmap would soon not fit the module's memory; below the lowest, its smallest texts would have
// none either.
constexpr double kLargestScale = kHighestPixelRatio;
constexpr double kSmallestScale = kLowestPixelRatio;

}  // namespace

double PagePicture::ScaleFor(double devicePixelRatio) {
  if (!(devicePixelRatio > 0) || !std::isfinite(devicePixelRatio)) return 1;
  if (devicePixelRatio < kSmallestScale) return kSmallestScale;
  return devicePixelRatio < kLargestScale ? devicePixelRatio : kLargestScale;
}

PagePicture::PagePicture(double devicePixelRatio)
    : scale_(ScaleFor(devicePixelRatio)),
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
