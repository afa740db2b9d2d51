// The words a screen reader says for the picture, from the texts the drawing paints.
#include "app/drawing_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pramik {
namespace {

TPlotRequest Request(PlotTexts texts) {
  ValidationResult result = Validate(texts);
  EXPECT_TRUE(result) << texts.a << " " << texts.b;
  return result.value();
}

struct DescriptionCase {
  const char* name;
  std::vector<PlotTexts> drawn;
  std::string description;
};

TEST(DescribeDrawingTest, SaysTheAxesAndEachLineWithItsCrossings) {
  const DescriptionCase cases[] = {
      {"nothing drawn", {}, "Prázdný obrázek, nic není nakresleno."},
      {"the initial graph",
       {{"-2", "3", "-5", "5", "-10", "10"}},
       "Osa x od -5 do 5, osa y od -10 do 10. Klesající přímka protíná osu x v bodě 1.50 a osu y "
       "v bodě 3.00."},
      // The limits as typed, the crossings as painted (-0.00 included).
      {"rising through the origin, limits as typed",
       {{"1", "0", " -5.0", "5", "-1E1", "10"}},
       "Osa x od  -5.0 do 5, osa y od -1E1 do 10. Rostoucí přímka protíná osu x v bodě -0.00 a "
       "osu y v bodě 0.00."},
      {"a crossing outside the picture",
       {{"-0.5", "-4", "-8", "8", "-6", "6"}},
       "Osa x od -8 do 8, osa y od -6 do 6. Klesající přímka protíná osu x v bodě -8.00 a osu y v "
       "bodě -4.00."},
      {"a second line on the same axes",
       {{"-2", "3", "-5", "5", "-10", "10"}, {"2", "3", "-5", "5", "-10", "10"}},
       "Osa x od -5 do 5, osa y od -10 do 10. Přímky (2): 1. klesající přímka protíná osu x v bodě "
       "1.50 a osu y v bodě 3.00; 2. rostoucí přímka protíná osu x v bodě -1.50 a osu y v bodě "
       "3.00."},
      {"a later line on other limits names them",
       {{"-2", "3", "-5", "5", "-10", "10"},
        {"1", "0", "-5", "5", "-10", "10"},
        {"1", "1", "-2", "2", "-10", "10"}},
       "Osa x od -5 do 5, osa y od -10 do 10. Přímky (3): 1. klesající přímka protíná osu x v bodě "
       "1.50 a osu y v bodě 3.00; 2. rostoucí přímka protíná osu x v bodě -0.00 a osu y v bodě "
       "0.00; 3. rostoucí přímka protíná osu x v bodě -1.00 a osu y v bodě 1.00 (osa x od -2 do 2, "
       "osa y od -10 do 10)."},
  };
  for (const DescriptionCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<TPlotRequest> drawn;
    for (const PlotTexts& texts : test.drawn) drawn.push_back(Request(texts));
    EXPECT_EQ(DescribeDrawing(drawn), test.description);
  }
}

TEST(DescribeDrawingTest, CountsTheLinesBeyondTheDescribedOnes) {
  const std::vector<TPlotRequest> drawn(kMostLinesDescribed + 5,
                                        Request({"1", "1", "-5", "5", "-10", "10"}));
  const std::string description = DescribeDrawing(drawn);
  EXPECT_NE(description.find("Přímky (15, popsáno prvních 10): 1. rostoucí"), std::string::npos)
      << description;
  EXPECT_NE(description.find("; 10. rostoucí přímka protíná osu x v bodě -1.00 a osu y v bodě "
                             "1.00."),
            std::string::npos)
      << description;
  EXPECT_EQ(description.find("11."), std::string::npos) << description;
}

}  // namespace
}  // namespace pramik
