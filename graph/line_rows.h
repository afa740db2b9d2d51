// The rows of the graph's line: one point per column of the picture, each the extended arithmetic's
// result of the column's formula, rounded to a row.
//
// The formula's seven rounded operations per column are most of what a redraw costs where the
// extended arithmetic runs in software, and a redraw at another pixel ratio does them for every
// line drawn. So the rows come from an affine function of the column evaluated in doubles, with a
// bound, worked out once per line, on how far that lies from what the extended arithmetic gives;
// only a column whose value lies too near the middle between two rows for the bound to decide is
// computed in the extended arithmetic. The rows and the fault are exactly those of every column
// computed in the extended arithmetic, which LineRowsColumnByColumn does, as the definition.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/validation.h"
#include "numeric/extended.h"

namespace pramik {

// The row of every column i from 0 to columns, (1 - (a (Xmin + i (Xmax - Xmin) / columns) + b -
// Ymin) / (Ymax - Ymin)) rowScale, each operation rounded in the extended arithmetic, in that
// order, the two extents computed in the first column; none for a negative count of columns.
// Appends to rows (cleared first) up to the first column that faults, and returns that fault, or
// Fault::kNone.
Fault LineRows(const TPlotRequest& request, std::int64_t columns, std::int64_t rowScale,
               std::vector<std::int64_t>& rows);

// The same, every column computed in the extended arithmetic.
Fault LineRowsColumnByColumn(const TPlotRequest& request, std::int64_t columns,
                             std::int64_t rowScale, std::vector<std::int64_t>& rows);

}  // namespace pramik
