// Exact integer arithmetic beyond 64 bits for the rasteriser, which decides every pixel of a line
// exactly whatever 64-bit coordinates its end points have: such lines need products of two
// 64-bit differences. Built on numeric's 128-bit products and quotients, portable where the
// compiler has no 128-bit type.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "numeric/wide_integer.h"

namespace pramik {

// left * right / divisor and its remainder, exactly, for any non-zero divisor; the quotient must
// fit 64 bits (as it does when left or right is at most the divisor).
WideQuotient MultiplyDivide(std::uint64_t left, std::uint64_t right, std::uint64_t divisor);

// A signed 192-bit integer in two's complement, with the few operations the exact stroke test
// needs. Arithmetic wraps modulo 2^192 like unsigned arithmetic does; the callers' values stay
// far inside the range (differences of 64-bit coordinates below 2^65, their products below 2^130).
class Int192 {
 public:
  constexpr Int192() = default;
  constexpr Int192(std::int64_t value)  // NOLINT: implicit, as for the built-in integers
      : limb_{static_cast<std::uint64_t>(value), value < 0 ? ~std::uint64_t{0} : 0,
              value < 0 ? ~std::uint64_t{0} : 0} {}

  friend Int192 operator+(const Int192& left, const Int192& right);
  friend Int192 operator-(const Int192& left, const Int192& right);
  friend Int192 operator-(const Int192& value);
  friend Int192 operator*(const Int192& left, const Int192& right);
  friend std::strong_ordering operator<=>(const Int192& left, const Int192& right);
  friend bool operator==(const Int192&, const Int192&) = default;

  // Halves, rounded toward minus infinity.
  Int192 Half() const;
  // The value as a 64-bit integer; it must lie in the 64-bit range.
  std::int64_t Narrowed() const { return static_cast<std::int64_t>(limb_[0]); }

 private:
  std::array<std::uint64_t, 3> limb_{};  // least significant first
};

}  // namespace pramik
