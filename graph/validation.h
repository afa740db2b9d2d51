// Checks the six entry texts of a plot request, in a fixed order, and computes the two crossing
// texts drawn on the picture. Wrong input is a failure value, not an exception; an arithmetic
// fault (a number beyond the extended range) is thrown.
#pragma once

#include <optional>
#include <string>

#include "numeric/real.h"
#include "numeric/result.h"

namespace pramik {

// The six entry fields, by the role they play in a request.
enum class FieldRole { a, b, Xmin, Xmax, Ymin, Ymax };

struct PlotTexts {
  std::string a, b, Xmin, Xmax, Ymin, Ymax;
  friend bool operator==(const PlotTexts&, const PlotTexts&) = default;
};

struct TPlotRequest {
  Real a, b;
  Real Xmin, Xmax, Ymin, Ymax;
  Real x0;             // (-b) / a: where the line crosses the x axis
  std::string x0Text;  // FormatFixed(x0)
  std::string bText;   // FormatFixed(b)
  std::string XminText, XmaxText, YminText, YmaxText;  // exactly as typed, used as axis labels
};

struct ValidationFailure {
  std::string message;             // e.g. "Chybně zadaný údaj b"
  std::optional<FieldRole> focus;  // the field to focus; none for Xmin, whose focus stays put
};

using ValidationResult = Result<TPlotRequest, ValidationFailure>;

// May throw FloatingPointOverflow (a number beyond the extended range, or (-b)/a out of range).
[[nodiscard]] ValidationResult Validate(const PlotTexts& texts);

}  // namespace pramik
