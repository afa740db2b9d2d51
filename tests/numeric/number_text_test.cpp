// Reading entry texts and writing the two-decimal texts of the picture.
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "tests/numeric/extended_printing.h"

namespace pramik {
namespace {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
const Real kInf = Real::FromBits(0x7FFF, kIntegerBit);

// The value of a text that is known to be valid.
Real Value(const std::string& text) {
  const ParsedReal parsed = ParseReal(text);
  EXPECT_TRUE(parsed.valid) << text;
  return parsed.value;
}

enum class Outcome { Value, Invalid, Overflow };

struct ParseCase {
  std::string text;
  Outcome outcome;
  Real value = Real();
};

// Checks value, validity and fault of one text; the value bit for bit, sign of zero included.
void ExpectParse(const ParseCase& c) {
  SCOPED_TRACE("text [" + c.text + "]");
  try {
    const ParsedReal parsed = ParseReal(c.text);
    EXPECT_NE(c.outcome, Outcome::Overflow) << "expected the overflow fault";
    EXPECT_EQ(parsed.valid, c.outcome == Outcome::Value);
    if (c.outcome == Outcome::Value && parsed.valid) {
      EXPECT_EQ(parsed.value.Bits(), c.value.Bits());
    }
  } catch (const FloatingPointOverflow& fault) {
    EXPECT_EQ(c.outcome, Outcome::Overflow);
    EXPECT_STREQ(fault.what(), "Floating point overflow");
  }
}

TEST(ParseRealTest, Syntax) {
  const ParseCase cases[] = {
      {"7", Outcome::Value, Real(7)},
      {" 7", Outcome::Value, Real(7)},
      {"   -7", Outcome::Value, Real(-7)},
      {"7 ", Outcome::Invalid},
      {"\t7", Outcome::Invalid},
      {"", Outcome::Invalid},
      {"   ", Outcome::Invalid},
      {"-", Outcome::Invalid},
      {"+", Outcome::Invalid},
      {"1,5", Outcome::Invalid},
      {"1.5.2", Outcome::Invalid},
      {"+.5e1", Outcome::Value, Real(5)},
      {"1e", Outcome::Invalid},
      {"1e+", Outcome::Invalid},
      {"1E-", Outcome::Invalid},
      {".", Outcome::Value, Real(0)},
      {"-.", Outcome::Value, Real(-0.0)},
      {"5.", Outcome::Value, Real(5)},
      {".5", Outcome::Value, Real(0.5)},
      {"E3", Outcome::Value, Real(0)},
      {"0x10", Outcome::Invalid},
      {"--2", Outcome::Invalid},
      {"+-2", Outcome::Invalid},
      {"- 2", Outcome::Invalid},
      {"1e5e5", Outcome::Invalid},
      {"1E+2", Outcome::Value, Real(100)},
      {"-0", Outcome::Value, Real(-0.0)},
      {"2.50e-1", Outcome::Value, Real(0.25)},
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
      {"1E-5120", Outcome::Value, Real(0)},
      {"-1E-5120", Outcome::Value, Real(-0.0)},
      {"1E5000", Outcome::Overflow},
      {"-1E5000", Outcome::Overflow},
      {"1E4933", Outcome::Overflow},
      {"0E5000", Outcome::Value, Real(0)},
      {"1E-5000", Outcome::Value, Real(0)},
      {"1E4932", Outcome::Value, Real::FromBits(0x7FFE, 0xD72CB2A95C7EF6CD)},
      // Exponents with more digits than any integer holds saturate.
      {"1E99999999999999999999999999", Outcome::Value, kInf},
      {"-1E99999999999999999999999999", Outcome::Value, -kInf},
      {"1E-99999999999999999999999999", Outcome::Value, Real(0)},
      {"0E99999999999999999999999999", Outcome::Value, kInf},
      // The scale is the exponent less the digits after the point.
      {"12.5E-1", Outcome::Value, Real(1.25)},
      {"0.00000000000000000000000000000000000001E38", Outcome::Value, Real(1)},
      {"1" + std::string(5200, '0') + "E-5200", Outcome::Overflow},
      {"." + std::string(6000, '0') + "1E6000", Outcome::Value,
       Real::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
      // Digits that overflow as they are read: a fault only when the text is a number.
      {"2" + std::string(4932, '0'), Outcome::Overflow},
      {"2" + std::string(4932, '0') + "x", Outcome::Invalid},
      {"2" + std::string(4932, '0') + " ", Outcome::Invalid},
      {"-2" + std::string(4932, '0') + "E", Outcome::Invalid},
      {"." + std::string(4940, '9') + ".", Outcome::Invalid},
      {"1E5000x", Outcome::Invalid},
  };
  for (const ParseCase& c : cases) ExpectParse(c);
}

TEST(ParseRealTest, PowersOfTenComeFromTheTables) {
  // Up to 10^27 the tabulated powers are exact, so these are exact products.
  EXPECT_EQ(ParseReal("1E27").value.Bits(), (Extended{0x4058, 0xCECB8F27F4200F3A}));
  EXPECT_EQ(ParseReal("3E-2").value.Bits(), (Real(3) / Real(100)).Bits());
  // 10^40 is 10^8 times the tabulated 10^32: two roundings, the result within one unit of the
  // correctly rounded value, 0x4083:EB194F8E1AE525FD.
  const Extended v = ParseReal("1E40").value.Bits();
  EXPECT_EQ(v.signAndExponent, 0x4083);
  EXPECT_LE(v.significand - 0xEB194F8E1AE525FC, 2u);
}

TEST(ParseRealTest, SignIsAppliedLast) {
  for (const char* text : {"0.1", "1E-4940", "123456789.123456789E-300", "7E4931", ".", "E3"}) {
    SCOPED_TRACE(text);
    const ParsedReal plus = ParseReal(text);
    const ParsedReal minus = ParseReal(std::string("-") + text);
    ASSERT_TRUE(plus.valid && minus.valid);
    EXPECT_EQ(plus.value.Bits(), (-minus.value).Bits());
    EXPECT_TRUE(minus.value.SignBit());
  }
}

// Linear time, counted in looks at the text's characters rather than timed: a reader that went
// back over the digits for each new one would look about n^2 / 2 times, 200 million times here
// where a linear one looks at most 60,000 times.
TEST(ParseRealTest, LongTextsAreReadInLinearTime) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"many digits", std::string(20'000, '0') + "42"},
      {"a long fraction", "0." + std::string(20'000, '3')},
      {"a long exponent", "1E-" + std::string(20'000, '9')},
      {"many blanks", std::string(20'000, ' ') + "7"},
      {"a stray letter at the end", std::string(20'000, '5') + "x"},
      {"a fault", "1" + std::string(20'000, '0') + "E-4000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(ParseRealSteps(c.text), 3 * c.text.size() + 10);
    EXPECT_GE(ParseRealSteps(c.text), c.text.size()) << "every character is read";
  }
  // A million digits, leading zeros, which do not change the value.
  const ParsedReal parsed = ParseReal(std::string(1'000'000, '0') + "42");
  ASSERT_TRUE(parsed.valid);
  EXPECT_EQ(parsed.value.Bits(), Real(42).Bits());
}

struct FormatCase {
  Real value;
  const char* text;
};

TEST(FormatFixedTest, TwoDecimals) {
  const FormatCase cases[] = {
      {Real(1.5), "1.50"},
      {Real(-1.5), "-1.50"},
      {Real(2) / Real(3), "0.67"},
      {Real(0.125), "0.13"},
      {Value("0.135"), "0.14"},
      {Real(1234.5), "1234.50"},
      {Real(3), "3.00"},
      {Real(0), "0.00"},
      {Real(-0.0), "-0.00"},
      {Value("-0.004"), "-0.00"},
      {Value("0.005"), "0.01"},
      {Value("99.995"), "100.00"},
      {Value("-999.999"), "-1000.00"},
      {Real(100000), "100000.00"},
      {Value("1E-4950"), "0.00"},
      {Real::FromBits(0, 1), "0.00"},
      {kInf, "+Inf"},
      {-kInf, "-Inf"},
      {Real::FromBits(0x7FFF, 0xC000000000000000), " Nan"},
      // 18 digits, then zeros.
      {Real(std::int64_t{123456789012345678}), "123456789012345678.00"},
      {Real(std::int64_t{1234567890123456789}), "1234567890123456790.00"},
      {Real::FromBits(0x3FFF + 119, ~std::uint64_t{0}), "1329227995784915870000000000000000000.00"},
      // Exactly -9766674938339211.1347...: the two roundings in extended precision give .14 where
      // exact decimal rounding gives .13.
      {Real::FromBits(0xC034, 0x8ACAF4D9587E2C8A), "-9766674938339211.14"},
      // The exponent form from 2^120 up.
      {Real(0x1p120), " 1.3E+0036"},
      {Real(-0x1p120), "-1.3E+0036"},
      {Value("1.5E40"), " 1.5E+0040"},
      {Value("-1.5E40"), "-1.5E+0040"},
      {Value("9.96E100"), " 1.0E+0101"},
      {Value("9.94E100"), " 9.9E+0100"},
      {Real::FromBits(0x7FFE, ~std::uint64_t{0}), " 1.2E+4932"},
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

// A fixed stream of pseudo-random numbers, the same on every processor and library.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }

 private:
  std::uint64_t state_;
};

// FNV-1a over everything the conversions produced.
class Digest {
 public:
  void Add(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      state_ ^= (value >> (8 * i)) & 0xFF;
      state_ *= 0x100000001B3;
    }
  }
  void Add(const std::string& text) {
    for (const unsigned char c : text) Add(c, 1);
    Add(0xFF, 1);
  }
  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = 0xCBF29CE484222325;
};

// Values that reach every branch of the two roundings: anywhere in the range, a few units from
// a power of ten, a halfway point or 2^120, and decimal texts of up to 22 digits.
Real DrawValue(SplitMix& random) {
  const std::uint64_t kind = random.Below(4);
  const std::uint16_t sign = random.Below(2) != 0 ? 0x8000 : 0;
  if (kind == 0) {
    const auto exponent = static_cast<std::uint16_t>(random.Below(0x7FFF));
    std::uint64_t significand = random.Next();
    significand = exponent == 0 ? significand >> 1 : significand | kIntegerBit;
    return Real::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
  }
  if (kind == 1) {
    const int power = static_cast<int>(random.Below(60)) - 20;
    std::string text = "1E" + std::to_string(power);
    if (random.Below(2) != 0) text = "5E" + std::to_string(power - 3);
    if (random.Below(8) == 0) text = "1329227995784915872903807060280344576";
    const Extended bits = ParseReal(text).value.Bits();
    const std::uint64_t nudge = random.Below(9);
    const std::uint64_t significand =
        random.Below(2) != 0 ? bits.significand + nudge : bits.significand - nudge;
    if ((significand & kIntegerBit) == 0) return Real::FromBits(bits);
    return Real::FromBits(static_cast<std::uint16_t>(sign | bits.signAndExponent), significand);
  }
  std::string text = sign != 0 ? "-" : "";
  const std::uint64_t digits = 1 + random.Below(22);
  const std::uint64_t point = random.Below(digits + 1);
  for (std::uint64_t i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + (random.Below(3) == 0 ? 9 : random.Below(10)));
  }
  if (kind == 3) text += "E" + std::to_string(static_cast<int>(random.Below(80)) - 40);
  return ParseReal(text).value;
}

// Texts of every length and scale, every sixteenth with a stray character somewhere.
std::string DrawText(SplitMix& random) {
  static constexpr char kStrays[] = "0123456789.eE+- x";
  std::string text;
  if (random.Below(2) != 0) text += random.Below(2) != 0 ? '-' : '+';
  const std::uint64_t digits = random.Below(40);
  const std::uint64_t point = random.Below(digits + 2);
  for (std::uint64_t i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + random.Below(10));
  }
  if (random.Below(4) != 0) {
    text += "E" + std::to_string(static_cast<int>(random.Below(10500)) - 5250);
  }
  if (random.Below(16) == 0) {
    // The character is drawn before its place (the order the digest was recorded with).
    const char stray = kStrays[random.Below(sizeof kStrays - 1)];
    text.insert(random.Below(text.size() + 1), 1, stray);
  }
  return text;
}

std::string Shown(const Real& value) {
  char text[40];
  std::snprintf(text, sizeof text, "{0x%04X, 0x%016llX}", value.Bits().signAndExponent,
                static_cast<unsigned long long>(value.Bits().significand));
  return text;
}

// What one parse gave: a fault's message, "invalid", or the bits.
std::string Parsed(const std::string& text) {
  try {
    const ParsedReal parsed = ParseReal(text);
    return parsed.valid ? Shown(parsed.value) : "invalid";
  } catch (const ArithmeticFault& fault) {
    return fault.what();
  }
}

// The digests were recorded from the conversions as they were when they ran on the x87 unit
// with long double and the C library's log10, before the software arithmetic existed: every
// backend and every processor must still give each of these texts and bits. The first
// conversions of each stream are written out, and the digests taken after every 20,000, so that
// a difference is named by its input, or at least by the stretch of inputs it lies in.
TEST(NumberTextTest, ManyConversionsGiveTheRecordedResults) {
  constexpr int kCount = 200'000;
  constexpr int kStretch = 20'000;

  struct Conversion {
    const char* input;
    const char* output;
  };
  // The values drawn (their bits) and the texts written for them.
  constexpr Conversion kFirstFormatted[] = {
      {"{0xC018, 0xBEBC200000000005}", "-50000000.00"},
      {"{0x3FD6, 0x8CBCCC096F5088CA}", "0.00"},
      {"{0xBFA7, 0xD0BAD0DA572BAAF1}", "-0.00"},
      {"{0x4012, 0xE54A1B1A6B1B010D}", "939169.69"},
      {"{0x3FF8, 0xA3D70A3D70A3D705}", "0.01"},
      {"{0x4054, 0xA56FA5B99019A5C8}", "50000000000000000000000000.00"},
      {"{0x4007, 0xC3C5100D94063F87}", "391.54"},
      {"{0xC01B, 0xEA2056EC4FDF3B64}", "-490998493.54"},
  };
  constexpr std::uint64_t kFormatDigests[] = {
      0x1DFAB77AA91123D7, 0x0F96A13EB022B40C, 0x9B219DEB1E24D135, 0x6CE3A4B55E1CA19C,
      0x8C6CCBE94DED01BF, 0x605C8381BA5080E6, 0x3C7A29F3B43F1F98, 0x46974273065FFE4D,
      0xD48FA15F9B15A3A4, 0xEF0CBE326B584D12,
  };
  // The texts drawn and what reading them gives.
  constexpr Conversion kFirstParsed[] = {
      {"6992592.9576514083951846287E-4449", "{0x065A, 0xB270DA265C3384BF}"},
      {"+6E2373", "{0x5ECC, 0xB796A62A31D40CAA}"},
      {"90E02503", "{0x6080, 0x9B302AAC3269263D}"},
      {"-.3901121Ex934", "invalid"},
      {"-2.731E5027", "Floating point overflow"},
      {"314278733266.0601", "{0x4025, 0x9258F1CBA41EC56D}"},
      {"-7115434989130830910970211503334048.12E569", "{0xC7D1, 0xC6512BBD14682975}"},
      {"57.0782299E4519", "{0x7AA8, 0xC5CDE22D836E71A0}"},
  };
  constexpr std::uint64_t kParseDigests[] = {
      0x68FAB9EA265D90AF, 0x8262AA9CFE2CA1D6, 0x7AC03F3909884CA9, 0x8C318A520E4BF0B3,
      0xC246E81A6DC2C26F, 0x3E2829B420292004, 0xB7C11B20719A0757, 0x6440584773F85AE7,
      0x3F89A9C84601A555, 0x49C1CD73D2B4393E,
  };

  // Checks a digest at the end of a stretch; true while every stretch so far agrees, and reports
  // the first that does not, with its first input.
  const auto stretchAgrees = [&](const char* stream, int done, std::uint64_t digest,
                                 std::uint64_t recorded, const std::string& firstOfStretch) {
    if (digest == recorded) return true;
    ADD_FAILURE() << stream << ": a result differs among conversions " << done - kStretch << " to "
                  << done - 1 << ", whose first input is " << firstOfStretch;
    return false;
  };

  SplitMix formatRandom(1);
  Digest formatDigest;
  std::string firstOfStretch;
  for (int i = 0; i < kCount; ++i) {
    const Real value = DrawValue(formatRandom);
    const std::string text = FormatFixed(value);
    if (i % kStretch == 0) firstOfStretch = Shown(value);
    if (i < static_cast<int>(std::size(kFirstFormatted))) {
      EXPECT_EQ(Shown(value), kFirstFormatted[i].input) << "the value drawn " << i;
      EXPECT_EQ(text, kFirstFormatted[i].output) << "FormatFixed of " << Shown(value);
    }
    formatDigest.Add(text);
    if ((i + 1) % kStretch == 0 && !stretchAgrees("FormatFixed", i + 1, formatDigest.state(),
                                                  kFormatDigests[i / kStretch], firstOfStretch)) {
      break;
    }
  }

  SplitMix parseRandom(2);
  Digest parseDigest;
  for (int i = 0; i < kCount; ++i) {
    const std::string text = DrawText(parseRandom);
    if (i % kStretch == 0) firstOfStretch = "\"" + text + "\"";
    if (i < static_cast<int>(std::size(kFirstParsed))) {
      EXPECT_EQ(text, kFirstParsed[i].input) << "the text drawn " << i;
      EXPECT_EQ(Parsed(text), kFirstParsed[i].output) << "ParseReal of \"" << text << "\"";
    }
    try {
      const ParsedReal parsed = ParseReal(text);
      parseDigest.Add(parsed.valid ? 1 : 0, 1);
      if (parsed.valid) {
        parseDigest.Add(parsed.value.Bits().signAndExponent, 2);
        parseDigest.Add(parsed.value.Bits().significand, 8);
      }
    } catch (const ArithmeticFault& fault) {
      parseDigest.Add(fault.what());
    }
    if ((i + 1) % kStretch == 0 && !stretchAgrees("ParseReal", i + 1, parseDigest.state(),
                                                  kParseDigests[i / kStretch], firstOfStretch)) {
      break;
    }
  }
}

}  // namespace
}  // namespace pramik
