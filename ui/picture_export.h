// Taking the main window's picture out of the window: the same PNG and SVG files pramik-plot
// writes for the same drawings.
//
// The PNG is the bitmap as it is shown, through the picture library's PNG writer. A bitmap
// cannot be turned back into strokes and texts, so the SVG is the window's plot document
// replayed on the picture library's SVG canvas, which so receives exactly the operations the
// bitmap received.
#pragma once

#include <QByteArray>
#include <QString>

#include "numeric/result.h"

namespace pramik {

class ImageControl;
class PlotDocument;

// The document as an SVG file as large as the control's logical size, the laid-out picture (a
// vector picture needs no device pixels), so that it is the one pramik-plot writes at that size
// on any screen.
QByteArray EncodedSvg(const PlotDocument& document, const ImageControl& picture);

// The picture control's bitmap as a PNG file, encoded as pramik-plot encodes its bitmap; empty
// if there is no bitmap or it cannot be encoded.
QByteArray EncodedPng(const ImageControl& picture);

// Writes content to a temporary file beside path and renames it over path only when all of it
// was written, so a failure leaves the file as it was. The failure says why it could not.
[[nodiscard]] Result<void, QString> WriteFileReplacing(const QString& path,
                                                       const QByteArray& content);

}  // namespace pramik
