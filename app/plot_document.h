// The plot document: what has been done to the picture since it was last erased as a whole, kept
// beside the picture by every front end (the window, the page, pramik-plot), which run their
// "Kreslení" and "Mazání" through it. So what a command does to the picture, what a wrong entry
// or a fault leaves behind, what a screen reader hears and what a saved vector picture shows are
// decided here, once.
//
// A bitmap cannot be turned back into strokes and texts, so the document keeps what it takes to
// paint the same picture again on another canvas (the SVG canvas, or a bitmap at another pixel
// ratio): the canvas settings when the record started, then every drawing (a faulted one too, up
// to its fault) and every erase of part of the picture, in order. Only the requests are kept;
// nothing is drawn twice while the user works.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/value_table.h"
#include "graph/validation.h"
#include "numeric/result.h"
#include "picture/canvas.h"

namespace pramik {

// Why "Kreslení" drew nothing, or stopped part-way.
struct DrawFailure {
  enum class Kind {
    // A wrong entry: nothing was drawn, the information box shows the message.
    invalidEntry,
    // An arithmetic fault in the validation or the drawing: what was painted before it, and the
    // canvas settings already changed, stay; the fault box shows the message.
    arithmeticFault,
  };
  Kind kind = Kind::invalidEntry;
  // The information box's text, or the fault box's text with its full stop.
  std::string message;
  // For a wrong entry: the field that takes the focus; none for Xmin, whose focus stays put.
  std::optional<FieldRole> focus;
};

using DrawOutcome = Result<void, DrawFailure>;

class PlotDocument {
 public:
  // "Kreslení" once the fields were made editable: validates the six texts and draws the request
  // on picture. A fault never leaves here as an exception; it comes back as the outcome.
  [[nodiscard]] DrawOutcome Draw(const PlotTexts& texts, Picture& picture);

  // "Mazání": the brush white, the area filled (right column and bottom row excluded), the
  // picture hidden. The area is in laid-out pixels, as the window's outer size is known; on the
  // picture it covers that times pixelRatio, the picture's device pixels per laid-out pixel,
  // rounded. An area that covers the whole picture starts the record afresh.
  void Erase(Picture& picture, const PixelRect& area, double pixelRatio = 1);

  // Paints the record onto another picture: its canvas takes the settings the record started
  // with, then every drawing and partial erase follows in order, so the canvas ends with the
  // pixels and settings the same commands give it (at another size or ratio, the same requests
  // drawn at that size and ratio). Of a run of drawings on the same axes, the labels, axes and
  // ticks are painted only where a later drawing would not paint them again. pixelRatio is as
  // for Erase. Replaying twice onto one canvas paints twice.
  void Replay(Picture& picture, double pixelRatio = 1) const;

  // What the picture shows in words, for screen readers: the lines drawn to their end since the
  // last erase of any size (an erased picture is hidden; a faulted drawing is not described).
  std::string Description() const;
  // What is announced once a drawing has been carried to its end: the line just drawn.
  std::string Announcement() const;
  // The table of values of the same lines.
  ValueTable Table() const;

  // The six texts of every "Kreslení" since the last full erase that was not a wrong entry (a
  // faulted one included, even one that faulted before painting anything), in order: what a link
  // to the picture holds.
  const std::vector<PlotTexts>& TypedDrawings() const { return typed_; }
  // True when a part of the picture was erased after something was drawn on it, since the last
  // full erase: a link, which holds drawings only, cannot give that picture back.
  bool ErasedInPart() const { return erasedInPart_; }

 private:
  // The lines drawn to their end since the last erase of any size.
  std::vector<TPlotRequest> Shown() const;

  struct Drawing {
    TPlotRequest request;
    bool completed = false;
  };
  struct PartialErase {
    PixelRect area;  // laid-out pixels
  };
  using Entry = std::variant<Drawing, PartialErase>;

  // The record starts at the first drawing or erase, with the canvas settings of that moment.
  void Start(Picture& picture);
  // The request of the first drawing after the entry at index; null if there is none.
  const TPlotRequest* NextDrawing(std::size_t index) const;

  bool started_ = false;
  CanvasSettings settings_;
  std::vector<Entry> entries_;
  std::vector<PlotTexts> typed_;
  bool erasedInPart_ = false;
};

// The vector picture of the document at width x height pixels, UTF-8: what a saved SVG file
// holds. A white picture when nothing was recorded.
std::string SvgDocument(const PlotDocument& document, int width, int height);

}  // namespace pramik
