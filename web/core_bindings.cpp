// What the page sees of the compiled core: its session (the picture with its two commands and
// the pixels for the canvas element at the screen's pixel ratio), and the application title
// rule. Every arithmetic fault is caught on the C++ side (by the plot document) and reaches the
// page as text, never as an exception.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "app/application_title.h"
#include "app/drawing_description.h"
#include "app/plot_document.h"
#include "web/page_picture.h"

namespace pramik {

namespace {

using emscripten::val;

const char* KindName(const DrawOutcome& outcome) {
  if (outcome) return "drawn";
  switch (outcome.error().kind) {
    case DrawFailure::Kind::invalidEntry:
      return "invalid";
    case DrawFailure::Kind::arithmeticFault:
      return "fault";
  }
  return "fault";
}

// The picture as the page holds it, with its plot document and the RGBA copy of the bitmap that
// the canvas element reads straight out of the module's memory. When the device-pixel ratio
// changes (a browser zoom), the picture is made again at the new ratio and the document replayed
// onto it, so the new bitmap is the one the same commands would have made at that ratio.
class PageSession {
 public:
  explicit PageSession(double devicePixelRatio)
      : picture_(std::make_unique<PagePicture>(devicePixelRatio)) {}

  val Draw(const std::string& a, const std::string& b, const std::string& Xmin,
           const std::string& Xmax, const std::string& Ymin, const std::string& Ymax) {
    const DrawOutcome outcome = document_.Draw(PlotTexts{a, b, Xmin, Xmax, Ymin, Ymax}, *picture_);
    const std::optional<FieldRole> focus = outcome ? std::nullopt : outcome.error().focus;
    val result = val::object();
    result.set("kind", val(KindName(outcome)));
    result.set("message", val(outcome ? std::string() : outcome.error().message));
    result.set("focus", val(focus ? static_cast<int>(*focus) : -1));
    return result;
  }

  // The window's outer size on the page is its laid-out one; on the bitmap, in device pixels.
  void Erase() { document_.Erase(*picture_, kLaidOutWindow, picture_->Scale()); }

  // True when the ratio gives another scale and the picture was made again. Asked at every
  // Kreslení, so an unchanged ratio costs a comparison only.
  bool SetDevicePixelRatio(double devicePixelRatio) {
    if (PagePicture::ScaleFor(devicePixelRatio) == picture_->Scale()) return false;
    auto picture = std::make_unique<PagePicture>(devicePixelRatio);
    document_.Replay(*picture, picture->Scale());
    picture->SetVisible(picture_->IsVisible());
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

  std::string Description() const { return document_.Description(); }
  std::string Announcement() const { return document_.Announcement(); }

 private:
  std::unique_ptr<PagePicture> picture_;
  PlotDocument document_;
  std::vector<std::uint8_t> rgba_;
};

std::string TitleFor(const std::string& pagePath) {
  return PageApplicationTitle(pagePath);
}

// What the page announces after "Nové zadání" and "Mazání"; after "Kreslení", the picture's
// announcement.
std::string NewInputAnnouncement() {
  return AnnounceNewInput();
}
std::string ErasedAnnouncement() {
  return AnnounceErased();
}

}  // namespace

EMSCRIPTEN_BINDINGS(pramik_core) {
  emscripten::class_<PageSession>("PageSession")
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
      .function("description", &PageSession::Description)
      .function("announcement", &PageSession::Announcement);
  emscripten::function("applicationTitle", &TitleFor);
  emscripten::function("announceNewInput", &NewInputAnnouncement);
  emscripten::function("announceErased", &ErasedAnnouncement);
}

}  // namespace pramik
