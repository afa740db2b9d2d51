#include "picture/glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

#include "picture/canvas.h"

namespace pramik {

int ScaledFontPixelHeight(int points, double textScale) {
  const std::int64_t height = PixelRatio(textScale).Scaled(FontPixelHeight(points));
  // Far beyond any table; kept in range so the conversion is defined.
  if (height < -1000000000) return -1000000000;
  if (height > 1000000000) return 1000000000;
  return static_cast<int>(height);
}

namespace {

// Kept in a deque, which never moves what it holds, so the tables handed out stay valid.
std::deque<LoadedGlyphTable>& AddedTables() {
  static std::deque<LoadedGlyphTable> tables;
  return tables;
}

// Reads a file's little-endian fields one after another; running past its end is remembered and
// reads as zero, so a short file is found out once, at the end.
class FileReader {
 public:
  explicit FileReader(std::span<const std::uint8_t> file) : file_(file) {}

  std::uint32_t Unsigned(std::size_t bytes) {
    std::uint32_t value = 0;
    const std::span<const std::uint8_t> field = Bytes(bytes);
    for (std::size_t i = 0; i < field.size(); ++i) value |= std::uint32_t{field[i]} << (8 * i);
    return value;
  }
  std::int32_t Signed16() {
    const std::uint32_t value = Unsigned(2);
    return value < 0x8000 ? static_cast<std::int32_t>(value)
                          : static_cast<std::int32_t>(value) - 0x10000;
  }
  std::int32_t Signed32() {
    const std::uint32_t value = Unsigned(4);
    return value < 0x80000000u ? static_cast<std::int32_t>(value)
                               : -static_cast<std::int32_t>(~value) - 1;
  }
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    if (file_.size() - offset_ < count) {
      offset_ = file_.size();
      short_ = true;
      return {};
    }
    const std::span<const std::uint8_t> bytes = file_.subspan(offset_, count);
    offset_ += count;
    return bytes;
  }
  bool IsShort() const { return short_; }
  bool AtEnd() const { return offset_ == file_.size(); }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t offset_ = 0;
  bool short_ = false;
};

// Far beyond any table the generator makes; keeps every product below in range.
constexpr std::int32_t kLargestPixelHeight = 4096;

}  // namespace

bool HasGlyphTable(int pixelHeight) {
  for (const GlyphTable& table : GlyphTables()) {
    if (table.pixelHeight == pixelHeight) return true;
  }
  for (const LoadedGlyphTable& added : AddedTables()) {
    if (added.table.pixelHeight == pixelHeight) return true;
  }
  return false;
}

bool IsNearerPixelHeight(int candidate, int current, int pixelHeight) {
  const auto distance = [pixelHeight](int height) {
    return std::llabs(static_cast<long long>(height) - pixelHeight);
  };
  return distance(candidate) < distance(current) ||
         (distance(candidate) == distance(current) && candidate < current);
}

const GlyphTable& GlyphTableFor(int pixelHeight) {
  const GlyphTable* nearest = &GlyphTables().front();
  const auto consider = [&](const GlyphTable& table) {
    if (IsNearerPixelHeight(table.pixelHeight, nearest->pixelHeight, pixelHeight)) {
      nearest = &table;
    }
  };
  for (const GlyphTable& table : GlyphTables()) consider(table);
  for (const LoadedGlyphTable& added : AddedTables()) consider(added.table);
  return *nearest;
}

Result<std::vector<LoadedGlyphTable>, std::string> ReadGlyphTableFile(
    std::span<const std::uint8_t> file) {
  using Failure = Unexpected<std::string>;
  FileReader reader(file);
  const std::span<const std::uint8_t> magic = reader.Bytes(kGlyphTableFileMagic.size());
  if (reader.IsShort() || !std::equal(magic.begin(), magic.end(), kGlyphTableFileMagic.begin())) {
    return Failure("not a glyph table file");
  }
  const std::uint32_t count = reader.Unsigned(4);
  std::vector<LoadedGlyphTable> tables;
  for (std::uint32_t i = 0; i < count && !reader.IsShort(); ++i) {
    LoadedGlyphTable loaded;
    GlyphTable& table = loaded.table;
    const std::int32_t pixelHeight = reader.Signed32();
    table.ascent = reader.Signed32();
    table.descent = reader.Signed32();
    const std::uint32_t bitsSize = reader.Unsigned(4);
    if (reader.IsShort()) break;
    if (pixelHeight < 1 || pixelHeight > kLargestPixelHeight || table.ascent < 0 ||
        table.ascent > kLargestPixelHeight || table.descent < 0 ||
        table.descent > kLargestPixelHeight) {
      return Failure("a glyph table's height or metrics are out of range");
    }
    table.pixelHeight = pixelHeight;
    for (Glyph& glyph : table.glyphs) {
      glyph.advance = static_cast<std::int16_t>(reader.Signed16());
      glyph.left = static_cast<std::int16_t>(reader.Signed16());
      glyph.top = static_cast<std::int16_t>(reader.Signed16());
      glyph.width = static_cast<std::uint16_t>(reader.Unsigned(2));
      glyph.rows = static_cast<std::uint16_t>(reader.Unsigned(2));
      glyph.bits = reader.Unsigned(4);
      if (reader.IsShort()) break;
      // Every row a glyph's ink is read from lies within the table's bits.
      if (std::uint64_t{glyph.bits} + std::uint64_t{glyph.rows} * glyph.RowBytes() > bitsSize) {
        return Failure("a glyph lies outside its table's bits");
      }
    }
    const std::span<const std::uint8_t> bits = reader.Bytes(bitsSize);
    loaded.bits.assign(bits.begin(), bits.end());
    // The vector's storage moves with it, so the table may point into it now.
    table.bits = loaded.bits.data();
    tables.push_back(std::move(loaded));
  }
  if (reader.IsShort()) return Failure("the glyph table file is cut short");
  if (!reader.AtEnd()) return Failure("the glyph table file runs on past its tables");
  return tables;
}

Result<void, std::string> AddGlyphTables(std::span<const std::uint8_t> file) {
  Result<std::vector<LoadedGlyphTable>, std::string> tables = ReadGlyphTableFile(file);
  if (!tables) return Unexpected<std::string>(tables.error());
  for (LoadedGlyphTable& loaded : *tables) {
    if (!HasGlyphTable(loaded.table.pixelHeight)) AddedTables().push_back(std::move(loaded));
  }
  return {};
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
