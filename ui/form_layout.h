// What the two windows share about their layout: the controls made from the windows'
// description, the classic system colours they are painted in, the window font, and the scaling
// of their laid-out pixel geometry to the screen's resolution.
//
// Both windows are laid out in pixels at 96 pixels per inch. On another resolution the window
// font takes that resolution's pixel height and everything laid out is scaled, once, when the
// window is made, by how much taller the window font's text has become.
#pragma once

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include "app/window_description.h"

class QMenu;
class QMenuBar;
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

// Adds a menu's items to a menu bar or a menu, each named.
void AddMenuItems(const MenuDescription& menu, QMenuBar& bar);
void AddMenuItems(const MenuDescription& menu, QMenu& popup);

// Gives a top-level window its laid-out outer rectangle, and keeps the outer size right once the
// frame is known. A window passes it every event; on the first show, move or resize after the
// window manager has framed the window, it shrinks the window once so that frame and window
// together come to the size.
class FrameFitter {
 public:
  // Places the window so that its outer rectangle (frame included) is the laid-out one, scaled.
  // Until a window manager has framed the window, the window itself takes the whole rectangle,
  // which is also right where there is no frame at all.
  void Place(QWidget& window, const LayoutScale& scale, QRect outer);
  void Notice(QWidget& window, const QEvent& event);

 private:
  QSize outerSize_;
  bool fitted_ = false;
};

}  // namespace pramik
