// Taking the main window's picture out of the window: the same PNG and SVG files pramik-plot
// writes for the same drawings.
//
// The PNG is the bitmap as it is shown. A bitmap cannot be turned back into strokes and texts,
// so the SVG comes from a record of what was done to the picture since it was last erased as a
// whole: the canvas settings at that moment, then every drawing (faulted ones too) and every
// partial erase, in order. Saving replays them on an SVG canvas of the bitmap's size, which so
// receives exactly the operations the bitmap received. Nothing is drawn twice while the user
// works; the record holds only the requests.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "graph/canvas.h"
#include "graph/validation.h"

namespace pramik {

class SvgRecording {
 public:
  // shown: the window's picture. The record takes its size when it first starts, as the bitmap
  // does, and its canvas settings at every erase of the whole picture.
  explicit SvgRecording(Picture& shown) : shown_(shown) {}

  // The request drawn on the shown picture, whether or not the drawing completed.
  void Draw(const TPlotRequest& request);
  // The erase's white fill, just made on the shown picture's canvas.
  void Erase(const PixelRect& rect);

  // The SVG document of the picture as recorded; a white picture if nothing was.
  QByteArray Document() const;

 private:
  void Start();

  // An erase of part of the picture, made after so many of the drawings.
  struct PartialErase {
    std::size_t afterDrawings = 0;
    PixelRect rect;
  };

  Picture& shown_;
  bool started_ = false;
  int width_ = 0;
  int height_ = 0;
  CanvasSettings settings_;  // when the record (re)started
  std::vector<TPlotRequest> drawings_;
  std::vector<PartialErase> erases_;
};

// The bitmap as a PNG file, encoded as pramik-plot encodes it; empty if it cannot be encoded.
QByteArray EncodedPng(const QImage& bitmap);

// Writes content to a temporary file beside path and renames it over path only when all of it
// was written, so a failure leaves the file as it was. Returns why it could not.
std::optional<QString> WriteFileReplacing(const QString& path, const QByteArray& content);

}  // namespace pramik
