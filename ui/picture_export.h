// Taking the main window's picture out of the window: the same PNG and SVG files pramik-plot
// writes for the same drawings.
//
// The PNG is the bitmap as it is shown, through the picture library's PNG writer. A bitmap
// cannot be turned back into strokes and texts, so the SVG comes from a record of what was done
// to the picture since it was last erased as a whole: the canvas settings at that moment, then
// every drawing (faulted ones too) and every partial erase, in order. Saving replays them on the
// picture library's SVG canvas, which so receives exactly the operations the bitmap received.
// Nothing is drawn twice while the user works; the record holds only the requests.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "graph/validation.h"
#include "picture/canvas.h"

namespace pramik {

class ImageControl;

class SvgRecording {
 public:
  // picture: the window's picture control. The document is as large as the control's logical
  // size, the laid-out picture (a vector picture needs no device pixels), so that it is the one
  // pramik-plot writes at that size on any screen. The record takes the canvas settings of the
  // control's bitmap when it starts and at every erase of the whole picture.
  explicit SvgRecording(ImageControl& picture) : picture_(picture) {}

  // The request drawn on the shown picture, whether or not the drawing completed.
  void Draw(const TPlotRequest& request);
  // The erase's white fill, in the control's logical pixels, just made on its bitmap.
  void Erase(const PixelRect& rect);

  // The SVG document of the picture as recorded; a white picture if nothing was.
  QByteArray Document() const;

 private:
  void Start();
  CanvasSettings ShownSettings() const;

  // An erase of part of the picture, made after so many of the drawings.
  struct PartialErase {
    std::size_t afterDrawings = 0;
    PixelRect rect;
  };

  ImageControl& picture_;
  bool started_ = false;
  int width_ = 0;
  int height_ = 0;
  CanvasSettings settings_;  // when the record (re)started
  std::vector<TPlotRequest> drawings_;
  std::vector<PartialErase> erases_;
};

// The picture control's bitmap as a PNG file, encoded as pramik-plot encodes its bitmap; empty
// if there is no bitmap or it cannot be encoded.
QByteArray EncodedPng(ImageControl& picture);

// Writes content to a temporary file beside path and renames it over path only when all of it
// was written, so a failure leaves the file as it was. Returns why it could not.
std::optional<QString> WriteFileReplacing(const QString& path, const QByteArray& content);

}  // namespace pramik
