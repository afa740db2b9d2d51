// The checked arithmetic: each operator's faults, and the two integer conversions.
#include "numeric/real.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/numeric/extended_printing.h"

namespace pramik {
namespace {

Real Bits(std::uint16_t signAndExponent, std::uint64_t significand) {
  return Real::FromBits(signAndExponent, significand);
}

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
const Real kInf = Bits(0x7FFF, kIntegerBit);
const Real kMax = Bits(0x7FFE, ~std::uint64_t{0});
const Real kDenormMin = Bits(0, 1);
const Real kSmallestNormal = Bits(1, kIntegerBit);     // 2^-16382
const Real kHuge = Bits(0x3FFF + 13000, kIntegerBit);  // 2^13000: its square overflows
const Real kNaN = Bits(0x7FFF, 0xC000000000000000);

enum class Op { Add, Subtract, Multiply, Divide };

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
template <typename Result, typename Action>
void ExpectOutcome(Action action, Fault fault, Result expected) {
  try {
    const Result result = action();
    EXPECT_EQ(fault, Fault::kNone) << "expected a fault";
    if (fault == Fault::kNone) {
      EXPECT_EQ(result, expected);
    }
  } catch (const FloatingPointOverflow& f) {
    EXPECT_EQ(fault, Fault::kOverflow);
    EXPECT_EQ(std::string(f.what()), "Floating point overflow");
  } catch (const InvalidFloatingPointOperation& f) {
    EXPECT_EQ(fault, Fault::kInvalidOperation);
    EXPECT_EQ(std::string(f.what()), "Invalid floating point operation");
  } catch (const FloatingPointDivisionByZero& f) {
    EXPECT_EQ(fault, Fault::kDivisionByZero);
    EXPECT_EQ(std::string(f.what()), "Floating point division by zero");
  }
}

struct OperationCase {
  const char* name;
  Op op;
  Real left, right;
  Fault fault;
  Real expected;
};

TEST(RealTest, OperationsRoundOrFault) {
  const Fault kNone = Fault::kNone, kOverflow = Fault::kOverflow,
              kInvalid = Fault::kInvalidOperation, kDivisionByZero = Fault::kDivisionByZero;
  const OperationCase cases[] = {
      {"exact sum", Op::Add, Real(1.5), Real(2.25), kNone, Real(3.75)},
      {"tie rounds down to even", Op::Add, Real(0x1p64), Real(1), kNone, Real(0x1p64)},
      {"tie rounds up to even", Op::Add, Real(0x1p64), Real(3), kNone,
       Bits(0x3FFF + 64, kIntegerBit | 2)},
      {"sum past the range", Op::Add, kMax, kMax, kOverflow, Real()},
      {"negative sum past the range", Op::Add, -kMax, -kMax, kOverflow, Real()},
      {"infinity plus finite", Op::Add, kInf, Real(1), kNone, kInf},
      {"finite plus infinity", Op::Add, Real(1), kInf, kNone, kInf},
      {"finite plus minus infinity", Op::Add, kMax, -kInf, kNone, -kInf},
      {"infinity plus infinity", Op::Add, kInf, kInf, kNone, kInf},
      {"zero plus minus zero", Op::Add, Real(0), Real(-0.0), kNone, Real(0)},
      {"minus zero plus minus zero", Op::Add, Real(-0.0), Real(-0.0), kNone, Real(-0.0)},
      {"cancellation gives plus zero", Op::Add, Real(-2.5), Real(2.5), kNone, Real(0)},
      {"infinity minus infinity", Op::Subtract, kInf, kInf, kInvalid, Real()},
      {"difference past the range", Op::Subtract, -kMax, kMax, kOverflow, Real()},
      {"finite minus infinity", Op::Subtract, Real(1), kInf, kNone, -kInf},
      {"finite minus minus infinity", Op::Subtract, -kMax, -kInf, kNone, kInf},
      {"infinity minus finite", Op::Subtract, -kInf, Real(1), kNone, -kInf},
      {"minus zero minus zero", Op::Subtract, Real(-0.0), Real(0), kNone, Real(-0.0)},
      {"denormals subtract exactly", Op::Subtract, kSmallestNormal, kDenormMin, kNone,
       Bits(0, kIntegerBit - 1)},
      {"product past the range", Op::Multiply, kHuge, kHuge, kOverflow, Real()},
      {"negative product past the range", Op::Multiply, -kHuge, kHuge, kOverflow, Real()},
      {"product past the range, other order", Op::Multiply, kHuge, -kHuge, kOverflow, Real()},
      {"zero times infinity", Op::Multiply, Real(0), kInf, kInvalid, Real()},
      {"infinity times zero", Op::Multiply, kInf, Real(-0.0), kInvalid, Real()},
      {"infinity times finite", Op::Multiply, kInf, Real(-2), kNone, -kInf},
      {"infinity times two", Op::Multiply, kInf, Real(2), kNone, kInf},
      {"two times infinity", Op::Multiply, Real(2), kInf, kNone, kInf},
      {"largest times infinity", Op::Multiply, -kMax, kInf, kNone, -kInf},
      {"underflow is silent", Op::Multiply, kDenormMin, Real(0.5), kNone, Real(0)},
      {"underflow keeps the sign", Op::Multiply, kDenormMin, Real(-0.25), kNone, Real(-0.0)},
      {"denormal tie rounds to even", Op::Multiply, Bits(0, 3), Real(0.5), kNone, Bits(0, 2)},
      {"denormal rounds up into the normals", Op::Multiply, Bits(1, ~std::uint64_t{0}), Real(0.5),
       kNone, kSmallestNormal},
      {"denormal result", Op::Divide, kSmallestNormal, Real(4), kNone, Bits(0, kIntegerBit >> 2)},
      {"quotient", Op::Divide, Real(1), Real(4), kNone, Real(0.25)},
      {"non-zero by zero", Op::Divide, Real(-3), Real(0), kDivisionByZero, Real()},
      {"non-zero by minus zero", Op::Divide, Real(3), Real(-0.0), kDivisionByZero, Real()},
      {"zero by zero", Op::Divide, Real(0), Real(0), kInvalid, Real()},
      {"infinity by infinity", Op::Divide, kInf, -kInf, kInvalid, Real()},
      {"infinity by zero", Op::Divide, kInf, Real(0), kNone, kInf},
      {"infinity by finite", Op::Divide, -kInf, Real(2), kNone, -kInf},
      {"finite by infinity", Op::Divide, Real(5), kInf, kNone, Real(0)},
      {"zero by infinity", Op::Divide, Real(0), kInf, kNone, Real(0)},
      {"minus zero by infinity", Op::Divide, Real(-0.0), kInf, kNone, Real(-0.0)},
      {"finite by minus infinity", Op::Divide, Real(5), -kInf, kNone, Real(-0.0)},
      {"quotient past the range", Op::Divide, kMax, Real(0.5), kOverflow, Real()},
      {"tiny by huge underflows", Op::Divide, kDenormMin, kHuge, kNone, Real(0)},
      {"NaN operand", Op::Add, kNaN, Real(1), kInvalid, Real()},
      {"NaN by zero", Op::Divide, kNaN, Real(0), kInvalid, Real()},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutcome([&] { return Apply(c.op, c.left, c.right).Bits(); }, c.fault, c.expected.Bits());
  }
}

TEST(RealTest, ProductsAreRoundedInExtendedPrecision) {
  // 1/3 in 64 bits times 3 is exactly 1 after one rounding; in double precision it is not the
  // same path, so this pins the format as well as the order of rounding.
  const Real third = Real(1) / Real(3);
  EXPECT_EQ((third * Real(3)).Bits(), Real(1).Bits());
  EXPECT_EQ(third.Bits(), (Extended{0x3FFD, 0xAAAAAAAAAAAAAAAB}));
}

TEST(RealTest, ConversionsAreExact) {
  const struct {
    const char* name;
    Real value;
    Extended bits;
  } cases[] = {
      {"zero", Real(0), {0, 0}},
      {"minus zero", Real(-0.0), {0x8000, 0}},
      {"one", Real(1), {0x3FFF, kIntegerBit}},
      {"largest integer",
       Real(std::numeric_limits<std::int64_t>::max()),
       {0x3FFF + 62, ~std::uint64_t{0} << 1}},
      {"smallest integer",
       Real(std::numeric_limits<std::int64_t>::min()),
       {0x8000 | (0x3FFF + 63), kIntegerBit}},
      {"minus three", Real(-3), {0x8000 | 0x4000, 0xC000000000000000}},
      {"double denormal", Real(0x1p-1074), {0x3FFF - 1074, kIntegerBit}},
      {"double max",
       Real(std::numeric_limits<double>::max()),
       {0x3FFF + 1023, ~std::uint64_t{0} << 11}},
      {"double infinity", Real(-std::numeric_limits<double>::infinity()), {0xFFFF, kIntegerBit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.Bits(), c.bits);
    EXPECT_EQ(Real::FromBits(c.bits).Bits(), c.bits);
  }
}

TEST(RealTest, NegationIsExactAndKeepsTheSignOfZero) {
  EXPECT_TRUE((-Real(0)).SignBit());
  EXPECT_FALSE((-Real(-0.0)).SignBit());
  EXPECT_EQ((-kInf).Bits(), (Extended{0xFFFF, kIntegerBit}));
  EXPECT_EQ(Abs(-kMax).Bits(), kMax.Bits());
}

TEST(RealTest, ComparisonsAreExactAndFaultOnNaN) {
  EXPECT_TRUE(Real(0) == Real(-0.0));
  EXPECT_FALSE(Real(0) < Real(-0.0));
  EXPECT_TRUE(Real(-0.0) <= Real(0));
  EXPECT_TRUE(Real(1) < Bits(0x3FFF, kIntegerBit | 1));
  EXPECT_TRUE(-kDenormMin < Real(0));
  EXPECT_TRUE(kDenormMin < kSmallestNormal);
  EXPECT_FALSE(-kInf > -kMax);
  EXPECT_TRUE(kMax < kInf);
  EXPECT_THROW((void)(kNaN == Real(1)), InvalidFloatingPointOperation);
  EXPECT_THROW((void)(Real(1) < kNaN), InvalidFloatingPointOperation);
  EXPECT_THROW((void)(kNaN <= kNaN), InvalidFloatingPointOperation);
}

struct IntegerCase {
  Real value;
  Fault fault;
  std::int64_t rounded;
  std::int64_t truncated;
};

TEST(RealTest, RoundAndTruncToInt) {
  const Fault kNone = Fault::kNone, kInvalid = Fault::kInvalidOperation;
  const IntegerCase cases[] = {
      {Real(110.5), kNone, 110, 110},
      {Real(111.5), kNone, 112, 111},
      {Real(331.5), kNone, 332, 331},
      {Real(-66.3), kNone, -66, -66},
      {Real(-2.5), kNone, -2, -2},
      {Real(97.2), kNone, 97, 97},
      {Real(-259.2), kNone, -259, -259},
      {Real(-0.7), kNone, -1, 0},
      {Real(76.3), kNone, 76, 76},
      {Real(0.5), kNone, 0, 0},
      {Real(-0.5), kNone, 0, 0},
      {Bits(0x3FFE, kIntegerBit | 1), kNone, 1, 0},  // just above one half
      {kDenormMin, kNone, 0, 0},
      {Real(-0x1p63), kNone, INT64_MIN, INT64_MIN},
      {Bits(0x3FFF + 62, ~std::uint64_t{0} << 1), kNone, INT64_MAX, INT64_MAX},  // 2^63 - 1
      {Bits(0x3FFF + 61, ~std::uint64_t{0}), kNone, INT64_MAX / 2 + 1, INT64_MAX / 2},
      {Real(1e19), kInvalid, 0, 0},
      {Real(0x1p63), kInvalid, 0, 0},
      {Bits(0x8000 | (0x3FFF + 63), kIntegerBit | 1), kInvalid, 0, 0},  // -2^63 - 1
      {kMax, kInvalid, 0, 0},
      {kInf, kInvalid, 0, 0},
      {-kInf, kInvalid, 0, 0},
      {kNaN, kInvalid, 0, 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases << ", rounded " << c.rounded);
    ExpectOutcome([&] { return RoundToInt(c.value); }, c.fault, c.rounded);
    ExpectOutcome([&] { return TruncToInt(c.value); }, c.fault, c.truncated);
  }
}

TEST(RealTest, RoundToIntRoundsJustBelowTheTopOfTheRange) {
  // 2^63 - 0.5 lies halfway between 2^63 - 1 and 2^63 and goes to the even one, which does not
  // fit: it must fault rather than wrap to INT64_MIN. Truncated it fits.
  const Real halfBelow = Bits(0x3FFF + 62, ~std::uint64_t{0});
  EXPECT_THROW(RoundToInt(halfBelow), InvalidFloatingPointOperation);
  EXPECT_EQ(TruncToInt(halfBelow), INT64_MAX);
}

}  // namespace
}  // namespace pramik
