#include "graph/validation.h"

#include "numeric/number_text.h"

namespace pramik {
namespace {

Unexpected<ValidationFailure> Failure(const char* field, std::optional<FieldRole> focus) {
  return Unexpected(ValidationFailure{std::string("Chybně zadaný údaj ") + field, focus});
}

// A limit pair is good when the maximum is greater and both have the same magnitude.
bool IsSymmetricPair(Real minimum, Real maximum) {
  return maximum > minimum && Abs(minimum) == Abs(maximum);
}

}  // namespace

ValidationResult Validate(const PlotTexts& texts) {
  TPlotRequest request;

  const ParsedReal b = ParseReal(texts.b);
  if (!b.valid) return Failure("b", FieldRole::b);
  request.b = b.value;

  const ParsedReal a = ParseReal(texts.a);
  if (!a.valid || a.value.IsZero()) return Failure("a", FieldRole::a);
  request.a = a.value;

  // The crossing texts come before any limit is read: a fault here ends the request first.
  request.x0 = (-request.b) / request.a;
  request.x0Text = FormatFixed(request.x0);
  request.bText = FormatFixed(request.b);

  const ParsedReal xMin = ParseReal(texts.Xmin);
  if (!xMin.valid) return Failure("Xmin", std::nullopt);
  const ParsedReal xMax = ParseReal(texts.Xmax);
  if (!xMax.valid || !IsSymmetricPair(xMin.value, xMax.value)) {
    return Failure("Xmax", FieldRole::Xmax);
  }
  const ParsedReal yMin = ParseReal(texts.Ymin);
  if (!yMin.valid) return Failure("Ymin", FieldRole::Ymin);
  const ParsedReal yMax = ParseReal(texts.Ymax);
  if (!yMax.valid || !IsSymmetricPair(yMin.value, yMax.value)) {
    return Failure("Ymax", FieldRole::Ymax);
  }

  request.Xmin = xMin.value;
  request.Xmax = xMax.value;
  request.Ymin = yMin.value;
  request.Ymax = yMax.value;
  request.XminText = texts.Xmin;
  request.XmaxText = texts.Xmax;
  request.YminText = texts.Ymin;
  request.YmaxText = texts.Ymax;
  return request;
}

}  // namespace pramik
