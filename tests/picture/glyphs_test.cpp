// The glyph tables made at build time: every supported size present, cells and glyphs as the
// pinned face gives them, the glyph table files the browser edition fetches, and the reading of
// UTF-8 texts.
#include "picture/glyphs.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "glyph_tables_120.h"
#include "glyph_tables_14_16.h"
#include "picture/canvas.h"

namespace pramik {
namespace {

std::vector<std::string> ArtOf(const GlyphTable& table, const Glyph& glyph) {
  std::vector<std::string> rows;
  for (int row = 0; row < glyph.rows; ++row) {
    std::string line;
    for (int column = 0; column < glyph.width; ++column) {
      line += glyph.Ink(table.bits, column, row) ? '#' : '.';
    }
    rows.push_back(line);
  }
  return rows;
}

bool HasInk(const GlyphTable& table, const Glyph& glyph) {
  for (const std::string& row : ArtOf(table, glyph)) {
    if (row.find('#') != std::string::npos) return true;
  }
  return false;
}

// Both fonts of the picture at every text scale the window supports have a table of exactly
// their height, with a glyph for every printable character.
TEST(GlyphsTest, EverySupportedSizeHasItsTable) {
  for (const double scale : kTextScales) {
    for (const int points : {8, 10}) {
      SCOPED_TRACE(std::to_string(points) + " pt at " + std::to_string(scale));
      const int height = ScaledFontPixelHeight(points, scale);
      const GlyphTable& table = GlyphTableFor(height);
      ASSERT_EQ(table.pixelHeight, height);
      EXPECT_GE(table.CellHeight(), height);
      for (char32_t character = U' '; character <= U'~'; ++character) {
        EXPECT_GT(table.For(character).advance, 0) << static_cast<char>(character);
      }
      // Digits and the minus sign have ink; the blank has none.
      EXPECT_TRUE(HasInk(table, table.For(U'8')));
      EXPECT_TRUE(HasInk(table, table.For(U'-')));
      EXPECT_FALSE(HasInk(table, table.For(U' ')));
    }
  }
  // The highest ratio, 8, has its own: 88 px for 8 pt, 104 px for 10 pt.
  EXPECT_EQ(GlyphTableFor(88).pixelHeight, 88);
  EXPECT_EQ(GlyphTableFor(104).pixelHeight, 104);
  EXPECT_EQ(GlyphTableFor(1000).pixelHeight, 104);
  const auto tables = GlyphTables();
  for (std::size_t i = 1; i < tables.size(); ++i) {
    EXPECT_LT(tables[i - 1].pixelHeight, tables[i].pixelHeight);
  }
}

// The build computes the heights it makes tables for from the text scales on its own: it makes
// none that no supported size takes.
TEST(GlyphsTest, EveryTableIsASupportedSize) {
  std::set<int> supported;
  for (const double scale : kTextScales) {
    for (const int points : {8, 10}) supported.insert(ScaledFontPixelHeight(points, scale));
  }
  for (const GlyphTable& table : GlyphTables()) {
    EXPECT_TRUE(supported.contains(table.pixelHeight)) << table.pixelHeight << " px";
  }
}

TEST(GlyphsTest, ScaledPixelHeightsRoundHalvesUp) {
  const struct {
    int points;
    double scale;
    int height;
  } cases[] = {
      {8, 1.0, 11},
      {10, 1.0, 13},
      {8, 1.5, 17},   // 16.5
      {10, 1.5, 20},  // 19.5
      {10, 2.0, 26},
      {10, 2.5, 33},
      {8, 4.0, 44},  // 32.5
      {0, 2.0, 0},
      // Sizes beyond any screen's: no overflow on the way, the ends of the range.
      {std::numeric_limits<int>::max(), 1.0, 1000000000},
      {std::numeric_limits<int>::min(), 1.0, -1000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaledFontPixelHeight(c.points, c.scale), c.height)
        << c.points << " pt at " << c.scale;
  }
}

// Heights without a table take the nearest one, the smaller of two equally near.
TEST(GlyphsTest, OtherHeightsTakeTheNearestTable) {
  const struct {
    int asked, given;
  } cases[] = {{12, 11}, {15, 14}, {18, 17}, {9, 8}, {0, 6}, {-5, 6}, {1000, 104}};
  for (const auto& c : cases) EXPECT_EQ(GlyphTableFor(c.asked).pixelHeight, c.given) << c.asked;
  // A program that fetches its tables when it needs them chooses among their heights alone, by
  // the same rule.
  for (const auto& c : cases) {
    int chosen = GlyphTables().front().pixelHeight;
    for (const GlyphTable& table : GlyphTables()) {
      if (IsNearerPixelHeight(table.pixelHeight, chosen, c.asked)) chosen = table.pixelHeight;
    }
    EXPECT_EQ(chosen, c.given) << c.asked;
  }
}

// The face's metrics as Qt reports them for the pinned face without antialiasing and with full
// hinting (ascent + descent, hinted advances).
TEST(GlyphsTest, CellsAtNinetySixDotsPerInch) {
  const GlyphTable& small = GlyphTableFor(11);
  EXPECT_EQ(small.ascent, 10);
  EXPECT_EQ(small.descent, 2);
  EXPECT_EQ(TextWidth(small, "1.50"), 6 + 3 + 6 + 6);
  const GlyphTable& large = GlyphTableFor(13);
  EXPECT_EQ(large.ascent, 12);
  EXPECT_EQ(large.descent, 3);
  EXPECT_EQ(TextWidth(large, "-10"), 4 + 7 + 7);
  EXPECT_EQ(GlyphFamily(), "Liberation Sans");
}

TEST(GlyphsTest, KnownGlyphShapes) {
  const GlyphTable& table = GlyphTableFor(13);
  const Glyph& one = table.For(U'1');
  EXPECT_EQ(one.left, 1);
  EXPECT_EQ(one.top, 10);
  EXPECT_EQ(ArtOf(table, one),
            (std::vector<std::string>{"..#...", ".##...", "#.#...", "..#...", "..#...", "..#...",
                                      "..#...", "..#...", "..#...", "######"}));
  const Glyph& x = table.For(U'x');
  EXPECT_EQ(x.top, 7);
  EXPECT_EQ(ArtOf(table, x), (std::vector<std::string>{".#...#.", ".##.##.", "..#.#..", "...#...",
                                                       "..#.#..", ".#..##.", ".#...#."}));
  // Anything else is the face's missing-glyph box.
  for (const char32_t other : {U'\u00ed', U'\t', U'\u007f', U'\uFFFD'}) {
    const Glyph& box = table.For(other);
    EXPECT_EQ(&box, &table.glyphs[kGlyphCount - 1]);
    EXPECT_EQ(ArtOf(table, box).front(), "########");
  }
}

TEST(GlyphsTest, TakeCharacterReadsUtf8) {
  const struct {
    const char* name;
    std::string text;
    std::vector<char32_t> characters;
  } cases[] = {
      {"ASCII", "-1.5", {U'-', U'1', U'.', U'5'}},
      {"two bytes", "K\xc4\x8d", {U'K', U'\u010d'}},
      {"three bytes",
       "\xe2\x88\x92"
       "5",
       {U'\u2212', U'5'}},
      {"four bytes", "\xf0\x9f\x98\x80", {U'\U0001F600'}},
      {"stray continuation",
       "\x80"
       "a",
       {U'\uFFFD', U'a'}},
      {"cut short", "a\xe2\x88", {U'a', U'\uFFFD', U'\uFFFD'}},
      {"overlong", "\xc0\x80", {U'\uFFFD', U'\uFFFD'}},
      {"overlong three", "\xe0\x80\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
      {"surrogate", "\xed\xa0\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
      {"NUL", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string_view rest = c.text;
    std::vector<char32_t> characters;
    while (!rest.empty()) characters.push_back(TakeCharacter(rest));
    EXPECT_EQ(characters, c.characters);
  }
}

// A glyph table file holds the very tables the generator builds in: every metric, every glyph's
// place and every pixel of its ink.
TEST(GlyphTableFileTest, HoldsTheTablesTheProgramBuildsIn) {
  const auto tables = ReadGlyphTableFile(kGlyphTables14_16);
  ASSERT_TRUE(tables) << tables.error();
  ASSERT_EQ(tables->size(), 2u);
  for (const LoadedGlyphTable& loaded : *tables) {
    const GlyphTable& read = loaded.table;
    SCOPED_TRACE(read.pixelHeight);
    const GlyphTable& built = GlyphTableFor(read.pixelHeight);
    ASSERT_EQ(built.pixelHeight, read.pixelHeight);
    EXPECT_EQ(read.ascent, built.ascent);
    EXPECT_EQ(read.descent, built.descent);
    for (std::size_t i = 0; i < kGlyphCount; ++i) {
      const Glyph& one = read.glyphs[i];
      const Glyph& other = built.glyphs[i];
      EXPECT_EQ(std::vector({one.advance, one.left, one.top}),
                std::vector({other.advance, other.left, other.top}))
          << i;
      EXPECT_EQ(ArtOf(read, one), ArtOf(built, other)) << i;
    }
  }
  EXPECT_EQ((*tables)[0].table.pixelHeight, 14);
  EXPECT_EQ((*tables)[1].table.pixelHeight, 16);
}

// A damaged file is refused with its reason and adds nothing, wherever it is damaged: every
// length it could be cut to, a byte too many, a wrong beginning, a glyph pointing past its bits,
// an impossible height.
TEST(GlyphTableFileTest, RefusesDamagedFiles) {
  const std::vector<std::uint8_t> whole(std::begin(kGlyphTables120), std::end(kGlyphTables120));
  for (std::size_t length = 0; length < whole.size(); ++length) {
    ASSERT_FALSE(ReadGlyphTableFile(std::span(whole).first(length))) << length;
  }
  constexpr std::size_t kHeader = kGlyphTableFileMagic.size() + 4;
  constexpr std::size_t kFirstGlyph = kHeader + 16;
  const auto damaged = [&](auto change) {
    std::vector<std::uint8_t> file = whole;
    change(file);
    return file;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* reason;
  } cases[] = {
      {"a byte too many", damaged([](auto& f) { f.push_back(0); }), "runs on past its tables"},
      {"another beginning", damaged([](auto& f) { f[0] = 'X'; }), "not a glyph table file"},
      {"a second table announced", damaged([](auto& f) { f[kHeader - 4] = 2; }), "cut short"},
      {"height 0", damaged([](auto& f) { f[kHeader] = 0; }), "out of range"},
      {"a glyph's bits past the end", damaged([](auto& f) { f[kFirstGlyph + 10 + 3] = 0x7f; }),
       "outside its table's bits"},
      // The first glyph, the space, has no ink; the second one has.
      {"a glyph's rows past the end", damaged([](auto& f) { f[kFirstGlyph + 14 + 8 + 1] = 0x7f; }),
       "outside its table's bits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = ReadGlyphTableFile(c.file);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
    EXPECT_FALSE(AddGlyphTables(c.file));
    EXPECT_FALSE(HasGlyphTable(120));
  }
}

// Added tables are chosen from from then on; a height already built in keeps its built-in table.
TEST(GlyphTableFileTest, AddedTablesAreChosenFrom) {
  const GlyphTable* builtIn14 = &GlyphTableFor(14);
  EXPECT_NE(GlyphTableFor(120).pixelHeight, 120);
  ASSERT_TRUE(AddGlyphTables(kGlyphTables120));
  ASSERT_TRUE(AddGlyphTables(kGlyphTables14_16));
  EXPECT_EQ(GlyphTableFor(120).pixelHeight, 120);
  EXPECT_EQ(GlyphTableFor(150).pixelHeight, 120);
  EXPECT_EQ(&GlyphTableFor(14), builtIn14);
  const GlyphTable& table = GlyphTableFor(120);
  EXPECT_TRUE(HasInk(table, table.For(U'x')));
  EXPECT_GT(TextWidth(table, "0"), TextWidth(GlyphTableFor(104), "0"));
}

}  // namespace
}  // namespace pramik
