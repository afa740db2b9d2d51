// Holds the software arithmetic against the x87 on operands the fuzzer chooses: every result
// bit for bit, every fault by its kind. Built where Real runs on the x87.
//
// Input: records of 21 bytes, each an operation (one byte, taken modulo their number) and two
// operands of ten bytes (the significand, then the sign and exponent, little-endian); every
// record is done by both. An integer conversion from 64 bits takes the left significand.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "tests/numeric/x87_reference.h"

namespace {

using pramik::Extended;
namespace x87_reference = pramik::x87_reference;

Extended ReadOperand(const std::uint8_t* data) {
  Extended operand;
  for (int i = 7; i >= 0; --i) operand.significand = operand.significand << 8 | data[i];
  operand.signAndExponent = static_cast<std::uint16_t>(data[8] | data[9] << 8);
  return operand;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kRecord = 21;
  for (; size >= kRecord; data += kRecord, size -= kRecord) {
    const x87_reference::Operation operation =
        x87_reference::kOperations[data[0] % std::size(x87_reference::kOperations)];
    const Extended left = ReadOperand(data + 1);
    const Extended right = ReadOperand(data + 11);
    const x87_reference::Outcome expected = x87_reference::OnX87(operation, left, right);
    const x87_reference::Outcome actual = x87_reference::InSoftware(operation, left, right);
    if (!(expected == actual)) {
      std::fprintf(stderr, "%s: x87 %s, software %s\n",
                   x87_reference::Describe(operation, left, right).c_str(),
                   x87_reference::Describe(expected).c_str(),
                   x87_reference::Describe(actual).c_str());
      std::abort();
    }
  }
  return 0;
}
