#include "picture/glyphs.h"

#include <cmath>
#include <cstdlib>

#include "picture/canvas.h"

namespace pramik {

int ScaledFontPixelHeight(int points, double textScale) {
  const std::int64_t height = PixelRatio(textScale).Scaled(FontPixelHeight(points));
  // Far beyond any table; kept in range so the conversion is defined.
  if (height < -1000000000) return -1000000000;
  if (height > 1000000000) return 1000000000;
  return static_cast<int>(height);
}

const GlyphTable& GlyphTableFor(int pixelHeight) {
  const std::span<const GlyphTable> tables = GlyphTables();
  const GlyphTable* nearest = &tables.front();
  for (const GlyphTable& table : tables) {
    const auto distance = [pixelHeight](const GlyphTable& t) {
      return std::llabs(static_cast<long long>(t.pixelHeight) - pixelHeight);
    };
    if (distance(table) < distance(*nearest)) nearest = &table;
  }
  return *nearest;
}

char32_t TakeCharacter(std::string_view& text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t character = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, character = lead & 0x1f, smallest = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, character = lead & 0x0f, smallest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, character = lead & 0x07, smallest = 0x10000;
  }
  bool wellFormed = length > 0 && text.size() >= length;
  for (std::size_t i = 1; wellFormed && i < length; ++i) {
    wellFormed = (byte(i) & 0xc0) == 0x80;
    character = (character << 6) | (byte(i) & 0x3f);
  }
  wellFormed = wellFormed && character >= smallest && character <= 0x10ffff &&
               !(character >= 0xd800 && character <= 0xdfff);
  if (!wellFormed) {
    text.remove_prefix(1);
    return U'\uFFFD';
  }
  text.remove_prefix(length);
  return character;
}

std::int64_t TextWidth(const GlyphTable& table, std::string_view text) {
  // Every advance is below 2^15 and a text in memory has fewer than 2^48 characters.
  std::int64_t width = 0;
  while (!text.empty()) width += table.For(TakeCharacter(text)).advance;
  return width;
}

}  // namespace pramik
