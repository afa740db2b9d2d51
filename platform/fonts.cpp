#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace pramik {

QString StandInFamily() {
  static const QString family = [] {
    QString name;
    for (const char* file : {PRAMIK_FONT_REGULAR, PRAMIK_FONT_BOLD}) {
      const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file));
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (name.isEmpty() && !families.isEmpty()) name = families.first();
    }
    return name.isEmpty() ? QStringLiteral("Sans Serif") : name;
  }();
  return family;
}

QFont StandInFont(int pixelHeight, bool bold) {
  QFont font(StandInFamily());
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  // On a screen of another ratio than 1, hinted across the lines only: the glyphs stay crisp,
  // and every glyph's place along the line is its design advance. With the full hinting the
  // layout snaps each advance to whole logical pixels while such a screen hints each glyph's
  // shape to its own device pixels, and the two no longer agree: words run into each other
  // ("osje") at 1.25, 1.5 or 2. Where a logical pixel is a device pixel the two are one, and the
  // full hinting sets each glyph at a whole pixel: the design advances, rounded glyph by glyph,
  // would space the same two letters a pixel apart here and two pixels there.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const bool wholePixels = screen == nullptr || screen->devicePixelRatio() == 1;
  font.setHintingPreference(wholePixels ? QFont::PreferFullHinting : QFont::PreferVerticalHinting);
  return font;
}

QFont DeviceFont(const QFont& face, const QPaintDevice& device) {
  QFont font = face;
  // A pixel size is whole; the point size carries the device's fraction (13.75 px at 1.25).
  const qreal size =
      face.pixelSize() > 0 ? face.pixelSize() : face.pointSizeF() * device.logicalDpiY() / 72;
  const qreal pixels = size * device.devicePixelRatio();
  font.setPointSizeF(pixels * 72 / device.logicalDpiY());
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace pramik
