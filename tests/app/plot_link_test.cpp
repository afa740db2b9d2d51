// The link: a fragment read into a pupil's steps, the messages of a fragment that is no link, and
// the link written from a document reopening the same picture.
#include "app/plot_link.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "picture/bitmap_canvas.h"

namespace pramik {
namespace {

// The texts Open starts from. A link without limits is drawn on these, so the expected pictures
// depend on them, and the default limits of Texts below repeat the same values.
const PlotTexts kInitialTexts{"-2", "3", "-5", "5", "-10", "10"};

// The refusals are compared as whole sentences, so a changed word in a message fails the tests.
const std::string kUnknownForm =
    "Odkaz nelze otevřít: není ve tvaru #x=Xmin,Xmax&y=Ymin,Ymax&line=a,b&line=a,b…";
const std::string kUndecodable = "Odkaz nelze otevřít: obsahuje znaky, které nelze přečíst.";
const std::string kTooLong = "Odkaz nelze otevřít: je delší než 65536 znaků.";

// A canvas of the laid-out picture size at ratio 1, with a picture that draws on it. Each author
// and each opener gets a fresh one, so no pen, colour or pixel passes from one to the other.
struct Bitmap {
  Bitmap()
      : canvas(
            [] {
              return PixelSize{kLaidOutPictureWidth, kLaidOutPictureHeight};
            },
            1),
        picture(kLaidOutPictureWidth, kLaidOutPictureHeight, canvas) {}
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> pixels;
    // The canvas has no bitmap until something needs one. An untouched canvas gives an empty list
    // here, and two untouched ones compare as equal.
    if (!canvas.HasBitmap()) return pixels;
    const PixelBuffer& buffer = canvas.Bitmap();
    for (int y = 0; y < buffer.height(); ++y) {
      pixels.insert(pixels.end(), buffer.scanLine(y), buffer.scanLine(y) + buffer.width());
    }
    return pixels;
  }
  // Declared before picture because members are constructed in this order and the picture's
  // constructor takes the canvas.
  BitmapCanvas canvas;
  FixedPicture picture;
};

// What a pupil's Kreslení gave, in order, as the boxes would show it.
struct Opened {
  std::vector<std::string> boxes;
};

// Carries the steps out as the page does: the fields start at the initial texts, each step types
// over them and presses Kreslení, and a wrong entry ends the opening.
Opened Open(const std::vector<LinkStep>& steps, PlotDocument& document, Picture& picture) {
  Opened opened;
  PlotTexts fields = kInitialTexts;
  for (const LinkStep& step : steps) {
    // The fields carry over from step to step, so a step without limits is drawn on the last ones
    // given. With "x=-8,8&y=-6,6&line=-0.5,-4&line=1,0" the second line still uses -8, 8, -6 and
    // 6.
    fields = TypedTexts(fields, step);
    const DrawOutcome outcome = document.Draw(fields, picture);
    if (outcome) continue;
    opened.boxes.push_back(outcome.error().message);
    // An arithmetic fault only leaves its message, and the next step is carried out all the same.
    if (outcome.error().kind == DrawFailure::Kind::invalidEntry) break;
  }
  return opened;
}

// Builds an expected step. An empty pair of braces for x or y means that the link gives no limits
// there, which differs from a pair of empty texts.
LinkStep Step(bool newInput, std::optional<TextPair> x, std::optional<TextPair> y, TextPair line) {
  return LinkStep{newInput, std::move(x), std::move(y), std::move(line)};
}

TEST(ReadLink, GivesThePupilsSteps) {
  struct Case {
    const char* name;
    std::string fragment;
    std::vector<LinkStep> steps;
  };
  // newInput is true only for a line that directly follows another line; the first line and one
  // after new limits have false. In the encoded case the fragment is split before it is decoded,
  // so %2C becomes a comma inside a and %26 an ampersand inside b. The NUL at the end of b needs
  // the string built with its length 3. A plus sign stays a plus, and "line=," is a valid line of
  // two empty texts.
  const std::vector<Case> cases = {
      {"two lines on one set of axes",
       "x=-8,8&y=-6,6&line=-0.5,-4&line=1,0",
       {Step(false, TextPair{"-8", "8"}, TextPair{"-6", "6"}, {"-0.5", "-4"}),
        Step(true, std::nullopt, std::nullopt, {"1", "0"})}},
      {"a line alone keeps the page's limits", "line=1,2", {Step(false, {}, {}, {"1", "2"})}},
      {"the limits in any order before a line",
       "y=-1,1&x=-2,2&line=1,2",
       {Step(false, TextPair{"-2", "2"}, TextPair{"-1", "1"}, {"1", "2"})}},
      {"new limits between lines are typed without Nové zadání",
       "line=1,2&y=-3,3&line=2,1&line=3,0&x=-1,1&y=-9,9&line=4,4",
       {Step(false, {}, {}, {"1", "2"}), Step(false, {}, TextPair{"-3", "3"}, {"2", "1"}),
        Step(true, {}, {}, {"3", "0"}),
        Step(false, TextPair{"-1", "1"}, TextPair{"-9", "9"}, {"4", "4"})}},
      {"percent-encoded UTF-8, separators and NUL inside texts",
       "line=%C5%BE%2C1,3%26%00&x=%20-5,+5&line=,",
       {Step(false, {}, {}, {"ž,1", std::string("3&\0", 3)}),
        Step(false, TextPair{" -5", "+5"}, {}, {"", ""})}},
      {"UTF-8 as it stands in a command line", "line=ž,3", {Step(false, {}, {}, {"ž", "3"})}},
      {"no fragment is no link", "", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto steps = ReadLink(test.fragment);
    ASSERT_TRUE(steps) << steps.error().message;
    EXPECT_EQ(*steps, test.steps);
  }
}

TEST(ReadLink, RefusesWhatIsNoLink) {
  struct Case {
    const char* name;
    std::string fragment;
    // A reference to one of the constants above, which live as long as the program. A literal in a
    // row would bind to a temporary string that is gone before the loop reads it.
    const std::string& message;
  };
  // "line=1," has 7 characters and 65529 zeros follow, which makes exactly 65536. The last row
  // adds one more zero and must be refused.
  const std::string longest = "line=1," + std::string(65536 - 7, '0');
  // A fragment of the wrong shape and one with unreadable characters get different messages. Among
  // the latter, %ED%A0%80 encodes the surrogate U+D800, %C0%AF is a slash in two bytes instead of
  // one, and %C5 needs a continuation byte but meets the comma.
  const std::vector<Case> cases = {
      {"another option", "line=1,2&size=3x4", kUnknownForm},
      {"another address's fragment", "section-2", kUnknownForm},
      {"no line", "x=-1,1&y=-1,1", kUnknownForm},
      {"limits after the last line", "line=1,2&x=-1,1", kUnknownForm},
      {"a limit pair twice for one line", "x=-1,1&x=-2,2&line=1,2", kUnknownForm},
      {"one text", "line=1", kUnknownForm},
      {"three texts", "line=1,2,3", kUnknownForm},
      {"an empty option", "line=1,2&&line=2,3", kUnknownForm},
      {"an ampersand at the end", "line=1,2&", kUnknownForm},
      {"a name in capitals", "LINE=1,2", kUnknownForm},
      {"a percent sign without two hex digits", "line=1%2,3", kUndecodable},
      {"a percent sign at the end", "line=1,3%", kUndecodable},
      {"not hex", "line=%G0,3", kUndecodable},
      {"a lone byte", "line=%FF,3", kUndecodable},
      {"a surrogate", "line=-2%ED%A0%80,3", kUndecodable},
      {"an overlong slash", "line=%C0%AF,3", kUndecodable},
      {"a cut sequence", "line=%C5,3", kUndecodable},
      {"raw bytes that are not UTF-8", "line=\xC5,3", kUndecodable},
      {"one character too long", longest + "0", kTooLong},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto steps = ReadLink(test.fragment);
    ASSERT_FALSE(steps);
    EXPECT_EQ(steps.error().message, test.message);
  }
  EXPECT_TRUE(ReadLink(longest)) << "the longest link opens";
}

// The commands an author gave; a text list is a Kreslení with those six texts, an area a Mazání.
using Command = std::variant<PlotTexts, PixelRect>;

// The limits default to the initial ones, so a row shows only what differs: Texts("1", "2", "-5",
// "4") is a wrong entry because of its Xmax alone.
PlotTexts Texts(std::string a, std::string b, std::string xmin = "-5", std::string xmax = "5",
                std::string ymin = "-10", std::string ymax = "10") {
  return PlotTexts{std::move(a),    std::move(b),    std::move(xmin),
                   std::move(xmax), std::move(ymin), std::move(ymax)};
}

// Larger than the picture in both directions, so erasing it clears the picture completely; the
// shrunken window below leaves part of it standing.
constexpr PixelRect kWholeWindow{0, 0, 798, 571};
constexpr PixelRect kShrunkenWindow{0, 0, 300, 200};

// Plays the author. Unlike Open, it goes on after a wrong entry, as an author can correct it and
// draw again. Messages are collected only when a list is passed.
void RunCommands(PlotDocument& document, Picture& picture, const std::vector<Command>& commands,
                 std::vector<std::string>* boxes = nullptr) {
  for (const Command& command : commands) {
    if (const auto* texts = std::get_if<PlotTexts>(&command)) {
      const DrawOutcome outcome = document.Draw(*texts, picture);
      if (!outcome && boxes != nullptr) boxes->push_back(outcome.error().message);
    } else {
      document.Erase(picture, std::get<PixelRect>(command));
    }
  }
}

TEST(WriteLink, WritesTheDrawingsWithTheirLimits) {
  struct Case {
    const char* name;
    std::vector<Command> commands;
    std::string fragment;
  };
  // The first drawing writes both limit pairs, a later one only a pair whose text differs from the
  // last kept drawing. Texts count, not numbers: " -5" and "5.0" are written anew after "-5" and
  // "5". In the case with faults the x limits are written three times, since the last line returns
  // to -5 and 5. A plus sign is written as %2B, although ReadLink also accepts it bare.
  const std::vector<Case> cases = {
      {"nothing drawn", {}, ""},
      {"two lines, the second after Nové zadání",
       {Texts("-0.5", "-4", "-8", "8", "-6", "6"), Texts("1", "0", "-8", "8", "-6", "6")},
       "x=-8,8&y=-6,6&line=-0.5,-4&line=1,0"},
      {"wrong entries are left out",
       {Texts("x", "3"), Texts("1", "2"), Texts("1", "2", "-5", "4"), Texts("2", "1")},
       "x=-5,5&y=-10,10&line=1,2&line=2,1"},
      {"only the limits that changed, as typed",
       {Texts("1", "2"), Texts("1", "2", " -5", "5.0"), Texts("1", "2", " -5", "5.0", "-1", "1")},
       "x=-5,5&y=-10,10&line=1,2&x=%20-5,5.0&line=1,2&y=-1,1&line=1,2"},
      {"a full erase starts the link again",
       {Texts("1", "2"), kWholeWindow, Texts("3", "4", "-1", "1")},
       "x=-1,1&y=-10,10&line=3,4"},
      {"faults are kept, the one in the validation too",
       {Texts("1E-4000", "1E4000"), Texts("1", "2", "-1E5000", "1E5000"), Texts("1", "+2")},
       "x=-5,5&y=-10,10&line=1E-4000,1E4000&x=-1E5000,1E5000&line=1,2&x=-5,5&line=1,%2B2"},
      {"signs and blanks encoded",
       {Texts("+2", " 3", " -5", "+5")},
       "x=%20-5,%2B5&y=-10,10&line=%2B2,%203"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Bitmap bitmap;
    PlotDocument document;
    RunCommands(document, bitmap.picture, test.commands);
    const auto written = WriteLink(document);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->fragment, test.fragment);
    // No message means that the link holds everything the document recorded.
    EXPECT_EQ(written->message, std::nullopt);
  }
}

// What the author saw is what the link's opener sees: the same pixels, boxes, description and
// table, for runs of Kreslení and Nové zadání, new limits between lines, awkward texts and faults.
TEST(WriteLink, ReopensTheSamePicture) {
  // Both texts are 10000 characters long, the second being -2 behind 9998 zeros. Together they
  // stay well under the 65536 characters a link may have, so it can still be written.
  const std::string tenThousandDigits(10000, '2');
  const std::string longNumber = "-" + std::string(9998, '0') + "2";
  struct Case {
    const char* name;
    std::vector<Command> commands;
  };
  // A case here must not contain a wrong entry: WriteLink leaves it out, so its message would be
  // among the author's boxes and missing from the opener's.
  const std::vector<Case> cases = {
      {"one line", {Texts("-2", "3")}},
      {"lines on one set of axes, then new limits",
       {Texts("-0.5", "-4", "-8", "8", "-6", "6"), Texts("1", "0", "-8", "8", "-6", "6"),
        Texts("3", "1", "-2", "2", "-6", "6"), Texts("-1", "1", "-2", "2", "-20", "20")}},
      {"a line faulting on infinite limits, then one on the old limits",
       {Texts("1", "2"), Texts("1", "2", "-1E5000", "1E5000"), Texts("2", "-1")}},
      {"a faulting line leaves the pen three pixels wide",
       {Texts("1E-4000", "1", "-1E4000", "1E4000"), Texts("1", "2")}},
      {"awkward texts", {Texts(tenThousandDigits, "3"), Texts(longNumber, "3"), Texts("2", "3")}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Bitmap authors;
    PlotDocument author;
    std::vector<std::string> authorsBoxes;
    RunCommands(author, authors.picture, test.commands, &authorsBoxes);
    const auto written = WriteLink(author);
    ASSERT_TRUE(written);
    // Only the fragment passes from author to opener, so writing, encoding, reading and decoding
    // are tested together.
    const auto steps = ReadLink(written->fragment);
    ASSERT_TRUE(steps) << steps.error().message;

    Bitmap openers;
    PlotDocument opener;
    const Opened opened = Open(*steps, opener, openers.picture);
    EXPECT_EQ(opened.boxes, authorsBoxes);
    EXPECT_EQ(openers.Pixels(), authors.Pixels());
    EXPECT_EQ(opener.Description(), author.Description());
    EXPECT_EQ(TableTabSeparated(opener.Table()), TableTabSeparated(author.Table()));
    // Equal pixels do not prove equal texts, since "5" and "5.0" are the same limit. Comparing the
    // typed drawings makes sure that the texts themselves came through.
    EXPECT_EQ(opener.TypedDrawings(), author.TypedDrawings());
  }
}

// Each block has its own document and its own trace, which ends with the block.
TEST(WriteLink, SaysWhatItCannotHold) {
  {
    SCOPED_TRACE("a part erased after a drawing is left out, and said so");
    Bitmap bitmap;
    PlotDocument document;
    RunCommands(document, bitmap.picture, {Texts("1", "2"), kShrunkenWindow, Texts("2", "1")});
    const auto written = WriteLink(document);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->fragment, "x=-5,5&y=-10,10&line=1,2&line=2,1");
    // The link is still a success here: the fragment holds both lines, and the message comes along
    // to tell what was dropped.
    EXPECT_EQ(written->message,
              "Odkaz neobsahuje mazání části obrázku ve zmenšeném okně: otevře obrázek bez něho.");
  }
  {
    SCOPED_TRACE("a part erased before anything was drawn changes nothing a link loses");
    Bitmap bitmap;
    PlotDocument document;
    // The same erase as in the block above, but ahead of the first drawing, so no warning is
    // expected.
    RunCommands(document, bitmap.picture, {kShrunkenWindow, Texts("1", "2")});
    const auto written = WriteLink(document);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->message, std::nullopt);
  }
  {
    SCOPED_TRACE("a link beyond the longest is not written");
    Bitmap bitmap;
    PlotDocument document;
    // 40002 characters. One such line would fit, but the two drawn below need more than 80000, so
    // the writing fails as a whole and no shortened link is given.
    const std::string longNumber = "-" + std::string(40000, '0') + "2";
    RunCommands(document, bitmap.picture, {Texts(longNumber, "3"), Texts(longNumber, "3")});
    const auto written = WriteLink(document);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, "Odkaz nelze vytvořit: byl by delší než 65536 znaků.");
  }
}

}  // namespace
}  // namespace pramik
