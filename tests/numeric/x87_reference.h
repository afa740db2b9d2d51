// One operation of the program's arithmetic done twice: by Real on the x87 backend, the
// reference, and by the software arithmetic. Shared by the differential test and its fuzzer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "numeric/extended.h"
#include "numeric/real.h"

#if !defined(PRAMIK_REAL_X87)
#error "The x87 reference needs Real on the x87 backend"
#endif

namespace pramik::x87_reference {

enum class Operation {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kRoundToInt,
  kTruncToInt,
  kFromInt64,
  kEqual,
  kLess,
  kLessOrEqual,
};

inline constexpr Operation kOperations[] = {
    Operation::kAdd,        Operation::kSubtract,   Operation::kMultiply,  Operation::kDivide,
    Operation::kRoundToInt, Operation::kTruncToInt, Operation::kFromInt64, Operation::kEqual,
    Operation::kLess,       Operation::kLessOrEqual};

inline const char* Name(Operation operation) {
  static constexpr const char* kNames[] = {"+",          "-",         "*",  "/", "RoundToInt",
                                           "TruncToInt", "FromInt64", "==", "<", "<="};
  return kNames[static_cast<int>(operation)];
}

// What an operation gave: a fault, or a result's bits (a real's, an integer's or a truth value).
struct Outcome {
  Fault fault = Fault::kNone;
  std::uint16_t signAndExponent = 0;
  std::uint64_t bits = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

inline Outcome FromReal(Extended value) {
  return {Fault::kNone, value.signAndExponent, value.significand};
}

template <typename Value>
Outcome FromChecked(Checked<Value> result) {
  if (result.fault != Fault::kNone) return {result.fault};
  if constexpr (std::is_same_v<Value, Extended>) {
    return FromReal(result.value);
  } else {
    return {Fault::kNone, 0, static_cast<std::uint64_t>(result.value)};
  }
}

// FromInt64 takes its integer from the left operand's significand.
inline Outcome OnX87(Operation operation, Extended leftBits, Extended rightBits) {
  const Real left = Real::FromBits(leftBits);
  const Real right = Real::FromBits(rightBits);
  try {
    switch (operation) {
      case Operation::kAdd:
        return FromReal((left + right).Bits());
      case Operation::kSubtract:
        return FromReal((left - right).Bits());
      case Operation::kMultiply:
        return FromReal((left * right).Bits());
      case Operation::kDivide:
        return FromReal((left / right).Bits());
      case Operation::kRoundToInt:
        return {Fault::kNone, 0, static_cast<std::uint64_t>(RoundToInt(left))};
      case Operation::kTruncToInt:
        return {Fault::kNone, 0, static_cast<std::uint64_t>(TruncToInt(left))};
      case Operation::kFromInt64:
        return FromReal(Real(static_cast<std::int64_t>(leftBits.significand)).Bits());
      case Operation::kEqual:
        return {Fault::kNone, 0, left == right};
      case Operation::kLess:
        return {Fault::kNone, 0, left < right};
      case Operation::kLessOrEqual:
        return {Fault::kNone, 0, left <= right};
    }
  } catch (const ArithmeticFault& fault) {
    return {fault.kind()};
  }
  return {};
}

inline Outcome InSoftware(Operation operation, Extended left, Extended right) {
  switch (operation) {
    case Operation::kAdd:
      return FromChecked(soft::Add(left, right));
    case Operation::kSubtract:
      return FromChecked(soft::Subtract(left, right));
    case Operation::kMultiply:
      return FromChecked(soft::Multiply(left, right));
    case Operation::kDivide:
      return FromChecked(soft::Divide(left, right));
    case Operation::kRoundToInt:
      return FromChecked(soft::RoundToInt(left));
    case Operation::kTruncToInt:
      return FromChecked(soft::TruncToInt(left));
    case Operation::kFromInt64:
      return FromReal(soft::FromInt64(static_cast<std::int64_t>(left.significand)));
    case Operation::kEqual:
      return FromChecked(soft::Equal(left, right));
    case Operation::kLess:
      return FromChecked(soft::Less(left, right));
    case Operation::kLessOrEqual:
      return FromChecked(soft::LessOrEqual(left, right));
  }
  return {};
}

inline std::string Describe(const Outcome& outcome) {
  static constexpr const char* kFaults[] = {"", "overflow", "invalid operation",
                                            "division by zero"};
  if (outcome.fault != Fault::kNone) return kFaults[static_cast<int>(outcome.fault)];
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(outcome.signAndExponent),
                static_cast<unsigned long long>(outcome.bits));
  return text;
}

inline std::string Describe(Operation operation, Extended left, Extended right) {
  char text[96];
  std::snprintf(text, sizeof text, "%04X:%016llX %s %04X:%016llX",
                static_cast<unsigned>(left.signAndExponent),
                static_cast<unsigned long long>(left.significand), Name(operation),
                static_cast<unsigned>(right.signAndExponent),
                static_cast<unsigned long long>(right.significand));
  return text;
}

}  // namespace pramik::x87_reference
