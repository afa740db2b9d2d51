// Taking the main window's picture out of the window: the same PNG and SVG files pramik-plot
// writes for the same drawings.
//
// The PNG is the bitmap as it is shown. A bitmap cannot be turned back into strokes and texts,
// so the SVG comes from a recording: every drawing and erase of the picture is made a second
// time on an SVG canvas, which starts at the bitmap's size with the same canvas settings and so
// receives exactly the operations the bitmap receives, faults and all.
#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "graph/canvas.h"
#include "graph/validation.h"
#include "platform/svg_canvas.h"

namespace pramik {

class SvgRecording {
 public:
  // shown: the window's picture, whose size the recording takes when it starts.
  explicit SvgRecording(Picture& shown) : picture_(shown) {}

  // To be called just before the same request is drawn on the shown picture. A fault stops the
  // recording at the point where it will stop that drawing, and is left for it to raise.
  void Draw(const TPlotRequest& request);
  // The erase's white fill. One over the whole picture starts a new document, with the canvas
  // settings kept, as the bitmap then keeps nothing of before.
  void Erase(const PixelRect& rect);

  // The SVG document of what has been recorded; a white picture if nothing was.
  QByteArray Document();

 private:
  // The recording as the drawing sees it: the shown picture's size, its own canvas. Its
  // visibility is the shown picture's business.
  class RecordedPicture final : public Picture {
   public:
    explicit RecordedPicture(Picture& shown) : shown_(shown) {}
    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    int Width() const override { return shown_.Width(); }
    int Height() const override { return shown_.Height(); }
    Canvas& GetCanvas() override { return Svg(); }

    // Started on first use at the shown picture's size, as the bitmap is.
    SvgCanvas& Svg();
    // The document's area, as the bitmap's.
    PixelRect Area();
    // A new, white document, the canvas settings kept.
    void Restart();

   private:
    Picture& shown_;
    std::optional<SvgCanvas> canvas_;
    int width_ = 0;  // the document's, fixed when it first starts, like the bitmap's size
    int height_ = 0;
  };

  RecordedPicture picture_;
};

// The bitmap as a PNG file, encoded as pramik-plot encodes it; empty if it cannot be encoded.
QByteArray EncodedPng(const QImage& bitmap);

// Writes content to a temporary file beside path and renames it over path only when all of it
// was written, so a failure leaves the file as it was. Returns why it could not.
std::optional<QString> WriteFileReplacing(const QString& path, const QByteArray& content);

}  // namespace pramik
