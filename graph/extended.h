// The 80-bit extended format as a plain bit pattern, and its arithmetic done in software.
//
// These functions give, bit for bit, what the x87 unit gives with every exception masked and
// rounding to nearest-even at 64-bit precision, and report the program's three arithmetic faults
// as values instead of throwing them. Real uses them as its backend where long double is not the
// extended format; they are compiled on every processor, so the x87 can be held against them.
#pragma once

#include <bit>
#include <cstdint>

namespace pramik {

// The three arithmetic faults, decided from the operands and the exact result.
enum class Fault : std::uint8_t { kNone, kOverflow, kInvalidOperation, kDivisionByZero };

// Sign in bit 15 of signAndExponent, the biased exponent (bias 16383) below it; the significand
// carries its integer bit explicitly, in bit 63.
struct Extended {
  std::uint16_t signAndExponent = 0;
  std::uint64_t significand = 0;
  friend bool operator==(const Extended&, const Extended&) = default;
};

// A result or the fault that replaces it (value is then meaningless).
template <typename Value>
struct Checked {
  Value value{};
  Fault fault = Fault::kNone;
};

namespace soft {

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr Extended kPositiveInfinity{kExponentMask, kIntegerBit};

constexpr bool SignBit(Extended x) {
  return (x.signAndExponent & kSignBit) != 0;
}
constexpr bool IsZero(Extended x) {
  return (x.signAndExponent & kExponentMask) == 0 && x.significand == 0;
}
constexpr bool IsInfinite(Extended x) {
  return (x.signAndExponent & kExponentMask) == kExponentMask && x.significand == kIntegerBit;
}
// Encodings the x87 refuses as operands (unnormals, pseudo-infinities, pseudo-NaNs) behave as
// NaNs in every operation and comparison, so they count as NaNs here.
constexpr bool IsNaN(Extended x) {
  const unsigned exponent = x.signAndExponent & kExponentMask;
  if (exponent == kExponentMask) return x.significand != kIntegerBit;
  return exponent != 0 && (x.significand & kIntegerBit) == 0;
}
constexpr bool IsFinite(Extended x) {
  return !IsInfinite(x) && !IsNaN(x);
}

constexpr Extended Negate(Extended x) {
  return {static_cast<std::uint16_t>(x.signAndExponent ^ kSignBit), x.significand};
}
constexpr Extended Abs(Extended x) {
  return {static_cast<std::uint16_t>(x.signAndExponent & kExponentMask), x.significand};
}

// Exact: every 64-bit integer and every double fits the 64-bit significand.
constexpr Extended FromInt64(std::int64_t value) {
  if (value == 0) return {};
  const bool negative = value < 0;
  // Unsigned negation, so that -2^63 needs no signed overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  return {static_cast<std::uint16_t>((negative ? kSignBit : 0) | (kExponentBias + 63 - shift)),
          magnitude << shift};
}

constexpr Extended FromDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto sign = static_cast<std::uint16_t>(bits >> 63 != 0 ? kSignBit : 0);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    // A NaN arrives quiet, as the x87 loads it.
    const std::uint64_t payload = fraction == 0 ? 0 : (std::uint64_t{1} << 62) | (fraction << 11);
    return {static_cast<std::uint16_t>(sign | kExponentMask), kIntegerBit | payload};
  }
  if (exponent == 0) {
    if (fraction == 0) return {sign, 0};
    const int shift = std::countl_zero(fraction);  // a double's denormal is normal here
    return {static_cast<std::uint16_t>(sign | (kExponentBias + 63 - 1074 - shift)),
            fraction << shift};
  }
  return {static_cast<std::uint16_t>(sign | (exponent - 1023 + kExponentBias)),
          kIntegerBit | (fraction << 11)};
}

Checked<Extended> Add(Extended left, Extended right);
Checked<Extended> Subtract(Extended left, Extended right);
Checked<Extended> Multiply(Extended left, Extended right);
Checked<Extended> Divide(Extended left, Extended right);

// Exact comparisons; zeros of both signs are equal; a NaN is an invalid operation.
Checked<bool> Equal(Extended left, Extended right);
Checked<bool> Less(Extended left, Extended right);
Checked<bool> LessOrEqual(Extended left, Extended right);

// To the nearest integer (ties to even) or toward zero; an invalid operation when the value is
// not finite or the integer does not fit 64 bits.
Checked<std::int64_t> RoundToInt(Extended value);
Checked<std::int64_t> TruncToInt(Extended value);

}  // namespace soft
}  // namespace pramik
