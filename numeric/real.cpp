#include "numeric/real.h"

#if defined(PRAMIK_REAL_X87)
#include <cmath>
#include <cstring>
#endif

namespace pramik {

void ThrowArithmeticFault(Fault fault) {
  switch (fault) {
    case Fault::kOverflow:
      throw FloatingPointOverflow();
    case Fault::kDivisionByZero:
      throw FloatingPointDivisionByZero();
    case Fault::kInvalidOperation:
    case Fault::kNone:
      break;
  }
  throw InvalidFloatingPointOperation();
}

#if defined(PRAMIK_REAL_X87)

Real Real::FromBits(Extended bits) {
  Real real;
  // The first ten bytes are the format; the padding after them means nothing.
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&real.value_);
  std::memcpy(bytes, &bits.significand, sizeof bits.significand);
  std::memcpy(bytes + sizeof bits.significand, &bits.signAndExponent, sizeof bits.signAndExponent);
  return real;
}

Extended Real::Bits() const {
  Extended bits;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value_);
  std::memcpy(&bits.significand, bytes, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, bytes + sizeof bits.significand, sizeof bits.signAndExponent);
  return bits;
}

#endif

}  // namespace pramik
