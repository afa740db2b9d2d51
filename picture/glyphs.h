// The picture's glyphs: the pinned face (Liberation Sans Regular, standing in for "MS Sans Serif")
// rasterised when the project is built into one-bit glyph tables for printable ASCII, at every
// pixel height the picture's two fonts take at the supported text scales. Every text the drawing
// writes is ASCII (number texts, "0", "x", "y"); any other character is drawn as the face's
// missing-glyph box.
//
// Cell height and advances follow the face's metrics as Qt reports them for the same face
// without antialiasing and with full hinting: the cell is ascent + descent high and as wide as the
// sum of the hinted advances. Texts are not kerned: the glyphs stand at their advances, so a
// text's width is the sum of its characters' widths wherever it stands.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/result.h"

namespace pramik {

// Device pixels per 96-dpi pixel at which the picture's texts have exact glyph tables: the
// device-pixel ratios from 0.5 (a page zoomed out on a small screen) to 8 (kHighestPixelRatio)
// in quarter steps.
inline constexpr std::array<double, 31> kTextScales = {
    0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0, 3.25, 3.5, 3.75, 4.0, 4.25,
    4.5, 4.75, 5.0, 5.25, 5.5, 5.75, 6.0, 6.25, 6.5, 6.75, 7.0, 7.25, 7.5, 7.75, 8.0};

// A font size in points as a character height in device pixels: its height at 96 dpi times the
// text scale, rounded as every length of the picture is (PixelRatio::Scaled): to the nearest
// pixel, halves up. A scale that is not a finite number above 0 is taken as 1.
int ScaledFontPixelHeight(int points, double textScale);

// One glyph's ink: `rows` rows of `width` pixels, its top-left `left` pixels right of the pen and
// `top` pixels above the baseline. Each row is (width + 7) / 8 bytes from `bits` on in the
// table's bits, the leftmost pixel in the most significant bit.
struct Glyph {
  std::int16_t advance = 0;
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::uint16_t width = 0;
  std::uint16_t rows = 0;
  std::uint32_t bits = 0;

  bool Ink(const std::uint8_t* tableBits, int column, int row) const {
    const std::uint8_t byte = tableBits[bits + static_cast<std::uint32_t>(row) * RowBytes() +
                                        static_cast<std::uint32_t>(column) / 8];
    return (byte >> (7 - column % 8)) & 1;
  }
  std::uint32_t RowBytes() const { return (width + 7u) / 8u; }
};

inline constexpr char32_t kFirstGlyphCharacter = U' ';
inline constexpr char32_t kLastGlyphCharacter = U'~';
// Printable ASCII, then the missing-glyph box.
inline constexpr std::size_t kGlyphCount = kLastGlyphCharacter - kFirstGlyphCharacter + 2;

// The glyphs of the face at one pixel height.
struct GlyphTable {
  int pixelHeight = 0;
  int ascent = 0;
  int descent = 0;
  const std::uint8_t* bits = nullptr;
  std::array<Glyph, kGlyphCount> glyphs{};

  int CellHeight() const { return ascent + descent; }
  // The glyph for a character; the missing-glyph box for anything outside printable ASCII.
  const Glyph& For(char32_t character) const {
    if (character < kFirstGlyphCharacter || character > kLastGlyphCharacter) {
      return glyphs[kGlyphCount - 1];
    }
    return glyphs[character - kFirstGlyphCharacter];
  }
};

// Every table built into the program, by ascending pixel height. A program may carry only some
// of them (the browser edition carries those of text scale 1) and read the others when it needs
// them (AddGlyphTables).
std::span<const GlyphTable> GlyphTables();
// The face's family name, as the font file gives it.
std::string_view GlyphFamily();

// The table at a pixel height; for a height without a table, the nearest one (the smaller of two
// equally near), among the built-in tables and those added.
const GlyphTable& GlyphTableFor(int pixelHeight);

// Whether a table at exactly this pixel height is built in or has been added.
bool HasGlyphTable(int pixelHeight);

// Whether a table of the candidate's height suits texts of pixelHeight better than one of the
// current height: it is nearer, or as near and smaller. GlyphTableFor chooses by this rule; a
// program that fetches its tables when it needs them chooses by it which one to fetch.
bool IsNearerPixelHeight(int candidate, int current, int pixelHeight);

// A table read from a glyph table file, with the bits its glyphs point into. Moving it keeps
// the table valid; copying it does not (the copy's table points into the original's bits).
struct LoadedGlyphTable {
  GlyphTable table;
  std::vector<std::uint8_t> bits;

  LoadedGlyphTable() = default;
  LoadedGlyphTable(LoadedGlyphTable&&) = default;
  LoadedGlyphTable& operator=(LoadedGlyphTable&&) = default;
  LoadedGlyphTable(const LoadedGlyphTable&) = delete;
  LoadedGlyphTable& operator=(const LoadedGlyphTable&) = delete;
};

// The tables of a glyph table file, as pramik-glyph-table-generator writes it with --file. The
// file comes from outside the program (the browser edition fetches it): every field is checked,
// and a file that is not whole, or whose glyphs reach outside their bits, gives the reason.
[[nodiscard]] Result<std::vector<LoadedGlyphTable>, std::string> ReadGlyphTableFile(
    std::span<const std::uint8_t> file);

// Adds the tables of a glyph table file to those GlyphTableFor chooses from, for the rest of the
// program's life. The file is read whole before anything is added: on a failure nothing is added
// and the reason is given. A table at a height the program already has is passed over. Not for
// use while another thread draws.
[[nodiscard]] Result<void, std::string> AddGlyphTables(std::span<const std::uint8_t> file);

// A glyph table file's first bytes.
inline constexpr std::string_view kGlyphTableFileMagic = "PRAMIKGLYPHS1";

// Takes the first character off a UTF-8 text. A byte that does not start a well-formed sequence
// is taken alone and read as U+FFFD. The text must not be empty.
char32_t TakeCharacter(std::string_view& text);

// The width of a text's cell: the sum of its glyphs' advances.
std::int64_t TextWidth(const GlyphTable& table, std::string_view text);

}  // namespace pramik
