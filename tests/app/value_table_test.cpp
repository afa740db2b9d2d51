// The table of values: its rows, its columns, and every cell held against an exact model of the
// extended arithmetic (values as big integers times powers of two, rounded once per operation),
// for chosen and for random sessions of the window's commands; its CSV and tab-separated forms.
#include "app/value_table.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/plot_document.h"
#include "numeric/number_text.h"
#include "tests/support/recording_canvas.h"

namespace pramik {
namespace {

// ---- The exact model ------------------------------------------------------------------------

// A natural number, 32-bit limbs, least significant first, no leading zero limbs.
using Natural = std::vector<std::uint32_t>;

void Trim(Natural& n) {
  while (!n.empty() && n.back() == 0) n.pop_back();
}

Natural FromUInt64(std::uint64_t value) {
  Natural n{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  Trim(n);
  return n;
}

std::int64_t BitLength(const Natural& n) {
  if (n.empty()) return 0;
  std::int64_t bits = 32 * static_cast<std::int64_t>(n.size() - 1);
  for (std::uint32_t top = n.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

bool Bit(const Natural& n, std::int64_t index) {
  const auto limb = static_cast<std::size_t>(index / 32);
  return limb < n.size() && ((n[limb] >> (index % 32)) & 1u) != 0;
}

Natural ShiftLeft(const Natural& n, std::int64_t bits) {
  if (n.empty()) return n;
  Natural shifted(static_cast<std::size_t>(bits / 32), 0);
  const int within = static_cast<int>(bits % 32);
  std::uint32_t carry = 0;
  for (const std::uint32_t limb : n) {
    shifted.push_back(within == 0 ? limb : (limb << within) | carry);
    carry = within == 0 ? 0 : limb >> (32 - within);
  }
  shifted.push_back(carry);
  Trim(shifted);
  return shifted;
}

int Compare(const Natural& left, const Natural& right) {
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  for (std::size_t i = left.size(); i-- > 0;) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

Natural Add(const Natural& left, const Natural& right) {
  Natural sum;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < std::max(left.size(), right.size()) || carry != 0; ++i) {
    carry += (i < left.size() ? left[i] : 0u) + std::uint64_t{i < right.size() ? right[i] : 0u};
    sum.push_back(static_cast<std::uint32_t>(carry));
    carry >>= 32;
  }
  Trim(sum);
  return sum;
}

// larger - smaller.
Natural Subtract(const Natural& larger, const Natural& smaller) {
  Natural difference;
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < larger.size(); ++i) {
    std::int64_t limb = std::int64_t{larger[i]} - borrow - (i < smaller.size() ? smaller[i] : 0);
    borrow = limb < 0 ? 1 : 0;
    difference.push_back(static_cast<std::uint32_t>(limb + (borrow << 32)));
  }
  Trim(difference);
  return difference;
}

Natural Multiply(const Natural& left, const Natural& right) {
  Natural product(left.size() + right.size(), 0);
  for (std::size_t i = 0; i < left.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < right.size() || carry != 0; ++j) {
      carry += product[i + j] + std::uint64_t{left[i]} * (j < right.size() ? right[j] : 0u);
      product[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
  }
  Trim(product);
  return product;
}

// (-1)^negative * magnitude * 2^exponent, exactly.
struct Dyadic {
  bool negative = false;
  Natural magnitude;
  std::int64_t exponent = 0;
};

constexpr std::int64_t kBias = 16383;
constexpr std::int64_t kSmallestQuantum = 1 - kBias - 63;  // the denormals' unit, 2^-16445

Dyadic Exact(Real value) {
  const Extended bits = value.Bits();
  const std::int64_t field = bits.signAndExponent & 0x7FFF;
  EXPECT_NE(field, 0x7FFF) << "the model takes finite values only";
  return {(bits.signAndExponent & 0x8000) != 0, FromUInt64(bits.significand),
          (field == 0 ? 1 : field) - kBias - 63};
}

Dyadic Exact(std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return {value < 0, FromUInt64(magnitude), 0};
}

Dyadic ExactProduct(const Dyadic& left, const Dyadic& right) {
  return {left.negative != right.negative, Multiply(left.magnitude, right.magnitude),
          left.exponent + right.exponent};
}

// Rounded to nearest, the sign of an exact zero sum is + unless both operands are -0.
Dyadic ExactSum(const Dyadic& left, const Dyadic& right) {
  const std::int64_t exponent = std::min(left.exponent, right.exponent);
  const Natural l = ShiftLeft(left.magnitude, left.exponent - exponent);
  const Natural r = ShiftLeft(right.magnitude, right.exponent - exponent);
  if (l.empty() && r.empty()) return {left.negative && right.negative, {}, 0};
  if (left.negative == right.negative) return {left.negative, Add(l, r), exponent};
  const int order = Compare(l, r);
  if (order == 0) return {false, {}, 0};
  return order > 0 ? Dyadic{left.negative, Subtract(l, r), exponent}
                   : Dyadic{right.negative, Subtract(r, l), exponent};
}

// The exact value rounded to the extended format, nearest with ties to even; none on overflow.
std::optional<Real> Rounded(const Dyadic& value) {
  const std::uint16_t sign = value.negative ? 0x8000 : 0;
  if (value.magnitude.empty()) return Real::FromBits(sign, 0);
  const std::int64_t top = value.exponent + BitLength(value.magnitude) - 1;
  std::int64_t quantum = std::max(top - 63, kSmallestQuantum);
  const std::int64_t dropped = quantum - value.exponent;
  std::uint64_t significand = 0;
  if (dropped <= 0) {
    const Natural kept = ShiftLeft(value.magnitude, -dropped);
    for (std::size_t i = kept.size(); i-- > 0;) significand = (significand << 32) | kept[i];
  } else {
    for (std::int64_t bit = BitLength(value.magnitude) - 1; bit >= dropped; --bit) {
      significand = (significand << 1) | (Bit(value.magnitude, bit) ? 1 : 0);
    }
    bool sticky = false;
    for (std::int64_t bit = 0; bit + 1 < dropped && !sticky; ++bit) {
      sticky = Bit(value.magnitude, bit);
    }
    if (Bit(value.magnitude, dropped - 1) && (sticky || (significand & 1) != 0)) {
      ++significand;
      if (significand == 0) {  // carried out of 64 bits
        significand = std::uint64_t{1} << 63;
        ++quantum;
      }
    }
  }
  if (significand == 0) return Real::FromBits(sign, 0);
  const std::int64_t field = (significand >> 63) != 0 ? quantum + 63 + kBias : 0;
  if (field >= 0x7FFF) return std::nullopt;
  return Real::FromBits(static_cast<std::uint16_t>(sign | field), significand);
}

// The cell's text as the model has it: a × x rounded, plus b rounded.
std::string ModelCell(const TPlotRequest& line, std::int64_t x) {
  const std::optional<Real> product = Rounded(ExactProduct(Exact(line.a), Exact(x)));
  if (!product) return "Floating point overflow.";
  const std::optional<Real> sum = Rounded(ExactSum(Exact(*product), Exact(line.b)));
  if (!sum) return "Floating point overflow.";
  return FormatFixed(*sum);
}

// ---- Sessions -------------------------------------------------------------------------------

Real Parsed(const std::string& text) {
  const ParsedReal parsed = ParseReal(text);
  EXPECT_TRUE(parsed.valid) << text;
  return parsed.value;
}

// One "Kreslení" with these texts, or "Mazání".
struct Erase {};
using Command = std::variant<PlotTexts, Erase>;

struct Session {
  PlotDocument document;
  RecordingPicture picture;
  // What the picture shows, kept by the test: the lines drawn to their end since the last erase.
  std::vector<TPlotRequest> shown;

  void Run(const Command& command) {
    if (const auto* texts = std::get_if<PlotTexts>(&command)) {
      if (document.Draw(*texts, picture)) shown.push_back(*Validate(*texts));
    } else {
      document.Erase(picture, {0, 0, 798, 571});
      shown.clear();
    }
  }
};

// A CSV file's records, as a spreadsheet reads them: quoted fields with doubled quotes, CR LF.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      fields.push_back(std::exchange(field, {}));
    } else if (!quoted && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      fields.push_back(std::exchange(field, {}));
      records.push_back(std::exchange(fields, {}));
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_TRUE(fields.empty() && field.empty()) << "the last record ends in CR LF";
  return records;
}

// The document's table against the model: the last ten shown lines, each cell exact, and the
// CSV file holding the same cells.
void ExpectTableMatchesModel(const Session& session) {
  const ValueTable table = session.document.Table();
  std::vector<std::vector<std::string>> records{table.headings};
  records.insert(records.end(), table.rows.begin(), table.rows.end());
  EXPECT_EQ(CsvRecords(TableCsv(table)), records);
  if (session.shown.empty()) {
    EXPECT_TRUE(table.Empty());
    EXPECT_TRUE(table.rows.empty());
    return;
  }
  const std::size_t first = session.shown.size() > 10 ? session.shown.size() - 10 : 0;
  ASSERT_EQ(table.headings.size(), 1 + session.shown.size() - first);
  const std::vector<std::int64_t> xs =
      TableRows(session.shown.back().Xmin, session.shown.back().Xmax);
  ASSERT_EQ(table.rows.size(), xs.size());
  for (std::size_t row = 0; row < xs.size(); ++row) {
    ASSERT_EQ(table.rows[row].size(), table.headings.size());
    EXPECT_EQ(table.rows[row][0], std::to_string(xs[row]));
    for (std::size_t line = first; line < session.shown.size(); ++line) {
      EXPECT_EQ(table.rows[row][1 + line - first], ModelCell(session.shown[line], xs[row]))
          << "x " << xs[row] << ", line " << line;
    }
  }
}

PlotTexts Texts(std::string a, std::string b, std::string x = "5", std::string y = "10") {
  return {std::move(a), std::move(b), "-" + x, x, "-" + y, y};
}

// ---- Tests ----------------------------------------------------------------------------------

TEST(ValueTableTest, RowsAreTheWholeNumbersBetweenTheTruncatedLimitsThinnedToARoundStep) {
  struct Case {
    const char* xmin;
    const char* xmax;
    std::int64_t first, last, step;
    std::size_t count;
  };
  const Case cases[] = {
      {"-5", "5", -5, 5, 1, 11},
      {"-0.5", "0.5", 0, 0, 1, 1},
      {"-1E-3", "1E-3", 0, 0, 1, 1},
      {"-2.7", "2.7", -2, 2, 1, 5},
      {"-50.9", "50.9", -50, 50, 1, 101},
      {"-51", "51", -50, 50, 2, 51},
      {"-250", "250", -250, 250, 5, 101},
      {"-255", "255", -250, 250, 10, 51},
      {"-3", "1000", 0, 1000, 10, 101},
      {"-1E9", "1E9", -1000000000, 1000000000, 20000000, 101},
      {"-1.5E9", "1.5E9", -1500000000, 1500000000, 50000000, 61},
      // Near the end of the 64-bit integers: the count of whole numbers is beyond them.
      {"-9.2E18", "9.2E18", -9200000000000000000, 9200000000000000000, 200000000000000000, 93},
      {"5", "-5", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xmin) + " .. " + c.xmax);
    const std::vector<std::int64_t> rows = TableRows(Parsed(c.xmin), Parsed(c.xmax));
    ASSERT_EQ(rows.size(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(rows.front(), c.first);
    EXPECT_EQ(rows.back(), c.last);
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_EQ(rows[i] - rows[i - 1], c.step);
  }
  EXPECT_THROW(static_cast<void>(TableRows(Parsed("-1E19"), Parsed("1E19"))),
               InvalidFloatingPointOperation);
}

TEST(ValueTableTest, TheInitialLineGoesFromThirteenToMinusSeven) {
  Session session;
  session.Run(Texts("-2", "3"));
  const ValueTable table = session.document.Table();
  ASSERT_EQ(table.headings, (std::vector<std::string>{"x", "y = -2x + 3"}));
  ASSERT_EQ(table.rows.size(), 11u);
  EXPECT_EQ(table.rows.front(), (std::vector<std::string>{"-5", "13.00"}));
  EXPECT_EQ(table.rows[5], (std::vector<std::string>{"0", "3.00"}));
  EXPECT_EQ(table.rows.back(), (std::vector<std::string>{"5", "-7.00"}));
}

TEST(ValueTableTest, CellsMatchTheExactArithmeticForChosenSessions) {
  struct Case {
    const char* name;
    std::vector<Command> commands;
    // Spot checks written out: {row, column, text}.
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> cells;
  };
  const Case cases[] = {
      {"negative zero: -2 × 0 is -0, and -0 + -0 stays -0; 2 × 0 + -0 is +0",
       {Texts("-2", "-0"), Texts("2", "-0")},
       {{5, 0, "0"}, {5, 1, "-0.00"}, {5, 2, "0.00"}, {0, 1, "10.00"}}},
      {"tiny coefficient and exponent forms",
       {Texts("1E-4000", "-1E-4000"), Texts("3.3E-1", ".5e1"), Texts("-1e-3", "1")},
       {{0, 1, "-0.00"}, {10, 1, "0.00"}, {0, 2, "3.35"}, {10, 3, "1.00"}}},
      // A line is drawn only where its rows, crossings and ticks stay within 64-bit integers:
      // huge values come from lines drawn on narrow axes, tabulated at wider ones.
      {"huge magnitudes in exponent form",
       {Texts("1.5E40", "0", "1E-40"), Texts("-1E35", "1E35", "1E-16", "9E18"),
        Texts("1", "0", "5", "9E18")},
       {{6, 1, " 1.5E+0040"},
        {10, 1, " 7.5E+0040"},
        {0, 1, "-7.5E+0040"},
        {0, 2, "600000000000000000000000000000000000.00"},
        {10, 2, "-400000000000000000000000000000000000.00"}}},
      {"long decimals: the product rounds before the sum",
       {Texts("0.1", "0.2"), Texts("-0.3333333333333333333333", "1.005")},
       {{8, 1, "0.50"}, {10, 2, "-0.66"}}},
      {"limits ±0.5: one row, x = 0",
       {Texts("7", "-2.5", "0.5", "10")},
       {{0, 0, "0"}, {0, 1, "-2.50"}}},
      {"limits of 10^9: steps of 2·10^7",
       {Texts("3", "1", "1E9", "1E10")},
       {{0, 0, "-1000000000"}, {0, 1, "-2999999999.00"}, {100, 1, "3000000001.00"}}},
      {"an earlier line keeps its column at the new limits",
       {Texts("-2", "3"), Texts("1", "0", "8", "10")},
       {{0, 0, "-8"}, {0, 1, "19.00"}, {16, 1, "-13.00"}, {16, 2, "8.00"}}},
      // A sum cannot overflow in a shown line: b stays below 2^63 rows of the picture, far
      // below half a unit of the last place of a product near the end of the range.
      {"a product beyond the range faults in its cell alone",
       {Texts("1E4931", "0", "1E-4925"), Texts("1", "0", "20")},
       {{0, 1, "Floating point overflow."},
        {8, 1, "Floating point overflow."},
        {9, 1, "-1.1E+4932"},
        {20, 1, "0.00"},
        {21, 1, " 1.0E+4931"},
        {40, 1, "Floating point overflow."},
        {40, 2, "20.00"}}},
      {"a faulted drawing adds no column and keeps the rows",
       {Texts("-2", "3"), Texts("1E20", "3", "7", "10")},
       {{0, 0, "-5"}, {10, 1, "-7.00"}}},
      {"a wrong entry adds nothing", {Texts("-2", "3"), Texts("0", "1")}, {{0, 1, "13.00"}}},
      {"an erase empties the table; the next line starts it again",
       {Texts("-2", "3"), Erase{}, Texts("1", "1", "2")},
       {{0, 0, "-2"}, {0, 1, "-1.00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    for (const Command& command : c.commands) session.Run(command);
    ExpectTableMatchesModel(session);
    const ValueTable table = session.document.Table();
    for (const auto& [row, column, text] : c.cells) {
      ASSERT_LT(row, table.rows.size());
      ASSERT_LT(column, table.rows[row].size());
      EXPECT_EQ(table.rows[row][column], text) << "row " << row << ", column " << column;
    }
  }
}

TEST(ValueTableTest, NewInputRunsKeepTheLastTenLinesInTheOrderDrawn) {
  Session session;
  for (int a = 1; a <= 12; ++a) session.Run(Texts(std::to_string(a), "-1"));
  const ValueTable table = session.document.Table();
  ASSERT_EQ(table.headings.size(), 11u);
  EXPECT_EQ(table.headings[1], "y = 3x - 1");
  EXPECT_EQ(table.headings[10], "y = 12x - 1");
  EXPECT_EQ(table.rows.back()[10], "59.00");
  ExpectTableMatchesModel(session);
}

TEST(ValueTableTest, NothingDrawnIsAnEmptyTable) {
  Session session;
  EXPECT_TRUE(session.document.Table().Empty());
  session.Run(Texts("x", "1"));
  EXPECT_TRUE(session.document.Table().Empty());
  EXPECT_EQ(TableCsv(session.document.Table()), "x\r\n");
}

// A number text of about 10^exponent (within a factor of 10^3 either way), in decimal or
// exponent form; "0.00000123", "-45.6E-7", "8".
std::string RandomNumber(std::mt19937_64& random, int exponent) {
  std::string text = random() % 3 == 0 ? "-" : "";
  const int digits = 1 + static_cast<int>(random() % 20);
  std::string mantissa(1, static_cast<char>('1' + random() % 9));
  for (int i = 1; i < digits; ++i) mantissa += static_cast<char>('0' + random() % 10);
  // The point after the first digit, then the exponent moves the whole number around.
  const int shift = exponent + static_cast<int>(random() % 7) - 3;
  if (random() % 2 == 0 && shift > -20 && shift < 20) {
    if (shift >= 0) {
      mantissa.resize(std::max<std::size_t>(mantissa.size(), shift + 1), '0');
      mantissa.insert(shift + 1, ".");
    } else {
      mantissa = "." + std::string(-shift - 1, '0') + mantissa;
    }
    return text + mantissa;
  }
  return text + mantissa.substr(0, 1) + "." + mantissa.substr(1) + "E" + std::to_string(shift);
}

TEST(ValueTableTest, RandomSessionsMatchTheExactArithmetic) {
  std::mt19937_64 random(20270103);
  // The x limits' decimal exponents, from the narrowest axes a line of 10^4931 is drawn on to
  // the widest ticks can have; the y limits stay below 2^63 for their ticks.
  const int xExponents[] = {-4925, -300, -40, -16, -1, 0, 1, 3, 9, 15, 18};
  const int yExponents[] = {0, 1, 3, 9, 18};
  std::size_t shownLines = 0, faultedCells = 0;
  for (int sessionIndex = 0; sessionIndex < 200; ++sessionIndex) {
    SCOPED_TRACE("session " + std::to_string(sessionIndex));
    Session session;
    const auto limit = [&random](int exponent) {
      // A positive limit below 9.2 * 10^18 when its exponent is 18.
      std::string text = std::to_string(1 + random() % 9) + "." + std::to_string(random() % 100);
      if (exponent == 18) text = std::to_string(1 + random() % 9);
      return text + "E" + std::to_string(exponent);
    };
    int xExponent = xExponents[random() % std::size(xExponents)];
    const int yExponent = yExponents[random() % std::size(yExponents)];
    std::string x = limit(xExponent);
    const std::string y = limit(yExponent);
    const int commands = 1 + static_cast<int>(random() % 14);
    for (int i = 0; i < commands; ++i) {
      if (random() % 12 == 0) {
        session.Run(Erase{});
        continue;
      }
      // New limits now and then, without an erase: earlier lines keep their columns.
      if (random() % 4 == 0) {
        xExponent = xExponents[random() % std::size(xExponents)];
        x = limit(xExponent);
      }
      // Mostly lines that stay on the picture, so that they are drawn and shown.
      session.Run(Texts(RandomNumber(random, yExponent - xExponent - 1),
                        RandomNumber(random, yExponent - 1), x, y));
    }
    shownLines += session.shown.size();
    for (const auto& row : session.document.Table().rows) {
      faultedCells +=
          static_cast<std::size_t>(std::count(row.begin(), row.end(), "Floating point overflow."));
    }
    ExpectTableMatchesModel(session);
    if (HasFatalFailure()) return;
  }
  // The sessions are worth their time only if most of their lines are drawn.
  EXPECT_GT(shownLines, 500u);
  EXPECT_GT(faultedCells, 0u);
}

TEST(ValueTableTest, CsvQuotesTheFieldsThatNeedItAndEndsEveryRecordInCrLf) {
  Session session;
  session.Run(Texts("-0.5", "-4", "1"));
  session.Run(Texts("2", "0", "1"));
  EXPECT_EQ(TableCsv(session.document.Table()),
            "x,\"y = -0,5x - 4\",y = 2x\r\n"
            "-1,-3.50,-2.00\r\n"
            "0,-4.00,0.00\r\n"
            "1,-4.50,2.00\r\n");
  ValueTable awkward;
  awkward.headings = {"x", "say \"a\"", "two\nlines"};
  EXPECT_EQ(TableCsv(awkward), "x,\"say \"\"a\"\"\",\"two\nlines\"\r\n");
}

TEST(ValueTableTest, TabSeparatedTextCopiesABlockOrTheWholeTable) {
  Session session;
  session.Run(Texts("-2", "3", "1"));
  session.Run(Texts("1", "0", "1"));
  const ValueTable table = session.document.Table();
  EXPECT_EQ(TableTabSeparated(table),
            "x\ty = -2x + 3\ty = x\n-1\t5.00\t-1.00\n0\t3.00\t0.00\n1\t1.00\t1.00\n");
  EXPECT_EQ(TableTabSeparated(table, 2, 3, 1, 2, "\r\n"), "3.00\t0.00\r\n1.00\t1.00\r\n");
  // Cut to the table.
  EXPECT_EQ(TableTabSeparated(table, 3, 99, 2, 99), "1.00\n");
}

}  // namespace
}  // namespace pramik
