// The table of values: each shown line's y at the whole numbers x of the axes, the way a pupil
// checks a graph on paper, and the long description of the picture a screen-reader user walks
// cell by cell. Computed here once, for the window, the page and pramik-plot's CSV; the front
// ends only show it, and copy it as tab-separated text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graph/validation.h"
#include "numeric/real.h"
#include "numeric/result.h"

namespace pramik {

// More rows are thinned to the multiples of a round step; more lines leave their oldest out.
inline constexpr std::size_t kMostTableRows = 101;
inline constexpr std::size_t kMostTableLines = 10;

// The heading of the column of x.
inline constexpr std::string_view kTableXHeading = "x";

// The whole numbers x the rows stand for: from TruncToInt(xmin) to TruncToInt(xmax), or, with
// more than kMostTableRows of them, their multiples of the smallest step of 1, 2, 5, 10, 20,
// 50, ... that leaves at most that many. Increasing; empty when xmax truncates below xmin.
// Throws InvalidFloatingPointOperation for a limit TruncToInt cannot take.
std::vector<std::int64_t> TableRows(Real xmin, Real xmax);

// One cell: a * x + b, the product rounded, then the sum; the value, or the fault it raised.
Result<Real, Fault> TableValue(const TPlotRequest& line, std::int64_t x);

// A cell's text: the value written as the crossings are, or the fault box's text of its fault.
std::string TableCellText(const Result<Real, Fault>& value);

struct ValueTable {
  // "x", then each line's equation as the picture's description says it ("y = -2x + 3").
  std::vector<std::string> headings{std::string(kTableXHeading)};
  // Each row: x as a whole number ("-5"), then the lines' cells in the headings' order.
  std::vector<std::vector<std::string>> rows;

  // Nothing drawn: no line, no row.
  bool Empty() const { return headings.size() <= 1; }
  friend bool operator==(const ValueTable&, const ValueTable&) = default;
};

// The table of the lines a picture shows, in the order they were drawn: the last
// kMostTableLines of them, at the rows of the last one's x limits. A line drawn with other
// limits keeps its column: its y at a given x does not depend on them.
ValueTable MakeValueTable(std::span<const TPlotRequest> shown);

// The file pramik-plot writes: RFC 4180, UTF-8, CR LF after every record, the headings first.
// A field holding a comma, a quote or a line end is quoted, its quotes doubled.
std::string TableCsv(const ValueTable& table);

// A block of the table's cells as tab-separated text a spreadsheet pastes into cells: the rows
// from firstRow to lastRow and the columns from firstColumn to lastColumn, inclusive, counted
// with the headings as row 0 and x as column 0; ranges beyond the table are cut to it. Every
// row ends in lineEnd ("\n", or "\r\n" on Windows' clipboard).
std::string TableTabSeparated(const ValueTable& table, std::size_t firstRow, std::size_t lastRow,
                              std::size_t firstColumn, std::size_t lastColumn,
                              std::string_view lineEnd = "\n");
// The whole table, headings included.
std::string TableTabSeparated(const ValueTable& table, std::string_view lineEnd = "\n");

}  // namespace pramik
