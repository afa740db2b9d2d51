#include "graph/real.h"

#include <cmath>

namespace pramik {
namespace {

[[noreturn]] void Overflow() {
  throw FloatingPointOverflow();
}
[[noreturn]] void Invalid() {
  throw InvalidFloatingPointOperation();
}
[[noreturn]] void DivisionByZero() {
  throw FloatingPointDivisionByZero();
}

// The common check of + - *: a NaN result is an invalid operation; an infinite result of two
// finite operands is an overflow. An infinite operand gives an exact infinite result, no fault.
Real Checked(long double result, long double left, long double right) {
  if (std::isnan(result)) Invalid();
  if (std::isinf(result) && std::isfinite(left) && std::isfinite(right)) Overflow();
  return Real(result);
}

void CheckComparable(Real left, Real right) {
  if (left.IsNaN() || right.IsNaN()) Invalid();
}

constexpr long double kTwoTo63 = 9223372036854775808.0L;

std::int64_t ToInt64(long double integral) {
  // -2^63 itself fits; 2^63 does not.
  if (!(integral >= -kTwoTo63 && integral < kTwoTo63)) Invalid();
  return static_cast<std::int64_t>(integral);
}

}  // namespace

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
  return Checked(left.value_ + right.value_, left.value_, right.value_);
}

Real operator-(Real left, Real right) {
  return Checked(left.value_ - right.value_, left.value_, right.value_);
}

Real operator*(Real left, Real right) {
  return Checked(left.value_ * right.value_, left.value_, right.value_);
}

Real operator/(Real left, Real right) {
  if (right.value_ == 0.0L) {
    if (left.value_ == 0.0L || std::isnan(left.value_)) Invalid();
    // An infinity divided by zero stays an exact infinity, as on the floating-point unit.
    if (std::isfinite(left.value_)) DivisionByZero();
  }
  return Checked(left.value_ / right.value_, left.value_, right.value_);
}

Real Abs(Real operand) {
  return Real(std::fabs(operand.value_));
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
  if (!value.IsFinite()) Invalid();
  // rint rounds in the current mode, which this program never changes from nearest-even; unlike
  // nearbyint it may raise the inexact flag, which nothing reads, and it is many times faster.
  return ToInt64(std::rint(value.value()));
}

std::int64_t TruncToInt(Real value) {
  if (!value.IsFinite()) Invalid();
  return ToInt64(std::trunc(value.value()));
}

}  // namespace pramik
