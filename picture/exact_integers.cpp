#include "picture/exact_integers.h"

namespace pramik {

UInt128 MultiplyWide(std::uint64_t left, std::uint64_t right) {
  constexpr std::uint64_t kLowHalf = 0xffffffffu;
  const std::uint64_t a = left >> 32, b = left & kLowHalf;
  const std::uint64_t c = right >> 32, d = right & kLowHalf;
  const std::uint64_t bd = b * d;
  const std::uint64_t ad = a * d;
  const std::uint64_t bc = b * c;
  const std::uint64_t ac = a * c;
  // The middle column: at most three 32-bit halves' worth, below 2^34.
  const std::uint64_t middle = (bd >> 32) + (ad & kLowHalf) + (bc & kLowHalf);
  UInt128 product;
  product.low = (middle << 32) | (bd & kLowHalf);
  product.high = ac + (ad >> 32) + (bc >> 32) + (middle >> 32);
  return product;
}

QuotientAndRemainder DivideWide(UInt128 value, std::uint64_t divisor) {
  if (value.high == 0) return {value.low / divisor, value.low % divisor};
  // Long division, one bit at a time: the remainder stays below the divisor, so with the bit
  // shifted out of it the partial value is below 2^65 and is kept as that bit and 64 bits.
  std::uint64_t remainder = value.high;
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = (remainder >> 63) != 0;
    remainder = (remainder << 1) | ((value.low >> bit) & 1);
    quotient <<= 1;
    if (carry || remainder >= divisor) {
      remainder -= divisor;  // wraps back into range when the carry was set
      quotient |= 1;
    }
  }
  return {quotient, remainder};
}

QuotientAndRemainder MultiplyDivide(std::uint64_t left, std::uint64_t right,
                                    std::uint64_t divisor) {
  return DivideWide(MultiplyWide(left, right), divisor);
}

Int192 operator+(const Int192& left, const Int192& right) {
  Int192 sum;
  std::uint64_t carry = 0;
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t partial = left.limb_[i] + carry;
    const std::uint64_t carried = partial < carry ? 1 : 0;
    sum.limb_[i] = partial + right.limb_[i];
    carry = carried + (sum.limb_[i] < partial ? 1 : 0);
  }
  return sum;
}

Int192 operator-(const Int192& value) {
  Int192 inverted;
  for (int i = 0; i < 3; ++i) inverted.limb_[i] = ~value.limb_[i];
  return inverted + Int192(1);
}

Int192 operator-(const Int192& left, const Int192& right) {
  return left + -right;
}

Int192 operator*(const Int192& left, const Int192& right) {
  // Modulo 2^192 the two's complement product is the unsigned one.
  Int192 product;
  for (int i = 0; i < 3; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; i + j < 3; ++j) {
      const UInt128 partial = MultiplyWide(left.limb_[i], right.limb_[j]);
      std::uint64_t& target = product.limb_[i + j];
      std::uint64_t high = partial.high;
      std::uint64_t sum = target + partial.low;
      high += sum < partial.low ? 1 : 0;
      const std::uint64_t withCarry = sum + carry;
      high += withCarry < sum ? 1 : 0;
      target = withCarry;
      carry = high;
    }
  }
  return product;
}

std::strong_ordering operator<=>(const Int192& left, const Int192& right) {
  const bool leftNegative = (left.limb_[2] >> 63) != 0;
  const bool rightNegative = (right.limb_[2] >> 63) != 0;
  if (leftNegative != rightNegative) {
    return leftNegative ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  for (int i = 2; i >= 0; --i) {
    if (left.limb_[i] != right.limb_[i]) return left.limb_[i] <=> right.limb_[i];
  }
  return std::strong_ordering::equal;
}

Int192 Int192::Half() const {
  Int192 half;
  half.limb_[0] = (limb_[0] >> 1) | (limb_[1] << 63);
  half.limb_[1] = (limb_[1] >> 1) | (limb_[2] << 63);
  half.limb_[2] = (limb_[2] >> 1) | (limb_[2] & (std::uint64_t{1} << 63));
  return half;
}

}  // namespace pramik
