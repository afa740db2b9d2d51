// The program's UTF-8 and Windows' UTF-16: intact both ways, a bad text replaced for what is
// shown and refused for file names.
#include "files/wide_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pramik {
namespace {

TEST(WideTextTest, TextsCrossBetweenUtf8AndUtf16Intact) {
  const std::string czech = "Nové zadání – Uložit obrázek… ř";
  EXPECT_EQ(ToUtf8(ToWide(czech)), czech);
  EXPECT_EQ(ToWide("Mazání"), L"Maz\u00e1n\u00ed");
  EXPECT_EQ(ToWide(""), L"");
  EXPECT_EQ(WideFromUtf8(czech), ToWide(czech));
  EXPECT_EQ(Utf8FromWide(ToWide(czech)), czech);
  EXPECT_EQ(WideFromUtf8(""), std::wstring());
}

TEST(WideTextTest, ABadByteIsReplacedWhereShownAndRefusedInAFileName) {
  // Shown: the replacement character, never a lost letter.
  EXPECT_EQ(ToWide("a\xff"
                   "b"),
            L"a\ufffdb");
  // A file name: nothing, so that no other file is written in its place.
  EXPECT_EQ(WideFromUtf8("graf\xff.png"), std::nullopt);
  const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xd800), L'b', 0};
  EXPECT_EQ(Utf8FromWide(unpaired), std::nullopt);
}

}  // namespace
}  // namespace pramik
