// Holds the line's rows found through the double estimate against every column computed in the
// extended arithmetic, on lines the fuzzer chooses: the same rows and the same fault.
//
// Input: six operands of ten bytes (the significand, then the sign and exponent, little-endian):
// a, b, Xmin, Xmax, Ymin and Ymax; then two bytes of columns (modulo 3,000) and two of the row
// scale (modulo 2,000), little-endian. Shorter inputs are passed over.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graph/line_rows.h"
#include "numeric/real.h"

namespace {

pramik::Real ReadOperand(const std::uint8_t* data) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = significand << 8 | data[i];
  return pramik::Real::FromBits(static_cast<std::uint16_t>(data[8] | data[9] << 8), significand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kOperands = 6 * 10;
  if (size < kOperands + 4) return 0;
  pramik::TPlotRequest request;
  request.a = ReadOperand(data);
  request.b = ReadOperand(data + 10);
  request.Xmin = ReadOperand(data + 20);
  request.Xmax = ReadOperand(data + 30);
  request.Ymin = ReadOperand(data + 40);
  request.Ymax = ReadOperand(data + 50);
  const std::int64_t columns = (data[kOperands] | data[kOperands + 1] << 8) % 3000;
  const std::int64_t rowScale = (data[kOperands + 2] | data[kOperands + 3] << 8) % 2000;
  std::vector<std::int64_t> expected, rows;
  const pramik::Fault expectedFault =
      pramik::LineRowsColumnByColumn(request, columns, rowScale, expected);
  const pramik::Fault fault = pramik::LineRows(request, columns, rowScale, rows);
  if (fault != expectedFault || rows != expected) {
    std::fprintf(stderr,
                 "%lld columns, row scale %lld: %zu rows and fault %d, expected %zu and %d\n",
                 static_cast<long long>(columns), static_cast<long long>(rowScale), rows.size(),
                 static_cast<int>(fault), expected.size(), static_cast<int>(expectedFault));
    std::abort();
  }
  return 0;
}
