// The words a screen reader says for the picture, from the texts the drawing paints.
#include "app/drawing_description.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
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

TEST(DescribeDrawingTest, SaysTheAxesAndEachLineWithItsEquationAndCrossings) {
  const DescriptionCase cases[] = {
      {"nothing drawn", {}, "Prázdný obrázek, nic není nakresleno."},
      {"the initial graph",
       {{"-2", "3", "-5", "5", "-10", "10"}},
       "Osa x od -5 do 5, osa y od -10 do 10. Klesající přímka y = -2x + 3 protíná osu x v bodě "
       "1,50 a osu y v bodě 3,00."},
      // The limits as typed but read with a decimal comma; the crossing the picture paints as
      // -0.00 is read without its sign.
      {"rising through the origin, limits as typed",
       {{"1", "0", " -5.0", "5", "-1E1", "10"}},
       "Osa x od -5,0 do 5, osa y od -1E1 do 10. Rostoucí přímka y = x protíná osu x v bodě 0,00 "
       "a osu y v bodě 0,00."},
      {"a crossing outside the picture",
       {{"-0.5", "-4", "-7", "7", "-6", "6"}},
       "Osa x od -7 do 7, osa y od -6 do 6. Klesající přímka y = -0,5x - 4 protíná osu x v bodě "
       "-8,00 mimo obrázek a osu y v bodě -4,00."},
      {"a line the picture does not show",
       {{"1", "20", "-10", "10", "-10", "10"}},
       "Osa x od -10 do 10, osa y od -10 do 10. Rostoucí přímka y = x + 20 je celá mimo obrázek, "
       "protíná osu x v bodě -20,00 mimo obrázek a osu y v bodě 20,00 mimo obrázek."},
      {"a line that only passes through a corner shows",
       {{"1", "19.5", "-10", "10", "-10", "10"}},
       "Osa x od -10 do 10, osa y od -10 do 10. Rostoucí přímka y = x + 19,5 protíná osu x v bodě "
       "-19,50 mimo obrázek a osu y v bodě 19,50 mimo obrázek."},
      {"a second line on the same axes",
       {{"-2", "3", "-5", "5", "-10", "10"}, {"2", "3", "-5", "5", "-10", "10"}},
       "Osa x od -5 do 5, osa y od -10 do 10. Přímky (2): 1. klesající přímka y = -2x + 3 "
       "protíná osu x v bodě 1,50 a osu y v bodě 3,00; 2. rostoucí přímka y = 2x + 3 protíná osu "
       "x v bodě -1,50 a osu y v bodě 3,00."},
      {"a later line on other limits names them",
       {{"-2", "3", "-5", "5", "-10", "10"},
        {"-1", "-0", "-5", "5", "-10", "10"},
        {"1", "1", "-2", "2", "-10", "10"}},
       "Osa x od -5 do 5, osa y od -10 do 10. Přímky (3): 1. klesající přímka y = -2x + 3 "
       "protíná osu x v bodě 1,50 a osu y v bodě 3,00; 2. klesající přímka y = -x protíná osu x v "
       "bodě 0,00 a osu y v bodě 0,00; 3. rostoucí přímka y = x + 1 protíná osu x v bodě -1,00 a "
       "osu y v bodě 1,00 (osa x od -2 do 2, osa y od -10 do 10)."},
  };
  for (const DescriptionCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<TPlotRequest> drawn;
    for (const PlotTexts& texts : test.drawn) drawn.push_back(Request(texts));
    EXPECT_EQ(DescribeDrawing(drawn), test.description);
  }
}

// Numbers as a listener hears them: a decimal comma, never "minus nula".
TEST(DescribeDrawingTest, ReadsNumbersWithACommaAndNoNegativeZero) {
  const std::pair<const char*, const char*> texts[] = {
      {"1.50", "1,50"}, {"-0.00", "0,00"}, {" -0", "0"},       {"-0.0E5", "0,0E5"},
      {"-1.5", "-1,5"}, {"-1E1", "-1E1"},  {" 12.5 ", "12,5"}, {"-0.01", "-0,01"},
      {"-", "-"},       {"", ""},
  };
  for (const auto& [text, spoken] : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SpokenNumber(text), spoken);
  }
}

TEST(DescribeDrawingTest, SaysEachEquationWithItsOwnDigits) {
  struct EquationCase {
    const char* a;
    const char* b;
    const char* equation;
  };
  const EquationCase cases[] = {
      {"-2", "3", "y = -2x + 3"},
      {"1", "0", "y = x"},
      {"-1", "-0", "y = -x"},
      {"-0.5", "-4", "y = -0,5x - 4"},
      {"0.1", "0.25", "y = 0,1x + 0,25"},
      {"1E20", "-1E-5", "y = 1 krát 10 na 20x - 1 krát 10 na -5"},
      {"0.3333333333333", "1E-9", "y = 0,3333333333x + 1 krát 10 na -9"},
      {"123456789", "2", "y = 123456789x + 2"},
  };
  for (const EquationCase& test : cases) {
    SCOPED_TRACE(test.a);
    EXPECT_EQ(SpokenEquation(Request({test.a, test.b, "-5", "5", "-10", "10"})), test.equation);
  }
}

TEST(DescribeDrawingTest, AnnouncesTheLineJustDrawn) {
  std::vector<TPlotRequest> drawn{Request({"-2", "3", "-5", "5", "-10", "10"})};
  EXPECT_EQ(AnnounceDrawn(drawn),
            "Nakresleno. Klesající přímka y = -2x + 3 protíná osu x v bodě 1,50 a osu y v bodě "
            "3,00.");
  drawn.push_back(Request({"1", "20", "-5", "5", "-10", "10"}));
  EXPECT_EQ(AnnounceDrawn(drawn),
            "Nakreslena přímka 2. Rostoucí přímka y = x + 20 je celá mimo obrázek, protíná osu x v "
            "bodě -20,00 mimo obrázek a osu y v bodě 20,00 mimo obrázek.");
  EXPECT_EQ(AnnounceDrawn({}), DescribeDrawing({}));
}

TEST(DescribeDrawingTest, CountsTheLinesBeyondTheDescribedOnes) {
  const std::vector<TPlotRequest> drawn(kMostLinesDescribed + 5,
                                        Request({"1", "1", "-5", "5", "-10", "10"}));
  const std::string description = DescribeDrawing(drawn);
  EXPECT_NE(description.find("Přímky (15, popsáno prvních 10): 1. rostoucí"), std::string::npos)
      << description;
  EXPECT_NE(description.find("; 10. rostoucí přímka y = x + 1 protíná osu x v bodě -1,00 a "
                             "osu y v bodě 1,00."),
            std::string::npos)
      << description;
  EXPECT_EQ(description.find("11."), std::string::npos) << description;
}

}  // namespace
}  // namespace pramik
