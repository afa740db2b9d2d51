// 128-bit products and quotients: the version made of 64-bit halves against known results and
// against the compiler's own 128-bit arithmetic, wherever that exists.
#include "numeric/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pramik {

void PrintTo(const UInt128& value, std::ostream* out) {
  *out << std::hex << value.high << ":" << value.low << std::dec;
}
void PrintTo(const WideQuotient& value, std::ostream* out) {
  *out << std::hex << value.quotient << " rest " << value.remainder << std::dec;
}

namespace {

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

TEST(WideIntegerTest, ProductsFromHalves) {
  const struct {
    std::uint64_t left, right;
    UInt128 product;
  } cases[] = {
      {kAllOnes, kAllOnes, {0xFFFFFFFFFFFFFFFE, 1}},
      {std::uint64_t{1} << 63, 2, {1, 0}},
      {0x123456789ABCDEF0, 0x0FEDCBA987654321, {0x0121FA00AD77D742, 0x2236D88FE5618CF0}},
      {0xFFFFFFFF, 0xFFFFFFFF, {0, 0xFFFFFFFE00000001}},
      {0, kAllOnes, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.left << " * " << c.right);
    EXPECT_EQ(MultiplyWidePortable(c.left, c.right), c.product);
    EXPECT_EQ(MultiplyWide(c.left, c.right), c.product);
  }
}

// The divisor's top bit is set and the high half below it; the cases take the estimate's
// corrections (divisors with a large low half) and the extremes of the quotient.
TEST(WideIntegerTest, QuotientsFromHalves) {
  const struct {
    std::uint64_t high, low, divisor;
    WideQuotient result;
  } cases[] = {
      {0x7FFFFFFFFFFFFFFF, kAllOnes, std::uint64_t{1} << 63, {kAllOnes, 0x7FFFFFFFFFFFFFFF}},
      {0xFFFFFFFFFFFFFFFE, kAllOnes, kAllOnes, {kAllOnes, 0xFFFFFFFFFFFFFFFE}},
      {std::uint64_t{1} << 63, 0, 0x8000000000000001, {0xFFFFFFFFFFFFFFFE, 2}},
      {0x7FFFFFFF00000000,
       0xFFFFFFFF,
       0x80000000FFFFFFFF,
       {0xFFFFFFFC00000009, 0x7FFFFFF400000008}},
      {0, 12345, std::uint64_t{1} << 63, {0, 12345}},
      {0x12345678, 0x9ABCDEF012345678, 0xFFFFFFFF00000001, {0x12345678, 0xACF1356800000000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.high << ":" << c.low << " / " << c.divisor);
    EXPECT_EQ(DivideWidePortable(c.high, c.low, c.divisor), c.result);
    EXPECT_EQ(DivideWide(c.high, c.low, c.divisor), c.result);
  }
}

#if defined(PRAMIK_NATIVE_WIDE_INTEGER)
TEST(WideIntegerTest, HalvesAgreeWithTheCompilersArithmetic) {
  std::uint64_t state = 1;
  const auto next = [&state] {  // xorshift64: enough spread for this
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 1'000'000; ++i) {
    // Runs of zeros and ones in the operands, where the corrections happen.
    const std::uint64_t left = next() >> (i % 64), right = next() | (kAllOnes >> (i % 61));
    ASSERT_EQ(MultiplyWidePortable(left, right), MultiplyWide(left, right));
    const std::uint64_t divisor = right | (std::uint64_t{1} << 63);
    const std::uint64_t high = left % divisor;
    ASSERT_EQ(DivideWidePortable(high, right, divisor), DivideWide(high, right, divisor))
        << std::hex << high << ":" << right << " / " << divisor;
  }
}
#endif

}  // namespace
}  // namespace pramik
