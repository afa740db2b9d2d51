// The six entry texts to a plot request or the first failure, in the order the checks run.
#include "graph/validation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/numeric/extended_printing.h"

namespace pramik {
namespace {

PlotTexts Initial() {
  return PlotTexts{"-2", "3", "-5", "5", "-10", "10"};
}

PlotTexts With(void (*change)(PlotTexts&)) {
  PlotTexts texts = Initial();
  change(texts);
  return texts;
}

struct FailureCase {
  const char* name;
  PlotTexts texts;
  const char* message;
  std::optional<FieldRole> focus;
};

TEST(ValidateTest, FirstFailingCheckWins) {
  const FailureCase cases[] = {
      {"b empty", With([](PlotTexts& t) { t.b = ""; }), "Chybně zadaný údaj b", FieldRole::b},
      {"b too many digits and a stray character",
       With([](PlotTexts& t) { t.b = "2" + std::string(4932, '0') + "x"; }), "Chybně zadaný údaj b",
       FieldRole::b},
      {"a and b both wrong: b first", With([](PlotTexts& t) {
         t.a = "x";
         t.b = "y";
       }),
       "Chybně zadaný údaj b", FieldRole::b},
      {"a zero", With([](PlotTexts& t) { t.a = "0"; }), "Chybně zadaný údaj a", FieldRole::a},
      {"a minus zero", With([](PlotTexts& t) { t.a = "-0"; }), "Chybně zadaný údaj a",
       FieldRole::a},
      {"a 0.0", With([](PlotTexts& t) { t.a = "0.0"; }), "Chybně zadaný údaj a", FieldRole::a},
      {"a lone point", With([](PlotTexts& t) { t.a = "."; }), "Chybně zadaný údaj a", FieldRole::a},
      {"a underflows to zero", With([](PlotTexts& t) { t.a = "1E-5000"; }), "Chybně zadaný údaj a",
       FieldRole::a},
      {"Xmin text: focus stays", With([](PlotTexts& t) {
         t.Xmin = "abc";
         t.Xmax = "zzz";
       }),
       "Chybně zadaný údaj Xmin", std::nullopt},
      {"Xmax smaller", With([](PlotTexts& t) { t.Xmax = "4"; }), "Chybně zadaný údaj Xmax",
       FieldRole::Xmax},
      {"X pair reversed", With([](PlotTexts& t) {
         t.Xmin = "5";
         t.Xmax = "-5";
       }),
       "Chybně zadaný údaj Xmax", FieldRole::Xmax},
      {"X pair zero", With([](PlotTexts& t) {
         t.Xmin = "0";
         t.Xmax = "0";
       }),
       "Chybně zadaný údaj Xmax", FieldRole::Xmax},
      {"X pair not symmetric", With([](PlotTexts& t) { t.Xmin = "-4"; }), "Chybně zadaný údaj Xmax",
       FieldRole::Xmax},
      {"X pair off by one unit in the last place", With([](PlotTexts& t) {
         t.Xmin = "-0.1";
         t.Xmax = "0.10000000000000000001";
       }),
       "Chybně zadaný údaj Xmax", FieldRole::Xmax},
      {"Ymin", With([](PlotTexts& t) { t.Ymin = "1e"; }), "Chybně zadaný údaj Ymin",
       FieldRole::Ymin},
      {"Ymax with a trailing blank", With([](PlotTexts& t) { t.Ymax = "10 "; }),
       "Chybně zadaný údaj Ymax", FieldRole::Ymax},
      {"Y pair reversed", With([](PlotTexts& t) {
         t.Ymin = "10";
         t.Ymax = "-10";
       }),
       "Chybně zadaný údaj Ymax", FieldRole::Ymax},
      {"X checked before Y", With([](PlotTexts& t) {
         t.Xmax = "1";
         t.Ymin = "?";
       }),
       "Chybně zadaný údaj Xmax", FieldRole::Xmax},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ValidationResult result = Validate(c.texts);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, c.message);
    EXPECT_EQ(result.error().focus, c.focus);
  }
}

struct RequestCase {
  const char* name;
  PlotTexts texts;
  const char* x0Text;
  const char* bText;
};

TEST(ValidateTest, RequestCarriesCrossingTextsAndLimitTextsAsTyped) {
  const RequestCase cases[] = {
      {"initial", Initial(), "1.50", "3.00"},
      {"b 0, a 2", With([](PlotTexts& t) {
         t.a = "2";
         t.b = "0";
       }),
       "-0.00", "0.00"},
      {"b 0, a -2", With([](PlotTexts& t) {
         t.a = "-2";
         t.b = "0";
       }),
       "0.00", "0.00"},
      {"b -0, a 2", With([](PlotTexts& t) {
         t.a = "2";
         t.b = "-0";
       }),
       "0.00", "-0.00"},
      {"Xmax 5.0", With([](PlotTexts& t) { t.Xmax = "5.0"; }), "1.50", "3.00"},
      {"Xmax +5", With([](PlotTexts& t) { t.Xmax = "+5"; }), "1.50", "3.00"},
      {"Xmin with a blank", With([](PlotTexts& t) { t.Xmin = " -5"; }), "1.50", "3.00"},
      {"limits typed differently", With([](PlotTexts& t) {
         t.Ymin = "-0.3";
         t.Ymax = ".3E0";
       }),
       "1.50", "3.00"},
      {"infinite limits pass", With([](PlotTexts& t) {
         t.Xmin = "-1E5120";
         t.Xmax = "1E5120";
       }),
       "1.50", "3.00"},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ValidationResult result = Validate(c.texts);
    ASSERT_TRUE(result);
    const TPlotRequest* request = &*result;
    EXPECT_EQ(request->x0Text, c.x0Text);
    EXPECT_EQ(request->bText, c.bText);
    EXPECT_EQ(request->XminText, c.texts.Xmin);
    EXPECT_EQ(request->XmaxText, c.texts.Xmax);
    EXPECT_EQ(request->YminText, c.texts.Ymin);
    EXPECT_EQ(request->YmaxText, c.texts.Ymax);
  }
}

TEST(ValidateTest, InitialRequestValues) {
  const TPlotRequest request = Validate(Initial()).value();
  EXPECT_EQ(request.a.Bits(), Real(-2).Bits());
  EXPECT_EQ(request.b.Bits(), Real(3).Bits());
  EXPECT_EQ(request.x0.Bits(), Real(1.5).Bits());
  EXPECT_EQ(request.Xmin.Bits(), Real(-5).Bits());
  EXPECT_EQ(request.Xmax.Bits(), Real(5).Bits());
  EXPECT_EQ(request.Ymin.Bits(), Real(-10).Bits());
  EXPECT_EQ(request.Ymax.Bits(), Real(10).Bits());
}

TEST(ValidateTest, FaultsEndTheRequestBeforeAnyLimitIsRead) {
  // The crossing is computed before the limits, so an out-of-range (-b)/a faults even when a
  // limit is wrong too.
  PlotTexts texts = Initial();
  texts.b = "1E4000";
  texts.a = "1E-4000";
  texts.Xmin = "wrong";
  EXPECT_THROW(static_cast<void>(Validate(texts)), FloatingPointOverflow);
  texts = Initial();
  texts.b = "1E5000";
  EXPECT_THROW(static_cast<void>(Validate(texts)), FloatingPointOverflow);
  texts = Initial();
  texts.Ymax = "1E4933";
  EXPECT_THROW(static_cast<void>(Validate(texts)), FloatingPointOverflow);
}

}  // namespace
}  // namespace pramik
