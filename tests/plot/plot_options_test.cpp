// pramik-plot's command line into plain values: defaults, texts handed on exactly as typed, and
// every way a command line can be wrong.
#include "plot/plot_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pramik {
namespace {

using Arguments = std::vector<std::string>;

PlotOptions ExpectOptions(const Arguments& arguments) {
  const CommandLine parsed = ParseCommandLine(arguments);
  const auto* options = std::get_if<PlotOptions>(&parsed);
  if (options == nullptr) {
    ADD_FAILURE() << "not read as plot options";
    return {};
  }
  return *options;
}

TEST(ParseCommandLineTest, DefaultsAreTheWindowsInitialTexts) {
  const PlotOptions options = ExpectOptions({"-o", "graf.png"});
  EXPECT_EQ(options.lines, (std::vector<LineTexts>{{"-2", "3"}}));
  EXPECT_EQ(options.Xmin, "-5");
  EXPECT_EQ(options.Xmax, "5");
  EXPECT_EQ(options.Ymin, "-10");
  EXPECT_EQ(options.Ymax, "10");
  EXPECT_EQ(options.width, 649);
  EXPECT_EQ(options.height, 441);
  EXPECT_EQ(options.scale, 1.0);
  EXPECT_EQ(options.outputPath, "graf.png");
  EXPECT_EQ(options.format, PictureFormat::png);
}

TEST(ParseCommandLineTest, TextsGoOnAsTypedAndLinesKeepTheirOrder) {
  const PlotOptions options =
      ExpectOptions({"--line= 1,0", "--x=-0.5, 0.5", "--line=,", "--y=abc,-3e", "--line=-2,3 ",
                     "--size=2x1", "-oout/Graf.SVG"});
  EXPECT_EQ(options.lines, (std::vector<LineTexts>{{" 1", "0"}, {"", ""}, {"-2", "3 "}}));
  EXPECT_EQ(options.Xmin, "-0.5");
  EXPECT_EQ(options.Xmax, " 0.5");
  EXPECT_EQ(options.Ymin, "abc");
  EXPECT_EQ(options.Ymax, "-3e");
  EXPECT_EQ(options.width, 2);
  EXPECT_EQ(options.height, 1);
  EXPECT_EQ(options.outputPath, "out/Graf.SVG");
  EXPECT_EQ(options.format, PictureFormat::svg);
}

TEST(ParseCommandLineTest, LargestPictures) {
  const PlotOptions wide = ExpectOptions({"--size=8192x2048", "--output=a.png"});
  EXPECT_EQ(wide.width, 8192);
  EXPECT_EQ(wide.height, 2048);
  const PlotOptions square = ExpectOptions({"--size=4096x4096", "-o", "-a.png"});
  EXPECT_EQ(square.width, 4096);
  EXPECT_EQ(square.outputPath, "-a.png");
}

// The scale is a plain decimal from 0.5 to 8; the size limits hold for the PNG's scaled pixels,
// not for an SVG, which keeps the laid-out size.
TEST(ParseCommandLineTest, ScalesFromAHalfToEight) {
  for (const auto& [text, value] :
       {std::pair{"0.5", 0.5}, std::pair{"0.75", 0.75}, std::pair{"1", 1.0},
        std::pair{"1.25", 1.25}, std::pair{"1.5", 1.5}, std::pair{"2", 2.0}, std::pair{"2.50", 2.5},
        std::pair{"4.0", 4.0}, std::pair{"6.625", 6.625}, std::pair{"8", 8.0}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ExpectOptions({std::string("--scale=") + text, "-o", "a.png"}).scale, value);
  }
  EXPECT_EQ(ExpectOptions({"--scale=2", "--size=4096x4096", "-o", "a.svg"}).scale, 2.0);
  const PlotOptions largest = ExpectOptions({"--scale=4", "--size=1024x1024", "-o", "a.png"});
  EXPECT_EQ(largest.width, 1024);  // 4096 x 4096 pixels in the PNG
  // The window's picture at the highest ratio, 5192 x 3528 pixels.
  EXPECT_EQ(ExpectOptions({"--scale=8", "-o", "a.png"}).scale, 8.0);
}

TEST(ParseCommandLineTest, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(std::get<InformationRequest>(ParseCommandLine({"--help"})), InformationRequest::help);
  EXPECT_EQ(std::get<InformationRequest>(ParseCommandLine({"--line=1,2", "-h"})),
            InformationRequest::help);
  EXPECT_EQ(std::get<InformationRequest>(ParseCommandLine({"--version", "--bogus"})),
            InformationRequest::version);
}

// A link's steps become the texts of each Kreslení, typed over the window's initial texts; the
// whole address may be given.
TEST(ParseCommandLineTest, LinkGivesTheTextsOfEachDrawing) {
  const auto drawn = [](const std::string& link) {
    return DrawnTexts(ExpectOptions({"--link=" + link, "-o", "a.csv"}));
  };
  EXPECT_EQ(drawn("line=1,%200&y=-1,1&line=2,3&line=4,5"),
            (std::vector<PlotTexts>{{"1", " 0", "-5", "5", "-10", "10"},
                                    {"2", "3", "-5", "5", "-1", "1"},
                                    {"4", "5", "-5", "5", "-1", "1"}}));
  EXPECT_EQ(drawn("https://example.org/pramik/#x=-8,8&line=1,2"),
            (std::vector<PlotTexts>{{"1", "2", "-8", "8", "-10", "10"}}));
  EXPECT_EQ(
      DrawnTexts(ExpectOptions({"--line=1,2", "--y=-1,1", "--line=3,4", "-o", "a.png"})),
      (std::vector<PlotTexts>{{"1", "2", "-5", "5", "-1", "1"}, {"3", "4", "-5", "5", "-1", "1"}}));
}

struct UsageCase {
  Arguments arguments;
  std::string message;
};

TEST(ParseCommandLineTest, WrongCommandLinesSayWhatIsWrong) {
  const UsageCase cases[] = {
      {{}, "the output file is missing: -o FILE.png, -o FILE.svg or -o FILE.csv"},
      {{"-o"}, "-o needs a file name"},
      {{"-o", "graf.jpg"}, "the output file must end in .png, .svg or .csv: graf.jpg"},
      {{"-o", "png"}, "the output file must end in .png, .svg or .csv: png"},
      {{"-o", "a.png", "-o", "b.png"}, "-o given more than once"},
      {{"--line=1", "-o", "a.png"}, "--line needs A,B, two texts and one comma: 1"},
      {{"--line=1,5,3", "-o", "a.png"}, "--line needs A,B, two texts and one comma: 1,5,3"},
      {{"--line", "-o", "a.png"}, "unknown option: --line"},
      {{"--x=5", "-o", "a.png"}, "--x needs XMIN,XMAX, two texts and one comma: 5"},
      {{"--x=-5,5", "--x=-1,1", "-o", "a.png"}, "--x given more than once"},
      {{"--y=1,2,3", "-o", "a.png"}, "--y needs YMIN,YMAX, two texts and one comma: 1,2,3"},
      {{"--size=649", "-o", "a.png"},
       "--size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: 649"},
      {{"--size=1x441", "-o", "a.png"},
       "--size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: 1x441"},
      {{"--size=649x0", "-o", "a.png"},
       "--size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: 649x0"},
      {{"--size=-649x441", "-o", "a.png"},
       "--size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: -649x441"},
      {{"--size=649X441", "-o", "a.png"},
       "--size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: 649X441"},
      {{"--size=8193x2", "-o", "a.png"},
       "--size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: 8193x2"},
      {{"--size=99999999999999999999x1", "-o", "a.png"},
       "--size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: "
       "99999999999999999999x1"},
      {{"--size=4097x4096", "-o", "a.png"},
       "--size allows at most 16777216 pixels in all (4096x4096): 4097x4096"},
      {{"--size=8192x8192", "-o", "a.png"},
       "--size allows at most 16777216 pixels in all (4096x4096): 8192x8192"},
      {{"--scale=0", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 0"},
      {{"--scale=-1", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: -1"},
      {{"--scale=9", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 9"},
      {{"--scale=8.01", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 8.01"},
      {{"--scale=0.49", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 0.49"},
      {{"--scale=0.5", "--size=2x1", "-o", "a.png"},
       "--size times --scale makes the PNG 1x1 pixels; it must be at least 2 wide"},
      {{"--scale=abc", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: abc"},
      {{"--scale=2x", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 2x"},
      {{"--scale=1e0", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 1e0"},
      {{"--scale=1,5", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 1,5"},
      {{"--scale= 2", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2:  2"},
      {{"--scale=2.", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: 2."},
      {{"--scale=", "-o", "a.png"},
       "--scale needs a decimal number from 0.5 to 8, such as 0.75, 1.5 or 2: "},
      {{"--scale=2", "--scale=2", "-o", "a.png"}, "--scale given more than once"},
      {{"--scale=2", "--size=4096x4096", "-o", "a.png"},
       "--size times --scale makes the PNG 8192x8192 pixels; at most 8192 a side and 33554432 "
       "pixels in all"},
      {{"--scale=1.5", "--size=6000x2", "-o", "a.png"},
       "--size times --scale makes the PNG 9000x3 pixels; at most 8192 a side and 33554432 "
       "pixels in all"},
      {{"--link=line=1,2", "--link=line=1,2", "-o", "a.png"}, "--link given more than once"},
      {{"--link=line=1,2", "--line=1,2", "-o", "a.png"},
       "--link holds the lines and limits: give no --line, --x or --y with it"},
      {{"--y=-1,1", "--link=line=1,2", "-o", "a.png"},
       "--link holds the lines and limits: give no --line, --x or --y with it"},
      {{"--link=", "-o", "a.png"}, "--link needs x=XMIN,XMAX&y=YMIN,YMAX&line=A,B&line=A,B..."},
      {{"--link=line=1,2&size=3x4", "-o", "a.png"},
       "--link: Odkaz nelze otevřít: není ve tvaru #x=Xmin,Xmax&y=Ymin,Ymax&line=a,b&line=a,b…"},
      {{"--link=line=%C5,3", "-o", "a.png"},
       "--link: Odkaz nelze otevřít: obsahuje znaky, které nelze přečíst."},
      {{"--bogus", "-o", "a.png"}, "unknown option: --bogus"},
      {{"-o", "a.png", "b.png"}, "unexpected argument: b.png"},
  };
  for (const UsageCase& usage : cases) {
    std::string shown;
    for (const std::string& argument : usage.arguments) shown += "[" + argument + "]";
    SCOPED_TRACE(shown);
    const CommandLine parsed = ParseCommandLine(usage.arguments);
    const auto* error = std::get_if<UsageError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, usage.message);
  }
}

}  // namespace
}  // namespace pramik
