#include "app/drawing_description.h"

#include <algorithm>
#include <cstddef>

namespace pramik {
namespace {

bool SameAxes(const TPlotRequest& first, const TPlotRequest& second) {
  return first.XminText == second.XminText && first.XmaxText == second.XmaxText &&
         first.YminText == second.YminText && first.YmaxText == second.YmaxText;
}

// The limit labels, after "osa ".
std::string Axes(const TPlotRequest& request) {
  return "x od " + request.XminText + " do " + request.XmaxText + ", osa y od " + request.YminText +
         " do " + request.YmaxText;
}

// The red crossing values. A validated line is never horizontal, so it always has both.
std::string Crossings(const TPlotRequest& request) {
  return " přímka protíná osu x v bodě " + request.x0Text + " a osu y v bodě " + request.bText;
}

bool Rising(const TPlotRequest& request) {
  return request.a > Real(0);
}

}  // namespace

std::string DescribeDrawing(std::span<const TPlotRequest> drawn) {
  if (drawn.empty()) return "Prázdný obrázek, nic není nakresleno.";
  const TPlotRequest& first = drawn.front();
  const std::string axes = "Osa " + Axes(first) + ".";
  if (drawn.size() == 1) {
    return axes + (Rising(first) ? " Rostoucí" : " Klesající") + Crossings(first) + ".";
  }
  // Further lines are drawn over the same picture; a line's own axes are named only where its
  // limits differ from the first drawing's (its labels then stand over the first ones).
  const std::size_t described = std::min(drawn.size(), kMostLinesDescribed);
  std::string text = axes + " Přímky (" + std::to_string(drawn.size());
  if (described < drawn.size()) text += ", popsáno prvních " + std::to_string(described);
  text += "):";
  for (std::size_t index = 0; index < described; ++index) {
    const TPlotRequest& request = drawn[index];
    text += " " + std::to_string(index + 1) + ". " + (Rising(request) ? "rostoucí" : "klesající") +
            Crossings(request);
    if (!SameAxes(first, request)) text += " (osa " + Axes(request) + ")";
    text += index + 1 == described ? "." : ";";
  }
  return text;
}

}  // namespace pramik
