// What the page sees of the compiled core: the picture with its two commands, the pixels for
// the canvas element at the screen's pixel ratio, and the application title rule. Every arithmetic
// fault is caught on the C++ side (DrawCommand) and reaches the page as text, never as an
// exception.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "app/application_title.h"
#include "web/page_picture.h"

namespace pramik {

namespace {

using emscripten::val;

const char* KindName(DrawOutcome::Kind kind) {
  switch (kind) {
    case DrawOutcome::Kind::drawn:
      return "drawn";
    case DrawOutcome::Kind::invalid:
      return "invalid";
    case DrawOutcome::Kind::fault:
      return "fault";
  }
  return "drawn";
}

// The picture as the page holds it, with the RGBA copy of the bitmap that the canvas element
// reads straight out of the module's memory. When the device-pixel ratio changes (a browser
// zoom), the picture is made again at the new ratio and every command so far is done on it once
// more: a drawing's canvas settings carry over to the next, so the new bitmap is the one the
// same commands would have made at that ratio from the start.
class PageSession {
 public:
  explicit PageSession(double devicePixelRatio)
      : picture_(std::make_unique<PagePicture>(devicePixelRatio)) {}

  val Draw(const std::string& a, const std::string& b, const std::string& Xmin,
           const std::string& Xmax, const std::string& Ymin, const std::string& Ymax) {
    const PlotTexts texts{a, b, Xmin, Xmax, Ymin, Ymax};
    history_.push_back(texts);
    const DrawOutcome outcome = DrawCommand(texts, *picture_);
    val result = val::object();
    result.set("kind", val(KindName(outcome.kind)));
    result.set("message", val(outcome.message));
    result.set("focus", val(outcome.focus ? static_cast<int>(*outcome.focus) : -1));
    return result;
  }

  void Erase() {
    history_.push_back(std::nullopt);
    EraseOn(*picture_);
  }

  // True when the ratio gives another bitmap size and the picture was made again.
  bool SetDevicePixelRatio(double devicePixelRatio) {
    auto picture = std::make_unique<PagePicture>(devicePixelRatio);
    if (picture->Scale() == picture_->Scale()) return false;
    for (const std::optional<PlotTexts>& command : history_) {
      if (command) {
        DrawCommand(*command, *picture);
      } else {
        EraseOn(*picture);
      }
    }
    picture_ = std::move(picture);
    return true;
  }

  bool Visible() const { return picture_->IsVisible(); }
  int Width() const { return picture_->Width(); }
  int Height() const { return picture_->Height(); }
  bool HasBitmap() const { return picture_->HasBitmap(); }
  int BitmapWidth() const { return picture_->Bitmap().width(); }
  int BitmapHeight() const { return picture_->Bitmap().height(); }

  // A view into the module's memory, valid until the next call into the module: the page copies
  // it into its ImageData at once.
  val Rgba() {
    if (HasBitmap()) ConvertToRgba(picture_->Bitmap(), rgba_);
    return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
  }

  std::string Description() const { return picture_->Description(); }

 private:
  // The window's outer size on the page is its laid-out one; on the bitmap, in device pixels.
  static void EraseOn(PagePicture& picture) {
    EraseCommand(picture, picture.DevicePixels(kLaidOutWindowWidth),
                 picture.DevicePixels(kLaidOutWindowHeight));
  }

  std::unique_ptr<PagePicture> picture_;
  // Kreslení's texts, or nothing for Mazání, in the order the commands came.
  std::vector<std::optional<PlotTexts>> history_;
  std::vector<std::uint8_t> rgba_;
};

std::string TitleFor(const std::string& pagePath) {
  return PageApplicationTitle(pagePath);
}

}  // namespace

EMSCRIPTEN_BINDINGS(pramik_core) {
  emscripten::class_<PageSession>("PagePicture")
      .constructor<double>()
      .function("draw", &PageSession::Draw)
      .function("erase", &PageSession::Erase)
      .function("setDevicePixelRatio", &PageSession::SetDevicePixelRatio)
      .function("visible", &PageSession::Visible)
      .function("width", &PageSession::Width)
      .function("height", &PageSession::Height)
      .function("hasBitmap", &PageSession::HasBitmap)
      .function("bitmapWidth", &PageSession::BitmapWidth)
      .function("bitmapHeight", &PageSession::BitmapHeight)
      .function("rgba", &PageSession::Rgba)
      .function("description", &PageSession::Description);
  emscripten::function("applicationTitle", &TitleFor);
}

}  // namespace pramik
