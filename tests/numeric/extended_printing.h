// How GoogleTest prints an extended bit pattern in a failure: sign-and-exponent:significand.
#pragma once

#include <cstdio>
#include <ostream>

#include "numeric/extended.h"

namespace pramik {

inline void PrintTo(const Extended& bits, std::ostream* out) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(bits.signAndExponent),
                static_cast<unsigned long long>(bits.significand));
  *out << text;
}

}  // namespace pramik
