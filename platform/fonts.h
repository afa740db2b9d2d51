// The pinned face that stands in for "MS Sans Serif" on the windows' controls: the same file the
// picture library's glyph tables are made from. It is loaded from its file, not looked up by
// name, so the windows look the same on every machine.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QString>

namespace pramik {

// The family name of the loaded face; loads the regular and bold files on the first call.
// Needs a QGuiApplication. Falls back to the default sans family if the files are missing.
QString StandInFamily();

// The stand-in face at a character height in pixels (8 pt = 11 px, 10 pt = 13 px at 96 dpi).
// Antialiasing is off, so every pixel of a glyph is exactly the font colour or untouched. Fully
// hinted where the primary screen shows a logical pixel as one device pixel, so that every glyph
// stands at a whole pixel; hinted vertically only at any other ratio, so that the text keeps its
// word gaps there.
QFont StandInFont(int pixelHeight, bool bold = false);

// A face at the size its text takes on a paint device's own pixels (its device-pixel ratio
// times the face's size), fully hinted: painted through a painter scaled back by that ratio, its
// glyphs stand at whole device pixels, each glyph's advance rounded once, so that a pair of
// letters has one gap wherever it stands, at any ratio. Its metrics are in device pixels.
QFont DeviceFont(const QFont& face, const QPaintDevice& device);

}  // namespace pramik
