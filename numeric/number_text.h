// Conversions between the texts the user types or reads and extended reals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "numeric/real.h"

namespace pramik {

struct ParsedReal {
  Real value;  // meaningless when !valid
  bool valid = false;
};

// Reads an entry field's text: leading blanks, an optional sign, digits with an optional ".",
// an optional exponent. Anything else makes the text invalid. The sign is applied last, so a text
// and the same text with a leading "-" always give equal magnitudes.
// Throws FloatingPointOverflow when a finite scale pushes the value past the extended range.
[[nodiscard]] ParsedReal ParseReal(std::string_view text);

// How many times ParseReal looks at a character of the text, up to its result or its fault. It
// reads in linear time: a few looks per character at most.
std::size_t ParseRealSteps(std::string_view text);

// Two decimals, at least four characters; the exponent form from 2^120 up. Never throws.
std::string FormatFixed(Real value);

}  // namespace pramik
