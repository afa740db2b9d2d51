// The picture's pixels: a width x height block of 32-bit pixels 0xFFRRGGBB, one row after the
// other, each pixel a native 32-bit integer. That is the memory layout of QImage's Format_RGB32,
// so a window can show the buffer without copying it; every other user reads the pixels through
// pixel() or the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/canvas.h"

namespace pramik {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A colour as a pixel: opaque, 0xFFRRGGBB.
constexpr std::uint32_t PixelValue(Color color) {
  return 0xff000000u | (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) |
         std::uint32_t{color.blue};
}

class PixelBuffer {
 public:
  // An empty buffer: no pixels at all.
  PixelBuffer() = default;
  // Negative sizes make an empty buffer.
  PixelBuffer(PixelSize size, Color fill);

  bool isEmpty() const { return width_ == 0 || height_ == 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  PixelSize size() const { return {width_, height_}; }
  // Rows follow each other without padding.
  std::ptrdiff_t bytesPerLine() const { return std::ptrdiff_t{width_} * 4; }

  // x and y must lie on the buffer.
  std::uint32_t pixel(int x, int y) const { return scanLine(y)[x]; }
  void setPixel(int x, int y, std::uint32_t value) { scanLine(y)[x] = value; }
  std::uint32_t* scanLine(int y) { return pixels_.data() + std::ptrdiff_t{y} * width_; }
  const std::uint32_t* scanLine(int y) const { return pixels_.data() + std::ptrdiff_t{y} * width_; }

  // The first row's first byte; null for an empty buffer. Stays where it is for the buffer's
  // lifetime (the pixels are never reallocated), so a view of it, like a QImage made on it, stays
  // valid as long as the buffer lives and is not assigned to.
  const std::uint8_t* bits() const;
  std::uint8_t* bits();

  void Fill(Color color);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace pramik
