#include "picture/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace pramik {
namespace {

// Where libpng's callbacks report to. Plain data: libpng leaves a failing call by longjmp, which
// must not skip any destructor.
struct Output {
  std::vector<std::uint8_t>* bytes;
  bool outOfMemory;
  char error[256];
};

void OnError(png_structp png, png_const_charp message) {
  auto* output = static_cast<Output*>(png_get_error_ptr(png));
  std::snprintf(output->error, sizeof output->error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<Output*>(png_get_io_ptr(png));
  try {
    output->bytes->insert(output->bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    output->outOfMemory = true;
  }
  // Outside the handler: png_error leaves by longjmp.
  if (output->outOfMemory) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

// Every local here is trivially destructible, so a longjmp out of libpng skips nothing.
bool WriteImage(png_structp png, png_infop info, const PixelBuffer& pixels, png_bytep row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  const auto width = static_cast<png_uint_32>(pixels.width());
  const auto height = static_cast<png_uint_32>(pixels.height());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height(); ++y) {
    const std::uint32_t* source = pixels.scanLine(y);
    for (int x = 0; x < pixels.width(); ++x) {
      row[3 * x] = static_cast<png_byte>(source[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

PngEncoding EncodePng(const PixelBuffer& pixels) {
  PngEncoding result;
  if (pixels.isEmpty()) {
    result.error = "the picture has no pixels";
    return result;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(pixels.width()) * 3);
  Output output{&result.bytes, false, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    result.error = "cannot start the PNG encoder";
    return result;
  }
  png_set_write_fn(png, &output, OnWrite, OnFlush);
  const bool written = WriteImage(png, info, pixels, row.data());
  png_destroy_write_struct(&png, &info);
  if (!written) {
    result.bytes.clear();
    result.error = output.error[0] != '\0' ? output.error : "the PNG encoder failed";
  }
  return result;
}

}  // namespace pramik
