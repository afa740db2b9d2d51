// The checked arithmetic: each operator's faults, and the two integer conversions.
#include "graph/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace pramik {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kMax = std::numeric_limits<long double>::max();
constexpr long double kDenormMin = std::numeric_limits<long double>::denorm_min();

enum class Op { Add, Subtract, Multiply, Divide };
enum class Fault { None, Overflow, Invalid, DivisionByZero };

Real Apply(Op op, Real left, Real right) {
  switch (op) {
    case Op::Add:
      return left + right;
    case Op::Subtract:
      return left - right;
    case Op::Multiply:
      return left * right;
    case Op::Divide:
      return left / right;
  }
  return Real();
}

// Runs one operation and checks either its exact result or the fault's type and message.
template <typename Action>
void ExpectOutcome(Action action, Fault fault, long double expected) {
  try {
    const long double result = action();
    EXPECT_EQ(fault, Fault::None) << "expected a fault, got " << static_cast<double>(result);
    if (fault == Fault::None) {
      EXPECT_EQ(result, expected);
      EXPECT_EQ(std::signbit(result), std::signbit(expected));
    }
  } catch (const FloatingPointOverflow& f) {
    EXPECT_EQ(fault, Fault::Overflow);
    EXPECT_EQ(std::string(f.what()), "Floating point overflow");
  } catch (const InvalidFloatingPointOperation& f) {
    EXPECT_EQ(fault, Fault::Invalid);
    EXPECT_EQ(std::string(f.what()), "Invalid floating point operation");
  } catch (const FloatingPointDivisionByZero& f) {
    EXPECT_EQ(fault, Fault::DivisionByZero);
    EXPECT_EQ(std::string(f.what()), "Floating point division by zero");
  }
}

struct OperationCase {
  const char* name;
  Op op;
  long double left, right;
  Fault fault;
  long double expected;
};

TEST(RealTest, OperationsRoundOrFault) {
  const OperationCase cases[] = {
      {"exact sum", Op::Add, 1.5L, 2.25L, Fault::None, 3.75L},
      {"tie rounds down to even", Op::Add, 0x1p64L, 1.0L, Fault::None, 0x1p64L},
      {"tie rounds up to even", Op::Add, 0x1p64L, 3.0L, Fault::None, 0x1p64L + 4.0L},
      {"sum past the range", Op::Add, kMax, kMax, Fault::Overflow, 0},
      {"infinity plus finite", Op::Add, kInf, 1.0L, Fault::None, kInf},
      {"infinity minus infinity", Op::Subtract, kInf, kInf, Fault::Invalid, 0},
      {"difference past the range", Op::Subtract, -kMax, kMax, Fault::Overflow, 0},
      {"product past the range", Op::Multiply, 1e4000L, 1e4000L, Fault::Overflow, 0},
      {"zero times infinity", Op::Multiply, 0.0L, kInf, Fault::Invalid, 0},
      {"infinity times finite", Op::Multiply, kInf, -2.0L, Fault::None, -kInf},
      {"underflow is silent", Op::Multiply, kDenormMin, 0.5L, Fault::None, 0.0L},
      {"denormal result", Op::Divide, 0x1p-16382L, 4.0L, Fault::None, 0x1p-16384L},
      {"quotient", Op::Divide, 1.0L, 4.0L, Fault::None, 0.25L},
      {"non-zero by zero", Op::Divide, -3.0L, 0.0L, Fault::DivisionByZero, 0},
      {"non-zero by minus zero", Op::Divide, 3.0L, -0.0L, Fault::DivisionByZero, 0},
      {"zero by zero", Op::Divide, 0.0L, 0.0L, Fault::Invalid, 0},
      {"infinity by infinity", Op::Divide, kInf, -kInf, Fault::Invalid, 0},
      {"infinity by zero", Op::Divide, kInf, 0.0L, Fault::None, kInf},
      {"finite by infinity", Op::Divide, 5.0L, kInf, Fault::None, 0.0L},
      {"quotient past the range", Op::Divide, kMax, 0.5L, Fault::Overflow, 0},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutcome([&] { return Apply(c.op, Real(c.left), Real(c.right)).value(); }, c.fault,
                  c.expected);
  }
}

TEST(RealTest, ProductsAreRoundedInExtendedPrecision) {
  // 1/3 in 64 bits times 3 is exactly 1 after one rounding; in double precision it is not the
  // same path, so this pins the format as well as the order of rounding.
  const Real third = Real(1) / Real(3);
  EXPECT_EQ((third * Real(3)).value(), 1.0L);
  EXPECT_NE(third.value(), static_cast<long double>(1.0 / 3.0));
}

TEST(RealTest, NegationIsExactAndKeepsTheSignOfZero) {
  EXPECT_TRUE((-Real(0.0L)).SignBit());
  EXPECT_FALSE((-Real(-0.0L)).SignBit());
  EXPECT_EQ((-Real(kInf)).value(), -kInf);
}

TEST(RealTest, ComparisonsAreExactAndFaultOnNaN) {
  EXPECT_TRUE(Real(0.0L) == Real(-0.0L));
  EXPECT_TRUE(Real(1.0L) < Real(1.0L + 0x1p-63L));
  EXPECT_FALSE(Real(-kInf) > Real(-kMax));
  const Real nan(std::numeric_limits<long double>::quiet_NaN());
  EXPECT_THROW((void)(nan == Real(1)), InvalidFloatingPointOperation);
  EXPECT_THROW((void)(Real(1) < nan), InvalidFloatingPointOperation);
  EXPECT_THROW((void)(nan <= nan), InvalidFloatingPointOperation);
}

struct IntegerCase {
  long double value;
  Fault fault;
  std::int64_t rounded;
  std::int64_t truncated;
};

TEST(RealTest, RoundAndTruncToInt) {
  const IntegerCase cases[] = {
      {110.5L, Fault::None, 110, 110},
      {111.5L, Fault::None, 112, 111},
      {331.5L, Fault::None, 332, 331},
      {-66.3L, Fault::None, -66, -66},
      {-2.5L, Fault::None, -2, -2},
      {97.2L, Fault::None, 97, 97},
      {-259.2L, Fault::None, -259, -259},
      {-0.7L, Fault::None, -1, 0},
      {76.3L, Fault::None, 76, 76},
      {-0x1p63L, Fault::None, INT64_MIN, INT64_MIN},
      {0x1p63L - 1.0L, Fault::None, INT64_MAX, INT64_MAX},
      {1e19L, Fault::Invalid, 0, 0},
      {0x1p63L, Fault::Invalid, 0, 0},
      {-0x1p63L - 1.0L, Fault::Invalid, 0, 0},
      {kInf, Fault::Invalid, 0, 0},
      {-kInf, Fault::Invalid, 0, 0},
      {std::numeric_limits<long double>::quiet_NaN(), Fault::Invalid, 0, 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.value)));
    ExpectOutcome([&] { return static_cast<long double>(RoundToInt(Real(c.value))); }, c.fault,
                  static_cast<long double>(c.rounded));
    ExpectOutcome([&] { return static_cast<long double>(TruncToInt(Real(c.value))); }, c.fault,
                  static_cast<long double>(c.truncated));
  }
}

TEST(RealTest, RoundToIntRoundsJustBelowTheTopOfTheRange) {
  // 2^63 - 0.5 is not representable next to 2^63; the largest value below 2^63 is 2^63 - 1.
  // A value that rounds up to 2^63 must fault rather than wrap to INT64_MIN.
  EXPECT_THROW(RoundToInt(Real(0x1p63L - 0.5L)), InvalidFloatingPointOperation);
}

}  // namespace
}  // namespace pramik
