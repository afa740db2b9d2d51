// Every value the two windows and the message boxes are described with, written out here as
// literals: the front ends check what they show against app/'s description, and this test holds
// that description to the values a user was promised, so a place, a text or a colour changed by
// mistake fails here whichever front end shows it. Nothing below is computed from the code's own
// tables.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/fault_text.h"
#include "app/window_description.h"
#include "graph/validation.h"
#include "numeric/real.h"

namespace pramik {

// Readable failures: GoogleTest would print these as bytes.
void PrintTo(const LayoutRect& r, std::ostream* out) {
  *out << "(" << r.left << ", " << r.top << ") " << r.width << " x " << r.height;
}
// The overloads stand in pramik itself, not in the unnamed namespace further down: GoogleTest
// finds PrintTo through argument-dependent lookup, which searches the namespace of the printed
// type and would not see one hidden in an unnamed namespace.
void PrintTo(const FontDescription& f, std::ostream* out) {
  *out << f.pixelHeight << " px" << (f.bold ? " bold" : "");
}
// The channels are turned into int because a stream writes a one-byte integer as a character, so
// 65 would print as A.
void PrintTo(const Color& c, std::ostream* out) {
  *out << "rgb(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}
void PrintTo(ControlKind kind, std::ostream* out) {
  // The enumerator's value is the index, so the names must follow the order in which ControlKind
  // declares its values, and a kind added there needs a name here too; the lookup has no bounds
  // check.
  static constexpr const char* kNames[] = {"caption", "entry field", "push button", "picture",
                                           "text box"};
  *out << kNames[static_cast<int>(kind)];
}
void PrintTo(BoxIcon icon, std::ostream* out) {
  // Indexed by the enumerator's value, as in the overload for ControlKind, so order and count must
  // match BoxIcon.
  static constexpr const char* kNames[] = {"none", "question", "stop"};
  *out << kNames[static_cast<int>(icon)];
}

namespace {

constexpr Color kRedText{255, 0, 0};
constexpr Color kBlackText{0, 0, 0};
// The classic desktop's system colours the windows are painted in.
constexpr Color kClassicMenu{240, 240, 240};
// The same grey as kClassicMenu. The main window is compared with that one and the about window
// with this one, so either can change alone.
constexpr Color kClassicButtonFace{240, 240, 240};
constexpr Color kClassicSilver{192, 192, 192};
constexpr Color kClassicWindow{255, 255, 255};

// One expected control. The members with defaults come last so that a plain caption can stop after
// its font: it then expects black text, no background and no place in the tab order. A row that
// gives a tab order has to spell out the colour and the background before it.
struct Control {
  ControlKind kind;
  std::string_view name;
  LayoutRect place;
  std::string_view text;
  FontDescription font;
  Color textColour = kBlackText;
  std::optional<Color> background = std::nullopt;
  std::optional<int> tabOrder = std::nullopt;
};

constexpr ControlKind kCaption = ControlKind::caption;
constexpr ControlKind kField = ControlKind::entryField;
constexpr ControlKind kButton = ControlKind::pushButton;

// Rows are compared by index, so they must stand in the order of the window's own list, which is
// not the tab order. The fields and buttons share the tab orders 0 to 9, each used once. The
// picture's row has none, since its place counts only when drawn and is checked by
// TheMainWindowsTabOrder.
const std::vector<Control> kMainControls = {
    {kCaption,
     "Label4",
     {312, 8, 202, 20},
     "Graf lineární funkce y=ax+b",
     {16, false},
     kRedText,
     kClassicSilver},
    {kCaption,
     "Label7",
     {136, 40, 645, 13},
     "Pro správné zobrazení os je třeba dvojice mezí Xmin, Xmax a Ymin, Ymax zadávat symetricky "
     "vzhledem k počátku soustavy souřadnic 0.",
     {11, false}},
    {kCaption, "Label1", {8, 75, 57, 16}, "Zadejte a", {13, false}},
    {kField, "Edit1", {80, 72, 41, 24}, "-2", {13, false}, kBlackText, std::nullopt, 0},
    {kCaption, "Label2", {8, 115, 57, 16}, "Zadejte b", {13, false}},
    {kField, "Edit2", {80, 112, 41, 24}, "3", {13, false}, kBlackText, std::nullopt, 1},
    {kCaption, "Label5", {8, 155, 29, 16}, "Xmin", {13, false}},
    {kField, "Edit4", {80, 152, 41, 24}, "-5", {13, false}, kBlackText, std::nullopt, 5},
    {kCaption, "Label6", {8, 194, 33, 16}, "Xmax", {13, false}},
    {kField, "Edit5", {80, 192, 41, 24}, "5", {13, false}, kBlackText, std::nullopt, 6},
    {kCaption, "Label9", {8, 235, 30, 16}, "Ymin", {13, false}},
    {kField, "Edit6", {80, 232, 41, 24}, "-10", {13, false}, kBlackText, std::nullopt, 7},
    {kCaption, "Label10", {8, 275, 34, 16}, "Ymax", {13, false}},
    {kField, "Edit7", {80, 272, 41, 24}, "10", {13, false}, kBlackText, std::nullopt, 9},
    {kButton, "Button1", {8, 336, 73, 33}, "Kreslení", {13, true}, kBlackText, std::nullopt, 2},
    {kButton, "Button2", {8, 384, 97, 33}, "Nové zadání", {13, true}, kBlackText, std::nullopt, 3},
    {kButton, "Button4", {8, 432, 73, 33}, "Mazání", {13, true}, kBlackText, std::nullopt, 8},
    {kButton, "Button3", {8, 480, 65, 33}, "Konec", {13, true}, kBlackText, std::nullopt, 4},
    {ControlKind::picture, "obrazek", {136, 72, 649, 441}, "", {11, false}},
};

// The text box is expected to be described with an empty text; its lines come from AboutLines and
// are checked in TheAboutTextLineByLine.
const std::vector<Control> kAboutControls = {
    {ControlKind::textBox,
     "Memo1",
     {12, 8, 455, 201},
     "",
     {11, false},
     kBlackText,
     kClassicWindow,
     0},
    {kButton, "Button1", {408, 216, 57, 25}, "Konec", {11, false}, kBlackText, std::nullopt, 1},
};

// Compares control by control. The size is asserted first because the loop indexes both lists with
// one counter; a mismatch there ends this function, while a wrong value inside the loop is
// reported and the remaining ones are still compared.
void ExpectControls(const WindowDescription& window, const std::vector<Control>& expected) {
  ASSERT_EQ(window.controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Control& want = expected[i];
    const ControlDescription& have = window.controls[i];
    // The trace uses the expected name, so a failure points to its row in the table even when the
    // name itself is what differs.
    SCOPED_TRACE(std::string(want.name));
    EXPECT_EQ(have.name, want.name);
    EXPECT_EQ(have.kind, want.kind);
    EXPECT_EQ(have.place, want.place);
    EXPECT_EQ(have.text, want.text);
    EXPECT_EQ(have.font, want.font);
    EXPECT_EQ(have.textColour, want.textColour);
    EXPECT_EQ(have.background, want.background);
    EXPECT_EQ(have.tabOrder, want.tabOrder);
  }
}

TEST(DescribedWindowsTest, TheMainWindow) {
  const WindowDescription& window = MainWindow();
  EXPECT_EQ(window.name, "Form1");
  EXPECT_EQ(window.caption, "Pramik");
  // The extra parentheses keep the commas between the braces from being read as separators of the
  // macro's arguments.
  EXPECT_EQ(window.outer, (LayoutRect{2, 3, 798, 571}));
  EXPECT_EQ(window.background, kClassicMenu);
  EXPECT_EQ(window.font, (FontDescription{11, false}));
  EXPECT_EQ(window.menu.name, "MainMenu1");
  // Asserted, not just expected, because the next lines read item 0.
  ASSERT_EQ(window.menu.items.size(), 1u);
  EXPECT_EQ(window.menu.items[0].name, "Oprogramu1");
  EXPECT_EQ(window.menu.items[0].caption, "O programu");
  ExpectControls(window, kMainControls);
}

TEST(DescribedWindowsTest, TheAboutWindow) {
  const WindowDescription& window = AboutWindow();
  EXPECT_EQ(window.name, "Form2");
  EXPECT_EQ(window.caption, "O programu");
  EXPECT_EQ(window.outer, (LayoutRect{127, 165, 488, 283}));
  EXPECT_EQ(window.background, kClassicButtonFace);
  EXPECT_EQ(window.font, (FontDescription{11, false}));
  EXPECT_TRUE(window.menu.items.empty());
  ExpectControls(window, kAboutControls);
}

// These values agree with the 11 pixel fonts in the tables: 8 points at 96 dots per inch are 8 *
// 96 / 72 = 10.67 pixels, rounded to 11.
TEST(DescribedWindowsTest, TheWindowFont) {
  EXPECT_EQ(kWindowFontFace, "MS Sans Serif");
  EXPECT_EQ(kWindowFontPoints, 8);
  EXPECT_EQ(kLaidOutDotsPerInch, 96);
}

TEST(DescribedWindowsTest, TheMainWindowsTabOrder) {
  const std::vector<std::string_view> expected = {"Edit1",   "Edit2", "Button1", "Button2",
                                                  "Button3", "Edit4", "Edit5",   "Edit6",
                                                  "Button4", "Edit7", "obrazek"};
  // One slot for each expected name, filled by tab order. A missing order leaves its slot empty
  // and a repeated one overwrites the earlier name, so both show in the comparison at the end.
  std::vector<std::string_view> byOrder(expected.size());
  for (const ControlDescription& control : MainWindow().controls) {
    // The picture comes last once something is drawn on it, after Ymax.
    const std::optional<int> order =
        control.tabOrder ? control.tabOrder : control.tabOrderWhenDrawn;
    // at() throws for an order of 11 or more, and for a negative one too, which the cast turns
    // into a huge index. A control without any order, such as a caption, is passed over.
    if (order) byOrder.at(static_cast<std::size_t>(*order)) = control.name;
  }
  EXPECT_EQ(byOrder, expected);
}

TEST(DescribedWindowsTest, TheAboutTextLineByLine) {
  // Blanks at the start and end of a line belong to the text. The line beginning with "Mazání" is
  // split over two literals that the compiler joins, so the list holds 15 lines.
  const std::vector<std::string_view> expected = {
      "     Program vykresluje grafy lineárních funkcí a určuje souřadnice průsečíků s osami. ",
      "     Meze na osách je nutno volit symetricky. ",
      "",
      "Volby:",
      "",
      "Kreslení - po zadání všech údajů se vykreslí graf.",
      "Nové zadání - volíme pouze jinou hodnotu a, při této volbě nelze volit jiné meze na osách,",
      "                       pak volba Kreslení .",
      "Mazání - možno začít vše od začátku včetně jiných mezí na  osách, po zadání údajů "
      "stiskněte ",
      "              tlačítko Kreslení.",
      "Konec - ukončení aplikace.",
      "",
      "",
      "Pramik – kreslení grafů lineárních funkcí y = ax + b.",
      "",
  };
  const auto lines = AboutLines();
  // The loop below runs over the expected lines but also indexes the real ones, so this number and
  // the list must change together.
  ASSERT_EQ(lines.size(), 15u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Quoted, so that a lost or added blank shows in the message.
    EXPECT_EQ("\"" + std::string(lines[i]) + "\"", "\"" + std::string(expected[i]) + "\"")
        << "line " << i + 1;
  }
}

// One expected message box. buttons and answersYes run in parallel: entry i of the second is the
// answer given by button i, so they need the same length. cancelButton counts from 0 in the same
// lists.
struct Box {
  const char* name;
  const BoxDescription& (*description)();
  std::string_view title;  // empty: the application title
  BoxIcon icon;
  std::vector<std::string_view> buttons;
  std::vector<bool> answersYes;
  int cancelButton;
};

TEST(DescribedWindowsTest, TheBoxesTitlesIconsAndButtons) {
  // In the confirmation row cancelButton is 1, the position of "&No", whose answer is false. The
  // boxes with a single OK button answer yes and have 0 there.
  const Box boxes[] = {
      {"information", &InformationBox, "", BoxIcon::none, {"OK"}, {true}, 0},
      {"confirmation",
       &ConfirmationBox,
       "Confirm",
       BoxIcon::question,
       {"&Yes", "&No"},
       {true, false},
       1},
      {"fault", &FaultBox, "", BoxIcon::stop, {"OK"}, {true}, 0},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    const BoxDescription& have = box.description();
    EXPECT_EQ(have.title, box.title);
    EXPECT_EQ(have.icon, box.icon);
    // The two button lists are indexed together below, so a different count ends the test here,
    // before the remaining boxes are looked at.
    ASSERT_EQ(have.buttons.size(), box.buttons.size());
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
      EXPECT_EQ(have.buttons[i].caption, box.buttons[i]);
      EXPECT_EQ(have.buttons[i].yes, box.answersYes[i]);
    }
    EXPECT_EQ(have.cancelButton, box.cancelButton);
  }
}

TEST(DescribedWindowsTest, TheBoxesTexts) {
  EXPECT_EQ(kCloseQuestion, "Opravdu chcete skončit?");
  // The texts are taken from the exceptions' own what(), so this fixes the wording of the
  // exception and its passage through FaultText in one comparison.
  EXPECT_EQ(FaultText(FloatingPointOverflow().what()), "Floating point overflow.");
  EXPECT_EQ(FaultText(InvalidFloatingPointOperation().what()), "Invalid floating point operation.");
  EXPECT_EQ(FaultText(FloatingPointDivisionByZero().what()), "Floating point division by zero.");

  // The information box names the field at fault.
  const struct {
    // The six texts are a, b, Xmin, Xmax, Ymin and Ymax. In the first row both a and b are
    // unreadable and the message names b, so b is reported ahead of a. A slope of 0 is refused
    // although it is a number. For limits that are not symmetric, -5 and 4, or equal, -10 and -10,
    // the upper one is named.
    PlotTexts texts;
    std::string_view message;
  } wrong[] = {
      {{"x", "y", "-5", "5", "-10", "10"}, "Chybně zadaný údaj b"},
      {{"0", "3", "-5", "5", "-10", "10"}, "Chybně zadaný údaj a"},
      {{"-2", "3", "abc", "5", "-10", "10"}, "Chybně zadaný údaj Xmin"},
      {{"-2", "3", "-5", "4", "-10", "10"}, "Chybně zadaný údaj Xmax"},
      {{"-2", "3", "-5", "5", "", "10"}, "Chybně zadaný údaj Ymin"},
      {{"-2", "3", "-5", "5", "-10", "-10"}, "Chybně zadaný údaj Ymax"},
  };
  for (const auto& c : wrong) {
    SCOPED_TRACE(std::string(c.message));
    const ValidationResult result = Validate(c.texts);
    // error() is read only after a failure is certain; a set of texts that passes validation ends
    // the test here.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, c.message);
  }
}

TEST(DescribedWindowsTest, ThePicturesOwnMenu) {
  const MenuDescription& menu = PictureMenu();
  ASSERT_EQ(menu.items.size(), 4u);
  EXPECT_EQ(menu.items[0].caption, "Kopírovat obrázek");
  EXPECT_EQ(menu.items[1].caption, "Uložit obrázek…");
  EXPECT_EQ(menu.items[2].caption, "Tabulka hodnot");
  EXPECT_EQ(menu.items[3].caption, "Tisk…");
  // Copying and saving have their keys while the picture has the focus; the table has none, and
  // printing's Ctrl+P is the whole window's.
  EXPECT_EQ(ShortcutText(menu.items[0]), "Ctrl+C");
  EXPECT_EQ(ShortcutText(menu.items[1]), "Ctrl+S");
  EXPECT_EQ(ShortcutText(menu.items[2]), "");
  EXPECT_EQ(ShortcutText(menu.items[3]), "");
}

}  // namespace
}  // namespace pramik
