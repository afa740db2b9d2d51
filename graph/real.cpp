#include "graph/real.h"

#if defined(PRAMIK_REAL_X87)
#include <cmath>
#include <cstring>
#endif

namespace pramik {

void ThrowArithmeticFault(Fault fault) {
  switch (fault) {
    case Fault::kOverflow:
      throw FloatingPointOverflow();
    case Fault::kDivisionByZero:
      throw FloatingPointDivisionByZero();
    case Fault::kInvalidOperation:
    case Fault::kNone:
      break;
  }
  throw InvalidFloatingPointOperation();
}

#if defined(PRAMIK_REAL_X87)

Real Real::FromBits(Extended bits) {
  Real real;
  // The first ten bytes are the format; the padding after them means nothing.
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&real.value_);
  std::memcpy(bytes, &bits.significand, sizeof bits.significand);
  std::memcpy(bytes + sizeof bits.significand, &bits.signAndExponent, sizeof bits.signAndExponent);
  return real;
}

Extended Real::Bits() const {
  Extended bits;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value_);
  std::memcpy(&bits.significand, bytes, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, bytes + sizeof bits.significand, sizeof bits.signAndExponent);
  return bits;
}

#else  // PRAMIK_REAL_SOFT

namespace {

template <typename Value>
Value OrThrow(Checked<Value> result) {
  if (result.fault != Fault::kNone) ThrowArithmeticFault(result.fault);
  return result.value;
}

}  // namespace

Real::Real(std::int64_t value) : bits_(soft::FromInt64(value)) {}
Real::Real(double value) : bits_(soft::FromDouble(value)) {}

Real Real::FromBits(Extended bits) {
  Real real;
  real.bits_ = bits;
  return real;
}

Extended Real::Bits() const {
  return bits_;
}

bool Real::IsZero() const {
  return soft::IsZero(bits_);
}
bool Real::IsFinite() const {
  return soft::IsFinite(bits_);
}
bool Real::IsInfinite() const {
  return soft::IsInfinite(bits_);
}
bool Real::IsNaN() const {
  return soft::IsNaN(bits_);
}
bool Real::SignBit() const {
  return soft::SignBit(bits_);
}

Real operator+(Real left, Real right) {
  return Real::FromBits(OrThrow(soft::Add(left.bits_, right.bits_)));
}

Real operator-(Real left, Real right) {
  return Real::FromBits(OrThrow(soft::Subtract(left.bits_, right.bits_)));
}

Real operator*(Real left, Real right) {
  return Real::FromBits(OrThrow(soft::Multiply(left.bits_, right.bits_)));
}

Real operator/(Real left, Real right) {
  return Real::FromBits(OrThrow(soft::Divide(left.bits_, right.bits_)));
}

Real operator-(Real operand) {
  return Real::FromBits(soft::Negate(operand.bits_));
}

Real Abs(Real operand) {
  return Real::FromBits(soft::Abs(operand.bits_));
}

bool operator==(Real left, Real right) {
  return OrThrow(soft::Equal(left.bits_, right.bits_));
}

bool operator<(Real left, Real right) {
  return OrThrow(soft::Less(left.bits_, right.bits_));
}

bool operator<=(Real left, Real right) {
  return OrThrow(soft::LessOrEqual(left.bits_, right.bits_));
}

std::int64_t RoundToInt(Real value) {
  return OrThrow(soft::RoundToInt(value.Bits()));
}

std::int64_t TruncToInt(Real value) {
  return OrThrow(soft::TruncToInt(value.Bits()));
}

#endif

}  // namespace pramik
