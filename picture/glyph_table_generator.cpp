// Build-time generator of the picture's glyph tables: rasterises printable ASCII of one font file
// at the given pixel heights with FreeType, unantialiased and fully hinted for monochrome output
// (as Qt draws a font without antialiasing and with full hinting), and writes the tables as a C++
// source file. The picture then carries its glyphs in its own code and draws the same pixels on
// every machine built from the same source, whatever fonts the machine has. With --file it
// writes them as a glyph table file instead, for a program that reads the tables it needs when
// it needs them (the browser edition, which carries only those of text scale 1).
//
// Usage: pramik-glyph-table-generator [--file] FONT_FILE OUTPUT PIXEL_HEIGHT...
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture/glyphs.h"

namespace {

constexpr int kFirstCharacter = 0x20;
constexpr int kLastCharacter = 0x7e;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "pramik-glyph-table-generator: %s\n", message.c_str());
  std::exit(1);
}

// FreeType's 26.6 fixed point rounded to whole pixels, halves up.
long RoundedPixels(FT_Pos value) {
  return (value + 32) >> 6;
}

struct RenderedGlyph {
  long advance = 0, left = 0, top = 0, width = 0, rows = 0;
  std::vector<std::uint8_t> bits;  // rows of (width + 7) / 8 bytes, most significant bit leftmost
};

RenderedGlyph Render(FT_Face face, FT_UInt index) {
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) {
    Fail("cannot load glyph " + std::to_string(index));
  }
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
    Fail("cannot render glyph " + std::to_string(index));
  }
  RenderedGlyph glyph;
  glyph.advance = RoundedPixels(slot->advance.x);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = slot->bitmap.width;
  glyph.rows = slot->bitmap.rows;
  if (glyph.width > 0 && slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    Fail("glyph " + std::to_string(index) + " is not rendered one bit per pixel");
  }
  const long rowBytes = (glyph.width + 7) / 8;
  for (long row = 0; row < glyph.rows; ++row) {
    const unsigned char* source = slot->bitmap.buffer + row * slot->bitmap.pitch;
    glyph.bits.insert(glyph.bits.end(), source, source + rowBytes);
  }
  return glyph;
}

// The face's ascent and descent at a pixel height, as Qt's font metrics report them: the
// horizontal header's ascender and descender scaled to the size (the OS/2 typographic ones when
// the font asks for them), in Qt's 1/64 pixel steps, rounded to whole pixels.
void HeightMetrics(FT_Face face, int pixelHeight, long& ascent, long& descent) {
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (hhea == nullptr) Fail("the font has no horizontal header");
  double up = hhea->Ascender;
  double down = -hhea->Descender;
  constexpr unsigned kUseTypoMetrics = 1u << 7;
  if (os2 != nullptr && os2->version != 0xffff && (os2->fsSelection & kUseTypoMetrics) != 0) {
    up = os2->sTypoAscender;
    down = -os2->sTypoDescender;
  }
  const double unitsPerEm = face->units_per_EM;
  // Truncated to 1/64 pixel, then rounded with halves up, as Qt's fixed point does.
  const auto qtRound = [](double value) {
    const long fixed = static_cast<long>(value * 64.0);
    return ((fixed + 32) & -64) >> 6;
  };
  ascent = qtRound(up * pixelHeight / unitsPerEm);
  descent = qtRound(down * pixelHeight / unitsPerEm);
}

// One pixel height's table: the glyphs of printable ASCII and the missing-glyph box, with the
// face's ascent and descent.
struct RenderedTable {
  int pixelHeight = 0;
  long ascent = 0, descent = 0;
  std::vector<RenderedGlyph> glyphs;
};

RenderedTable RenderTable(FT_Face face, int height) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) != 0) {
    Fail("cannot set the size " + std::to_string(height));
  }
  RenderedTable table;
  table.pixelHeight = height;
  for (int character = kFirstCharacter; character <= kLastCharacter; ++character) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    if (index == 0) Fail("the font has no glyph for character " + std::to_string(character));
    table.glyphs.push_back(Render(face, index));
  }
  table.glyphs.push_back(Render(face, 0));  // the missing-glyph box
  HeightMetrics(face, height, table.ascent, table.descent);
  return table;
}

std::string CppSource(const std::vector<RenderedTable>& rendered, const std::string& fontFile,
                      const char* family) {
  std::ostringstream bits;
  std::ostringstream tables;
  for (const RenderedTable& table : rendered) {
    const int height = table.pixelHeight;
    bits << "constexpr std::uint8_t kBits" << height << "[] = {";
    std::uint32_t offset = 0;
    int column = 0;
    tables << "    {" << height << ", " << table.ascent << ", " << table.descent << ", kBits"
           << height << ", {{\n";
    for (const RenderedGlyph& glyph : table.glyphs) {
      tables << "        {" << glyph.advance << ", " << glyph.left << ", " << glyph.top << ", "
             << glyph.width << ", " << glyph.rows << ", " << offset << "},\n";
      for (const std::uint8_t byte : glyph.bits) {
        bits << (column++ % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(byte) << ",";
      }
      offset += static_cast<std::uint32_t>(glyph.bits.size());
    }
    bits << "\n    0};\n\n";
    tables << "    }}},\n";
  }

  std::ostringstream out;
  out << "// Generated by pramik-glyph-table-generator from " << fontFile
      << ". Do not edit.\n#include \"picture/glyphs.h\"\n\nnamespace pramik {\nnamespace {\n\n"
      << bits.str() << "constexpr GlyphTable kTables[] = {\n"
      << tables.str() << "};\n\n}  // namespace\n\n"
      << "std::span<const GlyphTable> GlyphTables() {\n  return kTables;\n}\n\n"
      << "std::string_view GlyphFamily() {\n  return \"" << family << "\";\n}\n\n"
      << "}  // namespace pramik\n";
  return out.str();
}

// The tables as a glyph table file, which the program reads with AddGlyphTables: the magic, the
// number of tables, and each table's height, ascent, descent and size of its bits, its glyphs'
// records (advance, left, top as 16-bit signed; width and rows as 16-bit unsigned; the offset of
// their bits as 32-bit unsigned), then its bits. Little-endian throughout.
std::string TableFile(const std::vector<RenderedTable>& rendered) {
  std::string out(pramik::kGlyphTableFileMagic);
  const auto put = [&out](long value, int bytes) {
    const auto bits = static_cast<unsigned long>(value);
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
  };
  put(static_cast<long>(rendered.size()), 4);
  for (const RenderedTable& table : rendered) {
    std::vector<std::uint8_t> bits;
    for (const RenderedGlyph& glyph : table.glyphs) {
      bits.insert(bits.end(), glyph.bits.begin(), glyph.bits.end());
    }
    put(table.pixelHeight, 4);
    put(table.ascent, 4);
    put(table.descent, 4);
    put(static_cast<long>(bits.size()), 4);
    long offset = 0;
    for (const RenderedGlyph& glyph : table.glyphs) {
      put(glyph.advance, 2);
      put(glyph.left, 2);
      put(glyph.top, 2);
      put(glyph.width, 2);
      put(glyph.rows, 2);
      put(offset, 4);
      offset += static_cast<long>(glyph.bits.size());
    }
    out.append(bits.begin(), bits.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // --file writes a glyph table file instead of the C++ source.
  const bool tableFile = argc > 1 && std::string(argv[1]) == "--file";
  const int first = tableFile ? 2 : 1;
  if (argc < first + 3) {
    Fail("usage: pramik-glyph-table-generator [--file] FONT_FILE OUTPUT PIXEL_HEIGHT...");
  }
  const std::string fontFile = argv[first];
  const std::string output = argv[first + 1];
  std::vector<int> heights;
  for (int i = first + 2; i < argc; ++i) {
    const int height = std::atoi(argv[i]);
    if (height < 1 || height > 400) Fail(std::string("not a pixel height: ") + argv[i]);
    heights.push_back(height);
  }

  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) Fail("cannot start FreeType");
  FT_Face face;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) Fail("cannot open " + fontFile);
  if (!FT_IS_SCALABLE(face)) Fail(fontFile + " is not a scalable font");

  std::vector<RenderedTable> tables;
  for (const int height : heights) tables.push_back(RenderTable(face, height));
  const std::string contents =
      tableFile ? TableFile(tables) : CppSource(tables, fontFile, face->family_name);

  FT_Done_Face(face);
  FT_Done_FreeType(library);

  std::ofstream file(output, std::ios::binary);
  file << contents;
  if (!file.flush()) Fail("cannot write " + output);
  return 0;
}
