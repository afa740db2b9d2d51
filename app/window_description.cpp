#include "app/window_description.h"

#include <algorithm>
#include <array>

namespace pramik {

namespace {

constexpr FontDescription kWindowFont{11, false};
constexpr FontDescription kFieldFont{13, false};
constexpr FontDescription kButtonFont{13, true};
constexpr FontDescription kTitleFont{16, false};

constexpr LayoutSize ClientSize(const LayoutRect& outer, bool hasMenu) {
  return {outer.width - 2 * kClassicFrame.border, outer.height - 2 * kClassicFrame.border -
                                                      kClassicFrame.captionHeight -
                                                      (hasMenu ? kClassicFrame.menuBarHeight : 0)};
}

constexpr ControlDescription Caption(std::string_view name, LayoutRect place, std::string_view text,
                                     FontDescription font = kFieldFont) {
  ControlDescription control;
  control.kind = ControlKind::caption;
  control.name = name;
  control.text = text;
  control.place = place;
  control.font = font;
  return control;
}

constexpr ControlDescription Field(std::string_view name, LayoutRect place,
                                   std::string_view initialText, int tabOrder, FieldRole role,
                                   std::string_view caption, std::string_view description) {
  ControlDescription control;
  control.kind = ControlKind::entryField;
  control.name = name;
  control.text = initialText;
  control.place = place;
  control.font = kFieldFont;
  control.tabOrder = tabOrder;
  control.role = role;
  control.labelledBy = caption;
  control.accessibleDescription = description;
  return control;
}

constexpr ControlDescription Button(std::string_view name, LayoutRect place, std::string_view text,
                                    int tabOrder, FontDescription font = kButtonFont) {
  ControlDescription control;
  control.kind = ControlKind::pushButton;
  control.name = name;
  control.text = text;
  control.place = place;
  control.font = font;
  control.tabOrder = tabOrder;
  return control;
}

constexpr ControlDescription Title() {
  ControlDescription control =
      Caption("Label4", {312, 8, 202, 20}, "Graf lineární funkce y=ax+b", kTitleFont);
  control.textColour = kRed;
  control.background = kSilverColour;
  return control;
}

constexpr ControlDescription Picture() {
  ControlDescription control;
  control.kind = ControlKind::picture;
  control.name = "obrazek";
  control.place = {136, 72, kLaidOutPictureWidth, kLaidOutPictureHeight};
  control.font = kWindowFont;
  control.accessibleName = "Graf";
  // Last, after Ymax (tab order 9): the described order among the other controls is unchanged.
  control.tabOrderWhenDrawn = 10;
  return control;
}

constexpr ControlDescription TextBox() {
  ControlDescription control;
  control.kind = ControlKind::textBox;
  control.name = "Memo1";
  control.place = {12, 8, 455, 201};
  // It has no caption of its own to be known by.
  control.accessibleName = "Popis programu";
  control.font = kWindowFont;
  control.background = kWindowColour;
  control.tabOrder = 0;
  return control;
}

constexpr ControlDescription TableControl() {
  ControlDescription control;
  control.kind = ControlKind::table;
  control.name = "Tabulka1";
  control.place = {8, 8, 368, 495};
  control.font = kWindowFont;
  control.background = kWindowColour;
  control.tabOrder = 0;
  control.accessibleName = "Tabulka hodnot";
  control.accessibleDescription = "Hodnoty y nakreslených přímek v celých číslech x";
  return control;
}

constexpr std::array kMainControls{
    Title(),
    Caption("Label7", {136, 40, 645, 13},
            "Pro správné zobrazení os je třeba dvojice mezí Xmin, Xmax a Ymin, Ymax zadávat "
            "symetricky vzhledem k počátku soustavy souřadnic 0.",
            kWindowFont),
    Caption("Label1", {8, 75, 57, 16}, "Zadejte a"),
    Field("Edit1", {80, 72, 41, 24}, "-2", 0, FieldRole::a, "Label1",
          "Koeficient a funkce y = ax + b, nesmí být nula"),
    Caption("Label2", {8, 115, 57, 16}, "Zadejte b"),
    Field("Edit2", {80, 112, 41, 24}, "3", 1, FieldRole::b, "Label2",
          "Koeficient b funkce y = ax + b"),
    Caption("Label5", {8, 155, 29, 16}, "Xmin"),
    Field("Edit4", {80, 152, 41, 24}, "-5", 5, FieldRole::Xmin, "Label5",
          "Dolní mez osy x, opačná k Xmax"),
    Caption("Label6", {8, 194, 33, 16}, "Xmax"),
    Field("Edit5", {80, 192, 41, 24}, "5", 6, FieldRole::Xmax, "Label6", "Horní mez osy x, kladná"),
    Caption("Label9", {8, 235, 30, 16}, "Ymin"),
    Field("Edit6", {80, 232, 41, 24}, "-10", 7, FieldRole::Ymin, "Label9",
          "Dolní mez osy y, opačná k Ymax"),
    Caption("Label10", {8, 275, 34, 16}, "Ymax"),
    Field("Edit7", {80, 272, 41, 24}, "10", 9, FieldRole::Ymax, "Label10",
          "Horní mez osy y, kladná"),
    Button("Button1", {8, 336, 73, 33}, "Kreslení", 2),
    Button("Button2", {8, 384, 97, 33}, "Nové zadání", 3),
    Button("Button4", {8, 432, 73, 33}, "Mazání", 8),
    Button("Button3", {8, 480, 65, 33}, "Konec", 4),
    Picture(),
};

constexpr std::array kMainMenuItems{MenuItemDescription{"Oprogramu1", "O programu"}};

constexpr std::array kAboutControls{
    TextBox(),
    Button("Button1", {408, 216, 57, 25}, "Konec", 1, kWindowFont),
};

constexpr LayoutRect kMainOuter{2, 3, 798, 571};
constexpr LayoutRect kAboutOuter{127, 165, 488, 283};
// Beside the main window, as tall: the picture and the table are seen together.
constexpr LayoutRect kTableOuter{806, 3, 392, 571};

constexpr WindowDescription kMainWindow{
    "Form1",
    "Pramik",
    kMainOuter,
    ClientSize(kMainOuter, true),
    kMenuColour,
    kWindowFont,
    {"MainMenu1", kMainMenuItems},
    kMainControls,
};

// The About window's caption is the menu item's that opens it.
constexpr WindowDescription kAboutWindow{
    "Form2",
    kMainMenuItems[0].caption,
    kAboutOuter,
    ClientSize(kAboutOuter, false),
    kButtonFaceColour,
    kWindowFont,
    {},
    kAboutControls,
};

constexpr std::array kPictureMenuItems{
    MenuItemDescription{"Kopirovatobrazek1", "Kopírovat obrázek", 'C'},
    MenuItemDescription{"Ulozitobrazek1", "Uložit obrázek…", 'S'},
    MenuItemDescription{"Tabulkahodnot1", "Tabulka hodnot"},
    MenuItemDescription{"Tisk1", "Tisk…"},
};

constexpr std::array kTableControls{
    TableControl(),
    Caption("Label1", {8, 8, 368, 13}, kTableEmptyText, kWindowFont),
    Button("Button1", {311, 511, 65, 25}, "Zavřít", 1, kWindowFont),
};

// Its caption is the menu item's that opens it.
constexpr WindowDescription kTableWindow{
    "Form3",
    kPictureMenuItems[2].caption,
    kTableOuter,
    ClientSize(kTableOuter, false),
    kButtonFaceColour,
    kWindowFont,
    {},
    kTableControls,
};
constexpr MenuDescription kPictureMenu{"PopupMenu1", kPictureMenuItems};

// The page's has the link to the picture beside the picture itself: a page has an address to
// hand on.
constexpr std::array kPagePictureMenuItems{
    kPictureMenuItems[0], MenuItemDescription{"Kopirovatodkaz1", "Kopírovat odkaz"},
    kPictureMenuItems[1], kPictureMenuItems[2],
    kPictureMenuItems[3],
};
constexpr MenuDescription kPagePictureMenu{kPictureMenu.name, kPagePictureMenuItems};

// Blanks at the start and end of a line are part of it.
constexpr std::array<std::string_view, 15> kAboutLines{
    "     Program vykresluje grafy lineárních funkcí a určuje souřadnice průsečíků s osami. ",
    "     Meze na osách je nutno volit symetricky. ",
    "",
    "Volby:",
    "",
    "Kreslení - po zadání všech údajů se vykreslí graf.",
    "Nové zadání - volíme pouze jinou hodnotu a, při této volbě nelze volit jiné meze na osách,",
    "                       pak volba Kreslení .",
    "Mazání - možno začít vše od začátku včetně jiných mezí na  osách, po zadání údajů stiskněte ",
    "              tlačítko Kreslení.",
    "Konec - ukončení aplikace.",
    "",
    "",
    "Pramik – kreslení grafů lineárních funkcí y = ax + b.",
    "",
};

constexpr SaveDialogDescription kSavePictureDialog{"Uložit obrázek", "Obrázek PNG (*.png)",
                                                   "Obrázek SVG (*.svg)", "graf.png"};

constexpr std::array kOkButton{BoxButtonDescription{"OK", true}};
constexpr std::array kYesNoButtons{BoxButtonDescription{"&Yes", true},
                                   BoxButtonDescription{"&No", false}};

constexpr BoxDescription kInformationBox{{}, BoxIcon::none, kOkButton, 0};
constexpr BoxDescription kConfirmationBox{"Confirm", BoxIcon::question, kYesNoButtons, 1};
constexpr BoxDescription kFaultBox{{}, BoxIcon::stop, kOkButton, 0};

}  // namespace

const WindowDescription& MainWindow() {
  return kMainWindow;
}

const WindowDescription& AboutWindow() {
  return kAboutWindow;
}

const WindowDescription& TableWindow() {
  return kTableWindow;
}

const MenuDescription& PictureMenu() {
  return kPictureMenu;
}

const MenuDescription& PagePictureMenu() {
  return kPagePictureMenu;
}

std::span<const std::string_view> AboutLines() {
  return kAboutLines;
}

std::string ShortcutText(const MenuItemDescription& item) {
  if (item.controlLetter == 0) return {};
  return std::string("Ctrl+") + item.controlLetter;
}

const SaveDialogDescription& SavePictureDialog() {
  return kSavePictureDialog;
}

std::string SaveFailureText(std::string_view path, std::string_view problem) {
  std::string text = "Obrázek nelze uložit do ";
  text += path;
  text += ": ";
  text += problem;
  return text;
}

const BoxDescription& InformationBox() {
  return kInformationBox;
}

const BoxDescription& ConfirmationBox() {
  return kConfirmationBox;
}

const BoxDescription& FaultBox() {
  return kFaultBox;
}

const ControlDescription* FindControl(const WindowDescription& window, std::string_view name) {
  const auto found = std::find_if(window.controls.begin(), window.controls.end(),
                                  [&](const ControlDescription& c) { return c.name == name; });
  return found != window.controls.end() ? &*found : nullptr;
}

std::string_view AccessibleName(const WindowDescription& window,
                                const ControlDescription& control) {
  if (!control.accessibleName.empty() || control.labelledBy.empty()) return control.accessibleName;
  const ControlDescription* caption = FindControl(window, control.labelledBy);
  return caption != nullptr ? caption->text : std::string_view();
}

const ControlDescription& FieldControl(FieldRole role) {
  const auto found = std::find_if(kMainControls.begin(), kMainControls.end(),
                                  [&](const ControlDescription& c) { return c.role == role; });
  return *found;
}

std::string WithoutAccessMark(std::string_view caption) {
  std::string shown(caption);
  if (const auto mark = shown.find('&'); mark != std::string::npos) shown.erase(mark, 1);
  return shown;
}

std::string_view AccessLetter(std::string_view caption) {
  const auto mark = caption.find('&');
  if (mark == std::string_view::npos || mark + 1 >= caption.size()) return {};
  return caption.substr(mark + 1, 1);
}

}  // namespace pramik
