#include "app/fault_text.h"

#include <string>

#include <gtest/gtest.h>

namespace pramik {
namespace {

struct FaultTextCase {
  std::string message;
  std::string shown;
};

void ExpectShown(const FaultTextCase& c) {
  SCOPED_TRACE("message: \"" + c.message + "\"");
  EXPECT_EQ(FaultText(c.message), c.shown);
}

TEST(FaultTextTest, AddsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
  const FaultTextCase cases[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"Invalid floating point operation", "Invalid floating point operation."},
      {"Division by zero 0", "Division by zero 0."},  // "0" sorts after "."
      {"Ends in a full stop.", "Ends in a full stop."},
      {"Exclaims!", "Exclaims!"},  // "!" sorts before "."
      {"Dash-", "Dash-"},
      {"Trailing blank ", "Trailing blank "},
      {"Slash/", "Slash/."},
      {"", ""},
      {"Chybný údaj č", "Chybný údaj č."},  // a last character outside ASCII sorts after "."
  };
  for (const FaultTextCase& c : cases) ExpectShown(c);
}

}  // namespace
}  // namespace pramik
