// The 80-bit extended format as a plain bit pattern, and its arithmetic done in software.
//
// These functions give, bit for bit, what the x87 unit gives with every exception masked and
// rounding to nearest-even at 64-bit precision, and report the program's three arithmetic faults
// as values instead of throwing them. Real uses them as its backend where long double is not the
// extended format; they are compiled on every processor, so the x87 can be held against them.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/wide_integer.h"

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
struct [[nodiscard]] Checked {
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

// The arithmetic is inline where both operands and the result are normal, which is nearly every
// operation the drawing does, so that a chain of them needs no calls and keeps its values in
// registers; every other case (zeros, infinities, NaNs, denormals, overflow, odd encodings) goes
// out of line, to the complete operations in the detail namespace, which give the same result
// for any operands.
// Exact comparisons; zeros of both signs are equal; a NaN is an invalid operation.
Checked<bool> Equal(Extended left, Extended right);
Checked<bool> Less(Extended left, Extended right);
Checked<bool> LessOrEqual(Extended left, Extended right);

namespace detail {

Checked<Extended> CompleteAdd(Extended left, Extended right);
Checked<Extended> CompleteMultiply(Extended left, Extended right);
Checked<Extended> CompleteDivide(Extended left, Extended right);
Checked<std::int64_t> CompleteToInteger(Extended value, bool round);

inline constexpr unsigned kLargestExponent = 0x7FFE;
inline constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

constexpr unsigned ExponentField(Extended x) {
  return x.signAndExponent & kExponentMask;
}

// Finite, non-zero, not denormal and canonically encoded: the integer bit is set and the
// exponent field is neither 0 nor all ones.
constexpr bool IsNormal(Extended x) {
  return ExponentField(x) - 1 < kLargestExponent && (x.significand & kIntegerBit) != 0;
}

// Rounds (high + low / 2^64) * 2^(exponent - kExponentBias - 63) to nearest-even, for high with
// its top bit set and exponent at least 1; of low only the top bit and whether the rest is zero
// matter. False when the rounded value is past the largest finite one.
constexpr bool RoundNormal(bool negative, unsigned exponent, std::uint64_t high, std::uint64_t low,
                           Extended& result) {
  if (low > kHalf || (low == kHalf && (high & 1) != 0)) {
    if (++high == 0) {
      high = kIntegerBit;
      ++exponent;
    }
  }
  if (exponent > kLargestExponent) return false;
  result = {static_cast<std::uint16_t>((negative ? kSignBit : 0) | exponent), high};
  return true;
}

}  // namespace detail

inline Checked<Extended> Add(Extended left, Extended right) {
  if (detail::IsNormal(left) && detail::IsNormal(right)) {
    Extended larger = left, smaller = right;
    if (detail::ExponentField(left) < detail::ExponentField(right) ||
        (detail::ExponentField(left) == detail::ExponentField(right) &&
         left.significand < right.significand)) {
      larger = right;
      smaller = left;
    }
    unsigned exponent = detail::ExponentField(larger);
    const unsigned distance = exponent - detail::ExponentField(smaller);
    // Farther apart, only a sticky bit is left of the smaller one: rare enough for the full path.
    if (distance < 64) {
      // The smaller magnitude aligned to the larger, exactly, in 128 bits.
      const std::uint64_t alignedHigh = smaller.significand >> distance;
      const std::uint64_t alignedLow = smaller.significand << (63 - distance) << 1;
      const bool negative = SignBit(larger);
      Extended result;
      if (negative == SignBit(smaller)) {
        std::uint64_t high = larger.significand + alignedHigh;
        std::uint64_t low = alignedLow;
        if (high < alignedHigh) {  // carried out of the top: one place right
          low = (low >> 1) | (high << 63) | (low & 1);
          high = (high >> 1) | kIntegerBit;
          ++exponent;
        }
        if (detail::RoundNormal(negative, exponent, high, low, result)) return {result};
      } else {
        std::uint64_t high = larger.significand - alignedHigh - (alignedLow != 0 ? 1 : 0);
        std::uint64_t low = 0 - alignedLow;
        // A zero high half is cancellation into the low half or to zero: the full path.
        if (high != 0) {
          const unsigned shift = static_cast<unsigned>(std::countl_zero(high));
          high = (high << shift) | (low >> (63 - shift) >> 1);
          low <<= shift;
          if (exponent > shift &&
              detail::RoundNormal(negative, exponent - shift, high, low, result)) {
            return {result};
          }
        }
      }
    }
  }
  return detail::CompleteAdd(left, right);
}

inline Checked<Extended> Subtract(Extended left, Extended right) {
  return Add(left, Negate(right));
}

inline Checked<Extended> Multiply(Extended left, Extended right) {
  if (detail::IsNormal(left) && detail::IsNormal(right)) {
    const bool negative = SignBit(left) != SignBit(right);
    UInt128 product = MultiplyWide(left.significand, right.significand);
    // Both exponents are at least 1, so this is not negative.
    unsigned exponent = detail::ExponentField(left) + detail::ExponentField(right);
    if ((product.high & kIntegerBit) == 0) {
      product.high = (product.high << 1) | (product.low >> 63);
      product.low <<= 1;
    } else {
      ++exponent;
    }
    // Below the normal range the result is a denormal or zero: the full path.
    Extended result;
    if (exponent > kExponentBias && detail::RoundNormal(negative, exponent - kExponentBias,
                                                        product.high, product.low, result)) {
      return {result};
    }
  }
  return detail::CompleteMultiply(left, right);
}

inline Checked<Extended> Divide(Extended left, Extended right) {
  if (detail::IsNormal(left) && detail::IsNormal(right)) {
    const bool negative = SignBit(left) != SignBit(right);
    // The dividend is placed so the quotient has exactly 64 bits.
    unsigned exponent = detail::ExponentField(left) + kExponentBias;
    std::uint64_t high = left.significand;
    std::uint64_t low = 0;
    if (left.significand >= right.significand) {
      low = high << 63;
      high >>= 1;
    } else {
      --exponent;
    }
    const WideQuotient division = DivideWide(high, low, right.significand);
    // The remainder only tells whether the rest is nothing, below, at or above one half.
    std::uint64_t rest = 0;
    if (division.remainder != 0) {
      const std::uint64_t complement = right.significand - division.remainder;
      rest = division.remainder < complement    ? 1
             : division.remainder == complement ? detail::kHalf
                                                : detail::kHalf + 1;
    }
    Extended result;
    if (exponent > detail::ExponentField(right) &&
        detail::RoundNormal(negative, exponent - detail::ExponentField(right), division.quotient,
                            rest, result)) {
      return {result};
    }
  }
  return detail::CompleteDivide(left, right);
}

namespace detail {

// The integer of a normal value whose magnitude is below 2^62, where neither way of rounding can
// leave the 64-bit range; false for the others.
constexpr bool ToSmallInteger(Extended value, bool round, std::int64_t& result) {
  if (!IsNormal(value)) return false;
  // The value is significand / 2^shift.
  const int shift = kExponentBias + 63 - static_cast<int>(ExponentField(value));
  if (shift < 2) return false;
  std::uint64_t magnitude = 0;
  if (shift < 64) {
    magnitude = value.significand >> shift;
    if (round) {
      const std::uint64_t rest = value.significand & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (magnitude & 1) != 0)) ++magnitude;
    }
  } else if (shift == 64) {
    // Between one half and one: one when rounding, unless exactly one half.
    magnitude = round && value.significand > kHalf ? 1 : 0;
  }  // else below one half: zero either way
  const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
  result = SignBit(value) ? -signedMagnitude : signedMagnitude;
  return true;
}

}  // namespace detail

// To the nearest integer (ties to even) or toward zero; an invalid operation when the value is
// not finite or the integer does not fit 64 bits.
inline Checked<std::int64_t> RoundToInt(Extended value) {
  std::int64_t result = 0;
  if (detail::ToSmallInteger(value, true, result)) return {result};
  return detail::CompleteToInteger(value, true);
}

inline Checked<std::int64_t> TruncToInt(Extended value) {
  std::int64_t result = 0;
  if (detail::ToSmallInteger(value, false, result)) return {result};
  return detail::CompleteToInteger(value, false);
}

}  // namespace soft
}  // namespace pramik
