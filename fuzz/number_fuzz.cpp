// Fuzzes the number texts and the validation, checking properties rather than just survival:
// - a text and the same text behind a "-" parse alike, to exactly equal magnitudes;
// - FormatFixed never faults and always gives at least four characters;
// - the only exceptions that ever escape are the three arithmetic faults.
//
// Input: up to six texts separated by newlines, handed to Validate as a, b, Xmin, Xmax, Ymin,
// Ymax; each text on its own to ParseReal; the first ten bytes also as a raw extended value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_texts.h"
#include "graph/validation.h"
#include "numeric/number_text.h"

namespace {

using pramik::ArithmeticFault;
using pramik::FormatFixed;
using pramik::ParsedReal;
using pramik::ParseReal;
using pramik::Real;

[[noreturn]] void PropertyBroken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

void CheckFormat(Real value) {
  const std::string text = FormatFixed(value);
  if (text.size() < 4) PropertyBroken("FormatFixed gave fewer than four characters");
}

// What ParseReal made of a text: its value, invalid, or the fault's message.
struct Outcome {
  bool valid = false;
  Real value;
  std::string fault;
};

Outcome Parse(std::string_view text) {
  Outcome outcome;
  try {
    const ParsedReal parsed = ParseReal(text);
    outcome.valid = parsed.valid;
    outcome.value = parsed.value;
  } catch (const ArithmeticFault& fault) {
    outcome.fault = fault.what();
  }
  return outcome;
}

void CheckParse(std::string_view text) {
  const Outcome plus = Parse(text);
  if (plus.valid) CheckFormat(plus.value);
  // A leading blank or sign would make the signed text mean something else.
  if (text.empty() || text[0] == ' ' || text[0] == '+' || text[0] == '-') return;
  const Outcome minus = Parse("-" + std::string(text));
  if (plus.valid != minus.valid || plus.fault != minus.fault) {
    PropertyBroken("signed text parsed differently");
  }
  if (plus.valid && !(pramik::Abs(plus.value).Bits() == pramik::Abs(minus.value).Bits())) {
    PropertyBroken("signed text has another magnitude");
  }
  if (plus.valid && !minus.value.SignBit()) PropertyBroken("minus text is not negative");
}

void CheckValidate(const std::vector<std::string>& texts) {
  pramik::PlotTexts plot{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
  try {
    const pramik::ValidationResult result = pramik::Validate(plot);
    if (const pramik::TPlotRequest* request = result ? &*result : nullptr) {
      if (request->x0Text != FormatFixed(request->x0)) PropertyBroken("x0Text");
      if (request->bText != FormatFixed(request->b)) PropertyBroken("bText");
      if (request->XminText != plot.Xmin || request->YmaxText != plot.Ymax) {
        PropertyBroken("limit texts not kept as typed");
      }
      const Real zero;
      if (!(request->Xmax > zero && request->Xmin == -request->Xmax && request->Ymax > zero &&
            request->Ymin == -request->Ymax)) {
        PropertyBroken("limits not symmetric");
      }
      if (request->a.IsZero()) PropertyBroken("a is zero");
    }
  } catch (const ArithmeticFault&) {
    // One of the three documented faults: allowed. Anything else escapes and is a finding.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts = pramik::fuzz::SplitTexts(data, size);
  for (const std::string& text : texts) CheckParse(text);
  texts.resize(6);
  CheckValidate(texts);

  if (size >= 10) {
    // Any 80 bits, the non-canonical encodings included: those read as NaNs.
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, data, sizeof significand);
    std::memcpy(&signAndExponent, data + 8, sizeof signAndExponent);
    CheckFormat(Real::FromBits(signAndExponent, significand));
  }
  return 0;
}
