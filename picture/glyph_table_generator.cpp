// Build-time generator of the picture's glyph tables: rasterises printable ASCII of one font file
// at the given pixel heights with FreeType, unantialiased and fully hinted for monochrome output
// (as Qt draws a font without antialiasing and with full hinting), and writes the tables as a C++
// source file. The picture then carries its glyphs in its own code and draws the same pixels on
// every machine built from the same source, whatever fonts the machine has.
//
// Usage: pramik-glyph-table-generator FONT_FILE OUTPUT_CPP PIXEL_HEIGHT...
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: pramik-glyph-table-generator FONT_FILE OUTPUT_CPP PIXEL_HEIGHT...");
  const std::string fontFile = argv[1];
  const std::string output = argv[2];
  std::vector<int> heights;
  for (int i = 3; i < argc; ++i) {
    const int height = std::atoi(argv[i]);
    if (height < 1 || height > 400) Fail(std::string("not a pixel height: ") + argv[i]);
    heights.push_back(height);
  }

  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) Fail("cannot start FreeType");
  FT_Face face;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) Fail("cannot open " + fontFile);
  if (!FT_IS_SCALABLE(face)) Fail(fontFile + " is not a scalable font");

  std::ostringstream bits;
  std::ostringstream tables;
  for (const int height : heights) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) != 0) {
      Fail("cannot set the size " + std::to_string(height));
    }
    std::vector<RenderedGlyph> glyphs;
    for (int character = kFirstCharacter; character <= kLastCharacter; ++character) {
      const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
      if (index == 0) Fail("the font has no glyph for character " + std::to_string(character));
      glyphs.push_back(Render(face, index));
    }
    glyphs.push_back(Render(face, 0));  // the missing-glyph box
    long ascent = 0, descent = 0;
    HeightMetrics(face, height, ascent, descent);

    bits << "constexpr std::uint8_t kBits" << height << "[] = {";
    std::uint32_t offset = 0;
    int column = 0;
    tables << "    {" << height << ", " << ascent << ", " << descent << ", kBits" << height
           << ", {{\n";
    for (const RenderedGlyph& glyph : glyphs) {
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
      << "std::string_view GlyphFamily() {\n  return \"" << face->family_name << "\";\n}\n\n"
      << "}  // namespace pramik\n";

  FT_Done_Face(face);
  FT_Done_FreeType(library);

  std::ofstream file(output, std::ios::binary);
  file << out.str();
  if (!file.flush()) Fail("cannot write " + output);
  return 0;
}
