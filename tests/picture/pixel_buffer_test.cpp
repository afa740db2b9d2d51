// The pixel buffer's layout: the one a QImage of Format_RGB32 has, so a window can show it as is.
#include "picture/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace pramik {
namespace {

TEST(PixelBufferTest, RowsOfNativeZeroXffRrGgBbPixels) {
  PixelBuffer buffer({3, 2}, Color{1, 2, 3});
  EXPECT_EQ(buffer.size(), (PixelSize{3, 2}));
  EXPECT_EQ(buffer.bytesPerLine(), 12);
  EXPECT_EQ(buffer.pixel(2, 1), 0xff010203u);
  buffer.setPixel(1, 1, PixelValue(kRed));
  EXPECT_EQ(buffer.pixel(1, 1), 0xffff0000u);
  // The second row starts bytesPerLine bytes after the first; each pixel is one native word.
  std::uint32_t word = 0;
  std::memcpy(&word, buffer.bits() + buffer.bytesPerLine() + 4, sizeof word);
  EXPECT_EQ(word, 0xffff0000u);
  EXPECT_EQ(buffer.scanLine(1) + 1, reinterpret_cast<const std::uint32_t*>(buffer.bits()) + 4);

  const std::uint8_t* before = buffer.bits();
  buffer.Fill(kWhite);
  EXPECT_EQ(buffer.bits(), before) << "the pixels stay where a view of them looks";
  EXPECT_EQ(buffer.pixel(0, 0), 0xffffffffu);
}

TEST(PixelBufferTest, EmptySizes) {
  for (const PixelSize size :
       {PixelSize{0, 0}, PixelSize{0, 5}, PixelSize{5, 0}, PixelSize{-3, 4}}) {
    const PixelBuffer buffer(size, kWhite);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.bits(), nullptr);
    EXPECT_EQ(buffer.size(), (PixelSize{0, 0}));
  }
  EXPECT_TRUE(PixelBuffer().isEmpty());
}

}  // namespace
}  // namespace pramik
