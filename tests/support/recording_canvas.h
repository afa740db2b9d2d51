// A canvas and a picture for tests: the canvas paints nothing and records every painting
// operation together with the settings in force at that moment, so a test can check both the
// sequence of a drawing and the state it was painted with.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/canvas.h"

namespace pramik {

// The settings a painting operation is painted with (the current position is in the operation).
struct PaintState {
  int penWidth = 1;
  int fontSizePoints = 8;
  Color fontColor = kWindowText;
  Color brushColor = kWhite;
  friend bool operator==(const PaintState&, const PaintState&) = default;
};

struct PaintOperation {
  enum class Kind { kLine, kText, kFill };
  Kind kind = Kind::kLine;
  Point from;        // a line's start; a text's top-left corner
  Point to;          // a line's end
  std::string text;  // a text's string
  PixelRect rect;    // a fill's rectangle
  PaintState state;

  bool IsLine(Point lineFrom, Point lineTo) const {
    return kind == Kind::kLine && from == lineFrom && to == lineTo;
  }
  bool IsText(Point at, std::string_view string) const {
    return kind == Kind::kText && from == at && text == string;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Point& point) {
  return out << "(" << point.x << ", " << point.y << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Color& color) {
  return out << "rgb(" << int{color.red} << ", " << int{color.green} << ", " << int{color.blue}
             << ")";
}

inline std::ostream& operator<<(std::ostream& out, const PaintState& state) {
  return out << "{pen " << state.penWidth << ", font " << state.fontSizePoints << " pt "
             << state.fontColor << ", brush " << state.brushColor << "}";
}

inline std::ostream& operator<<(std::ostream& out, const PaintOperation& operation) {
  switch (operation.kind) {
    case PaintOperation::Kind::kLine:
      out << "line " << operation.from << " -> " << operation.to;
      break;
    case PaintOperation::Kind::kText:
      out << "text \"" << operation.text << "\" at " << operation.from;
      break;
    case PaintOperation::Kind::kFill:
      out << "fill (" << operation.rect.left << ", " << operation.rect.top << ", "
          << operation.rect.right << ", " << operation.rect.bottom << ")";
      break;
  }
  return out << " " << operation.state;
}

class RecordingCanvas final : public Canvas {
 public:
  // The width the recorded texts report for their cell, per character.
  static constexpr std::int64_t kCharacterWidth = 6;

  RecordingCanvas() = default;
  explicit RecordingCanvas(PixelRatio ratio) : Canvas(ratio) {}

  const std::vector<PaintOperation>& operations() const { return operations_; }
  int brushChanges() const { return brushChanges_; }
  void ClearRecording() { operations_.clear(); }

  PaintState State() const {
    const CanvasSettings& now = settings();
    return PaintState{now.penWidth, now.fontSizePoints, now.fontColor, now.brushColor};
  }

 protected:
  void PaintLine(Point from, Point to) override {
    PaintOperation operation;
    operation.kind = PaintOperation::Kind::kLine;
    operation.from = from;
    operation.to = to;
    Record(std::move(operation));
  }

  std::int64_t PaintText(Point at, std::string_view text) override {
    PaintOperation operation;
    operation.kind = PaintOperation::Kind::kText;
    operation.from = at;
    operation.text = std::string(text);
    Record(std::move(operation));
    return kCharacterWidth * static_cast<std::int64_t>(text.size());
  }

  void PaintFill(const PixelRect& rect) override {
    PaintOperation operation;
    operation.kind = PaintOperation::Kind::kFill;
    operation.rect = rect;
    Record(std::move(operation));
  }

  void BrushChanged() override { ++brushChanges_; }

 private:
  void Record(PaintOperation operation) {
    operation.state = State();
    operations_.push_back(std::move(operation));
  }

  std::vector<PaintOperation> operations_;
  int brushChanges_ = 0;
};

// The picture control as the drawing sees it, at its laid-out size and visible, as at start-up.
class RecordingPicture final : public Picture {
 public:
  RecordingPicture() = default;
  RecordingPicture(int width, int height) : width_(width), height_(height) {}
  // A picture of so many device pixels whose canvas paints at a pixel ratio.
  RecordingPicture(int width, int height, PixelRatio ratio)
      : width_(width), height_(height), canvas_(ratio) {}

  bool IsVisible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas& GetCanvas() override { return canvas_; }

  RecordingCanvas& canvas() { return canvas_; }

 private:
  bool visible_ = true;
  int width_ = kLaidOutPictureWidth;
  int height_ = kLaidOutPictureHeight;
  RecordingCanvas canvas_;
};

}  // namespace pramik
