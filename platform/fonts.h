// The one pinned face that stands in for "MS Sans Serif" everywhere: the windows' controls and
// the texts painted on the bitmap. It is loaded from its file, not looked up by name, so the same
// text gives the same pixels on every machine.
#pragma once

#include <QFont>
#include <QString>

namespace pramik {

// The family name of the loaded face; loads the regular and bold files on the first call.
// Needs a QGuiApplication. Falls back to the default sans family if the files are missing.
QString StandInFamily();

// The stand-in face at a character height in pixels (8 pt = 11 px, 10 pt = 13 px at 96 dpi).
// Antialiasing is off, so every pixel of a glyph is exactly the font colour or untouched.
QFont StandInFont(int pixelHeight, bool bold = false);

}  // namespace pramik
