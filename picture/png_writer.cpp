#include "picture/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <array>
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

// The picture's colours, when there are few enough for a palette: a drawing has three or four,
// and a file of palette indices is a fraction of the RGB rows for deflate to work through.
struct Palette {
  std::array<std::uint32_t, 256> colours{};
  int size = 0;
  int bitDepth = 8;

  // The colour's index, added if new; -1 when the palette is full.
  int IndexOf(std::uint32_t colour) {
    for (int i = 0; i < size; ++i) {
      if (colours[static_cast<std::size_t>(i)] == colour) return i;
    }
    if (size == 256) return -1;
    colours[static_cast<std::size_t>(size)] = colour;
    return size++;
  }
};

// Every pixel's palette index in indices, or false when the picture has more than 256 colours.
bool MakePalette(const PixelBuffer& pixels, Palette& palette, std::vector<std::uint8_t>& indices) {
  indices.resize(static_cast<std::size_t>(pixels.width()) *
                 static_cast<std::size_t>(pixels.height()));
  std::size_t at = 0;
  std::uint32_t last = 0;
  int lastIndex = -1;
  for (int y = 0; y < pixels.height(); ++y) {
    const std::uint32_t* source = pixels.scanLine(y);
    for (int x = 0; x < pixels.width(); ++x) {
      if (lastIndex < 0 || source[x] != last) {
        last = source[x];
        lastIndex = palette.IndexOf(last);
        if (lastIndex < 0) return false;
      }
      indices[at++] = static_cast<std::uint8_t>(lastIndex);
    }
  }
  palette.bitDepth = palette.size <= 2 ? 1 : palette.size <= 4 ? 2 : palette.size <= 16 ? 4 : 8;
  return true;
}

// Every local here is trivially destructible, so a longjmp out of libpng skips nothing.
bool WriteImage(png_structp png, png_infop info, const PixelBuffer& pixels, const Palette* palette,
                const std::uint8_t* indices, png_bytep row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  const auto width = static_cast<png_uint_32>(pixels.width());
  const auto height = static_cast<png_uint_32>(pixels.height());
  if (palette != nullptr) {
    png_set_IHDR(png, info, width, height, palette->bitDepth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    for (int i = 0; i < palette->size; ++i) {
      const std::uint32_t colour = palette->colours[static_cast<std::size_t>(i)];
      entries[i] = {static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                    static_cast<png_byte>(colour)};
    }
    png_set_PLTE(png, info, entries, palette->size);
  } else {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  // The picture is a few flat colours: unfiltered rows with run-length compression come out
  // barely larger than the adaptive filters' and deflate's best, at a fraction of the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height(); ++y) {
    if (palette != nullptr) {
      // Indices packed from the most significant bits of each byte, as PNG stores them.
      const int depth = palette->bitDepth;
      const std::uint8_t* line = indices + static_cast<std::size_t>(y) * width;
      std::memset(row, 0, (static_cast<std::size_t>(width) * static_cast<unsigned>(depth) + 7) / 8);
      for (png_uint_32 x = 0; x < width; ++x) {
        const std::size_t bit = static_cast<std::size_t>(x) * static_cast<unsigned>(depth);
        row[bit / 8] = static_cast<png_byte>(row[bit / 8] | (line[x] << (8 - depth - bit % 8)));
      }
    } else {
      const std::uint32_t* source = pixels.scanLine(y);
      for (int x = 0; x < pixels.width(); ++x) {
        row[3 * x] = static_cast<png_byte>(source[x] >> 16);
        row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
        row[3 * x + 2] = static_cast<png_byte>(source[x]);
      }
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

PngEncoding EncodePng(const PixelBuffer& pixels) {
  if (pixels.isEmpty()) return Unexpected(std::string("the picture has no pixels"));
  std::vector<std::uint8_t> bytes;
  std::vector<png_byte> row(static_cast<std::size_t>(pixels.width()) * 3);
  Output output{&bytes, false, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return Unexpected(std::string("cannot start the PNG encoder"));
  }
  png_set_write_fn(png, &output, OnWrite, OnFlush);
  Palette palette;
  std::vector<std::uint8_t> indices;
  const bool fewColours = MakePalette(pixels, palette, indices);
  const bool written =
      WriteImage(png, info, pixels, fewColours ? &palette : nullptr, indices.data(), row.data());
  png_destroy_write_struct(&png, &info);
  if (!written) {
    return Unexpected(
        std::string(output.error[0] != '\0' ? output.error : "the PNG encoder failed"));
  }
  return bytes;
}

}  // namespace pramik
