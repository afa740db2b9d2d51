// The picture as a PNG file through libpng: palette indices when it has at most 256 colours
// (a drawing has a few), 8-bit RGB otherwise; never an alpha channel. Only where files are
// written: the browser edition has no use for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/pixel_buffer.h"

namespace pramik {

struct PngEncoding {
  std::vector<std::uint8_t> bytes;  // the whole file; empty when encoding failed
  std::string error;                // why it failed; empty on success
};

// An empty buffer cannot be a PNG file and fails.
PngEncoding EncodePng(const PixelBuffer& pixels);

}  // namespace pramik
