#include "app/application_title.h"

#include <string>

#include <gtest/gtest.h>

namespace pramik {
namespace {

struct TitleCase {
  std::string path;
  std::string title;
};

void ExpectTitle(const TitleCase& c) {
  SCOPED_TRACE("path: \"" + c.path + "\"");
  EXPECT_EQ(ApplicationTitle(c.path), c.title);
}

TEST(ApplicationTitleTest, FileNameUpToTheFirstDotWithOnlyItsFirstCharacterKept) {
  const TitleCase cases[] = {
      {"/usr/bin/pramik", "pramik"},
      {"C:/PRAMIK.EXE", "Pramik"},
      {"./Pramik.tar.gz", "Pramik"},
      {"PRAMIK", "Pramik"},
      {"/opt/GrafY.Exe", "Grafy"},
      {"/x/pRAMIK", "pramik"},   // the first character is kept as it is
      {"/opt/my.dir/x.y", "x"},  // dots in folders do not count
      {"/usr/bin/", ""},
      {".hidden", ""},
      {"A", "A"},
      {"", ""},
  };
  for (const TitleCase& c : cases) ExpectTitle(c);
}

TEST(ApplicationTitleTest, LowersCzechAndTheRestOfLatinOneAndExtendedA) {
  const TitleCase cases[] = {
      {"/usr/bin/ŘEŠENÍ.EXE", "Řešení"},
      {"ČÁRY ŽLUŤOUČKÉHO KONĚ", "Čáry žluťoučkého koně"},
      {"ÚŮÝĎŇĚ", "Úůýďňě"},
      {"XÀÞ×ß", "Xàþ×ß"},              // × has no lower case, ß is one
      {"XĀĹĽŁŃŇŊŸŹŽ", "Xāĺľłńňŋÿźž"},  // the runs on odd code points, and Ÿ
      {"Xİıĸŉſ", "Xiıĸŉſ"},
  };
  for (const TitleCase& c : cases) ExpectTitle(c);
}

TEST(ApplicationTitleTest, KeepsTheFirstCharacterAndWhatItCannotLower) {
  const TitleCase cases[] = {
      {"ŽABA", "Žaba"},     {"ΑΒΓ", "ΑΒΓ"},  // Greek is outside the ranges it knows
      {"X€Y", "X€y"},                        // a three-byte character is copied
      {"X\xC5", "X\xC5"},                    // a cut sequence is copied byte by byte
      {"X\x80Y", "X\x80y"},                  // so is a stray continuation byte
  };
  for (const TitleCase& c : cases) ExpectTitle(c);
}

TEST(ApplicationTitleTest, APageWithoutAFileNameIsCalledByTheProgramsName) {
  const TitleCase cases[] = {
      {"/pramik.html", "pramik"},
      {"/sub/PRAMIK.HTML", "Pramik"},
      {"/index.html", "pramik"},  // a folder's default page, as at a site's root
      {"/sub/INDEX.HTM", "pramik"},
      {"/indexy.html", "indexy"},
      {"/", "pramik"},      // a site's root
      {"/sub/", "pramik"},  // a folder's
      {"", "pramik"},
      {"/.html", "pramik"},  // a name that gives nothing
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE("page: \"" + c.path + "\"");
    EXPECT_EQ(PageApplicationTitle(c.path), c.title);
  }
}

}  // namespace
}  // namespace pramik
