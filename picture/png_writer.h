// The picture as a PNG file through libpng: palette indices when it has at most 256 colours
// (a drawing has a few), 8-bit RGB otherwise; never an alpha channel. Only where files are
// written: the browser edition has no use for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/result.h"
#include "picture/pixel_buffer.h"

namespace pramik {

// The whole file, or why it could not be made.
using PngEncoding = Result<std::vector<std::uint8_t>, std::string>;

// An empty buffer cannot be a PNG file and fails.
[[nodiscard]] PngEncoding EncodePng(const PixelBuffer& pixels);

}  // namespace pramik
