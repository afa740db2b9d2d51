// Extended reals: the one way this program does real arithmetic.
//
// Every value is an 80-bit x87 extended (64-bit significand) and every operation is rounded to
// nearest-even on its own. Overflow, invalid operations and division by zero are faults, thrown
// as exceptions that carry the messages the user sees. Faults are detected from the operands and
// the result, never from the floating-point status flags, which the compiler may move across the
// operation that set them.
#pragma once

#include <cstdint>
#include <exception>
#include <limits>

namespace pramik {

static_assert(std::numeric_limits<long double>::digits == 64,
              "Pramik needs long double to be the 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384);

// The base of the three arithmetic faults; what() is the exact message the fault box shows.
class ArithmeticFault : public std::exception {
 public:
  const char* what() const noexcept override = 0;
};

class FloatingPointOverflow final : public ArithmeticFault {
 public:
  const char* what() const noexcept override { return "Floating point overflow"; }
};

class InvalidFloatingPointOperation final : public ArithmeticFault {
 public:
  const char* what() const noexcept override { return "Invalid floating point operation"; }
};

class FloatingPointDivisionByZero final : public ArithmeticFault {
 public:
  const char* what() const noexcept override { return "Floating point division by zero"; }
};

// An extended real. Construction from a long double or an integer is exact; the operators
// round and check. NaN never comes out of an operation, since every way to make one faults.
class Real {
 public:
  constexpr Real() = default;
  constexpr explicit Real(long double value) : value_(value) {}
  // Every 64-bit integer is exact in a 64-bit significand.
  constexpr explicit Real(std::int64_t value) : value_(static_cast<long double>(value)) {}
  constexpr explicit Real(int value) : value_(value) {}

  constexpr long double value() const { return value_; }

  bool IsZero() const { return value_ == 0.0L; }
  bool IsFinite() const;
  bool IsInfinite() const;
  bool IsNaN() const;
  bool SignBit() const;

  friend Real operator+(Real left, Real right);
  friend Real operator-(Real left, Real right);
  friend Real operator*(Real left, Real right);
  friend Real operator/(Real left, Real right);
  // Negation only flips the sign bit: exact, never a fault.
  friend constexpr Real operator-(Real operand) { return Real(-operand.value_); }
  friend Real Abs(Real operand);

  // Comparisons are exact; one that involves a NaN is an invalid operation.
  friend bool operator==(Real left, Real right);
  friend bool operator!=(Real left, Real right) { return !(left == right); }
  friend bool operator<(Real left, Real right);
  friend bool operator>(Real left, Real right) { return right < left; }
  friend bool operator<=(Real left, Real right);
  friend bool operator>=(Real left, Real right) { return right <= left; }

 private:
  long double value_ = 0.0L;
};

// Nearest integer, a half going to the even one. Invalid operation when the value is not finite
// or the result does not fit a signed 64-bit integer.
std::int64_t RoundToInt(Real value);

// The integer part, toward zero. Invalid operation under the same conditions as RoundToInt.
std::int64_t TruncToInt(Real value);

}  // namespace pramik
