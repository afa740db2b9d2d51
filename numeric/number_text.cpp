#include "numeric/number_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pramik {
namespace {

// 10^0 .. 10^31, and 10^(32 * 2^j) for j = 0 .. 7, each the extended value nearest to it (exact
// up to 10^27). Every power of ten a scale needs is made from one entry of the first table and a
// product of entries of the second.
constexpr Extended kSmallPowers[32] = {
    {0x3FFF, 0x8000000000000000},  // 10^0
    {0x4002, 0xA000000000000000},  // 10^1
    {0x4005, 0xC800000000000000},  // 10^2
    {0x4008, 0xFA00000000000000},  // 10^3
    {0x400C, 0x9C40000000000000},  // 10^4
    {0x400F, 0xC350000000000000},  // 10^5
    {0x4012, 0xF424000000000000},  // 10^6
    {0x4016, 0x9896800000000000},  // 10^7
    {0x4019, 0xBEBC200000000000},  // 10^8
    {0x401C, 0xEE6B280000000000},  // 10^9
    {0x4020, 0x9502F90000000000},  // 10^10
    {0x4023, 0xBA43B74000000000},  // 10^11
    {0x4026, 0xE8D4A51000000000},  // 10^12
    {0x402A, 0x9184E72A00000000},  // 10^13
    {0x402D, 0xB5E620F480000000},  // 10^14
    {0x4030, 0xE35FA931A0000000},  // 10^15
    {0x4034, 0x8E1BC9BF04000000},  // 10^16
    {0x4037, 0xB1A2BC2EC5000000},  // 10^17
    {0x403A, 0xDE0B6B3A76400000},  // 10^18
    {0x403E, 0x8AC7230489E80000},  // 10^19
    {0x4041, 0xAD78EBC5AC620000},  // 10^20
    {0x4044, 0xD8D726B7177A8000},  // 10^21
    {0x4048, 0x878678326EAC9000},  // 10^22
    {0x404B, 0xA968163F0A57B400},  // 10^23
    {0x404E, 0xD3C21BCECCEDA100},  // 10^24
    {0x4052, 0x84595161401484A0},  // 10^25
    {0x4055, 0xA56FA5B99019A5C8},  // 10^26
    {0x4058, 0xCECB8F27F4200F3A},  // 10^27
    {0x405C, 0x813F3978F8940984},  // 10^28
    {0x405F, 0xA18F07D736B90BE5},  // 10^29
    {0x4062, 0xC9F2C9CD04674EDF},  // 10^30
    {0x4065, 0xFC6F7C4045812296},  // 10^31
};
constexpr Extended kLargePowers[8] = {
    {0x4069, 0x9DC5ADA82B70B59E},  // 10^32
    {0x40D3, 0xC2781F49FFCFA6D5},  // 10^64
    {0x41A8, 0x93BA47C980E98CE0},  // 10^128
    {0x4351, 0xAA7EEBFB9DF9DE8E},  // 10^256
    {0x46A3, 0xE319A0AEA60E91C7},  // 10^512
    {0x4D48, 0xC976758681750C17},  // 10^1024
    {0x5A92, 0x9E8B3B5DC53D5DE5},  // 10^2048
    {0x7525, 0xC46052028A20979B},  // 10^4096
};

Real SmallPower(std::int64_t exponent) {
  return Real::FromBits(kSmallPowers[static_cast<std::size_t>(exponent)]);
}
Real LargePower(std::size_t j) {
  return Real::FromBits(kLargePowers[j]);
}

// From here on a scale no longer needs the tables: the result is infinite or zero outright.
constexpr std::int64_t kScaleLimit = 5120;
// Exponent digits beyond what any scale can use only need to keep the value past the limit.
constexpr std::int64_t kSaturatedExponent = 1'000'000'000;

// The value times 10^scale (scale > 0) or divided by 10^-scale (scale < 0), one tabulated factor
// at a time, each step rounded and checked.
Real ApplyScale(Real value, std::int64_t scale) {
  const bool divide = scale < 0;
  std::int64_t remaining = divide ? -scale : scale;
  auto apply = [&](Real factor) { value = divide ? value / factor : value * factor; };
  apply(SmallPower(remaining & 31));
  remaining >>= 5;
  for (std::size_t j = 0; remaining != 0; ++j, remaining >>= 1) {
    if ((remaining & 1) != 0) apply(LargePower(j));
  }
  return value;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// ParseReal, calling step() for every look at a character of the text: all it reads of the text
// goes through look.
template <typename Step>
ParsedReal Read(std::string_view text, Step&& step) {
  const auto look = [&](std::size_t i) {
    step();
    return text[i];
  };
  std::size_t at = 0;
  const std::size_t end = text.size();
  while (at < end && look(at) == ' ') ++at;
  bool negative = false;
  if (at < end && (look(at) == '+' || look(at) == '-')) {
    negative = look(at) == '-';
    ++at;
  }
  if (at == end) return {};

  // The whole syntax is decided before a digit is accumulated: a text that is no number is
  // invalid and nothing else, even where its digits alone would overflow.
  const std::size_t integerBegin = at;
  while (at < end && IsDigit(look(at))) ++at;
  const std::size_t integerEnd = at;
  std::size_t fractionBegin = at;
  if (at < end && look(at) == '.') {
    fractionBegin = ++at;
    while (at < end && IsDigit(look(at))) ++at;
  }
  const std::size_t fractionEnd = at;

  std::int64_t exponent = 0;
  if (at < end && (look(at) == 'E' || look(at) == 'e')) {
    ++at;
    bool negativeExponent = false;
    if (at < end && (look(at) == '+' || look(at) == '-')) {
      negativeExponent = look(at) == '-';
      ++at;
    }
    if (at == end || !IsDigit(look(at))) return {};
    for (; at < end && IsDigit(look(at)); ++at) {
      if (exponent < kSaturatedExponent) exponent = exponent * 10 + (look(at) - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (at != end) return {};

  const Real ten(10);
  Real accumulator;
  for (std::size_t i = integerBegin; i < integerEnd; ++i) {
    accumulator = accumulator * ten + Real(look(i) - '0');
  }
  for (std::size_t i = fractionBegin; i < fractionEnd; ++i) {
    accumulator = accumulator * ten + Real(look(i) - '0');
  }
  const std::int64_t fractionDigits = std::min<std::int64_t>(
      static_cast<std::int64_t>(fractionEnd - fractionBegin), kSaturatedExponent);

  // Both terms are saturated well inside 64 bits, so the difference cannot overflow.
  const std::int64_t scale = exponent - fractionDigits;
  if (scale >= kScaleLimit) {
    accumulator = Real::FromBits(soft::kPositiveInfinity);
  } else if (scale <= -kScaleLimit) {
    accumulator = Real();
  } else if (scale != 0) {
    accumulator = ApplyScale(accumulator, scale);
  }
  return {negative ? -accumulator : accumulator, true};
}

}  // namespace

ParsedReal ParseReal(std::string_view text) {
  return Read(text, [] {});
}

std::size_t ParseRealSteps(std::string_view text) {
  std::size_t steps = 0;
  try {
    (void)Read(text, [&steps] { ++steps; });
  } catch (const ArithmeticFault&) {
  }
  return steps;
}

namespace {

constexpr double kExponentFormFrom = 0x1p120;
constexpr std::uint64_t kEighteenDigits = 1'000'000'000'000'000'000ULL;  // 10^18

// The magnitude rounded to 18 digits counted from the first digit of its integer part: digits
// holds those 18 digits (leading zeros included below 1) and the value is digits * 10^(e - 17).
struct EighteenDigits {
  std::array<int, 18> digits{};
  int e = 0;
};

// m divided by 10^e, the same way a scale divides. The magnitude is finite and the quotient lies
// within a factor of ten of 1, so nothing here can fault.
Real DivideByPowerOfTen(Real m, int e) {
  m = m / SmallPower(e & 31);
  int remaining = e >> 5;
  for (std::size_t j = 0; remaining != 0; ++j, remaining >>= 1) {
    if ((remaining & 1) != 0) m = m / LargePower(j);
  }
  return m;
}

EighteenDigits RoundToEighteenDigits(Real m) {
  EighteenDigits result;
  int e = 0;
  const Real one(1), ten(10);
  if (m >= ten) {
    // floor(log10 m) is floor(b * log10 2) or one more, b being m's binary exponent; 78913 / 2^18
    // is log10 2 a little low, so this start is at most one or two short, and the loops settle
    // it on the rounded quotients, as the digits need.
    const int binaryExponent =
        (m.Bits().signAndExponent & soft::kExponentMask) - soft::kExponentBias;
    e = (binaryExponent * 78913) >> 18;
    while (e > 0 && DivideByPowerOfTen(m, e) < one) --e;
    while (DivideByPowerOfTen(m, e) >= ten) ++e;
  }
  // Below 10^18 + 1, so the conversion cannot fault.
  auto value = static_cast<std::uint64_t>(RoundToInt(DivideByPowerOfTen(m, e) * Real(1e17)));
  if (value >= kEighteenDigits) {  // rounding carried into a 19th digit
    value /= 10;
    ++e;
  }
  for (int i = 17; i >= 0; --i) {
    result.digits[static_cast<std::size_t>(i)] = static_cast<int>(value % 10);
    value /= 10;
  }
  result.e = e;
  return result;
}

std::string PadLeft(std::string text) {
  if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
  return text;
}

std::string ExponentForm(bool negative, const EighteenDigits& rounded) {
  int first = rounded.digits[0];
  int second = rounded.digits[1];
  int exponent = rounded.e;
  if (rounded.digits[2] >= 5 && ++second == 10) {
    second = 0;
    if (++first == 10) {
      first = 1;
      ++exponent;
    }
  }
  std::string text;
  text += negative ? '-' : ' ';
  text += static_cast<char>('0' + first);
  text += '.';
  text += static_cast<char>('0' + second);
  text += "E+";
  const std::string digits = std::to_string(exponent);
  text += std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits;
  return text;
}

std::string FixedForm(bool negative, const EighteenDigits& rounded) {
  // The integer digits and the two decimals; digits past the 18th are zeros.
  const int kept = rounded.e + 3;
  std::string digits;
  for (int i = 0; i < kept; ++i) {
    digits += static_cast<char>('0' + (i < 18 ? rounded.digits[static_cast<std::size_t>(i)] : 0));
  }
  // Half away from zero, decided by the one digit after the second decimal.
  if (kept < 18 && rounded.digits[static_cast<std::size_t>(kept)] >= 5) {
    int i = kept - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
      digits[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
    }
  }
  std::string integer = digits.substr(0, digits.size() - 2);
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
  return PadLeft((negative ? "-" : "") + integer + "." + digits.substr(digits.size() - 2));
}

}  // namespace

std::string FormatFixed(Real value) {
  const bool negative = value.SignBit();
  if (value.IsNaN()) return " Nan";
  if (value.IsInfinite()) return negative ? "-Inf" : "+Inf";
  const Real m = Abs(value);
  const EighteenDigits rounded = RoundToEighteenDigits(m);
  return m >= Real(kExponentFormFrom) ? ExponentForm(negative, rounded)
                                      : FixedForm(negative, rounded);
}

}  // namespace pramik
