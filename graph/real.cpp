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

// The common check of + - *: a NaN result is an invalid operation; an infinite result of two
// finite operands is an overflow. An infinite operand gives an exact infinite result, no fault.
Real Real::CheckedResult(long double result, long double left, long double right) {
  if (std::isnan(result)) ThrowArithmeticFault(Fault::kInvalidOperation);
  if (std::isinf(result) && std::isfinite(left) && std::isfinite(right)) {
    ThrowArithmeticFault(Fault::kOverflow);
  }
  Real real;
  real.value_ = result;
  return real;
}

namespace {

void CheckComparable(Real left, Real right) {
  if (left.IsNaN() || right.IsNaN()) ThrowArithmeticFault(Fault::kInvalidOperation);
}

constexpr long double kTwoTo63 = 9223372036854775808.0L;

std::int64_t ToInt64(long double integral) {
  // -2^63 itself fits; 2^63 does not.
  if (!(integral >= -kTwoTo63 && integral < kTwoTo63)) {
    ThrowArithmeticFault(Fault::kInvalidOperation);
  }
  return static_cast<std::int64_t>(integral);
}

}  // namespace

Real::Real(std::int64_t value) : value_(static_cast<long double>(value)) {}
Real::Real(double value) : value_(value) {}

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

bool Real::IsZero() const {
  return value_ == 0.0L;
}
bool Real::IsFinite() const {
  return std::isfinite(value_);
}
bool Real::IsInfinite() const {
  return std::isinf(value_);
}
bool Real::IsNaN() const {
  return std::isnan(value_);
}
bool Real::SignBit() const {
  return std::signbit(value_);
}

Real operator+(Real left, Real right) {
  return Real::CheckedResult(left.value_ + right.value_, left.value_, right.value_);
}

Real operator-(Real left, Real right) {
  return Real::CheckedResult(left.value_ - right.value_, left.value_, right.value_);
}

Real operator*(Real left, Real right) {
  return Real::CheckedResult(left.value_ * right.value_, left.value_, right.value_);
}

Real operator/(Real left, Real right) {
  if (right.value_ == 0.0L) {
    if (left.value_ == 0.0L || std::isnan(left.value_)) {
      ThrowArithmeticFault(Fault::kInvalidOperation);
    }
    // An infinity divided by zero stays an exact infinity, as on the floating-point unit.
    if (std::isfinite(left.value_)) ThrowArithmeticFault(Fault::kDivisionByZero);
  }
  return Real::CheckedResult(left.value_ / right.value_, left.value_, right.value_);
}

Real operator-(Real operand) {
  operand.value_ = -operand.value_;
  return operand;
}

Real Abs(Real operand) {
  operand.value_ = std::fabs(operand.value_);
  return operand;
}

bool operator==(Real left, Real right) {
  CheckComparable(left, right);
  return left.value_ == right.value_;
}

bool operator<(Real left, Real right) {
  CheckComparable(left, right);
  return left.value_ < right.value_;
}

bool operator<=(Real left, Real right) {
  CheckComparable(left, right);
  return left.value_ <= right.value_;
}

std::int64_t RoundToInt(Real value) {
  if (!value.IsFinite()) ThrowArithmeticFault(Fault::kInvalidOperation);
  // rint rounds in the current mode, which this program never changes from nearest-even; unlike
  // nearbyint it may raise the inexact flag, which nothing reads, and it is many times faster.
  return ToInt64(std::rint(value.value_));
}

std::int64_t TruncToInt(Real value) {
  if (!value.IsFinite()) ThrowArithmeticFault(Fault::kInvalidOperation);
  return ToInt64(std::trunc(value.value_));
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
