// Reading entry texts and writing the two-decimal texts of the picture.
#include "graph/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace pramik {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();

enum class Outcome { Value, Invalid, Overflow };

struct ParseCase {
  std::string text;
  Outcome outcome;
  long double value = 0;
};

// Checks value, validity and fault of one text; the value bit for bit, sign of zero included.
void ExpectParse(const ParseCase& c) {
  SCOPED_TRACE("text [" + c.text + "]");
  try {
    const ParsedReal parsed = ParseReal(c.text);
    EXPECT_NE(c.outcome, Outcome::Overflow) << "expected the overflow fault";
    EXPECT_EQ(parsed.valid, c.outcome == Outcome::Value);
    if (c.outcome == Outcome::Value && parsed.valid) {
      EXPECT_EQ(parsed.value.value(), c.value);
      EXPECT_EQ(parsed.value.SignBit(), std::signbit(c.value));
    }
  } catch (const FloatingPointOverflow& fault) {
    EXPECT_EQ(c.outcome, Outcome::Overflow);
    EXPECT_STREQ(fault.what(), "Floating point overflow");
  }
}

TEST(ParseRealTest, Syntax) {
  const ParseCase cases[] = {
      {"7", Outcome::Value, 7},
      {" 7", Outcome::Value, 7},
      {"   -7", Outcome::Value, -7},
      {"7 ", Outcome::Invalid},
      {"\t7", Outcome::Invalid},
      {"", Outcome::Invalid},
      {"   ", Outcome::Invalid},
      {"-", Outcome::Invalid},
      {"+", Outcome::Invalid},
      {"1,5", Outcome::Invalid},
      {"1.5.2", Outcome::Invalid},
      {"+.5e1", Outcome::Value, 5},
      {"1e", Outcome::Invalid},
      {"1e+", Outcome::Invalid},
      {"1E-", Outcome::Invalid},
      {".", Outcome::Value, 0},
      {"-.", Outcome::Value, -0.0L},
      {"5.", Outcome::Value, 5},
      {".5", Outcome::Value, 0.5L},
      {"E3", Outcome::Value, 0},
      {"0x10", Outcome::Invalid},
      {"--2", Outcome::Invalid},
      {"+-2", Outcome::Invalid},
      {"- 2", Outcome::Invalid},
      {"1e5e5", Outcome::Invalid},
      {"1E+2", Outcome::Value, 100},
      {"-0", Outcome::Value, -0.0L},
      {"2.50e-1", Outcome::Value, 0.25L},
      {std::string("1\0", 2), Outcome::Invalid},
      {"1\xC2\xA0", Outcome::Invalid},
      {"\xC2\xA0"
       "1",
       Outcome::Invalid},
      {"١", Outcome::Invalid},
      {"inf", Outcome::Invalid},
      {"nan", Outcome::Invalid},
  };
  for (const ParseCase& c : cases) ExpectParse(c);
}

TEST(ParseRealTest, ScaleLimitsAndFaults) {
  const ParseCase cases[] = {
      {"1E5120", Outcome::Value, kInf},
      {"0E5120", Outcome::Value, kInf},
      {"-0E5120", Outcome::Value, -kInf},
      {"1E-5120", Outcome::Value, 0},
      {"-1E-5120", Outcome::Value, -0.0L},
      {"1E5000", Outcome::Overflow},
      {"-1E5000", Outcome::Overflow},
      {"1E4933", Outcome::Overflow},
      {"0E5000", Outcome::Value, 0},
      {"1E-5000", Outcome::Value, 0},
      {"1E4932", Outcome::Value, 1e4932L},
      // Exponents with more digits than any integer holds saturate.
      {"1E99999999999999999999999999", Outcome::Value, kInf},
      {"-1E99999999999999999999999999", Outcome::Value, -kInf},
      {"1E-99999999999999999999999999", Outcome::Value, 0},
      {"0E99999999999999999999999999", Outcome::Value, kInf},
      // The scale is the exponent less the digits after the point.
      {"12.5E-1", Outcome::Value, 1.25L},
      {"0.00000000000000000000000000000000000001E38", Outcome::Value, 1},
      {"1" + std::string(5200, '0') + "E-5200", Outcome::Overflow},
      {"." + std::string(6000, '0') + "1E6000", Outcome::Value, 0.1L},
  };
  for (const ParseCase& c : cases) ExpectParse(c);
}

TEST(ParseRealTest, PowersOfTenComeFromTheTables) {
  // Up to 10^27 the tabulated powers are exact, so these are exact products.
  EXPECT_EQ(ParseReal("1E27").value.value(), 1e27L);
  EXPECT_EQ(ParseReal("3E-2").value.value(), 3.0L / 100.0L);
  // 10^40 is 10^8 times the tabulated 10^32: two roundings, the result within one unit of the
  // correctly rounded value.
  const long double v = ParseReal("1E40").value.value();
  EXPECT_LE(std::fabs(v - 1e40L), 1e40L * 0x1p-63L);
}

TEST(ParseRealTest, SignIsAppliedLast) {
  for (const char* text : {"0.1", "1E-4940", "123456789.123456789E-300", "7E4931", ".", "E3"}) {
    SCOPED_TRACE(text);
    const ParsedReal plus = ParseReal(text);
    const ParsedReal minus = ParseReal(std::string("-") + text);
    ASSERT_TRUE(plus.valid && minus.valid);
    EXPECT_EQ(plus.value.value(), -minus.value.value());
    EXPECT_TRUE(minus.value.SignBit());
  }
}

TEST(ParseRealTest, LongMantissaIsReadInLinearTime) {
  // A million digits: quadratic work would take minutes; this must stay far below a second of
  // work, and the value must still be right (leading zeros do not change it).
  const std::string text = std::string(1'000'000, '0') + "42";
  const ParsedReal parsed = ParseReal(text);
  ASSERT_TRUE(parsed.valid);
  EXPECT_EQ(parsed.value.value(), 42.0L);
}

struct FormatCase {
  long double value;
  const char* text;
};

TEST(FormatFixedTest, TwoDecimals) {
  const FormatCase cases[] = {
      {1.5L, "1.50"},
      {-1.5L, "-1.50"},
      {2.0L / 3.0L, "0.67"},
      {0.125L, "0.13"},
      {0.135L, "0.14"},
      {1234.5L, "1234.50"},
      {3, "3.00"},
      {0.0L, "0.00"},
      {-0.0L, "-0.00"},
      {-0.004L, "-0.00"},
      {0.005L, "0.01"},
      {99.995L, "100.00"},
      {-999.999L, "-1000.00"},
      {100000, "100000.00"},
      {1e-4950L, "0.00"},
      {kInf, "+Inf"},
      {-kInf, "-Inf"},
      {std::numeric_limits<long double>::quiet_NaN(), " Nan"},
      // 18 digits, then zeros.
      {123456789012345678.0L, "123456789012345678.00"},
      {1234567890123456789.0L, "1234567890123456790.00"},
      {0x1p120L - 0x1p56L, "1329227995784915870000000000000000000.00"},
      // The exponent form from 2^120 up.
      {0x1p120L, " 1.3E+0036"},
      {-0x1p120L, "-1.3E+0036"},
      {1.5e40L, " 1.5E+0040"},
      {-1.5e40L, "-1.5E+0040"},
      {9.96e100L, " 1.0E+0101"},
      {9.94e100L, " 9.9E+0100"},
      {std::numeric_limits<long double>::max(), " 1.2E+4932"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed(Real(c.value)), c.text);
  }
}

TEST(FormatFixedTest, RoundsTwiceFromTheParsedValue) {
  // The value of the text 9.995 lies just off 9.995; rounding first to 18 digits makes it
  // 9.99500000000000000, which then rounds half away from zero.
  EXPECT_EQ(FormatFixed(ParseReal("9.995").value), "10.00");
  EXPECT_EQ(FormatFixed(ParseReal("-9.995").value), "-10.00");
  EXPECT_EQ(FormatFixed(ParseReal("1E36").value), "1" + std::string(36, '0') + ".00");
  EXPECT_EQ(FormatFixed(ParseReal("2.675").value), "2.68");
}

}  // namespace
}  // namespace pramik
