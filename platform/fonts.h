// The pinned face that stands in for "MS Sans Serif" on the windows' controls: the same file the
// picture library's glyph tables are made from. It is loaded from its file, not looked up by
// name, so the windows look the same on every machine.
#pragma once

#include <QFont>
#include <QString>

namespace pramik {

// The family name of the loaded face; loads the regular and bold files on the first call.
// Needs a QGuiApplication. Falls back to the default sans family if the files are missing.
QString StandInFamily();

// The stand-in face at a character height in pixels (8 pt = 11 px, 10 pt = 13 px at 96 dpi).
// Antialiasing is off, so every pixel of a glyph is exactly the font colour or untouched. One
// rule at every device-pixel ratio: hinted vertically only, so the text is the ratio-1 text at r
// times the detail, its word gaps included.
QFont StandInFont(int pixelHeight, bool bold = false);

}  // namespace pramik
