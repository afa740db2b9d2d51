#include "numeric/extended.h"

#include <bit>
#include <limits>
#include <utility>

#include "numeric/wide_integer.h"

namespace pramik::soft {
namespace {

constexpr int kBias = kExponentBias;
constexpr int kLargestExponent = static_cast<int>(detail::kLargestExponent);
constexpr std::uint64_t kHalf = detail::kHalf;

constexpr Checked<Extended> Faulted(Fault fault) {
  return {Extended{}, fault};
}

constexpr Extended SignedZero(bool negative) {
  return {negative ? kSignBit : std::uint16_t{0}, 0};
}

constexpr Extended SignedInfinity(bool negative) {
  return negative ? Negate(kPositiveInfinity) : kPositiveInfinity;
}

// A finite non-zero value as significand * 2^(exponent - kBias - 63), the significand's top bit
// set. Denormals get an exponent below 1; a pseudo-denormal (exponent field 0 with the integer
// bit set) means the same as exponent 1, which is how the x87 reads it.
struct Normalized {
  int exponent;
  std::uint64_t significand;
};

constexpr Normalized Normalize(Extended x) {
  const int exponent = x.signAndExponent & kExponentMask;
  if (exponent != 0) return {exponent, x.significand};
  const int shift = std::countl_zero(x.significand);
  return {1 - shift, x.significand << shift};
}

// Rounds (high + low / 2^64) * 2^(exponent - kBias - 63), high's top bit set, to nearest-even.
// Of low only the top bit and whether the rest is zero matter. Below the normal range the value
// is first shifted to the denormal's precision and then rounded once, as the x87 does with
// underflow masked; a rounded result past the largest finite value is the overflow fault.
Checked<Extended> RoundAndPack(bool negative, int exponent, std::uint64_t high, std::uint64_t low) {
  if (exponent <= 0) {
    const int shift = 1 - exponent;
    if (shift >= 128) {
      low = (high | low) != 0 ? 1 : 0;
      high = 0;
    } else if (shift >= 64) {
      const int inner = shift - 64;
      const bool sticky = low != 0 || (inner != 0 && (high << (64 - inner)) != 0);
      low = (high >> inner) | (sticky ? 1 : 0);
      high = 0;
    } else {
      const bool sticky = (low << (64 - shift)) != 0;
      low = (low >> shift) | (high << (64 - shift)) | (sticky ? 1 : 0);
      high >>= shift;
    }
    exponent = 0;
  }
  if (low > kHalf || (low == kHalf && (high & 1) != 0)) {
    if (++high == 0) {
      high = kIntegerBit;
      ++exponent;
    } else if (exponent == 0 && high == kIntegerBit) {
      exponent = 1;  // a denormal rounded up into the smallest normal
    }
  }
  if (exponent > kLargestExponent) return Faulted(Fault::kOverflow);
  const auto sign = static_cast<std::uint16_t>(negative ? kSignBit : 0);
  return {Extended{static_cast<std::uint16_t>(sign | exponent), high}};
}

// The same value in its canonical encoding: denormals stay, pseudo-denormals become normals.
Checked<Extended> Canonical(Extended x) {
  const Normalized n = Normalize(x);
  return RoundAndPack(SignBit(x), n.exponent, n.significand, 0);
}

// Magnitudes in the order of their values: the exponent field (a pseudo-denormal's counted as
// 1), then the significand.
int CompareMagnitudes(Extended left, Extended right) {
  const auto key = [](Extended x) {
    const unsigned exponent = x.signAndExponent & kExponentMask;
    return exponent == 0 && (x.significand & kIntegerBit) != 0 ? 1u : exponent;
  };
  const unsigned leftKey = key(left), rightKey = key(right);
  if (leftKey != rightKey) return leftKey < rightKey ? -1 : 1;
  if (left.significand != right.significand) return left.significand < right.significand ? -1 : 1;
  return 0;
}

}  // namespace

namespace detail {

Checked<Extended> CompleteAdd(Extended left, Extended right) {
  if (IsNaN(left) || IsNaN(right)) return Faulted(Fault::kInvalidOperation);
  bool negative = SignBit(left);
  bool otherNegative = SignBit(right);
  if (IsInfinite(left)) {
    if (IsInfinite(right) && negative != otherNegative) {
      return Faulted(Fault::kInvalidOperation);
    }
    return {left};
  }
  if (IsInfinite(right)) return {right};
  if (IsZero(right)) {
    // An exact zero sum is negative only when both zeros are.
    if (IsZero(left)) return {SignedZero(negative && otherNegative)};
    return Canonical(left);
  }
  if (IsZero(left)) return Canonical(right);

  Normalized larger = Normalize(left);
  Normalized smaller = Normalize(right);
  if (larger.exponent < smaller.exponent ||
      (larger.exponent == smaller.exponent && larger.significand < smaller.significand)) {
    std::swap(larger, smaller);
    std::swap(negative, otherNegative);
  }
  // The smaller magnitude aligned to the larger, in 128 bits, the bits shifted out of them kept
  // as one sticky bit.
  const int distance = larger.exponent - smaller.exponent;
  std::uint64_t alignedHigh = 0;
  std::uint64_t alignedLow = 0;
  if (distance == 0) {
    alignedHigh = smaller.significand;
  } else if (distance < 64) {
    alignedHigh = smaller.significand >> distance;
    alignedLow = smaller.significand << (64 - distance);
  } else if (distance < 128) {
    const int inner = distance - 64;
    const bool sticky = inner != 0 && (smaller.significand << (64 - inner)) != 0;
    alignedLow = (smaller.significand >> inner) | (sticky ? 1 : 0);
  } else {
    alignedLow = 1;
  }

  int exponent = larger.exponent;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  if (negative == otherNegative) {
    low = alignedLow;
    high = larger.significand + alignedHigh;
    if (high < alignedHigh) {  // carried out of the top: one place right
      low = (low >> 1) | (high << 63) | (low & 1);
      high = (high >> 1) | kIntegerBit;
      ++exponent;
    }
  } else {
    low = 0 - alignedLow;
    high = larger.significand - alignedHigh - (alignedLow != 0 ? 1 : 0);
    // Exact cancellation gives +0 when rounding to nearest. Massive cancellation happens only
    // for distances of 0 or 1, where the difference is exact in 128 bits.
    if (high == 0 && low == 0) return {SignedZero(false)};
    if (high == 0) {
      high = low;
      low = 0;
      exponent -= 64;
    }
    const int shift = std::countl_zero(high);
    if (shift != 0) {
      high = (high << shift) | (low >> (64 - shift));
      low <<= shift;
      exponent -= shift;
    }
  }
  return RoundAndPack(negative, exponent, high, low);
}

Checked<Extended> CompleteMultiply(Extended left, Extended right) {
  if (IsNaN(left) || IsNaN(right)) return Faulted(Fault::kInvalidOperation);
  const bool negative = SignBit(left) != SignBit(right);
  if (IsInfinite(left) || IsInfinite(right)) {
    if (IsZero(left) || IsZero(right)) return Faulted(Fault::kInvalidOperation);
    return {SignedInfinity(negative)};
  }
  if (IsZero(left) || IsZero(right)) return {SignedZero(negative)};
  const Normalized a = Normalize(left);
  const Normalized b = Normalize(right);
  UInt128 product = MultiplyWide(a.significand, b.significand);
  int exponent = a.exponent + b.exponent - kBias + 1;
  if ((product.high & kIntegerBit) == 0) {
    product.high = (product.high << 1) | (product.low >> 63);
    product.low <<= 1;
    --exponent;
  }
  return RoundAndPack(negative, exponent, product.high, product.low);
}

Checked<Extended> CompleteDivide(Extended left, Extended right) {
  if (IsNaN(left) || IsNaN(right)) return Faulted(Fault::kInvalidOperation);
  const bool negative = SignBit(left) != SignBit(right);
  if (IsInfinite(left)) {
    // An infinity divided by zero stays an exact infinity, as on the x87.
    if (IsInfinite(right)) return Faulted(Fault::kInvalidOperation);
    return {SignedInfinity(negative)};
  }
  if (IsZero(right)) {
    return Faulted(IsZero(left) ? Fault::kInvalidOperation : Fault::kDivisionByZero);
  }
  if (IsZero(left) || IsInfinite(right)) return {SignedZero(negative)};
  const Normalized a = Normalize(left);
  const Normalized b = Normalize(right);
  // The dividend is placed so the quotient has exactly 64 bits.
  int exponent = a.exponent - b.exponent + kBias;
  std::uint64_t high = a.significand;
  std::uint64_t low = 0;
  if (a.significand >= b.significand) {
    low = high << 63;
    high >>= 1;
  } else {
    --exponent;
  }
  const WideQuotient division = DivideWide(high, low, b.significand);
  // The remainder only tells whether the rest is nothing, below, at or above one half.
  std::uint64_t rest = 0;
  if (division.remainder != 0) {
    const std::uint64_t complement = b.significand - division.remainder;
    rest = division.remainder < complement    ? 1
           : division.remainder == complement ? kHalf
                                              : kHalf + 1;
  }
  return RoundAndPack(negative, exponent, division.quotient, rest);
}

Checked<std::int64_t> CompleteToInteger(Extended value, bool round) {
  if (!IsFinite(value)) return {0, Fault::kInvalidOperation};
  if (IsZero(value)) return {0};
  const bool negative = SignBit(value);
  const Normalized n = Normalize(value);
  // The value is significand / 2^shift.
  const int shift = kBias + 63 - n.exponent;
  if (shift <= 0) {
    // 2^63 or more: only -2^63 fits.
    if (shift == 0 && negative && n.significand == kIntegerBit) {
      return {std::numeric_limits<std::int64_t>::min()};
    }
    return {0, Fault::kInvalidOperation};
  }
  std::uint64_t magnitude = 0;
  if (shift <= 64) {
    magnitude = shift == 64 ? 0 : n.significand >> shift;
    const std::uint64_t rest =
        shift == 64 ? n.significand : n.significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (round && (rest > half || (rest == half && (magnitude & 1) != 0))) ++magnitude;
  }  // else below one half: zero either way
  constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
  if (magnitude > (negative ? kLargest + 1 : kLargest)) return {0, Fault::kInvalidOperation};
  // Two's complement wrapping is exact here, -2^63 included.
  return {static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude)};
}

}  // namespace detail

Checked<bool> Equal(Extended left, Extended right) {
  if (IsNaN(left) || IsNaN(right)) return {false, Fault::kInvalidOperation};
  if (IsZero(left) && IsZero(right)) return {true};
  return {SignBit(left) == SignBit(right) && CompareMagnitudes(left, right) == 0};
}

Checked<bool> Less(Extended left, Extended right) {
  if (IsNaN(left) || IsNaN(right)) return {false, Fault::kInvalidOperation};
  if (IsZero(left) && IsZero(right)) return {false};
  const bool negative = SignBit(left);
  if (negative != SignBit(right)) return {negative};
  const int order = CompareMagnitudes(left, right);
  return {negative ? order > 0 : order < 0};
}

Checked<bool> LessOrEqual(Extended left, Extended right) {
  const Checked<bool> less = Less(left, right);
  if (less.fault != Fault::kNone || less.value) return less;
  return Equal(left, right);
}

}  // namespace pramik::soft
