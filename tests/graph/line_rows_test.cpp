// The rows found through the double estimate against every column in the extended arithmetic:
// the same rows, the same fault, for lines chosen to sit on the estimate's edges (exact halves,
// cancellation, the ends of the double range, faults) and for many random ones.
#include "graph/line_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numeric/real.h"

namespace pramik {
namespace {

struct Line {
  Real a, b, Xmin, Xmax, Ymin, Ymax;
};

TPlotRequest RequestOf(const Line& line) {
  TPlotRequest request;
  request.a = line.a;
  request.b = line.b;
  request.Xmin = line.Xmin;
  request.Xmax = line.Xmax;
  request.Ymin = line.Ymin;
  request.Ymax = line.Ymax;
  return request;
}

void ExpectSameRows(const Line& line, std::int64_t columns, std::int64_t rowScale) {
  const TPlotRequest request = RequestOf(line);
  std::vector<std::int64_t> expected, rows;
  const Fault expectedFault = LineRowsColumnByColumn(request, columns, rowScale, expected);
  const Fault fault = LineRows(request, columns, rowScale, rows);
  EXPECT_EQ(fault, expectedFault);
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != expected[i]) {
      ADD_FAILURE() << "column " << i << ": " << rows[i] << " instead of " << expected[i];
      return;
    }
  }
}

Real R(double value) {
  return Real(value);
}

// A full 64-bit significand, which no double holds, scaled by 2^exponent.
Real WideSignificand(std::uint64_t significand, int exponent, bool negative) {
  significand |= std::uint64_t{1} << 63;
  return Real::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + exponent)),
                        significand);
}

struct NamedLine {
  const char* name;
  Line line;
};

TEST(LineRowsTest, EdgesOfTheEstimate) {
  const Real third = R(1) / R(3);
  const std::vector<NamedLine> lines = {
      {"the initial line", {R(-2), R(3), R(-5), R(5), R(-10), R(10)}},
      {"horizontal", {R(0), R(2.5), R(-5), R(5), R(-10), R(10)}},
      {"steep, far off the picture", {R(1e6), R(-7), R(-5), R(5), R(-10), R(10)}},
      // At a row scale of 512 every row is an exact half: ties go to the even row.
      {"exact halves", {R(0), R(0.5 / 32 - 8), R(-8), R(8), R(-8), R(8)}},
      {"halves along a slope", {R(1.0 / 64), R(1.0 / 128), R(-16), R(16), R(-4), R(4)}},
      {"thirds", {third, -third, -third, third, R(-1), R(1)}},
      {"limits with cancellation", {R(3), R(1), R(1e17), R(1e17 + 64), R(3e17), R(3e17 + 512)}},
      {"limits reversed", {R(2), R(1), R(5), R(-5), R(10), R(-10)}},
      {"tiny values", {R(1e-300), R(2e-300), R(-1e-300), R(1e-300), R(-3e-300), R(3e-300)}},
      {"huge values", {R(1e150), R(1e300), R(-1e150), R(1e150), R(-1e301), R(1e301)}},
      {"beyond the doubles",
       {WideSignificand(0x5555, 2000, false), R(0), R(-1), R(1), WideSignificand(1, 3000, true),
        WideSignificand(1, 3000, false)}},
      {"below the doubles",
       {WideSignificand(7, -2000, false), R(0), R(-1), R(1), WideSignificand(1, -1100, true),
        WideSignificand(1, -1100, false)}},
      {"full significands",
       {WideSignificand(0x123456789ABCDEF, 3, true), WideSignificand(0xFEDCBA987654321, -2, false),
        R(-5), R(5), R(-10), R(10)}},
      // Rows past the 64-bit range: the fault where the first such column is.
      {"rows beyond 64 bits", {R(1e18), R(0), R(-5), R(5), R(-1e-3), R(1e-3)}},
      {"no y extent", {R(1), R(0), R(-5), R(5), R(2), R(2)}},
      {"no x extent", {R(1), R(0), R(3), R(3), R(-10), R(10)}},
      {"overflow in the first column",
       {WideSignificand(1, 16000, false), R(0), WideSignificand(1, 16000, true), R(1), R(-1),
        R(1)}},
  };
  struct Size {
    std::int64_t columns, rowScale;
  };
  const std::vector<Size> sizes = {{0, 442},    {1, 442},    {2, 3},     {648, 442},
                                   {1297, 883}, {1024, 512}, {324, 222}, {2595, 1765}};
  for (const NamedLine& named : lines) {
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::string(named.name) + " at " + std::to_string(size.columns) + " x " +
                   std::to_string(size.rowScale));
      ExpectSameRows(named.line, size.columns, size.rowScale);
    }
  }
}

// Dyadic lines at power-of-two sizes land on exact halves and near them over and over; random
// doubles of every magnitude and full significands cover the rest.
TEST(LineRowsTest, RandomLines) {
  std::mt19937_64 random(20261216);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const auto integer = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  const auto dyadic = [&] { return R(static_cast<double>(integer(-512, 512)) / 64); };
  const auto anyMagnitude = [&] {
    return R(uniform(-1, 1) * std::pow(10.0, static_cast<double>(integer(-30, 30))));
  };
  const auto wide = [&] {
    return WideSignificand(random(), static_cast<int>(integer(-8, 8)), integer(0, 1) == 1);
  };
  for (int trial = 0; trial < 3000; ++trial) {
    Line line;
    std::int64_t columns = 0, rowScale = 0;
    switch (trial % 3) {
      case 0:
        line = {dyadic(), dyadic(), dyadic(), dyadic(), dyadic(), dyadic()};
        columns = std::int64_t{1} << integer(0, 10);
        rowScale = std::int64_t{1} << integer(0, 10);
        break;
      case 1: {
        const Real xMin = anyMagnitude(), yMin = anyMagnitude();
        line = {anyMagnitude(),        anyMagnitude(), xMin,
                xMin + anyMagnitude(), yMin,           yMin + anyMagnitude()};
        columns = integer(1, 1300);
        rowScale = integer(1, 900);
        break;
      }
      default:
        line = {wide(), wide(), wide(), wide(), wide(), wide()};
        columns = integer(1, 1300);
        rowScale = integer(1, 900);
        break;
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    ExpectSameRows(line, columns, rowScale);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace pramik
