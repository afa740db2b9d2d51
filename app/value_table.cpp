#include "app/value_table.h"

#include <algorithm>
#include <string_view>

#include "app/drawing_description.h"
#include "app/fault_text.h"
#include "numeric/number_text.h"

namespace pramik {
namespace {

// Division rounding down and up; C++ rounds toward zero.
std::int64_t FloorDivide(std::int64_t value, std::int64_t step) {
  const std::int64_t quotient = value / step;
  return value % step != 0 && value < 0 ? quotient - 1 : quotient;
}

std::int64_t CeilDivide(std::int64_t value, std::int64_t step) {
  const std::int64_t quotient = value / step;
  return value % step != 0 && value > 0 ? quotient + 1 : quotient;
}

// How many multiples of step lie in [lower, upper], less one; up to 2^64 - 1, so unsigned (the
// quotients' difference wraps to its true value).
std::uint64_t MultiplesAfterFirst(std::int64_t lower, std::int64_t upper, std::int64_t step) {
  return static_cast<std::uint64_t>(FloorDivide(upper, step)) -
         static_cast<std::uint64_t>(CeilDivide(lower, step));
}

std::string Quoted(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

std::vector<std::int64_t> TableRows(Real xmin, Real xmax) {
  const std::int64_t lower = TruncToInt(xmin);
  const std::int64_t upper = TruncToInt(xmax);
  std::vector<std::int64_t> rows;
  if (upper < lower) return rows;
  // 1, 2, 5, 10, 20, 50, ...: the whole range of 64-bit integers takes 2 * 10^17, so the steps
  // never pass 5 * 10^18, which fits.
  std::int64_t step = 1;
  for (int next = 0; MultiplesAfterFirst(lower, upper, step) >= kMostTableRows; ++next) {
    step = next % 3 == 1 ? step / 2 * 5 : step * 2;
  }
  const std::uint64_t count = MultiplesAfterFirst(lower, upper, step) + 1;
  // The first multiple lies within [lower, upper], and so does every later one.
  const std::int64_t first = CeilDivide(lower, step) * step;
  rows.reserve(count);
  // Step by step: index × step alone can pass the 64-bit range where first + index × step does
  // not, and the last row is not stepped beyond.
  std::int64_t x = first;
  for (std::uint64_t index = 0; index < count; ++index) {
    rows.push_back(x);
    if (index + 1 < count) x += step;
  }
  return rows;
}

Result<Real, Fault> TableValue(const TPlotRequest& line, std::int64_t x) {
  try {
    return line.a * Real(x) + line.b;
  } catch (const ArithmeticFault& fault) {
    return Unexpected(fault.kind());
  }
}

std::string TableCellText(const Result<Real, Fault>& value) {
  if (value) return FormatFixed(*value);
  // The message lives with the fault's exception.
  try {
    ThrowArithmeticFault(value.error());
  } catch (const ArithmeticFault& fault) {
    return FaultText(fault.what());
  }
}

ValueTable MakeValueTable(std::span<const TPlotRequest> shown) {
  ValueTable table;
  if (shown.empty()) return table;
  const std::span<const TPlotRequest> lines = shown.last(std::min(shown.size(), kMostTableLines));
  for (const TPlotRequest& line : lines) table.headings.push_back(SpokenEquation(line));
  std::vector<std::int64_t> rows;
  try {
    rows = TableRows(shown.back().Xmin, shown.back().Xmax);
  } catch (const ArithmeticFault&) {
    // A drawing carried to its end has truncated its limits for its ticks: not reached.
  }
  table.rows.reserve(rows.size());
  for (const std::int64_t x : rows) {
    std::vector<std::string>& row = table.rows.emplace_back();
    row.reserve(table.headings.size());
    row.push_back(std::to_string(x));
    for (const TPlotRequest& line : lines) row.push_back(TableCellText(TableValue(line, x)));
  }
  return table;
}

std::string TableCsv(const ValueTable& table) {
  std::string csv;
  const auto record = [&csv](const std::vector<std::string>& fields) {
    for (std::size_t index = 0; index < fields.size(); ++index) {
      if (index > 0) csv += ',';
      csv += Quoted(fields[index]);
    }
    csv += "\r\n";
  };
  record(table.headings);
  for (const auto& row : table.rows) record(row);
  return csv;
}

std::string TableTabSeparated(const ValueTable& table, std::size_t firstRow, std::size_t lastRow,
                              std::size_t firstColumn, std::size_t lastColumn,
                              std::string_view lineEnd) {
  std::string text;
  const std::size_t rowCount = table.rows.size() + 1;
  const std::size_t columnCount = table.headings.size();
  lastRow = std::min(lastRow, rowCount - 1);
  lastColumn = std::min(lastColumn, columnCount - 1);
  for (std::size_t row = firstRow; row <= lastRow; ++row) {
    const std::vector<std::string>& fields = row == 0 ? table.headings : table.rows[row - 1];
    for (std::size_t column = firstColumn; column <= lastColumn; ++column) {
      if (column > firstColumn) text += '\t';
      text += fields[column];
    }
    text += lineEnd;
  }
  return text;
}

std::string TableTabSeparated(const ValueTable& table, std::string_view lineEnd) {
  return TableTabSeparated(table, 0, table.rows.size(), 0, table.headings.size() - 1, lineEnd);
}

}  // namespace pramik
