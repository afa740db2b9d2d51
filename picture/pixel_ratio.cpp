#include "picture/pixel_ratio.h"

#include <cmath>

namespace pramik {
namespace {

// Beyond any length a picture can hold; keeps the conversions to integers defined.
constexpr double kLongest = 4.0e18;

}  // namespace

PixelRatio::PixelRatio(double devicePixelsPerPixel)
    : ratio_(std::isfinite(devicePixelsPerPixel) && devicePixelsPerPixel > 0 ? devicePixelsPerPixel
                                                                             : 1.0) {}

std::int64_t PixelRatio::Scaled(std::int64_t ratioOneLength) const {
  if (IsOne()) return ratioOneLength;
  const double magnitude =
      std::floor(std::fabs(static_cast<double>(ratioOneLength)) * ratio_ + 0.5);
  const auto rounded = static_cast<std::int64_t>(magnitude < kLongest ? magnitude : kLongest);
  return ratioOneLength < 0 ? -rounded : rounded;
}

int PixelRatio::OddPenWidth(int ratioOneWidth) const {
  // The odd number nearest to width x r, halves (the even numbers) up: 2 floor(width r / 2) + 1.
  const double half = std::floor(static_cast<double>(ratioOneWidth) * ratio_ / 2);
  constexpr double kWidest = 1 << 20;
  return static_cast<int>(2 * (half < kWidest ? half : kWidest) + 1);
}

}  // namespace pramik
