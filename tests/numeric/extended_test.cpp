// The software arithmetic on the encodings and boundaries where the x87 behaves in ways that are
// easy to get wrong; every expected result here was taken from the x87. (The differential test
// compares millions more where an x87 exists; these run on every processor.)
#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/numeric/extended_printing.h"

namespace pramik {
namespace {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

enum class Op { Add, Subtract, Multiply, Divide };

Checked<Extended> Apply(Op op, Extended left, Extended right) {
  switch (op) {
    case Op::Add:
      return soft::Add(left, right);
    case Op::Subtract:
      return soft::Subtract(left, right);
    case Op::Multiply:
      return soft::Multiply(left, right);
    case Op::Divide:
      return soft::Divide(left, right);
  }
  return {};
}

TEST(ExtendedTest, EncodingsAndBoundariesAsOnTheX87) {
  const struct {
    const char* name;
    Op op;
    Extended left, right;
    Fault fault;
    Extended expected;
  } cases[] = {
      // A pseudo-denormal (exponent field 0, integer bit set) means the same as exponent 1; a
      // result is never written that way.
      {"pseudo-denormal plus zero",
       Op::Add,
       {0, kIntegerBit},
       {0, 0},
       Fault::kNone,
       {1, kIntegerBit}},
      {"pseudo-denormal plus denormal",
       Op::Add,
       {0, kIntegerBit},
       {0, 1},
       Fault::kNone,
       {1, kIntegerBit | 1}},
      {"pseudo-denormal times one",
       Op::Multiply,
       {0, kIntegerBit},
       {0x3FFF, kIntegerBit},
       Fault::kNone,
       {1, kIntegerBit}},
      // Unnormals and pseudo-infinities are refused like NaNs.
      {"unnormal", Op::Add, {0x3FFF, 1}, {0, 0}, Fault::kInvalidOperation, {}},
      {"pseudo-infinity",
       Op::Multiply,
       {0x7FFF, 0},
       {0x3FFF, kIntegerBit},
       Fault::kInvalidOperation,
       {}},
      {"pseudo-zero divisor",
       Op::Divide,
       {0x3FFF, kIntegerBit},
       {0x1234, 0},
       Fault::kInvalidOperation,
       {}},
      // Denormal results are rounded once, at their own precision.
      {"denormals sum into the smallest normal",
       Op::Add,
       {0, kIntegerBit - 1},
       {0, 1},
       Fault::kNone,
       {1, kIntegerBit}},
      {"two thirds of the smallest denormal",
       Op::Divide,
       {0, 1},
       {0x3FFF, 0xC000000000000000},
       Fault::kNone,
       {0, 1}},
      {"half the smallest denormal is a tie to zero",
       Op::Multiply,
       {0, 1},
       {0x3FFE, kIntegerBit},
       Fault::kNone,
       {0, 0}},
      {"three halves of it round up to even",
       Op::Multiply,
       {0, 3},
       {0x3FFE, kIntegerBit},
       Fault::kNone,
       {0, 2}},
      {"deep underflow keeps the sign",
       Op::Multiply,
       {0x8001, kIntegerBit},
       {0x0001, kIntegerBit},
       Fault::kNone,
       {0x8000, 0}},
      {"product just below the threshold",
       Op::Multiply,
       {0x7FFE, kAllOnes},
       {0x3FFF, kIntegerBit},
       Fault::kNone,
       {0x7FFE, kAllOnes}},
      {"rounding up past the largest",
       Op::Add,
       {0x7FFE, kAllOnes},
       {0x7FBE, kIntegerBit},
       Fault::kOverflow,
       {}},
      {"a half unit below the largest stays",
       Op::Add,
       {0x7FFE, kAllOnes},
       {0x7FBD, kAllOnes},
       Fault::kNone,
       {0x7FFE, kAllOnes}},
      {"cancellation to plus zero",
       Op::Subtract,
       {0x0001, kIntegerBit},
       {0x0001, kIntegerBit},
       Fault::kNone,
       {0, 0}},
      {"2^64 apart: a tie to even",
       Op::Add,
       {0x403F, kIntegerBit},
       {0x3FFF, kIntegerBit},
       Fault::kNone,
       {0x403F, kIntegerBit}},
      {"far apart: the sticky bit decides",
       Op::Subtract,
       {0x403F, kIntegerBit},
       {0x3F00, kIntegerBit},
       Fault::kNone,
       {0x403F, kIntegerBit}},
      // Normal operands whose results leave the normal range.
      {"normals cancel into a denormal",
       Op::Subtract,
       {0x0001, kIntegerBit | 1},
       {0x0001, kIntegerBit},
       Fault::kNone,
       {0, 1}},
      {"normals cancel below the smaller exponent",
       Op::Subtract,
       {0x0002, kIntegerBit},
       {0x0001, kAllOnes},
       Fault::kNone,
       {0, 1}},
      {"negative normals cancel to plus zero",
       Op::Subtract,
       {0xBFFF, kIntegerBit},
       {0xBFFF, kIntegerBit},
       Fault::kNone,
       {0, 0}},
      {"a sum carries past the largest",
       Op::Add,
       {0x7FFE, kAllOnes},
       {0x7FFE, kAllOnes},
       Fault::kOverflow,
       {}},
      {"a product of normals is a denormal, a tie to even",
       Op::Multiply,
       {0x0001, kIntegerBit | 3},
       {0x3FFE, kIntegerBit},
       Fault::kNone,
       {0, 0x4000000000000002}},
      {"a quotient of normals is a denormal",
       Op::Divide,
       {0x0001, kIntegerBit},
       {0x4000, kIntegerBit},
       Fault::kNone,
       {0, 0x4000000000000000}},
      {"a quotient of normals rounds up into the smallest normal",
       Op::Divide,
       {0x0001, kAllOnes},
       {0x4000, kIntegerBit},
       Fault::kNone,
       {1, kIntegerBit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Checked<Extended> result = Apply(c.op, c.left, c.right);
    EXPECT_EQ(result.fault, c.fault);
    if (c.fault == Fault::kNone) {
      EXPECT_EQ(result.value, c.expected);
    }
  }
}

TEST(ExtendedTest, ComparisonsAndIntegersOfOddEncodings) {
  EXPECT_TRUE(soft::Equal({0, kIntegerBit}, {1, kIntegerBit}).value);  // pseudo-denormal
  EXPECT_TRUE(soft::Less({0, kIntegerBit - 1}, {0, kIntegerBit}).value);
  EXPECT_EQ(soft::Less({0x3FFF, 1}, {0x3FFF, kIntegerBit}).fault, Fault::kInvalidOperation);
  EXPECT_EQ(soft::RoundToInt({0x3FFF, 1}).fault, Fault::kInvalidOperation);
  // -(2^63 - 0.5) is a tie between -2^63 + 1 and -2^63, which is even and fits.
  EXPECT_EQ(soft::RoundToInt({0xC03D, kAllOnes}).value, INT64_MIN);
  EXPECT_EQ(soft::TruncToInt({0xC03D, kAllOnes}).value, INT64_MIN + 1);
  EXPECT_EQ(soft::RoundToInt({0x403D, kAllOnes}).fault, Fault::kInvalidOperation);
}

// Around 2^62 (where rounding can first reach the edge of the 64-bit range) and around one half.
TEST(ExtendedTest, IntegersOfNormalValuesAsOnTheX87) {
  const struct {
    Extended value;
    std::int64_t rounded, truncated;
  } cases[] = {
      {{0x403C, kAllOnes}, std::int64_t{1} << 62, (std::int64_t{1} << 62) - 1},
      {{0xC03C, kAllOnes}, -(std::int64_t{1} << 62), -(std::int64_t{1} << 62) + 1},
      {{0x403D, kIntegerBit | 1}, std::int64_t{1} << 62, std::int64_t{1} << 62},
      {{0x403D, kIntegerBit | 3}, (std::int64_t{1} << 62) + 2, (std::int64_t{1} << 62) + 1},
      {{0x4000, 0xA000000000000000}, 2, 2},   // 2.5
      {{0x3FFF, 0xC000000000000000}, 2, 1},   // 1.5
      {{0x3FFE, kIntegerBit}, 0, 0},          // 0.5
      {{0x3FFE, kIntegerBit | 1}, 1, 0},      // just above 0.5
      {{0xBFFE, 0xC000000000000000}, -1, 0},  // -0.75
      {{0xBFFD, kAllOnes}, 0, 0},             // just above -0.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.value.signAndExponent << ":" << c.value.significand);
    EXPECT_EQ(soft::RoundToInt(c.value).value, c.rounded);
    EXPECT_EQ(soft::TruncToInt(c.value).value, c.truncated);
  }
}

}  // namespace
}  // namespace pramik
