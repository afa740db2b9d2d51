// The software arithmetic against the x87, bit for bit and fault for fault, on ten million
// operand pairs for each operation, drawn where rounding, underflow and overflow are hard.
// PRAMIK_DIFFERENTIAL_COUNT in the environment sets another count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "numeric/extended.h"
#include "tests/numeric/x87_reference.h"

namespace pramik {
namespace {

using x87_reference::Operation;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // Below bound, from the top 32 bits: a multiplication instead of a division.
  unsigned Below(unsigned bound) { return static_cast<unsigned>((Next() >> 32) * bound >> 32); }

 private:
  std::uint64_t state_;
};

// Significands whose shapes make rounding hard: random, a few leading bits only (exact products
// and halfway cases), long runs of ones or zeros next to the rounding point, extremes.
std::uint64_t DrawSignificand(Random& random) {
  switch (random.Below(6)) {
    case 0:
    case 1:
      return random.Next() | kIntegerBit;
    case 2: {
      const unsigned width = 1 + random.Below(40);
      return (random.Next() | kIntegerBit) >> (64 - width) << (64 - width);
    }
    case 3: {  // random above a run of ones or zeros at the bottom
      const unsigned run = random.Below(64);
      const std::uint64_t ones = run == 0 ? 0 : ~std::uint64_t{0} >> (64 - run);
      const std::uint64_t top = (random.Next() | kIntegerBit) & ~ones;
      return random.Below(2) != 0 ? top | ones : top;
    }
    case 4:
      return kIntegerBit | (random.Next() >> (1 + random.Below(63)));
    default:
      return random.Below(2) != 0 ? kIntegerBit : ~std::uint64_t{0};
  }
}

std::uint16_t Sign(Random& random) {
  return random.Below(2) != 0 ? soft::kSignBit : 0;
}

Extended WithSign(std::uint16_t sign, int exponent, std::uint64_t significand) {
  return {static_cast<std::uint16_t>(sign | exponent), significand};
}

// One operand: anywhere in the range, at the bottom (denormals, the smallest normals), at the
// top, small integers and halves, the special values, or any 80 bits at all (the x87's
// non-canonical encodings included).
Extended DrawOperand(Random& random) {
  const std::uint16_t sign = Sign(random);
  const unsigned kind = random.Below(100);
  if (kind < 30) return WithSign(sign, 1 + random.Below(0x7FFE), DrawSignificand(random));
  if (kind < 45) {
    if (random.Below(2) != 0) return WithSign(sign, 1 + random.Below(4), DrawSignificand(random));
    return WithSign(sign, 0, DrawSignificand(random) >> (1 + random.Below(64)));
  }
  if (kind < 55) return WithSign(sign, 0x7FFE - random.Below(4), DrawSignificand(random));
  if (kind < 70) return WithSign(sign, 0x3FFF - 8 + random.Below(80), DrawSignificand(random));
  if (kind < 79) {
    static constexpr Extended kSpecials[] = {{0, 0},
                                             {0, 1},
                                             {1, kIntegerBit},
                                             {0x7FFE, ~std::uint64_t{0}},
                                             {0x7FFF, kIntegerBit},
                                             {0x3FFF, kIntegerBit},
                                             {0x3FFE, kIntegerBit},
                                             {0x3FFF + 63, kIntegerBit},
                                             {0, kIntegerBit - 1}};
    const Extended special = kSpecials[random.Below(std::size(kSpecials))];
    return {static_cast<std::uint16_t>(sign | special.signAndExponent), special.significand};
  }
  if (kind < 80) return {static_cast<std::uint16_t>(random.Next()), random.Next()};  // any bits
  // Around the limits of the integer conversions, 2^62 .. 2^64, and small halves.
  return WithSign(sign, 0x3FFF + (random.Below(2) != 0 ? 61 + random.Below(4) : random.Below(4)),
                  DrawSignificand(random));
}

// The right operand, often tied to the left one: nearly equal (cancellation), 2^64 and more
// apart, or placed so the exact result lands at the overflow threshold or the denormal range.
// For products (forProduct set) the operands are rarely unrelated, which would overflow too
// often to test much else: the products are mostly spread over the range, a tenth are at its
// edges.
Extended DrawRightOperand(Random& random, Extended left, bool forProduct) {
  unsigned kind = random.Below(10);
  if (forProduct) kind = kind < 8 ? 2 : kind == 8 ? 3 : 9;
  const int leftExponent = left.signAndExponent & soft::kExponentMask;
  const std::uint16_t sign = Sign(random);
  auto clamp = [](int exponent) {
    return exponent < 0 ? 0 : exponent > 0x7FFE ? 0x7FFE : exponent;
  };
  if (kind == 0) {  // nearly equal magnitudes
    const std::uint64_t delta =
        random.Below(3) == 0 ? random.Next() >> random.Below(64) : random.Below(5);
    return {static_cast<std::uint16_t>(sign | leftExponent),
            left.significand + (random.Below(2) != 0 ? delta : -delta)};
  }
  if (kind == 1) {  // far apart
    const int distance = 60 + static_cast<int>(random.Below(80));
    const int exponent = random.Below(2) != 0 ? leftExponent - distance : leftExponent + distance;
    return WithSign(sign, clamp(exponent), DrawSignificand(random));
  }
  if (kind == 2 || kind == 3) {
    // The exponent of a product anywhere in the range, or at one of its edges.
    int edge = static_cast<int>(random.Below(0x7FFE + 70)) - 70;
    if (kind == 3) edge = random.Below(2) != 0 ? 0x7FFE : -static_cast<int>(random.Below(66));
    const int offset = static_cast<int>(random.Below(5)) - 2;
    return WithSign(sign, clamp(edge - leftExponent + 16383 + offset), DrawSignificand(random));
  }
  if (kind == 4) {  // a half unit of the left operand, or just below or above it
    switch (random.Below(3)) {
      case 0:
        return WithSign(sign, clamp(leftExponent - 64), kIntegerBit);
      case 1:
        return WithSign(sign, clamp(leftExponent - 65), ~std::uint64_t{0});
      default:
        return WithSign(sign, clamp(leftExponent - 64), kIntegerBit | 1);
    }
  }
  return DrawOperand(random);
}

// Every operation's count of mismatches (the first few reported) and of faults.
class Comparison {
 public:
  void Check(Operation operation, Extended left, Extended right) {
    const x87_reference::Outcome expected = x87_reference::OnX87(operation, left, right);
    const x87_reference::Outcome actual = x87_reference::InSoftware(operation, left, right);
    const auto index = static_cast<std::size_t>(operation);
    ++operations_[index];
    if (expected.fault != Fault::kNone) ++faults_[index];
    if (!(expected == actual) && ++mismatches_[index] <= 10) {
      ADD_FAILURE() << x87_reference::Describe(operation, left, right) << ": x87 "
                    << x87_reference::Describe(expected) << ", software "
                    << x87_reference::Describe(actual);
    }
  }

  void ExpectNoMismatch() const {
    for (const Operation operation : x87_reference::kOperations) {
      const auto index = static_cast<std::size_t>(operation);
      SCOPED_TRACE(x87_reference::Name(operation));
      EXPECT_EQ(mismatches_[index], 0);
      // The draw must reach faults and plain results alike, or it proves little.
      if (operations_[index] >= 100'000 && operation != Operation::kFromInt64) {
        EXPECT_GT(faults_[index], operations_[index] / 1000);
        EXPECT_LT(faults_[index], operations_[index] / 10);
      }
      testing::Test::RecordProperty(std::string("operations ") + x87_reference::Name(operation),
                                    std::to_string(operations_[index]));
      testing::Test::RecordProperty(std::string("faults ") + x87_reference::Name(operation),
                                    std::to_string(faults_[index]));
    }
  }

 private:
  static constexpr std::size_t kCount = std::size(x87_reference::kOperations);
  std::int64_t operations_[kCount] = {};
  std::int64_t faults_[kCount] = {};
  std::int64_t mismatches_[kCount] = {};
};

std::int64_t CountFromEnvironment() {
  const char* text = std::getenv("PRAMIK_DIFFERENTIAL_COUNT");
  return text != nullptr ? std::strtoll(text, nullptr, 10) : 10'000'000;
}

TEST(ExtendedDifferentialTest, SoftwareGivesTheX87sBitsAndFaults) {
  const std::int64_t count = CountFromEnvironment();
  Random random(0x5EED);
  Comparison comparison;
  // One pair serves all the operations of a kind, since drawing costs more than comparing.
  for (std::int64_t i = 0; i < count; ++i) {
    Extended left = DrawOperand(random);
    Extended right = DrawRightOperand(random, left, false);
    for (const Operation operation : {Operation::kAdd, Operation::kSubtract, Operation::kEqual,
                                      Operation::kLess, Operation::kLessOrEqual}) {
      comparison.Check(operation, left, right);
    }

    left = DrawOperand(random);
    right = DrawRightOperand(random, left, true);
    comparison.Check(Operation::kMultiply, left, right);
    // The same result exponent for the quotient: the divisor's exponent mirrored about the bias.
    const int exponent = 2 * 16383 - (right.signAndExponent & soft::kExponentMask);
    comparison.Check(Operation::kDivide, left,
                     {static_cast<std::uint16_t>((right.signAndExponent & soft::kSignBit) |
                                                 std::clamp(exponent, 0, 0x7FFE)),
                      right.significand});

    // Mostly where the integers are, from below one half up to 2^64.
    left = random.Below(20) == 0
               ? DrawOperand(random)
               : WithSign(Sign(random), 0x3FFF - 3 + random.Below(68), DrawSignificand(random));
    comparison.Check(Operation::kRoundToInt, left, right);
    comparison.Check(Operation::kTruncToInt, left, right);

    // The integer is the left significand: of every width, either sign.
    const std::uint64_t magnitude = random.Next() >> random.Below(64);
    left.significand = random.Below(2) != 0 ? 0 - magnitude : magnitude;
    comparison.Check(Operation::kFromInt64, left, right);
  }
  comparison.ExpectNoMismatch();
}

}  // namespace
}  // namespace pramik
