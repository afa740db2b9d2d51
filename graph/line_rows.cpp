#include "graph/line_rows.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>

#include "numeric/real.h"

namespace pramik {
namespace {

// Why the estimate decides a row. In column i the extended arithmetic computes, rounding each
// operation to a 64-bit significand,
//   V(i) = fl(fl(1 - fl(fl(fl(fl(a fl(Xmin + fl(fl(i X) / n))) + b) - Ymin) / Y)) r)
// with X and Y the extents it computed in the first column, n the columns and r the row scale;
// the row is V(i) rounded to an integer. Exactly, without rounding, the formula is the affine
//   V*(i) = alpha - beta i,  alpha = r (1 - (a Xmin + b - Ymin) / Y),  beta = r a X / (n Y).
// 1. |V(i) - V*(i)| <= E87, for every i from 0 to n. Each rounding moves a result z by at most
//    u |z|, u = 2^-64, when z is a normal number of the extended format. Every intermediate is
//    one here: the inputs are zero or between 2^-500 and 2^500 in magnitude (else no estimate is
//    made) and n and r are below 2^31, so a non-zero intermediate lies between 2^-2000 and 2^2000
//    (a non-zero sum is at least an ulp of its smaller operand), far inside the format's normal
//    range, and none can overflow, divide by zero or be invalid. Every exact
//    intermediate is affine in i, so its magnitude is at most its triangle bound at i = n: q =
//    |X|, t = |Xmin| + q, y = |a| t + |b|, d = y + |Ymin|, s = d / |Y|, c = 1 + s. Errors carried
//    forward, e_q = 2.0001 u q (the product, then the quotient by n), e_t = u (t + e_q) + e_q, e_m
//    = u |a| (t + e_t) + |a| e_t, e_y = u (y + e_m) + e_m, e_d = u (d + e_y) + e_y, e_s = u (s +
//    e_d / |Y|) + e_d / |Y|, e_c = u (c + e_s) + e_s, and E87 = u r (c + e_c) + r e_c.
// 2. |V_d(i) - V*(i)| <= Ed for the estimate V_d(i) = alpha_d - beta_d i in doubles. alpha_d and
//    beta_d are computed in doubles from the inputs rounded to doubles, each value carried with a
//    bound on its distance from the exact value (an input's is 2^-53 of it; a sum's the operands'
//    bounds plus its own rounding, 2^-53 of the result plus 2^-1000 for the smallest results; a
//    product's |x| e_y + |y| e_x + e_x e_y plus its rounding; a quotient's (|x| e_y + |y| e_x) /
//    (|y| (|y| - e_y)) plus its rounding, made only when |y| > e_y). With the two roundings of
//    the estimate itself, Ed = e_alpha + n e_beta + 2^-53 (n |beta_d| + |alpha_d| + n |beta_d|).
// 3. The bounds are computed in doubles too, from sums, products and quotients of non-negative
//    numbers, starting from the inputs rounded to doubles: some tens of roundings, each of 2^-53,
//    leave each below its exact value by far less than 2^-30 of it; so E = (E87 + Ed) (1 + 2^-30),
//    and at least 2^-40, lies above their exact sum, and the test below, rounded too, keeps more
//    than 3E from one half.
// So where the estimate lies within 1/2 - 4E of an integer k, the extended result lies within 1/2
// of k, and rounds to k, which fits 64 bits as the estimate stays below 2^51. Elsewhere, and for
// any line without an estimate, the column is computed in the extended arithmetic.
constexpr double kExtendedUnit = 0x1p-64;
constexpr double kDoubleUnit = 0x1p-53;
constexpr double kSmallest = 0x1p-1000;
constexpr double kSlack = 1 + 0x1p-30;
constexpr double kLeastBound = 0x1p-40;
constexpr int kModerateExponent = 500;
constexpr std::int64_t kLargestSize = std::int64_t{1} << 31;

// x as a double within 2^-53 of it, for x zero or between 2^-500 and 2^500 in magnitude.
std::optional<double> ModerateDouble(const Real& x) {
  const Extended bits = x.Bits();
  const unsigned exponentField = bits.signAndExponent & soft::kExponentMask;
  if (exponentField == 0 && bits.significand == 0) return 0.0;
  if (!soft::detail::IsNormal(bits)) return std::nullopt;
  // The value is significand * 2^(exponent - 63), the significand's top bit set.
  const int exponent = static_cast<int>(exponentField) - soft::kExponentBias;
  if (exponent < -kModerateExponent || exponent > kModerateExponent) return std::nullopt;
  // The integer's conversion is rounded to nearest, and the scaling by a power of two is exact.
  const double magnitude = std::ldexp(static_cast<double>(bits.significand), exponent - 63);
  return soft::SignBit(bits) ? -magnitude : magnitude;
}

// A double and a bound on its distance from the exact value it stands for.
struct Approximation {
  double value = 0;
  double error = 0;
};

Approximation Rounded(double value, double carried) {
  return {value, carried + kDoubleUnit * std::fabs(value) + kSmallest};
}

Approximation Input(double value) {
  return {value, kDoubleUnit * std::fabs(value)};
}

Approximation Sum(const Approximation& x, const Approximation& y) {
  return Rounded(x.value + y.value, x.error + y.error);
}

Approximation Difference(const Approximation& x, const Approximation& y) {
  return Rounded(x.value - y.value, x.error + y.error);
}

Approximation Product(const Approximation& x, const Approximation& y) {
  return Rounded(x.value * y.value,
                 std::fabs(x.value) * y.error + std::fabs(y.value) * x.error + x.error * y.error);
}

std::optional<Approximation> Quotient(const Approximation& x, const Approximation& y) {
  const double divisor = std::fabs(y.value);
  if (!(divisor > y.error)) return std::nullopt;
  return Rounded(x.value / y.value, (std::fabs(x.value) * y.error + divisor * x.error) /
                                        (divisor * (divisor - y.error)));
}

// The estimate V_d(i) = alpha - beta i, good to halfWidth below one half.
struct RowEstimate {
  double alpha = 0;
  double beta = 0;
  double halfWidth = 0;
};

std::optional<RowEstimate> EstimateRows(const TPlotRequest& request, const Real& xExtent,
                                        const Real& yExtent, std::int64_t columns,
                                        std::int64_t rowScale) {
#if FLT_EVAL_METHOD != 0
  // Doubles computed in a wider format round twice, which the bounds do not allow for.
  return std::nullopt;
#endif
  if (columns < 1 || columns >= kLargestSize || rowScale < 1 || rowScale >= kLargestSize) {
    return std::nullopt;
  }
  const std::optional<double> a = ModerateDouble(request.a), b = ModerateDouble(request.b),
                              xMin = ModerateDouble(request.Xmin),
                              yMin = ModerateDouble(request.Ymin), x = ModerateDouble(xExtent),
                              y = ModerateDouble(yExtent);
  if (!a || !b || !xMin || !yMin || !x || !y || *y == 0) return std::nullopt;
  const double n = static_cast<double>(columns), r = static_cast<double>(rowScale);

  const double u = kExtendedUnit;
  const double yMagnitude = std::fabs(*y);
  const double q = std::fabs(*x), t = std::fabs(*xMin) + q,
               ySum = std::fabs(*a) * t + std::fabs(*b);
  const double d = ySum + std::fabs(*yMin), s = d / yMagnitude, c = 1 + s;
  const double eq = 2.0001 * u * q;
  const double et = u * (t + eq) + eq;
  const double em = u * std::fabs(*a) * (t + et) + std::fabs(*a) * et;
  const double ey = u * (ySum + em) + em;
  const double ed = u * (d + ey) + ey;
  const double es = u * (s + ed / yMagnitude) + ed / yMagnitude;
  const double ec = u * (c + es) + es;
  const double extendedBound = u * r * (c + ec) + r * ec;

  const Approximation one{1, 0}, rows{r, 0}, columnCount{n, 0};
  const std::optional<Approximation> share = Quotient(
      Difference(Sum(Product(Input(*a), Input(*xMin)), Input(*b)), Input(*yMin)), Input(*y));
  const std::optional<Approximation> slope =
      Quotient(Product(Product(rows, Input(*a)), Input(*x)), Product(columnCount, Input(*y)));
  if (!share || !slope) return std::nullopt;
  const Approximation alpha = Product(Difference(one, *share), rows);
  const double reach = n * std::fabs(slope->value);
  const double estimateBound = alpha.error + n * slope->error +
                               kDoubleUnit * (reach + std::fabs(alpha.value) + reach) + kSmallest;

  double bound = (extendedBound + estimateBound) * kSlack;
  if (bound < kLeastBound) bound = kLeastBound;
  // A bound this wide, or not a number at all, would send most columns the long way anyway.
  if (!(bound < 1.0 / 16)) return std::nullopt;
  if (!(std::fabs(alpha.value) + reach < 0x1p51)) return std::nullopt;
  return RowEstimate{alpha.value, slope->value, 0.5 - 4 * bound};
}

}  // namespace

Fault LineRows(const TPlotRequest& request, std::int64_t columns, std::int64_t rowScale,
               std::vector<std::int64_t>& rows) {
  rows.clear();
  // A picture no pixel wide has no column: nothing is computed, so nothing can fault.
  if (columns < 0) return Fault::kNone;
  rows.reserve(static_cast<std::size_t>(columns) + 1);
  try {
    // Integers converted exactly, which cannot fault.
    const Real columnCount(columns);
    const Real scale(rowScale);
    const Real one(1);
    // The first column, which computes the two extents where its formula first needs them.
    const Real xExtent = request.Xmax - request.Xmin;
    const Real firstY = request.a * (request.Xmin + (Real(0) * xExtent) / columnCount) + request.b;
    const Real firstAbove = firstY - request.Ymin;
    const Real yExtent = request.Ymax - request.Ymin;
    rows.push_back(RoundToInt((one - firstAbove / yExtent) * scale));
    const auto row = [&](std::int64_t i) {
      const Real t = request.Xmin + (Real(i) * xExtent) / columnCount;
      const Real above = (request.a * t + request.b) - request.Ymin;
      return RoundToInt((one - above / yExtent) * scale);
    };
    const std::optional<RowEstimate> estimate =
        EstimateRows(request, xExtent, yExtent, columns, rowScale);
    for (std::int64_t i = 1; i <= columns; ++i) {
      if (estimate) {
        const double value = estimate->alpha - estimate->beta * static_cast<double>(i);
        const double nearest = std::nearbyint(value);
        if (std::fabs(value - nearest) <= estimate->halfWidth) {
          rows.push_back(static_cast<std::int64_t>(nearest));
          continue;
        }
      }
      rows.push_back(row(i));
    }
  } catch (const ArithmeticFault& fault) {
    return fault.kind();
  }
  return Fault::kNone;
}

Fault LineRowsColumnByColumn(const TPlotRequest& request, std::int64_t columns,
                             std::int64_t rowScale, std::vector<std::int64_t>& rows) {
  rows.clear();
  try {
    Real xExtent;
    Real yExtent;
    const Real columnCount(columns);
    const Real scale(rowScale);
    const Real one(1);
    for (std::int64_t i = 0; i <= columns; ++i) {
      if (i == 0) xExtent = request.Xmax - request.Xmin;
      const Real product = Real(i) * xExtent;
      const Real quotient = product / columnCount;
      const Real t = request.Xmin + quotient;
      const Real y = request.a * t + request.b;
      const Real above = y - request.Ymin;
      if (i == 0) yExtent = request.Ymax - request.Ymin;
      const Real share = above / yExtent;
      rows.push_back(RoundToInt((one - share) * scale));
    }
  } catch (const ArithmeticFault& fault) {
    return fault.kind();
  }
  return Fault::kNone;
}

}  // namespace pramik
