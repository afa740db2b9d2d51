// Writes the page's windows from the windows' description when the site is built, so the page
// shows its window at once, before the compiled core has loaded, and no text or place of the
// windows is written a second time in HTML, CSS or JavaScript:
//
//   pramik-page-generator TEMPLATE STYLE PAGE DESCRIPTION_MODULE
//
// PAGE is TEMPLATE with @STYLE@ replaced by the text of the style sheet STYLE, @LAYOUT@ by a
// style sheet placing every control, @WINDOWS@ by the two windows' markup, @TITLE@ by the main
// window's caption and @CLOSE_BUTTON_LABEL@ by the caption close buttons' name. The style
// sheets stand in the page itself: the window is drawn as soon as the page has arrived, with
// no other file to wait for.
// The windows are laid out as described wherever the viewport is as wide as the main window where
// it stands and tall enough for its picture; elsewhere (a phone, a narrow window, a large browser
// zoom) STYLE sets the same controls in one column, or beside the picture on a screen held
// sideways. @DESKTOP_SCREEN@ in STYLE is the media query of the screens that hold the
// window, so the browser chooses the layout before it first paints, without a script.
// DESCRIPTION_MODULE is a JavaScript module with the description as data: the texts the page's code
// shows (the About lines, the close question, the boxes) and everything else, which the page's
// tests check the page against.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/printed_page.h"
#include "app/value_table.h"
#include "app/window_description.h"

namespace pramik {
namespace {

// The page's own words around the windows: the caption's close button.
constexpr std::string_view kCloseButtonLabel = "Zavřít";

std::string Html(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string Json(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Pixels(int value) {
  return std::to_string(value) + "px";
}

// The screens that show the main window as laid out, in CSS pixels: as wide as the window at its
// place, and tall enough for the picture below the window's caption and menu bar (490 pixels,
// with a little room to spare). A shorter viewport is still a desktop's, a laptop at 125 %, and
// not a phone: there the page scrolls to the window's lower part.
constexpr int kDesktopShortestViewport = 500;

std::string DesktopScreen() {
  const LayoutRect& outer = MainWindow().outer;
  return "(min-width: " + Pixels(outer.left + outer.width) +
         ") and (min-height: " + Pixels(kDesktopShortestViewport) + ")";
}

// The desktop screens that also hold the table of values whole at its place beside the main
// window. Elsewhere it does not stand past the viewport's edges: in one column it is a sheet over
// the lower part of the screen, and on the desktop screens between (a tablet held sideways, a
// laptop at 125 %) a panel down the viewport's right edge, over the picture's right part, so that
// the fields and buttons on the left stay in reach.
std::string TableBesideScreen() {
  const LayoutRect& outer = TableWindow().outer;
  return "(min-width: " + Pixels(outer.left + outer.width) + ") and (min-height: " +
         Pixels(std::max(kDesktopShortestViewport, outer.top + outer.height)) + ")";
}

// The desktop screens that do not: narrower or shorter than the table's place (just under, as
// media queries have no "less than" everywhere yet).
std::string TableAtSideScreen() {
  const LayoutRect& outer = TableWindow().outer;
  const std::string under = ".98px)";
  const int bottom = std::max(kDesktopShortestViewport, outer.top + outer.height);
  return DesktopScreen() + " and (max-width: " + std::to_string(outer.left + outer.width - 1) +
         under + ", " + DesktopScreen() + " and (max-height: " + std::to_string(bottom - 1) + under;
}

std::string Rgb(Color colour) {
  return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
         std::to_string(colour.blue) + ")";
}

bool IsMain(const WindowDescription& window) {
  return &window == &MainWindow();
}

// Element ids are unique on the page: a control of the About window whose name the main window
// also uses goes by the window's name before its own.
std::string ElementId(const WindowDescription& window, const ControlDescription& control) {
  if (!IsMain(window) && FindControl(MainWindow(), control.name) != nullptr) {
    return std::string(window.name) + std::string(control.name);
  }
  return std::string(control.name);
}

// Is some field of the window labelled by this caption?
std::string_view LabelledField(const WindowDescription& window, std::string_view caption) {
  for (const ControlDescription& control : window.controls) {
    if (control.labelledBy == caption) return control.name;
  }
  return {};
}

std::string TabIndex(const ControlDescription& control) {
  // The browser's tab order starts at 1.
  return control.tabOrder ? " tabindex=\"" + std::to_string(*control.tabOrder + 1) + "\"" : "";
}

// The main window starts with the focus on its first control in the tab order, given by the page
// itself: the browser sets it as it first draws the page, before any script has run and without
// a layout of its own.
std::string Autofocus(const WindowDescription& window, const ControlDescription& control) {
  return IsMain(window) && control.tabOrder == 0 ? " autofocus" : "";
}

// A control's description is the text of a hidden element of its own that describes it
// (aria-describedby), which every engine gives a screen reader: WebKitGTK passes no
// aria-description on. The picture's is written by the page's code as the picture changes.
bool HasDescription(const ControlDescription& control) {
  return !control.accessibleDescription.empty() || control.kind == ControlKind::picture;
}

std::string DescriptionId(const WindowDescription& window, const ControlDescription& control) {
  return ElementId(window, control) + "Popis";
}

std::string DescriptionMarkup(const WindowDescription& window, const ControlDescription& control) {
  return "<span id=\"" + DescriptionId(window, control) + "\" hidden>" +
         Html(control.accessibleDescription) + "</span>";
}

std::string AccessibleAttributes(const WindowDescription& window,
                                 const ControlDescription& control) {
  std::string attributes;
  // A labelled field is named by its <label>.
  if (control.labelledBy.empty() && !AccessibleName(window, control).empty()) {
    attributes += " aria-label=\"" + Html(AccessibleName(window, control)) + "\"";
  }
  if (HasDescription(control)) {
    attributes += " aria-describedby=\"" + DescriptionId(window, control) + "\"";
  }
  return attributes;
}

// What an entry field asks of a phone's keyboard. A number here may take a minus sign and an E
// as well as digits and a point: only the full keyboard offers all four on both Android and iOS
// (iOS's decimal pad has no minus, neither pad an E), so the fields ask for it outright, opening
// on its letters without a capital, and for no word suggestions, corrections or spelling
// marks, which a number does not want. Enter's key is labelled "next": in the narrow layouts it
// moves to the next field. The fields stay text fields: they accept any text.
constexpr std::string_view kEntryFieldKeyboard =
    " inputmode=\"text\" enterkeyhint=\"next\" autocapitalize=\"off\" autocorrect=\"off\""
    " autocomplete=\"off\" spellcheck=\"false\"";

std::string ControlMarkup(const WindowDescription& window, const ControlDescription& control) {
  const std::string id = ElementId(window, control);
  const std::string accessible = AccessibleAttributes(window, control);
  switch (control.kind) {
    case ControlKind::caption: {
      // The text stands in a span of its own, which the page narrows when the served face runs
      // wider than the caption's laid-out width.
      const std::string_view field = LabelledField(window, control.name);
      if (!field.empty()) {
        return "<label id=\"" + id + "\" class=\"label\" for=\"" + std::string(field) +
               "\"><span>" + Html(control.text) + "</span></label>";
      }
      return "<div id=\"" + id + "\" class=\"label\"><span>" + Html(control.text) + "</span></div>";
    }
    case ControlKind::entryField:
      return "<input id=\"" + id + "\" class=\"edit\" type=\"text\" value=\"" + Html(control.text) +
             "\"" + TabIndex(control) + Autofocus(window, control) + accessible +
             std::string(kEntryFieldKeyboard) + ">";
    case ControlKind::pushButton:
      return "<button id=\"" + id + "\" class=\"button\" type=\"button\"" + TabIndex(control) +
             Autofocus(window, control) + accessible + ">" + Html(control.text) + "</button>";
    case ControlKind::picture:
      return "<canvas id=\"" + id + "\" class=\"picture\" width=\"" +
             std::to_string(control.place.width) + "\" height=\"" +
             std::to_string(control.place.height) + "\" role=\"img\"" + accessible + "></canvas>";
    case ControlKind::textBox: {
      std::string lines;
      for (std::size_t i = 0; i < AboutLines().size(); ++i) {
        if (i > 0) lines += '\n';
        lines += AboutLines()[i];
      }
      // The text box is named by its window's caption. A newline first, which the parser drops,
      // keeps a first line's own newline or blanks.
      return "<textarea id=\"" + id + "\" class=\"text-box\"" + TabIndex(control) +
             " spellcheck=\"false\" aria-labelledby=\"" + std::string(window.name) +
             "Caption\">\n" + Html(lines) + "</textarea>";
    }
    case ControlKind::table:
      // Its rows come from the core; until then only the heading of x.
      return "<table id=\"" + id + "\" class=\"value-table\"" + TabIndex(control) + accessible +
             "><thead><tr><th scope=\"col\">" + Html(kTableXHeading) +
             "</th></tr></thead><tbody></tbody></table>";
  }
  return {};
}

std::string WindowMarkup(const WindowDescription& window) {
  const std::string name(window.name);
  std::ostringstream out;
  // The main window stands on the page; the others are modal dialogs over it.
  if (IsMain(window)) {
    out << "<div id=\"" << name << "\" class=\"window\" role=\"group\" aria-labelledby=\"" << name
        << "Caption\">\n";
  } else {
    out << "<dialog id=\"" << name << "\" class=\"window\" aria-labelledby=\"" << name
        << "Caption\">\n";
  }
  out << "  <div class=\"caption\">\n"
      << "    <span id=\"" << name << "Caption\" class=\"caption-text\">" << Html(window.caption)
      << "</span>\n"
      << "    <button id=\"" << name
      << "Close\" class=\"caption-close\" type=\"button\" tabindex=\"-1\" aria-label=\""
      << Html(kCloseButtonLabel) << "\">&#xD7;</button>\n"
      << "  </div>\n";
  if (!window.menu.items.empty()) {
    out << "  <div id=\"" << window.menu.name << "\" class=\"menubar\" role=\"menubar\">\n";
    for (const MenuItemDescription& item : window.menu.items) {
      out << "    <button id=\"" << item.name
          << "\" class=\"menuitem\" type=\"button\" role=\"menuitem\" tabindex=\"-1\">"
          << Html(item.caption) << "</button>\n";
    }
    out << "  </div>\n";
  }
  out << "  <div class=\"client\">\n";
  for (const ControlDescription& control : window.controls) {
    out << "    " << ControlMarkup(window, control) << "\n";
    if (HasDescription(control)) out << "    " << DescriptionMarkup(window, control) << "\n";
  }
  out << "  </div>\n" << (IsMain(window) ? "</div>\n" : "</dialog>\n");
  return out.str();
}

// The picture's menu, hidden until it is opened on a drawn picture; "Uložit obrázek…" asks for
// the kind of file in the same menu, by two items that stand in for the others meanwhile.
std::string PictureMenuMarkup() {
  const MenuDescription& menu = PagePictureMenu();
  std::ostringstream out;
  out << "<div id=\"" << menu.name << "\" class=\"popup-menu\" role=\"menu\" hidden>\n";
  for (const MenuItemDescription& item : menu.items) {
    out << "  <button id=\"" << item.name
        << "\" class=\"menuitem\" type=\"button\" role=\"menuitem\" tabindex=\"-1\">"
        << Html(item.caption) << "</button>\n";
  }
  const SaveDialogDescription& save = SavePictureDialog();
  for (const auto& [id, caption] :
       {std::pair{"UlozitPng", save.pngFilter}, std::pair{"UlozitSvg", save.svgFilter}}) {
    out << "  <button id=\"" << id
        << "\" class=\"menuitem\" type=\"button\" role=\"menuitem\" tabindex=\"-1\" hidden>"
        << Html(caption) << "</button>\n";
  }
  out << "</div>\n";
  return out.str();
}

// The printed page, shown in print only (@media print) in place of the windows: the title, the
// picture drawn afresh at the print's ratio, its description and the table, filled in as the
// browser starts printing.
std::string PrintPageMarkup() {
  std::ostringstream out;
  out << "<section id=\"Tisk\" class=\"printed-page\" aria-hidden=\"true\">\n"
      << "  <h1 id=\"TiskNadpis\">" << Html(kPrintTitle) << "</h1>\n"
      << "  <canvas id=\"TiskObrazek\" style=\"width: " << kLaidOutPictureWidth
      << "px; height: " << kLaidOutPictureHeight << "px\"></canvas>\n"
      << "  <p id=\"TiskPopis\"></p>\n"
      << "  <table id=\"TiskTabulka\"><thead></thead><tbody></tbody></table>\n"
      << "</section>\n";
  return out.str();
}

std::string FontSize(const FontDescription& font) {
  return "font-size: " + Pixels(font.pixelHeight) + ";";
}

std::string LayoutRules() {
  const WindowDescription& main = MainWindow();
  const ControlDescription* picture = nullptr;
  for (const ControlDescription& control : main.controls) {
    if (control.kind == ControlKind::picture) picture = &control;
  }
  std::ostringstream out;
  out << "<style>\n"
      << ":root {\n"
      << "  --menu-color: " << Rgb(kMenuColour) << ";\n"
      << "  --button-face: " << Rgb(kButtonFaceColour) << ";\n"
      << "  --silver: " << Rgb(kSilverColour) << ";\n"
      << "  --window-color: " << Rgb(kWindowColour) << ";\n"
      << "  --window-text: " << Rgb(kWindowTextColour) << ";\n"
      << "  --window-font-size: " << Pixels(main.font.pixelHeight) << ";\n"
      << "  --frame-border: " << Pixels(kClassicFrame.border) << ";\n"
      << "  --caption-height: " << Pixels(kClassicFrame.captionHeight) << ";\n"
      << "  --menu-height: " << Pixels(kClassicFrame.menuBarHeight) << ";\n";
  // In the narrow layouts the picture keeps its laid-out proportions at the width it is given.
  if (picture != nullptr) {
    out << "  --picture-width: " << picture->place.width << ";\n"
        << "  --picture-height: " << picture->place.height << ";\n";
  }
  out << "}\n";
  // Colours and weights are the controls' own in either layout; places and sizes only where the
  // window fits.
  for (const WindowDescription* window : {&MainWindow(), &AboutWindow(), &TableWindow()}) {
    out << "#" << window->name << " { background: " << Rgb(window->background)
        << "; font-weight: " << (window->font.bold ? "bold" : "normal") << "; }\n";
    for (const ControlDescription& control : window->controls) {
      if (control.font.bold == window->font.bold && control.textColour == kWindowTextColour &&
          !control.background) {
        continue;
      }
      out << "#" << ElementId(*window, control) << " {";
      if (control.font.bold != window->font.bold) {
        out << " font-weight: " << (control.font.bold ? "bold" : "normal") << ";";
      }
      if (control.textColour != kWindowTextColour)
        out << " color: " << Rgb(control.textColour) << ";";
      if (control.background) out << " background: " << Rgb(*control.background) << ";";
      out << " }\n";
    }
  }
  out << "@media " << DesktopScreen()
      << " {\n"
      // The page is at least as large as the main window where it stands.
      << "body { min-width: " << Pixels(main.outer.left + main.outer.width)
      << "; min-height: " << Pixels(main.outer.top + main.outer.height)
      << "; }\n"
      // What the page says when the program has ended or cannot start stands where the main
      // window stood.
      << "#Ended, #Unavailable { left: " << Pixels(main.outer.left)
      << "; top: " << Pixels(main.outer.top) << "; width: " << Pixels(main.outer.width)
      << "; }\n"
      // The table's size, for where it stands as a panel at the viewport's edge.
      << ":root { --table-width: " << Pixels(TableWindow().outer.width)
      << "; --table-height: " << Pixels(TableWindow().outer.height) << "; }\n";
  for (const WindowDescription* window : {&MainWindow(), &AboutWindow(), &TableWindow()}) {
    const std::string name(window->name);
    out << "#" << name << " { left: " << Pixels(window->outer.left)
        << "; top: " << Pixels(window->outer.top) << "; width: " << Pixels(window->outer.width)
        << "; height: " << Pixels(window->outer.height) << "; " << FontSize(window->font) << " }\n"
        << "#" << name << " .client { width: " << Pixels(window->client.width)
        << "; height: " << Pixels(window->client.height) << "; }\n";
    for (const ControlDescription& control : window->controls) {
      out << "#" << ElementId(*window, control) << " { left: " << Pixels(control.place.left)
          << "; top: " << Pixels(control.place.top) << "; width: " << Pixels(control.place.width)
          << "; height: " << Pixels(control.place.height) << "; " << FontSize(control.font);
      if (control.kind == ControlKind::caption) {
        out << " line-height: " << Pixels(control.place.height) << ";";
      }
      out << " }\n";
    }
  }
  out << "}\n</style>";
  return out.str();
}

// The description as a JavaScript value. Begun as a string, not a literal: GCC 12 takes a literal
// put before a temporary string for a copy of impossible length onto itself (a false -Wrestrict
// at -O3).
std::string PlaceJson(const LayoutRect& place) {
  return std::string("[") + std::to_string(place.left) + ", " + std::to_string(place.top) + ", " +
         std::to_string(place.width) + ", " + std::to_string(place.height) + "]";
}

std::string ColourJson(Color colour) {
  return std::string("[") + std::to_string(colour.red) + ", " + std::to_string(colour.green) +
         ", " + std::to_string(colour.blue) + "]";
}

std::string FontJson(const FontDescription& font) {
  return "{ \"pixelHeight\": " + std::to_string(font.pixelHeight) +
         ", \"bold\": " + (font.bold ? "true" : "false") + " }";
}

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::caption:
      return "caption";
    case ControlKind::entryField:
      return "entryField";
    case ControlKind::pushButton:
      return "pushButton";
    case ControlKind::picture:
      return "picture";
    case ControlKind::textBox:
      return "textBox";
    case ControlKind::table:
      return "table";
  }
  return {};
}

std::string MenuJson(const MenuDescription& menu) {
  std::string items;
  for (const MenuItemDescription& item : menu.items) {
    if (!items.empty()) items += ", ";
    items += "{ \"name\": " + Json(item.name) + ", \"caption\": " + Json(item.caption) + " }";
  }
  return "{ \"name\": " + Json(menu.name) + ", \"items\": [" + items + "] }";
}

std::string WindowJson(const WindowDescription& window) {
  std::ostringstream out;
  out << "{\n  \"name\": " << Json(window.name) << ",\n  \"caption\": " << Json(window.caption)
      << ",\n  \"outer\": " << PlaceJson(window.outer) << ",\n  \"client\": ["
      << window.client.width << ", " << window.client.height
      << "],\n  \"background\": " << ColourJson(window.background)
      << ",\n  \"font\": " << FontJson(window.font) << ",\n  \"menu\": " << MenuJson(window.menu)
      << ",\n  \"controls\": [\n";
  bool first = true;
  for (const ControlDescription& control : window.controls) {
    if (!first) out << ",\n";
    first = false;
    out << "    { \"kind\": " << Json(KindName(control.kind))
        << ", \"name\": " << Json(control.name) << ", \"id\": " << Json(ElementId(window, control))
        << ", \"text\": " << Json(control.text) << ", \"place\": " << PlaceJson(control.place)
        << ", \"font\": " << FontJson(control.font)
        << ", \"textColour\": " << ColourJson(control.textColour)
        << ", \"background\": " << (control.background ? ColourJson(*control.background) : "null")
        << ", \"tabOrder\": " << (control.tabOrder ? std::to_string(*control.tabOrder) : "null")
        << ", \"tabOrderWhenDrawn\": "
        << (control.tabOrderWhenDrawn ? std::to_string(*control.tabOrderWhenDrawn) : "null")
        << ", \"role\": "
        << (control.role ? std::to_string(static_cast<int>(*control.role)) : "null")
        << ", \"labelledBy\": " << Json(control.labelledBy)
        << ", \"accessibleName\": " << Json(AccessibleName(window, control))
        << ", \"accessibleDescription\": " << Json(control.accessibleDescription) << " }";
  }
  out << "\n  ]\n}";
  return out.str();
}

std::string_view IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::none:
      return "";
    case BoxIcon::question:
      return "question";
    case BoxIcon::stop:
      return "stop";
  }
  return {};
}

std::string BoxJson(const BoxDescription& box) {
  std::string buttons;
  for (const BoxButtonDescription& button : box.buttons) {
    if (!buttons.empty()) buttons += ", ";
    buttons += "{ \"label\": " + Json(WithoutAccessMark(button.caption)) +
               ", \"accessLetter\": " + Json(AccessLetter(button.caption)) +
               ", \"yes\": " + (button.yes ? "true" : "false") + " }";
  }
  return "{ \"title\": " + Json(box.title) + ", \"icon\": " + Json(IconName(box.icon)) +
         ", \"buttons\": [" + buttons + "], \"cancel\": " + std::to_string(box.cancelButton) + " }";
}

std::string DescriptionModule() {
  std::ostringstream out;
  out << "// The windows' description, written from the program's own when the page was built.\n"
      << "export const mainWindow = " << WindowJson(MainWindow()) << ";\n\n"
      << "export const aboutWindow = " << WindowJson(AboutWindow()) << ";\n\n"
      << "export const tableWindow = " << WindowJson(TableWindow()) << ";\n\n"
      << "export const saveDialog = { \"png\": " << Json(SavePictureDialog().pngFilter)
      << ", \"svg\": " << Json(SavePictureDialog().svgFilter) << " };\n\n"
      << "// The screens on which the windows stand as laid out; elsewhere they are set in one "
         "column, or beside the picture on a screen held sideways.\n"
      << "export const desktopScreen = " << Json(DesktopScreen()) << ";\n\n"
      << "export const pictureMenu = " << MenuJson(PagePictureMenu()) << ";\n\n"
      << "// The ratio the page prints its picture at, the printer's resolution being unknown.\n"
      << "export const printRatio = " << kPagePrintRatio << ";\n\n"
      << "export const aboutLines = [\n";
  for (const std::string_view line : AboutLines()) out << "  " << Json(line) << ",\n";
  out << "];\n\n"
      << "export const closeQuestion = " << Json(kCloseQuestion) << ";\n\n"
      << "export const boxes = {\n"
      << "  information: " << BoxJson(InformationBox()) << ",\n"
      << "  confirmation: " << BoxJson(ConfirmationBox()) << ",\n"
      << "  fault: " << BoxJson(FaultBox()) << ",\n"
      << "};\n\n"
      << "// The entry fields' element ids in the order of their roles: a, b, Xmin, Xmax, Ymin, "
         "Ymax.\n"
      << "export const fieldsByRole = [";
  for (const FieldRole role : {FieldRole::a, FieldRole::b, FieldRole::Xmin, FieldRole::Xmax,
                               FieldRole::Ymin, FieldRole::Ymax}) {
    out << Json(FieldControl(role).name) << (role == FieldRole::Ymax ? "" : ", ");
  }
  out << "];\n";
  return out.str();
}

// Replaces every occurrence; false if there is none.
bool Replace(std::string& text, std::string_view placeholder, const std::string& replacement) {
  bool found = false;
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + replacement.size())) {
    text.replace(at, placeholder.size(), replacement);
    found = true;
  }
  return found;
}

// The whole of a file; false if it cannot be read.
bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  text = read.str();
  return static_cast<bool>(in);
}

int Run(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: pramik-page-generator TEMPLATE STYLE PAGE DESCRIPTION_MODULE\n";
    return 64;
  }
  std::string page;
  std::string style;
  if (!ReadFile(argv[1], page) || !ReadFile(argv[2], style)) {
    std::cerr << "cannot read " << argv[1] << " and " << argv[2] << "\n";
    return 66;
  }
  // Text that would end the page's style element early is not a style sheet for it.
  if (style.find("</") != std::string::npos) {
    std::cerr << argv[2] << ": not a style sheet that can stand in the page\n";
    return 65;
  }
  Replace(page, "@CLOSE_BUTTON_LABEL@", Html(kCloseButtonLabel));
  // The page is titled as the main window is.
  Replace(page, "@TITLE@", Html(MainWindow().caption));
  if (!Replace(page, "@LAYOUT@", LayoutRules()) ||
      !Replace(page, "@WINDOWS@",
               WindowMarkup(MainWindow()) + "\n" + WindowMarkup(AboutWindow()) + "\n" +
                   WindowMarkup(TableWindow()) + "\n" + PictureMenuMarkup() + "\n" +
                   PrintPageMarkup()) ||
      !Replace(page, "@STYLE@", style)) {
    std::cerr << argv[1] << ": not a page template with @STYLE@, @LAYOUT@ and @WINDOWS@\n";
    return 65;
  }
  if (!Replace(page, "@TABLE_AT_SIDE_SCREEN@", TableAtSideScreen())) {
    std::cerr << argv[2] << ": no @TABLE_AT_SIDE_SCREEN@ to tell where the table stands\n";
    return 65;
  }
  if (!Replace(page, "@TABLE_BESIDE_SCREEN@", TableBesideScreen())) {
    std::cerr << argv[2] << ": no @TABLE_BESIDE_SCREEN@ to tell where the table stands\n";
    return 65;
  }
  if (!Replace(page, "@DESKTOP_SCREEN@", DesktopScreen())) {
    std::cerr << argv[2] << ": no @DESKTOP_SCREEN@ to tell the two layouts apart\n";
    return 65;
  }
  std::ofstream html(argv[3], std::ios::binary);
  html << page;
  std::ofstream module(argv[4], std::ios::binary);
  module << DescriptionModule();
  html.close();
  module.close();
  if (!html || !module) {
    std::cerr << "cannot write " << argv[3] << " and " << argv[4] << "\n";
    return 73;
  }
  return 0;
}

}  // namespace
}  // namespace pramik

int main(int argc, char** argv) {
  return pramik::Run(argc, argv);
}
