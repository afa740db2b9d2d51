// PNG files read back with libpng: the same pixels as the buffer, and failures reported.
#include "picture/png_writer.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/bitmap_canvas.h"

namespace pramik {
namespace {

// The file's pixels as 0xFFRRGGBB, or nothing if libpng cannot read it as 8-bit RGB.
std::vector<std::uint32_t> Decoded(const std::vector<std::uint8_t>& file, PixelSize& size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "no alpha channel";
  EXPECT_NE(image.format & PNG_FORMAT_FLAG_COLOR, 0u);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  size = {static_cast<int>(image.width), static_cast<int>(image.height)};
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back(0xff000000u | (std::uint32_t{rgb[i]} << 16) |
                     (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2]);
  }
  return pixels;
}

void ExpectRoundTrip(const PixelBuffer& bitmap) {
  const PngEncoding png = EncodePng(bitmap);
  ASSERT_TRUE(png) << png.error();
  PixelSize size;
  const std::vector<std::uint32_t> pixels = Decoded(*png, size);
  ASSERT_EQ(size, bitmap.size());
  const auto width = static_cast<std::size_t>(size.width);
  ASSERT_EQ(pixels.size(), width * static_cast<std::size_t>(size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      ASSERT_EQ(pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)],
                bitmap.pixel(x, y))
          << x << ", " << y;
    }
  }
}

TEST(PngWriterTest, RoundTripGivesTheBufferPixelForPixel) {
  BitmapCanvas canvas([] { return PixelSize{37, 23}; });
  canvas.SetBrushColor(Color{0, 160, 0});
  canvas.FillRect({3, 4, 20, 9});
  canvas.SetPenWidth(3);
  canvas.LineTo({36, 22});
  canvas.SetFontColor(kRed);
  canvas.TextOut({1, 10}, "-1.5");
  ExpectRoundTrip(canvas.Bitmap());
}

// Few colours go into a palette packed into 1, 2, 4 or 8 bits a pixel, many into RGB rows: rows
// whose width is no multiple of a byte's pixels, and the switch at 256 colours, keep every pixel.
TEST(PngWriterTest, EveryNumberOfColoursRoundTrips) {
  for (const int colours : {1, 2, 3, 5, 17, 256, 257, 300}) {
    SCOPED_TRACE(colours);
    PixelBuffer bitmap({13, colours / 13 + 2}, kWhite);
    for (int i = 0; i < colours; ++i) {
      bitmap.setPixel(i % 13, i / 13, 0xff000000u | static_cast<std::uint32_t>(i) * 0x010203u);
    }
    ExpectRoundTrip(bitmap);
  }
}

TEST(PngWriterTest, EmptyPictureFails) {
  const PngEncoding png = EncodePng(PixelBuffer());
  ASSERT_FALSE(png);
  EXPECT_FALSE(png.error().empty());
}

// libpng refuses rows wider than its limit (a million pixels by default): the failure comes back
// as a text, not a crash or a half-written file.
TEST(PngWriterTest, RefusalByLibpngIsReported) {
  const PngEncoding png = EncodePng(PixelBuffer({1'000'001, 1}, kWhite));
  ASSERT_FALSE(png);
  EXPECT_FALSE(png.error().empty());
}

}  // namespace
}  // namespace pramik
