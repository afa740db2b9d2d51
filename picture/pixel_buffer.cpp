#include "picture/pixel_buffer.h"

#include <algorithm>

namespace pramik {

PixelBuffer::PixelBuffer(PixelSize size, Color fill)
    : width_(size.width > 0 && size.height > 0 ? size.width : 0),
      height_(size.width > 0 && size.height > 0 ? size.height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              PixelValue(fill)) {}

const std::uint8_t* PixelBuffer::bits() const {
  return pixels_.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(pixels_.data());
}

std::uint8_t* PixelBuffer::bits() {
  return pixels_.empty() ? nullptr : reinterpret_cast<std::uint8_t*>(pixels_.data());
}

void PixelBuffer::Fill(Color color) {
  std::fill(pixels_.begin(), pixels_.end(), PixelValue(color));
}

}  // namespace pramik
