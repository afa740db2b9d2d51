// What the two windows share about their layout: the controls made from the windows'
// description, the classic system colours they are painted in, the window font, and the scaling
// of their laid-out pixel geometry to the screen's resolution.
//
// Both windows are laid out in pixels at 96 pixels per inch. On another resolution the window
// font takes that resolution's pixel height and everything laid out is scaled, once, when the
// window is made, by how much taller the window font's text has become.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include "app/window_description.h"

class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QWidget;

namespace pramik {

QString ToQString(std::string_view text);
QColor ToQColor(Color colour);
QRect ToQRect(const LayoutRect& rect);

// A described control or menu item among an object's children, by its name.
template <typename Child>
Child* Find(const QObject& parent, std::string_view name) {
  return parent.findChild<Child*>(ToQString(name));
}

// The window font's height in pixels at a resolution: 8 points, 11 pixels at 96 per inch.
int WindowFontPixelHeight(qreal dotsPerInch);

// A ratio that laid-out pixel values are scaled by, rounding to the nearest pixel.
struct LayoutScale {
  int numerator = 1;
  int denominator = 1;

  int operator()(int pixels) const;
  QRect operator()(const QRect& rect) const;
  QSize operator()(const QSize& size) const;
};

// The scale for a resolution: the window font's text height there over its height at 96 per
// inch. Exactly 1/1 at 96.
LayoutScale LayoutScaleFor(qreal dotsPerInch);

// The scale for the primary screen's logical resolution.
LayoutScale ScreenLayoutScale();

// The windows' colours: the given background, the window colour in text boxes, the button face
// on buttons, black text everywhere.
void SetWindowColours(QWidget& window, const QColor& background);

// Fits a text box's lines to the box, which has no scroll bars: the margin around the text
// narrows so that the last line stands in the box, and the face narrows, as a caption's does,
// so that each line takes one line of the box.
void FitTextToBox(QPlainTextEdit& box);

// A field drawn as locked or editable: a read-only field takes the window's background, as
// read-only fields do in the platform's palette, instead of the window colour of one to type in.
void ShowReadOnly(QLineEdit& field, bool readOnly);

// The window font: the stand-in face at the window font's pixel height on the primary screen.
QFont WindowFont();

// The stand-in face at a laid-out pixel height, scaled.
QFont ScaledFont(const LayoutScale& scale, int pixelHeight, bool bold = false);

// Makes every control of a window in its client area, each named, placed, lettered and coloured
// as described and scaled; fields are labelled by their captions for assistive tools, the tab
// order is the described one (the picture holding its place once drawn, where it is passed over
// until it takes the focus) and the focus starts on its first control. Controls are found
// again by their names (QObject::findChild).
void MakeControls(const WindowDescription& window, QWidget& client, const LayoutScale& scale);

// Adds a menu's items to a menu bar or a menu, each named, with its key where it has one; the
// key works while a widget the item is added to has the focus (QWidget::addAction).
void AddMenuItems(const MenuDescription& menu, QMenuBar& bar);
void AddMenuItems(const MenuDescription& menu, QMenu& popup);

// Places a top-level window at its laid-out place on the screen and sizes it by its client area:
// the laid-out client size, scaled, with the menu bar (if any) on top of it. The frame is left to
// the window manager: it draws the frame in the screen's own pixels, unscaled, so a window sized
// by its outer rectangle would take the frame's pixels out of its client area at every
// device-pixel ratio but 1. Sized by its client area, the window is the same number of laid-out
// pixels at every ratio, and its device pixels are the ratio-1 ones times the ratio, rounded.
void PlaceByClientArea(QWidget& window, const WindowDescription& described,
                       const LayoutScale& scale, const QMenuBar* menuBar = nullptr);

}  // namespace pramik
