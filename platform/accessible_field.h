// The entry fields of the program's windows as assistive tools see them.
//
// Qt's own description of a line edit reports it editable even while it is read-only, so a
// screen reader hears a locked limit field as both at once. The fields here report read-only or
// editable, never both, and otherwise say what Qt says: their text, caret, selection and
// caption, and they take text from assistive tools only while editable. What Qt 6.4 gets wrong
// besides is answered here too: the text by character, word, sentence or line before, at or after
// an offset (Qt's loops for ever at some offsets, and a screen reader moving by word would freeze
// the program), and the text's attributes as one run over the whole value. Installed once per
// application; it takes over the line edits of main windows only, leaving those of Qt's own
// dialogs to Qt.
#pragma once

namespace pramik {

void InstallAccessibleFields();

}  // namespace pramik
