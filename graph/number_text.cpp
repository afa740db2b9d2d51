#include "graph/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace pramik {
namespace {

// 10^0 .. 10^31, and 10^(32 * 2^j) for j = 0 .. 7. Every power of ten a scale needs is made from
// one entry of the first table and a product of entries of the second.
constexpr std::array<long double, 32> kSmallPowers = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr std::array<long double, 8> kLargePowers = {1e32L,  1e64L,   1e128L,  1e256L,
                                                     1e512L, 1e1024L, 1e2048L, 1e4096L};

// From here on a scale no longer needs the tables: the result is infinite or zero outright.
constexpr std::int64_t kScaleLimit = 5120;
// Exponent digits beyond what any scale can use only need to keep the value past the limit.
constexpr std::int64_t kSaturatedExponent = 1'000'000'000;

// The value times 10^scale (scale > 0) or divided by 10^-scale (scale < 0), one tabulated factor
// at a time, each step rounded and checked.
Real ApplyScale(Real value, std::int64_t scale) {
  const bool divide = scale < 0;
  std::int64_t remaining = divide ? -scale : scale;
  auto apply = [&](long double factor) {
    value = divide ? value / Real(factor) : value * Real(factor);
  };
  apply(kSmallPowers[static_cast<std::size_t>(remaining & 31)]);
  remaining >>= 5;
  for (std::size_t j = 0; remaining != 0; ++j, remaining >>= 1) {
    if ((remaining & 1) != 0) apply(kLargePowers[j]);
  }
  return value;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

ParsedReal ParseReal(std::string_view text) {
  std::size_t at = 0;
  const std::size_t end = text.size();
  while (at < end && text[at] == ' ') ++at;
  bool negative = false;
  if (at < end && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at == end) return {};

  const Real ten(10);
  Real accumulator;
  std::int64_t fractionDigits = 0;
  for (; at < end && IsDigit(text[at]); ++at) {
    accumulator = accumulator * ten + Real(text[at] - '0');
  }
  if (at < end && text[at] == '.') {
    for (++at; at < end && IsDigit(text[at]); ++at) {
      accumulator = accumulator * ten + Real(text[at] - '0');
      if (fractionDigits < kSaturatedExponent) ++fractionDigits;
    }
  }

  std::int64_t exponent = 0;
  if (at < end && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negativeExponent = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) {
      negativeExponent = text[at] == '-';
      ++at;
    }
    if (at == end || !IsDigit(text[at])) return {};
    for (; at < end && IsDigit(text[at]); ++at) {
      if (exponent < kSaturatedExponent) exponent = exponent * 10 + (text[at] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (at != end) return {};

  // Both terms are saturated well inside 64 bits, so the difference cannot overflow.
  const std::int64_t scale = exponent - fractionDigits;
  if (scale >= kScaleLimit) {
    accumulator = Real(std::numeric_limits<long double>::infinity());
  } else if (scale <= -kScaleLimit) {
    accumulator = Real();
  } else if (scale != 0) {
    accumulator = ApplyScale(accumulator, scale);
  }
  return {negative ? -accumulator : accumulator, true};
}

namespace {

constexpr long double kExponentFormFrom = 0x1p120L;
constexpr std::uint64_t kEighteenDigits = 1'000'000'000'000'000'000ULL;  // 10^18

// The magnitude rounded to 18 digits counted from the first digit of its integer part: digits
// holds those 18 digits (leading zeros included below 1) and the value is digits * 10^(e - 17).
struct EighteenDigits {
  std::array<int, 18> digits{};
  int e = 0;
};

// m divided by 10^e, the same way a scale divides. Raw extended arithmetic: the magnitude is
// finite and the quotient lies within a factor of ten of 1, so nothing here can fault.
long double DivideByPowerOfTen(long double m, int e) {
  m /= kSmallPowers[static_cast<std::size_t>(e & 31)];
  int remaining = e >> 5;
  for (std::size_t j = 0; remaining != 0; ++j, remaining >>= 1) {
    if ((remaining & 1) != 0) m /= kLargePowers[j];
  }
  return m;
}

EighteenDigits RoundToEighteenDigits(long double m) {
  EighteenDigits result;
  int e = 0;
  if (m >= 10.0L) {
    e = static_cast<int>(std::floor(std::log10(m)));
    // log10 may be one off either way right next to a power of ten.
    while (e > 0 && DivideByPowerOfTen(m, e) < 1.0L) --e;
    while (DivideByPowerOfTen(m, e) >= 10.0L) ++e;
  }
  long double scaled = std::nearbyint(DivideByPowerOfTen(m, e) * 1e17L);
  std::uint64_t value = static_cast<std::uint64_t>(scaled);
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
  const long double v = value.value();
  const bool negative = std::signbit(v);
  if (std::isnan(v)) return " Nan";
  if (std::isinf(v)) return negative ? "-Inf" : "+Inf";
  const long double m = std::fabs(v);
  const EighteenDigits rounded = RoundToEighteenDigits(m);
  return m >= kExponentFormFrom ? ExponentForm(negative, rounded) : FixedForm(negative, rounded);
}

}  // namespace pramik
