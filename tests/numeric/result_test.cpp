// The one shape of every failure reported as a value.
#include "numeric/result.h"

#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace pramik {
namespace {

Result<std::string, int> Text(bool works) {
  if (!works) return Unexpected(7);
  return "made from a literal";
}

Result<void, std::string> Check(bool works) {
  if (!works) return Unexpected(std::string("why not"));
  return {};
}

TEST(ResultTest, HoldsTheValueOrWhyNotAndRefusesTheOtherSide) {
  const Result<std::string, int> made = Text(true);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(*made, "made from a literal");
  EXPECT_EQ(made->size(), 19u);
  EXPECT_THROW(static_cast<void>(made.error()), std::bad_variant_access);

  const Result<std::string, int> failed = Text(false);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), 7);
  EXPECT_THROW(static_cast<void>(failed.value()), std::bad_variant_access);

  EXPECT_TRUE(Check(true));
  EXPECT_THROW(static_cast<void>(Check(true).error()), std::bad_variant_access);
  EXPECT_EQ(Check(false).error(), "why not");
}

}  // namespace
}  // namespace pramik
