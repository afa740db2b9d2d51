// Extended reals: the one way this program does real arithmetic.
//
// Every value is an 80-bit extended (64-bit significand) and every operation is rounded to
// nearest-even on its own. Overflow, invalid operations and division by zero are faults, thrown
// as exceptions that carry the messages the user sees. Faults are decided from the operands and
// the exact result, never from the floating-point status flags, which the compiler may move
// across the operation that set them.
//
// Two backends give the same bits: the x87 unit, where long double is the extended format
// (PRAMIK_REAL_X87), and the software arithmetic of numeric/extended.h everywhere else
// (PRAMIK_REAL_SOFT). The build chooses one; nothing outside this unit sees which.
#pragma once

#include <cstdint>
#include <exception>

#include "numeric/extended.h"

#if defined(PRAMIK_REAL_X87) == defined(PRAMIK_REAL_SOFT)
#error "Define exactly one of PRAMIK_REAL_X87 and PRAMIK_REAL_SOFT (the build does)"
#endif

#if defined(PRAMIK_REAL_X87)
#include <cmath>
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "The x87 backend needs long double to be the 80-bit extended format");
#endif

namespace pramik {

// The base of the three arithmetic faults; what() is the exact message the fault box shows.
class ArithmeticFault : public std::exception {
 public:
  const char* what() const noexcept override = 0;
  virtual Fault kind() const noexcept = 0;
};

class FloatingPointOverflow final : public ArithmeticFault {
 public:
  const char* what() const noexcept override { return "Floating point overflow"; }
  Fault kind() const noexcept override { return Fault::kOverflow; }
};

class InvalidFloatingPointOperation final : public ArithmeticFault {
 public:
  const char* what() const noexcept override { return "Invalid floating point operation"; }
  Fault kind() const noexcept override { return Fault::kInvalidOperation; }
};

class FloatingPointDivisionByZero final : public ArithmeticFault {
 public:
  const char* what() const noexcept override { return "Floating point division by zero"; }
  Fault kind() const noexcept override { return Fault::kDivisionByZero; }
};

// Throws the exception of a fault; fault must not be Fault::kNone.
[[noreturn]] void ThrowArithmeticFault(Fault fault);

// An extended real. Construction from an integer or a double is exact; the operators round and
// check. NaN never comes out of an operation, since every way to make one faults; only FromBits
// can make one.
class Real {
 public:
  constexpr Real() = default;
  // Every 64-bit integer and every double is exact in a 64-bit significand.
  explicit Real(std::int64_t value);
  explicit Real(int value) : Real(std::int64_t{value}) {}
  explicit Real(double value);

  // Any 80-bit pattern, the x87's non-canonical encodings included.
  static Real FromBits(Extended bits);
  static Real FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return FromBits(Extended{signAndExponent, significand});
  }
  Extended Bits() const;

  bool IsZero() const;
  bool IsFinite() const;
  bool IsInfinite() const;
  bool IsNaN() const;
  bool SignBit() const;

  friend Real operator+(Real left, Real right);
  friend Real operator-(Real left, Real right);
  friend Real operator*(Real left, Real right);
  friend Real operator/(Real left, Real right);
  // Negation only flips the sign bit: exact, never a fault.
  friend Real operator-(Real operand);
  friend Real Abs(Real operand);

  // Comparisons are exact; one that involves a NaN is an invalid operation.
  friend bool operator==(Real left, Real right);
  friend bool operator!=(Real left, Real right) { return !(left == right); }
  friend bool operator<(Real left, Real right);
  friend bool operator>(Real left, Real right) { return right < left; }
  friend bool operator<=(Real left, Real right);
  friend bool operator>=(Real left, Real right) { return right <= left; }

  friend std::int64_t RoundToInt(Real value);
  friend std::int64_t TruncToInt(Real value);

 private:
#if defined(PRAMIK_REAL_X87)
  // The result of + - * /, checked against its operands.
  static Real CheckedResult(long double result, long double left, long double right);
  static std::int64_t ToInt64(long double integral);

  long double value_ = 0.0L;
#else
  template <typename Value>
  static Value OrThrow(Checked<Value> result);

  Extended bits_;
#endif
};

Real Abs(Real operand);

// Nearest integer, a half going to the even one. Invalid operation when the value is not finite
// or the result does not fit a signed 64-bit integer.
std::int64_t RoundToInt(Real value);

// The integer part, toward zero. Invalid operation under the same conditions as RoundToInt.
std::int64_t TruncToInt(Real value);

#if defined(PRAMIK_REAL_X87)
// The x87 backend is defined here, inline, so that a chain of operations keeps its values in the
// unit's registers instead of storing and reloading ten-byte values around every call; only the
// faults leave the line.

// The common check of + - *: a NaN result is an invalid operation; an infinite result of two
// finite operands is an overflow. An infinite operand gives an exact infinite result, no fault.
inline Real Real::CheckedResult(long double result, long double left, long double right) {
  if (std::isnan(result)) ThrowArithmeticFault(Fault::kInvalidOperation);
  if (std::isinf(result) && std::isfinite(left) && std::isfinite(right)) {
    ThrowArithmeticFault(Fault::kOverflow);
  }
  Real real;
  real.value_ = result;
  return real;
}

inline Real::Real(std::int64_t value) : value_(static_cast<long double>(value)) {}
inline Real::Real(double value) : value_(value) {}

inline bool Real::IsZero() const {
  return value_ == 0.0L;
}
inline bool Real::IsFinite() const {
  return std::isfinite(value_);
}
inline bool Real::IsInfinite() const {
  return std::isinf(value_);
}
inline bool Real::IsNaN() const {
  return std::isnan(value_);
}
inline bool Real::SignBit() const {
  return std::signbit(value_);
}

inline Real operator+(Real left, Real right) {
  return Real::CheckedResult(left.value_ + right.value_, left.value_, right.value_);
}
inline Real operator-(Real left, Real right) {
  return Real::CheckedResult(left.value_ - right.value_, left.value_, right.value_);
}
inline Real operator*(Real left, Real right) {
  return Real::CheckedResult(left.value_ * right.value_, left.value_, right.value_);
}
inline Real operator/(Real left, Real right) {
  if (right.value_ == 0.0L) {
    if (left.value_ == 0.0L || std::isnan(left.value_)) {
      ThrowArithmeticFault(Fault::kInvalidOperation);
    }
    // An infinity divided by zero stays an exact infinity, as on the floating-point unit.
    if (std::isfinite(left.value_)) ThrowArithmeticFault(Fault::kDivisionByZero);
  }
  return Real::CheckedResult(left.value_ / right.value_, left.value_, right.value_);
}
inline Real operator-(Real operand) {
  operand.value_ = -operand.value_;
  return operand;
}
inline Real Abs(Real operand) {
  operand.value_ = std::fabs(operand.value_);
  return operand;
}

inline bool operator==(Real left, Real right) {
  if (left.IsNaN() || right.IsNaN()) ThrowArithmeticFault(Fault::kInvalidOperation);
  return left.value_ == right.value_;
}
inline bool operator<(Real left, Real right) {
  if (left.IsNaN() || right.IsNaN()) ThrowArithmeticFault(Fault::kInvalidOperation);
  return left.value_ < right.value_;
}
inline bool operator<=(Real left, Real right) {
  if (left.IsNaN() || right.IsNaN()) ThrowArithmeticFault(Fault::kInvalidOperation);
  return left.value_ <= right.value_;
}

// -2^63 itself fits; 2^63 does not.
inline std::int64_t Real::ToInt64(long double integral) {
  constexpr long double kTwoTo63 = 9223372036854775808.0L;
  if (!(integral >= -kTwoTo63 && integral < kTwoTo63)) {
    ThrowArithmeticFault(Fault::kInvalidOperation);
  }
  return static_cast<std::int64_t>(integral);
}

inline std::int64_t RoundToInt(Real value) {
  if (!value.IsFinite()) ThrowArithmeticFault(Fault::kInvalidOperation);
  // rint rounds in the current mode, which this program never changes from nearest-even; unlike
  // nearbyint it may raise the inexact flag, which nothing reads, and it is many times faster.
  return Real::ToInt64(std::rint(value.value_));
}
inline std::int64_t TruncToInt(Real value) {
  if (!value.IsFinite()) ThrowArithmeticFault(Fault::kInvalidOperation);
  return Real::ToInt64(std::trunc(value.value_));
}
#else  // PRAMIK_REAL_SOFT
// The software backend is inline too: its common cases are a few integer instructions, and the
// checked results stay in registers instead of passing through memory between calls.

template <typename Value>
inline Value Real::OrThrow(Checked<Value> result) {
  if (result.fault != Fault::kNone) ThrowArithmeticFault(result.fault);
  return result.value;
}

inline Real::Real(std::int64_t value) : bits_(soft::FromInt64(value)) {}
inline Real::Real(double value) : bits_(soft::FromDouble(value)) {}

inline Real Real::FromBits(Extended bits) {
  Real real;
  real.bits_ = bits;
  return real;
}
inline Extended Real::Bits() const {
  return bits_;
}

inline bool Real::IsZero() const {
  return soft::IsZero(bits_);
}
inline bool Real::IsFinite() const {
  return soft::IsFinite(bits_);
}
inline bool Real::IsInfinite() const {
  return soft::IsInfinite(bits_);
}
inline bool Real::IsNaN() const {
  return soft::IsNaN(bits_);
}
inline bool Real::SignBit() const {
  return soft::SignBit(bits_);
}

inline Real operator+(Real left, Real right) {
  return Real::FromBits(Real::OrThrow(soft::Add(left.bits_, right.bits_)));
}
inline Real operator-(Real left, Real right) {
  return Real::FromBits(Real::OrThrow(soft::Subtract(left.bits_, right.bits_)));
}
inline Real operator*(Real left, Real right) {
  return Real::FromBits(Real::OrThrow(soft::Multiply(left.bits_, right.bits_)));
}
inline Real operator/(Real left, Real right) {
  return Real::FromBits(Real::OrThrow(soft::Divide(left.bits_, right.bits_)));
}
inline Real operator-(Real operand) {
  return Real::FromBits(soft::Negate(operand.bits_));
}
inline Real Abs(Real operand) {
  return Real::FromBits(soft::Abs(operand.bits_));
}

inline bool operator==(Real left, Real right) {
  return Real::OrThrow(soft::Equal(left.bits_, right.bits_));
}
inline bool operator<(Real left, Real right) {
  return Real::OrThrow(soft::Less(left.bits_, right.bits_));
}
inline bool operator<=(Real left, Real right) {
  return Real::OrThrow(soft::LessOrEqual(left.bits_, right.bits_));
}

inline std::int64_t RoundToInt(Real value) {
  return Real::OrThrow(soft::RoundToInt(value.bits_));
}
inline std::int64_t TruncToInt(Real value) {
  return Real::OrThrow(soft::TruncToInt(value.bits_));
}
#endif

}  // namespace pramik
