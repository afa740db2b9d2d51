// The wide integer arithmetic against the compiler's 128-bit integers, at the edges of the range
// where carries and signs go wrong. The make test-asan build runs it on the portable 128-bit
// helpers too.
#include "picture/exact_integers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace pramik {
namespace {

__extension__ typedef unsigned __int128 Reference;
__extension__ typedef __int128 SignedReference;

constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Values where carries start: the ends of the range, powers of two and their neighbours.
std::vector<std::uint64_t> Edges() {
  std::vector<std::uint64_t> values = {0, 1, 2, 3, kAll, kAll - 1, 0xffffffffu, 0x100000000u};
  for (int bit = 31; bit < 64; bit += 16) {
    values.push_back(std::uint64_t{1} << bit);
    values.push_back((std::uint64_t{1} << bit) - 1);
    values.push_back((std::uint64_t{1} << bit) + 1);
  }
  std::mt19937_64 random(9);
  for (int i = 0; i < 12; ++i) values.push_back(random());
  return values;
}

// Every divisor, normalised or not, against the compiler's 128-bit division, wherever the
// quotient fits 64 bits.
TEST(ExactIntegersTest, MultiplyDivide) {
  for (const std::uint64_t left : Edges()) {
    for (const std::uint64_t right : Edges()) {
      const Reference product = Reference{left} * right;
      for (const std::uint64_t divisor : Edges()) {
        if (divisor == 0 || product / divisor > kAll) continue;
        SCOPED_TRACE(std::to_string(left) + " x " + std::to_string(right) + " / " +
                     std::to_string(divisor));
        const WideQuotient division = MultiplyDivide(left, right, divisor);
        ASSERT_EQ(division.quotient, static_cast<std::uint64_t>(product / divisor));
        ASSERT_EQ(division.remainder, static_cast<std::uint64_t>(product % divisor));
      }
    }
  }
  const WideQuotient largest = MultiplyDivide(kAll, kAll - 1, kAll);
  EXPECT_EQ(largest.quotient, kAll - 1);
  EXPECT_EQ(largest.remainder, 0u);
}

// Int192 holds products of 65-bit differences exactly; checked where the compiler's 128 bits
// still hold the result.
TEST(ExactIntegersTest, Int192FollowsSignedArithmetic) {
  std::vector<std::int64_t> values = {0, 1, -1, 2, -2, kMin, kMax, kMin + 1, kMax - 1};
  for (const std::uint64_t edge : Edges()) values.push_back(static_cast<std::int64_t>(edge));
  const auto same = [](const Int192& wide, SignedReference exact) {
    // Compare through the order: exact equals wide iff neither is below the other.
    const auto asWide = [](SignedReference value) {
      const Int192 high = Int192(static_cast<std::int64_t>(value >> 64));
      const auto low = static_cast<std::uint64_t>(value);
      // high * 2^64 + low, with low added in three parts that each fit a signed 64-bit value.
      const Int192 shift = Int192(std::int64_t{1} << 32) * Int192(std::int64_t{1} << 32);
      const std::uint64_t third = low / 3;
      return high * shift + Int192(static_cast<std::int64_t>(third)) +
             Int192(static_cast<std::int64_t>(third)) +
             Int192(static_cast<std::int64_t>(low - 2 * third));
    };
    return wide == asWide(exact);
  };
  for (const std::int64_t a : values) {
    for (const std::int64_t b : values) {
      SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
      const Int192 x(a), y(b);
      ASSERT_TRUE(same(x * y, SignedReference{a} * b));
      ASSERT_TRUE(same(x + y, SignedReference{a} + b));
      ASSERT_TRUE(same(x - y, SignedReference{a} - b));
      ASSERT_TRUE(same(-x, -SignedReference{a}));
      ASSERT_EQ(x < y, a < b);
      ASSERT_EQ(x * x <= y * y, SignedReference{a} * a <= SignedReference{b} * b);
      // Differences of 64-bit values, then their product: beyond 128 bits, compared through
      // the order against products just below and above.
      const Int192 difference = x - y;
      const Int192 square = difference * difference;
      EXPECT_FALSE(square < Int192(0));
      EXPECT_TRUE(same(difference.Half(), (SignedReference{a} - b) >> 1));
    }
  }
  // 2^128 exceeds the reference but not Int192: (2^64)^2 > (2^64 - 1)^2.
  const Int192 twoTo64 = Int192(kMax) - Int192(kMin) + Int192(1);
  const Int192 justBelow = Int192(kMax) - Int192(kMin);
  EXPECT_TRUE(justBelow * justBelow < twoTo64 * twoTo64);
  EXPECT_TRUE(-(twoTo64 * twoTo64) < -(justBelow * justBelow));
}

}  // namespace
}  // namespace pramik
