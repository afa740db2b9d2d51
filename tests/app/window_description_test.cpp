#include "app/window_description.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pramik {
namespace {

// One control checked field by field; the front ends' tests check the rest against the table.
TEST(WindowDescriptionTest, TheXminFieldIsAsLaidOut) {
  const ControlDescription* field = FindControl(MainWindow(), "Edit4");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->kind, ControlKind::entryField);
  EXPECT_EQ(field->text, "-5");
  EXPECT_EQ(field->place, (LayoutRect{80, 152, 41, 24}));
  EXPECT_EQ(field->font, (FontDescription{13, false}));
  EXPECT_EQ(field->tabOrder, 5);
  EXPECT_EQ(field->role, FieldRole::Xmin);
  EXPECT_EQ(field->labelledBy, "Label5");
  EXPECT_EQ(&FieldControl(FieldRole::Xmin), field);
  EXPECT_EQ(AccessibleName(MainWindow(), *field), FindControl(MainWindow(), "Label5")->text);
}

TEST(WindowDescriptionTest, WindowsStandAtTheirPlacesWithTheClassicFrameAroundTheirClientArea) {
  EXPECT_EQ(MainWindow().outer, (LayoutRect{2, 3, 798, 571}));
  EXPECT_EQ(MainWindow().client, (LayoutSize{790, 525}));
  EXPECT_EQ(AboutWindow().outer, (LayoutRect{127, 165, 488, 283}));
  EXPECT_EQ(AboutWindow().client, (LayoutSize{480, 256}));
  EXPECT_EQ(MainWindow().menu.items.size(), 1u);
  EXPECT_TRUE(AboutWindow().menu.items.empty());
  EXPECT_EQ(AboutWindow().caption, MainWindow().menu.items[0].caption);
}

class EveryWindowTest : public testing::TestWithParam<const WindowDescription*> {};

TEST_P(EveryWindowTest, ControlsHaveOwnNamesAndLieInTheClientArea) {
  const WindowDescription& window = *GetParam();
  std::set<std::string_view> names;
  for (const ControlDescription& control : window.controls) {
    SCOPED_TRACE(std::string(control.name));
    EXPECT_TRUE(names.insert(control.name).second);
    EXPECT_GE(control.place.left, 0);
    EXPECT_GE(control.place.top, 0);
    EXPECT_GT(control.place.width, 0);
    EXPECT_GT(control.place.height, 0);
    EXPECT_LE(control.place.left + control.place.width, window.client.width);
    EXPECT_LE(control.place.top + control.place.height, window.client.height);
    // Captions take no focus; everything a user types into or presses does.
    EXPECT_EQ(control.tabOrder.has_value(),
              control.kind != ControlKind::caption && control.kind != ControlKind::picture);
    if (control.kind == ControlKind::caption) {
      EXPECT_FALSE(control.text.empty());
    }
  }
}

TEST_P(EveryWindowTest, TheTabOrderNumbersTheFocusableControlsFromZero) {
  std::vector<int> orders;
  for (const ControlDescription& control : GetParam()->controls) {
    if (control.tabOrder) orders.push_back(*control.tabOrder);
  }
  std::sort(orders.begin(), orders.end());
  for (std::size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(orders[i], static_cast<int>(i));
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindowTest,
                         testing::Values(&MainWindow(), &AboutWindow(), &TableWindow()));

TEST(WindowDescriptionTest, TheMainWindowsTabOrder) {
  std::vector<std::string_view> byOrder(10);
  for (const ControlDescription& control : MainWindow().controls) {
    if (control.tabOrder) byOrder.at(*control.tabOrder) = control.name;
  }
  EXPECT_EQ(byOrder,
            (std::vector<std::string_view>{"Edit1", "Edit2", "Button1", "Button2", "Button3",
                                           "Edit4", "Edit5", "Edit6", "Button4", "Edit7"}));
}

TEST(WindowDescriptionTest, OnlyThePictureJoinsTheTabOrderOnceDrawnAndThenLast) {
  int joining = 0;
  for (const ControlDescription& control : MainWindow().controls) {
    if (!control.tabOrderWhenDrawn) continue;
    ++joining;
    EXPECT_EQ(control.kind, ControlKind::picture);
    EXPECT_FALSE(control.tabOrder.has_value());
    // After Ymax, the last of the described order.
    EXPECT_EQ(*control.tabOrderWhenDrawn, FieldControl(FieldRole::Ymax).tabOrder.value() + 1);
  }
  EXPECT_EQ(joining, 1);
}

TEST(WindowDescriptionTest, TheTableWindowStandsBesideTheMainWindowAndIsOpenedFromThePicture) {
  const WindowDescription& window = TableWindow();
  EXPECT_EQ(window.caption, "Tabulka hodnot");
  EXPECT_EQ(window.outer, (LayoutRect{806, 3, 392, 571}));
  EXPECT_EQ(window.client, (LayoutSize{384, 544}));
  EXPECT_TRUE(window.menu.items.empty());
  struct Case {
    std::string_view name;
    ControlKind kind;
    LayoutRect place;
    std::string_view text;
    std::optional<int> tabOrder;
  };
  const Case cases[] = {
      {"Tabulka1", ControlKind::table, {8, 8, 368, 495}, "", 0},
      {"Label1",
       ControlKind::caption,
       {8, 8, 368, 13},
       "Tabulka je prázdná, nic není nakresleno.",
       std::nullopt},
      {"Button1", ControlKind::pushButton, {311, 511, 65, 25}, "Zavřít", 1},
  };
  ASSERT_EQ(window.controls.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const ControlDescription* control = FindControl(window, c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, c.kind);
    EXPECT_EQ(control->place, c.place);
    EXPECT_EQ(control->text, c.text);
    EXPECT_EQ(control->tabOrder, c.tabOrder);
    EXPECT_EQ(control->font, (FontDescription{11, false}));
  }
  EXPECT_EQ(FindControl(window, "Tabulka1")->accessibleName, "Tabulka hodnot");
  ASSERT_EQ(PictureMenu().items.size(), 4u);
  EXPECT_EQ(PictureMenu().items[2].name, "Tabulkahodnot1");
  EXPECT_EQ(PictureMenu().items[2].caption, "Tabulka hodnot");
  EXPECT_EQ(PictureMenu().items[3].name, "Tisk1");
  EXPECT_EQ(PictureMenu().items[3].caption, "Tisk…");
  // The page's adds the link after the picture.
  ASSERT_EQ(PagePictureMenu().items.size(), 5u);
  EXPECT_EQ(PagePictureMenu().items[1].name, "Kopirovatodkaz1");
  EXPECT_EQ(PagePictureMenu().items[1].caption, "Kopírovat odkaz");
  EXPECT_EQ(PagePictureMenu().items[2].caption, "Uložit obrázek…");
}

TEST(WindowDescriptionTest, EachRoleHasOneFieldNamedByACaption) {
  for (FieldRole role : {FieldRole::a, FieldRole::b, FieldRole::Xmin, FieldRole::Xmax,
                         FieldRole::Ymin, FieldRole::Ymax}) {
    const ControlDescription& field = FieldControl(role);
    SCOPED_TRACE(std::string(field.name));
    EXPECT_EQ(field.kind, ControlKind::entryField);
    const ControlDescription* caption = FindControl(MainWindow(), field.labelledBy);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->kind, ControlKind::caption);
    EXPECT_EQ(AccessibleName(MainWindow(), field), caption->text);
    EXPECT_FALSE(field.accessibleDescription.empty());
  }
}

TEST(WindowDescriptionTest, TheAboutTextHasItsFifteenLinesWithTheirBlanks) {
  const auto lines = AboutLines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0].substr(0, 6), "     P");
  EXPECT_EQ(lines[0].back(), ' ');
  EXPECT_EQ(lines[7].find_first_not_of(' '), 23u);
  EXPECT_EQ(lines[9].find_first_not_of(' '), 14u);
  // Line 14 is the credits line.
  EXPECT_FALSE(lines[13].empty());
  for (std::size_t line : {2u, 4u, 11u, 12u, 14u}) EXPECT_TRUE(lines[line].empty()) << line;
}

TEST(WindowDescriptionTest, OnlyTheConfirmationBoxHasAFixedTitleAndAWayToSayNo) {
  EXPECT_TRUE(InformationBox().title.empty());
  EXPECT_TRUE(FaultBox().title.empty());
  EXPECT_EQ(ConfirmationBox().title, "Confirm");
  EXPECT_EQ(ConfirmationBox().icon, BoxIcon::question);
  EXPECT_EQ(FaultBox().icon, BoxIcon::stop);
  EXPECT_EQ(InformationBox().icon, BoxIcon::none);
  ASSERT_EQ(ConfirmationBox().buttons.size(), 2u);
  EXPECT_TRUE(ConfirmationBox().buttons[0].yes);
  EXPECT_FALSE(ConfirmationBox().buttons[ConfirmationBox().cancelButton].yes);
}

TEST(WindowDescriptionTest, TheSaveFailureNamesThePathAndTheReason) {
  const std::string text = SaveFailureText("/tmp/graf.png", "No such file or directory");
  EXPECT_NE(text.find("/tmp/graf.png: No such file or directory"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 25), "No such file or directory");
}

// Ctrl+C copies and Ctrl+S saves the picture; the menu shows each key beside its item.
TEST(WindowDescriptionTest, ThePictureMenusItemsHaveTheirKeys) {
  const auto key = [](std::string_view name) {
    const auto& items = PictureMenu().items;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const MenuItemDescription& i) { return i.name == name; });
    return found != items.end() ? ShortcutText(*found) : std::string("(no item)");
  };
  EXPECT_EQ(key("Kopirovatobrazek1"), "Ctrl+C");
  EXPECT_EQ(key("Ulozitobrazek1"), "Ctrl+S");
  EXPECT_EQ(ShortcutText(MainWindow().menu.items[0]), "");
}

TEST(WindowDescriptionTest, AccessLetters) {
  struct Case {
    std::string_view caption, shown, letter;
  };
  for (const Case& c : {Case{"&Yes", "Yes", "Y"}, Case{"&No", "No", "N"}, Case{"OK", "OK", ""},
                        Case{"Ab&c", "Abc", "c"}, Case{"End&", "End", ""}}) {
    SCOPED_TRACE(std::string(c.caption));
    EXPECT_EQ(WithoutAccessMark(c.caption), c.shown);
    EXPECT_EQ(AccessLetter(c.caption), c.letter);
  }
}

}  // namespace
}  // namespace pramik
