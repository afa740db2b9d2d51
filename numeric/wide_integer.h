// 128-bit products and quotients of 64-bit integers, for the software extended arithmetic.
//
// Compilers that have an unsigned 128-bit type use it; the others (MSVC among them) get the same
// results from 64-bit halves. Both versions are always compiled, so the tests can hold them
// against each other; PRAMIK_PORTABLE_WIDE_INTEGER forces the halves everywhere.
#pragma once

#include <cstdint>

namespace pramik {

struct UInt128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend bool operator==(const UInt128&, const UInt128&) = default;
};

struct WideQuotient {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
  friend bool operator==(const WideQuotient&, const WideQuotient&) = default;
};

// The full product, from four 32-bit partial products.
constexpr UInt128 MultiplyWidePortable(std::uint64_t left, std::uint64_t right) {
  const std::uint64_t leftLow = left & 0xFFFFFFFFu, leftHigh = left >> 32;
  const std::uint64_t rightLow = right & 0xFFFFFFFFu, rightHigh = right >> 32;
  const std::uint64_t lowLow = leftLow * rightLow;
  const std::uint64_t highLow = leftHigh * rightLow;
  const std::uint64_t lowHigh = leftLow * rightHigh;
  const std::uint64_t highHigh = leftHigh * rightHigh;
  // The middle column adds three 32-bit numbers: no overflow.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

// (high * 2^64 + low) / divisor for a divisor with its top bit set and high < divisor, so the
// quotient fits 64 bits: two steps of schoolbook division in 32-bit digits, each estimate
// corrected at most twice (Knuth's algorithm D).
constexpr WideQuotient DivideWidePortable(std::uint64_t high, std::uint64_t low,
                                          std::uint64_t divisor) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t divisorHigh = divisor >> 32, divisorLow = divisor & 0xFFFFFFFFu;
  const std::uint64_t lowHigh = low >> 32, lowLow = low & 0xFFFFFFFFu;

  std::uint64_t quotientHigh = high / divisorHigh;
  std::uint64_t rest = high - quotientHigh * divisorHigh;
  while (quotientHigh >= kBase || quotientHigh * divisorLow > kBase * rest + lowHigh) {
    --quotientHigh;
    rest += divisorHigh;
    if (rest >= kBase) break;
  }
  // Below the divisor, so the wrapping 64-bit arithmetic gives it exactly.
  const std::uint64_t middle = high * kBase + lowHigh - quotientHigh * divisor;

  std::uint64_t quotientLow = middle / divisorHigh;
  rest = middle - quotientLow * divisorHigh;
  while (quotientLow >= kBase || quotientLow * divisorLow > kBase * rest + lowLow) {
    --quotientLow;
    rest += divisorHigh;
    if (rest >= kBase) break;
  }
  return {quotientHigh * kBase + quotientLow, middle * kBase + lowLow - quotientLow * divisor};
}

#if defined(__SIZEOF_INT128__) && !defined(PRAMIK_PORTABLE_WIDE_INTEGER)
#define PRAMIK_NATIVE_WIDE_INTEGER 1
__extension__ typedef unsigned __int128 NativeUInt128;

inline UInt128 MultiplyWide(std::uint64_t left, std::uint64_t right) {
  const NativeUInt128 product = NativeUInt128{left} * right;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline WideQuotient DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__x86_64__)
  // The compiler's 128-bit division calls a library routine built for any 128-bit divisor; with
  // high below the divisor the quotient fits 64 bits, and the processor's own 128-by-64 division
  // gives it and the remainder in one instruction. Outside that promise the instruction would
  // trap, so such a call takes the general division below like every other processor.
  if (high < divisor) {
    std::uint64_t quotient = 0, remainder = 0;
    __asm__("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : [divisor] "rm"(divisor), "a"(low), "d"(high)
            : "cc");
    return {quotient, remainder};
  }
#endif
  const NativeUInt128 dividend = (NativeUInt128{high} << 64) | low;
  const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
  // The remainder is below 2^64, so the wrapping product gives it without a second division.
  return {quotient, low - quotient * divisor};
}
#else
inline UInt128 MultiplyWide(std::uint64_t left, std::uint64_t right) {
  return MultiplyWidePortable(left, right);
}

inline WideQuotient DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  return DivideWidePortable(high, low, divisor);
}
#endif

}  // namespace pramik
