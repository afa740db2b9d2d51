#include "platform/fonts.h"

#include <QFontDatabase>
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
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace pramik
