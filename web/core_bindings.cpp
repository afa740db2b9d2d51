// What the page sees of the compiled core: the picture with its two commands, the pixels for
// the canvas element, and the application title rule. Every arithmetic fault is caught on the
// C++ side (DrawCommand) and reaches the page as text, never as an exception.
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
// reads straight out of the module's memory.
class PageSession {
 public:
  explicit PageSession(double devicePixelRatio) : picture_(devicePixelRatio) {}

  val Draw(const std::string& a, const std::string& b, const std::string& Xmin,
           const std::string& Xmax, const std::string& Ymin, const std::string& Ymax) {
    const DrawOutcome outcome = DrawCommand(PlotTexts{a, b, Xmin, Xmax, Ymin, Ymax}, picture_);
    val result = val::object();
    result.set("kind", val(KindName(outcome.kind)));
    result.set("message", val(outcome.message));
    result.set("focus", val(outcome.focus ? static_cast<int>(*outcome.focus) : -1));
    return result;
  }

  // The window's outer size on the page is its laid-out one; on the bitmap, in device pixels.
  void Erase() {
    EraseCommand(picture_, picture_.DevicePixels(kLaidOutWindowWidth),
                 picture_.DevicePixels(kLaidOutWindowHeight));
  }

  bool Visible() const { return picture_.IsVisible(); }
  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }
  bool HasBitmap() const { return picture_.HasBitmap(); }
  int BitmapWidth() const { return picture_.Bitmap().width(); }
  int BitmapHeight() const { return picture_.Bitmap().height(); }

  // A view into the module's memory, valid until the next call into the module: the page copies
  // it into its ImageData at once.
  val Rgba() {
    if (HasBitmap()) ConvertToRgba(picture_.Bitmap(), rgba_);
    return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
  }

  std::string Description() const { return picture_.Description(); }

 private:
  PagePicture picture_;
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
