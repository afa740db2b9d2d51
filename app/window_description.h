// The program's two windows and its message boxes, as data: every front end builds its windows
// from this one description (the Qt forms, the page, a native window), so a caption, a text or a
// control's place is written once. Sizes and places are pixels at 96 pixels per inch; a front
// end on another resolution scales them by its own rule.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "graph/validation.h"
#include "picture/canvas.h"

namespace pramik {

// A laid-out rectangle: on the screen for a window's outer frame, in the window's client area
// for a control.
struct LayoutRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct LayoutSize {
  int width = 0, height = 0;
  friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

// The face the windows were laid out with; every front end shows it through the pinned
// Liberation Sans that stands in for it.
inline constexpr std::string_view kWindowFontFace = "MS Sans Serif";
// Its size, 8 points: 11 pixels at the resolution the windows were laid out at.
inline constexpr int kWindowFontPoints = 8;
inline constexpr int kLaidOutDotsPerInch = 96;

struct FontDescription {
  int pixelHeight = 11;
  bool bold = false;
  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// The classic system colours the windows are painted in.
inline constexpr Color kMenuColour{240, 240, 240};        // clMenu
inline constexpr Color kButtonFaceColour{240, 240, 240};  // clBtnFace
inline constexpr Color kSilverColour{192, 192, 192};      // clSilver
inline constexpr Color kWindowColour{255, 255, 255};      // clWindow
inline constexpr Color kWindowTextColour{0, 0, 0};        // clWindowText

enum class ControlKind {
  caption,     // a text that sizes itself to its text; never takes the focus
  entryField,  // a single-line entry field
  pushButton,  // takes the focus when clicked; never the default or cancel button
  picture,     // shows the drawn bitmap; no mouse input
  textBox,     // a multi-line text box, word-wrapped, without scroll bars
  table,       // a table of texts with a row and a column of headings, read-only, cell by cell
};

struct ControlDescription {
  ControlKind kind = ControlKind::caption;
  // The control's name in the code, the object name and the element id.
  std::string_view name;
  // A caption's or button's text, an entry field's or text box's initial text.
  std::string_view text;
  LayoutRect place;
  FontDescription font;
  Color textColour = kWindowTextColour;
  // None: the window's background shows through.
  std::optional<Color> background;
  // Where the control stands in the tab order, from 0; none for a control that takes no focus.
  std::optional<int> tabOrder;
  // For the picture: where it joins the tab order once something is drawn on it, after every
  // control of the described order, so that a screen-reader user can come back to its
  // description from the keyboard. Before a drawing, and after an erase, it takes no focus.
  std::optional<int> tabOrderWhenDrawn;
  // An entry field's role in a plot request.
  std::optional<FieldRole> role;
  // For an entry field: the caption that names it, to assistive tools too.
  std::string_view labelledBy;
  // What a screen reader says for the control beside its name. A field's name is its caption's
  // text; a picture's description is made from what is drawn.
  std::string_view accessibleName;
  std::string_view accessibleDescription;
};

struct MenuItemDescription {
  std::string_view name;
  std::string_view caption;
  // The item's key: Ctrl with this capital letter, taken only while the control the menu belongs
  // to has the focus (so a field keeps its own Ctrl+C), and shown beside the caption; none if 0.
  char controlLetter = 0;
};

// The key of a menu item as the menu shows it: "Ctrl+C", or empty.
std::string ShortcutText(const MenuItemDescription& item);

struct MenuDescription {
  std::string_view name;
  std::span<const MenuItemDescription> items;
};

// The frame a window is laid out with on a classic desktop at 96 pixels per inch: what lies
// between the window's outer rectangle and its client area.
struct FrameMetrics {
  int border = 0;
  int captionHeight = 0;
  int menuBarHeight = 0;
};
inline constexpr FrameMetrics kClassicFrame{4, 19, 19};

struct WindowDescription {
  std::string_view name;
  std::string_view caption;
  // The outer rectangle on the screen, frame included.
  LayoutRect outer;
  // The client area: the outer size less the classic frame, caption and menu bar.
  LayoutSize client;
  Color background;
  FontDescription font;
  // Empty for a window without a menu bar.
  MenuDescription menu;
  // In the order they are made; the tab order is their own.
  std::span<const ControlDescription> controls;
};

// Form1: the fields, the buttons, the picture and the menu with its one item.
const WindowDescription& MainWindow();
// Form2: what the program does and what each button is for.
const WindowDescription& AboutWindow();
// Form3: the table of values of the lines drawn, opened from the picture's menu beside the main
// window and kept open while the user works: "Tabulka1", the caption "Label1" standing in for it
// while nothing is drawn, and "Button1", which closes it.
const WindowDescription& TableWindow();
// What the table window says in place of the table while nothing is drawn.
inline constexpr std::string_view kTableEmptyText = "Tabulka je prázdná, nic není nakresleno.";

// The picture's own menu, offered by a right click on a drawn picture: copy, save, the table,
// print.
const MenuDescription& PictureMenu();
// The page's picture menu: the same, with "Kopírovat odkaz" after "Kopírovat obrázek", which
// copies the page's address with the link to what is drawn.
const MenuDescription& PagePictureMenu();

// The About window's text box, line by line.
std::span<const std::string_view> AboutLines();

// The dialog that asks where the picture is saved: a PNG or an SVG file.
struct SaveDialogDescription {
  std::string_view title;
  std::string_view pngFilter;
  std::string_view svgFilter;
  std::string_view fileName;
};
const SaveDialogDescription& SavePictureDialog();

// The information box's text when the picture cannot be saved to a path, for the reason given.
std::string SaveFailureText(std::string_view path, std::string_view problem);
// The reason when the picture cannot even be encoded.
inline constexpr std::string_view kPictureNotEncoded = "the picture cannot be encoded";

// The question every close request of the main window asks.
inline constexpr std::string_view kCloseQuestion = "Opravdu chcete skončit?";

enum class BoxIcon { none, question, stop };

struct BoxButtonDescription {
  // "&" marks the access letter.
  std::string_view caption;
  // What pressing the button answers.
  bool yes = true;
};

struct BoxDescription {
  // Empty: the application title.
  std::string_view title;
  BoxIcon icon = BoxIcon::none;
  // The first is the default (Enter) button.
  std::span<const BoxButtonDescription> buttons;
  // Pressed by Esc, and what closing the box any other way answers.
  int cancelButton = 0;
};

// A wrong entry's message: no icon, one "OK" for Enter and Esc.
const BoxDescription& InformationBox();
// The close question: "Confirm", a question mark, "&Yes" and "&No"; only "&Yes" is a yes.
const BoxDescription& ConfirmationBox();
// An arithmetic fault: the stop icon, one "OK".
const BoxDescription& FaultBox();

// The control of a window by name, or none.
const ControlDescription* FindControl(const WindowDescription& window, std::string_view name);

// What a screen reader names the control: its own accessible name, or for an entry field the
// text of the caption that names it.
std::string_view AccessibleName(const WindowDescription& window, const ControlDescription& control);

// The entry field of a role in the main window.
const ControlDescription& FieldControl(FieldRole role);

// A caption as shown, without its access-letter mark: "&Yes" shows "Yes".
std::string WithoutAccessMark(std::string_view caption);
// The letter after the mark ("Y" of "&Yes"), or empty.
std::string_view AccessLetter(std::string_view caption);

}  // namespace pramik
