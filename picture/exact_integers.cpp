#include "picture/exact_integers.h"

namespace pramik {

WideQuotient MultiplyDivide(std::uint64_t left, std::uint64_t right, std::uint64_t divisor) {
  const UInt128 product = MultiplyWide(left, right);
  if (product.high == 0) return {product.low / divisor, product.low % divisor};
  // The wide division wants the divisor's top bit set: shift divisor and product alike (the
  // product's high half stays below the divisor, so nothing is shifted out), then the remainder
  // back.
  int shift = 0;
  while ((divisor << shift) >> 63 == 0) ++shift;
  const std::uint64_t high =
      shift == 0 ? product.high : (product.high << shift) | (product.low >> (64 - shift));
  const WideQuotient division = DivideWide(high, product.low << shift, divisor << shift);
  return {division.quotient, division.remainder >> shift};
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
