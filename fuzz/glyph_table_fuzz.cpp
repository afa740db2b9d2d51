// Fuzzes the reading of glyph table files, which the browser edition fetches over the network:
// - a file is refused, or read into tables whose every glyph's ink lies within its table's bits
//   (each pixel of each glyph is read, so the sanitizers see any read outside them);
// - a file read once reads the same again, and adding it to the program's tables succeeds.
//
// Input: the file's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "picture/glyphs.h"

namespace {

[[noreturn]] void PropertyBroken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// Every pixel of ink in the tables, each glyph checked to lie within its table's bits first.
std::uint64_t InkOf(const std::vector<pramik::LoadedGlyphTable>& tables) {
  std::uint64_t ink = 0;
  for (const pramik::LoadedGlyphTable& loaded : tables) {
    const pramik::GlyphTable& table = loaded.table;
    for (const pramik::Glyph& glyph : table.glyphs) {
      if (std::uint64_t{glyph.bits} + std::uint64_t{glyph.rows} * glyph.RowBytes() >
          loaded.bits.size()) {
        PropertyBroken("a glyph reaches past its table's bits");
      }
      for (int row = 0; row < glyph.rows; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
          ink += glyph.Ink(table.bits, column, row);
        }
      }
    }
  }
  return ink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto tables = pramik::ReadGlyphTableFile(file);
  if (!tables) return 0;
  const auto again = pramik::ReadGlyphTableFile(file);
  if (!again || InkOf(*again) != InkOf(*tables)) PropertyBroken("a file read twice read otherwise");
  if (!pramik::AddGlyphTables(file)) PropertyBroken("a file that reads could not be added");
  return 0;
}
