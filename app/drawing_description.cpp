#include "app/drawing_description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "numeric/number_text.h"

namespace pramik {
namespace {

bool SameAxes(const TPlotRequest& first, const TPlotRequest& second) {
  return first.XminText == second.XminText && first.XmaxText == second.XmaxText &&
         first.YminText == second.YminText && first.YmaxText == second.YmaxText;
}

// The limits, after "osa ".
std::string Axes(const TPlotRequest& request) {
  return "x od " + SpokenNumber(request.XminText) + " do " + SpokenNumber(request.XmaxText) +
         ", osa y od " + SpokenNumber(request.YminText) + " do " + SpokenNumber(request.YmaxText);
}

bool Outside(Real value, Real lower, Real upper) {
  return value < lower || value > upper;
}

// Whether the line passes inside the picture between the x limits; one that only touches its
// edge or a corner does not show. A value beyond
// the extended range at an end cannot be told apart from a line that shows; the drawing that
// preceded would have faulted on it anyway.
bool LineShows(const TPlotRequest& request) {
  try {
    const Real left = request.a * request.Xmin + request.b;
    const Real right = request.a * request.Xmax + request.b;
    const Real low = left < right ? left : right;
    const Real high = left < right ? right : left;
    return high > request.Ymin && low < request.Ymax;
  } catch (const ArithmeticFault&) {
    return true;
  }
}

std::string Where(bool outside) {
  return outside ? " mimo obrázek" : "";
}

// "klesající přímka y = -2x + 3 protíná osu x v bodě 1,50 a osu y v bodě 3,00". A validated line
// is never horizontal, so it always has both crossings.
std::string Line(const TPlotRequest& request, bool capital) {
  const bool rising = request.a > Real(0);
  std::string text =
      rising ? (capital ? "Rostoucí" : "rostoucí") : (capital ? "Klesající" : "klesající");
  text += " přímka " + SpokenEquation(request);
  if (!LineShows(request)) text += " je celá mimo obrázek,";
  text += " protíná osu x v bodě " + SpokenNumber(request.x0Text) +
          Where(Outside(request.x0, request.Xmin, request.Xmax)) + " a osu y v bodě " +
          SpokenNumber(request.bText) + Where(Outside(request.b, request.Ymin, request.Ymax));
  return text;
}

// The value as a double: enough for the ten digits spoken; infinite beyond the double's range.
double Approximately(Real value) {
  const Extended bits = value.Bits();
  const int exponent = bits.signAndExponent & 0x7FFF;
  const double magnitude = std::ldexp(static_cast<double>(bits.significand),
                                      (exponent == 0 ? 1 : exponent) - 16383 - 63);
  return (bits.signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

}  // namespace

std::string SpokenNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  std::string spoken(text.substr(first, last - first + 1));
  std::replace(spoken.begin(), spoken.end(), '.', ',');
  // A sign before a zero is not heard: "-0,00" is said as "0,00".
  if (!spoken.empty() && spoken.front() == '-') {
    const std::size_t exponent = spoken.find_first_of("eE");
    const std::string_view digits = std::string_view(spoken).substr(1, exponent - 1);
    if (!digits.empty() && digits.find_first_not_of("0,") == std::string_view::npos &&
        digits.find('0') != std::string_view::npos) {
      spoken.erase(0, 1);
    }
  }
  return spoken;
}

std::string SpokenValue(Real value) {
  if (value.IsZero()) return "0";
  const double approximate = Approximately(value);
  if (!std::isfinite(approximate)) return SpokenNumber(FormatFixed(value));
  char digits[64];
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, approximate, std::chars_format::general, 10);
  if (written.ec != std::errc()) return SpokenNumber(FormatFixed(value));
  std::string text(digits, written.ptr);
  // "1.5e-05" is read as "1,5 krát 10 na -5".
  const std::size_t exponent = text.find('e');
  if (exponent != std::string::npos) {
    int power = 0;
    std::from_chars(text.data() + exponent + (text[exponent + 1] == '+' ? 2 : 1),
                    text.data() + text.size(), power);
    text = text.substr(0, exponent) + " krát 10 na " + std::to_string(power);
  }
  return SpokenNumber(text);
}

std::string SpokenEquation(const TPlotRequest& request) {
  std::string text = "y = ";
  if (request.a == Real(1)) {
    text += "x";
  } else if (request.a == Real(-1)) {
    text += "-x";
  } else {
    text += SpokenValue(request.a) + "x";
  }
  if (!request.b.IsZero()) {
    text += request.b > Real(0) ? " + " : " - ";
    text += SpokenValue(Abs(request.b));
  }
  return text;
}

std::string DescribeDrawing(std::span<const TPlotRequest> drawn) {
  if (drawn.empty()) return "Prázdný obrázek, nic není nakresleno.";
  const TPlotRequest& first = drawn.front();
  const std::string axes = "Osa " + Axes(first) + ".";
  if (drawn.size() == 1) return axes + " " + Line(first, /*capital=*/true) + ".";
  // Further lines are drawn over the same picture; a line's own axes are named only where its
  // limits differ from the first drawing's (its labels then stand over the first ones).
  const std::size_t described = std::min(drawn.size(), kMostLinesDescribed);
  // Appended piece by piece: GCC 12 takes a literal put before a temporary string for a copy of
  // impossible length onto itself (a false -Wrestrict at -O3).
  std::string text = axes + " Přímky (" + std::to_string(drawn.size());
  if (described < drawn.size()) {
    text += ", popsáno prvních ";
    text += std::to_string(described);
  }
  text += "):";
  for (std::size_t index = 0; index < described; ++index) {
    const TPlotRequest& request = drawn[index];
    text += ' ';
    text += std::to_string(index + 1);
    text += ". ";
    text += Line(request, /*capital=*/false);
    if (!SameAxes(first, request)) {
      text += " (osa ";
      text += Axes(request);
      text += ')';
    }
    text += index + 1 == described ? "." : ";";
  }
  return text;
}

std::string AnnounceDrawn(std::span<const TPlotRequest> drawn) {
  if (drawn.empty()) return DescribeDrawing(drawn);
  const std::string what = drawn.size() == 1
                               ? std::string("Nakresleno. ")
                               : "Nakreslena přímka " + std::to_string(drawn.size()) + ". ";
  return what + Line(drawn.back(), /*capital=*/true) + ".";
}

std::string AnnounceNewInput() {
  return "Nové zadání: zadejte a a b, meze os zůstávají a nelze je měnit.";
}

std::string AnnounceErased() {
  return "Smazáno: obrázek je prázdný a všechna pole jsou prázdná.";
}

}  // namespace pramik
