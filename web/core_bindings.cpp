// What the page sees of the compiled core: its session (the picture with its two commands and
// the pixels for the canvas element at the screen's pixel ratio), and the application title
// rule. Every arithmetic fault is caught on the C++ side (by the plot document) and reaches the
// page as text, never as an exception.
//
// The interface is plain C functions over the module's memory, called by core-session.js: texts
// go out as UTF-8 with a terminating zero, valid until the next call into the core; the fields'
// texts come in as UTF-8 with their length in bytes, whole, so a NUL typed or pasted into a field
// is part of its text and rejected as the window rejects it. A plain interface needs no binding
// runtime to be set up as the page starts, which keeps the core's script small and its start short.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/application_title.h"
#include "app/drawing_description.h"
#include "app/plot_document.h"
#include "app/plot_link.h"
#include "app/printed_page.h"
#include "app/value_table.h"
#include "graph/draw.h"
#include "picture/glyphs.h"
#include "web/page_picture.h"

namespace pramik {

namespace {

// What a Kreslení gave, as the page reads it: 0 drawn, 1 an invalid entry, 2 an arithmetic
// fault; the field to focus by its role, or -1; the message, if any.
struct DrawResult {
  std::int32_t kind = 0;
  std::int32_t focus = -1;
  const char* message = "";
};

DrawResult ResultOf(const DrawOutcome& outcome, const std::string& message) {
  if (outcome) return DrawResult{};
  const DrawFailure& failure = outcome.error();
  const std::int32_t kind = failure.kind == DrawFailure::Kind::invalidEntry ? 1 : 2;
  return DrawResult{kind, failure.focus ? static_cast<std::int32_t>(*failure.focus) : -1,
                    message.c_str()};
}

// A text the core hands out, kept until the next one: the page reads it at once.
const char* Keep(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

// The picture as the page holds it, with its plot document and the RGBA copy of the bitmap that
// the canvas element reads straight out of the module's memory. When the device-pixel ratio
// changes (a browser zoom), the picture is made again at the new ratio and the document replayed
// onto it, so the new bitmap is the one the same commands would have made at that ratio.
class PageSession {
 public:
  explicit PageSession(double devicePixelRatio)
      : picture_(std::make_unique<PagePicture>(devicePixelRatio)) {}

  const DrawResult& Draw(const PlotTexts& texts) {
    const DrawOutcome outcome = document_.Draw(texts, *picture_);
    message_ = outcome ? std::string() : outcome.error().message;
    result_ = ResultOf(outcome, message_);
    return result_;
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

  const PagePicture& Picture() const { return *picture_; }

  // The bitmap's pixels for the canvas element, valid until the next call into the module.
  const std::uint8_t* Rgba() {
    if (!picture_->HasBitmap()) return nullptr;
    ConvertToRgba(picture_->Bitmap(), rgba_);
    return rgba_.data();
  }

  const char* Description() const { return Keep(document_.Description()); }
  // The table of values as tab-separated rows, the headings first: the cells hold neither tabs
  // nor line ends, so the page splits it as it is, and copies it as it is.
  const char* Table() const { return Keep(TableTabSeparated(document_.Table())); }
  // The picture as pramik-plot's SVG file: the document's vector picture at the laid-out size.
  const char* Svg() const {
    return Keep(SvgDocument(document_, kLaidOutPictureWidth, kLaidOutPictureHeight));
  }
  const char* Announcement() const { return Keep(document_.Announcement()); }

  // The link to what is drawn: true with its fragment and perhaps a message, or false with the
  // message why it cannot be written.
  bool WriteLink() {
    auto written = pramik::WriteLink(document_);
    if (!written) {
      linkFragment_.clear();
      linkMessage_ = written.error().message;
      return false;
    }
    linkFragment_ = std::move(written->fragment);
    linkMessage_ = written->message.value_or(std::string());
    return true;
  }
  // The printed page at a ratio: its picture's RGBA kept for the page to read, its description.
  // False when the picture is hidden and so not printed.
  bool Print(double ratio) {
    const PrintedPage page =
        MakePrintedPage(document_, picture_->IsVisible() && picture_->HasBitmap(), ratio);
    printDescription_ = page.description;
    printWidth_ = page.picture.width();
    printHeight_ = page.picture.height();
    if (!page.pictureShown) {
      printRgba_.clear();
      return false;
    }
    ConvertToRgba(page.picture, printRgba_);
    return true;
  }
  int PrintWidth() const { return printWidth_; }
  int PrintHeight() const { return printHeight_; }
  const std::uint8_t* PrintRgba() const { return printRgba_.data(); }
  const char* PrintDescription() const { return printDescription_.c_str(); }

  const char* LinkFragment() const { return linkFragment_.c_str(); }
  const char* LinkMessage() const { return linkMessage_.c_str(); }

 private:
  std::unique_ptr<PagePicture> picture_;
  PlotDocument document_;
  std::vector<std::uint8_t> rgba_;
  std::string message_;
  DrawResult result_;
  std::string linkFragment_;
  std::string linkMessage_;
  std::vector<std::uint8_t> printRgba_;
  std::string printDescription_;
  int printWidth_ = 0;
  int printHeight_ = 0;
};

// A text handed out with its length in bytes, as a link's texts may hold a NUL.
struct SizedText {
  const char* bytes = "";
  std::uint32_t length = 0;
};

// The link the page was opened with, read once as it starts.
struct OpenedLink {
  std::vector<LinkStep> steps;
  std::string message;
  SizedText text;
};

OpenedLink& Opened() {
  static OpenedLink opened;
  return opened;
}

// The pixel heights of the glyph tables served beside the page, one file each
// (pramik-glyphs-<height>.bin): every text scale's but 1, whose tables are built in.
constexpr std::initializer_list<int> kServedGlyphPixelHeights = {PRAMIK_SERVED_GLYPH_PIXEL_HEIGHTS};

// The height of the table a picture at this ratio writes a font's texts with once every table
// can be had (the nearest of those the core has and the served ones, by GlyphTableFor's rule), or
// 0 when the core has that table already. A phone fetches the two tables of its own ratio only.
int MissingGlyphPixelHeight(double devicePixelRatio, int points) {
  const int wanted = ScaledFontPixelHeight(points, PagePicture::ScaleFor(devicePixelRatio));
  int chosen = GlyphTableFor(wanted).pixelHeight;
  for (const int height : kServedGlyphPixelHeights) {
    if (IsNearerPixelHeight(height, chosen, wanted)) chosen = height;
  }
  return HasGlyphTable(chosen) ? 0 : chosen;
}

}  // namespace

}  // namespace pramik

using pramik::PageSession;

extern "C" {

EMSCRIPTEN_KEEPALIVE PageSession* pramik_session_create(double devicePixelRatio) {
  return new PageSession(devicePixelRatio);
}

// The six fields' texts in the core's order (a, b, Xmin, Xmax, Ymin, Ymax), each as its UTF-8
// bytes and their count.
EMSCRIPTEN_KEEPALIVE const pramik::DrawResult* pramik_session_draw(
    PageSession* session, const char* a, std::size_t aLength, const char* b, std::size_t bLength,
    const char* Xmin, std::size_t XminLength, const char* Xmax, std::size_t XmaxLength,
    const char* Ymin, std::size_t YminLength, const char* Ymax, std::size_t YmaxLength) {
  const auto text = [](const char* bytes, std::size_t length) {
    return length == 0 ? std::string() : std::string(bytes, length);
  };
  return &session->Draw(pramik::PlotTexts{text(a, aLength), text(b, bLength),
                                          text(Xmin, XminLength), text(Xmax, XmaxLength),
                                          text(Ymin, YminLength), text(Ymax, YmaxLength)});
}

EMSCRIPTEN_KEEPALIVE void pramik_session_erase(PageSession* session) {
  session->Erase();
}

EMSCRIPTEN_KEEPALIVE int pramik_session_set_device_pixel_ratio(PageSession* session,
                                                               double devicePixelRatio) {
  return session->SetDevicePixelRatio(devicePixelRatio);
}

EMSCRIPTEN_KEEPALIVE int pramik_session_visible(const PageSession* session) {
  return session->Picture().IsVisible();
}

// The picture's size in device pixels.
EMSCRIPTEN_KEEPALIVE int pramik_session_width(const PageSession* session) {
  return session->Picture().Width();
}

EMSCRIPTEN_KEEPALIVE int pramik_session_height(const PageSession* session) {
  return session->Picture().Height();
}

// The bitmap's size, 0 x 0 before the first command that makes it.
EMSCRIPTEN_KEEPALIVE int pramik_session_bitmap_width(const PageSession* session) {
  return session->Picture().HasBitmap() ? session->Picture().Bitmap().width() : 0;
}

EMSCRIPTEN_KEEPALIVE int pramik_session_bitmap_height(const PageSession* session) {
  return session->Picture().HasBitmap() ? session->Picture().Bitmap().height() : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pramik_session_rgba(PageSession* session) {
  return session->Rgba();
}

EMSCRIPTEN_KEEPALIVE const char* pramik_session_description(PageSession* session) {
  return session->Description();
}

EMSCRIPTEN_KEEPALIVE const char* pramik_session_table(PageSession* session) {
  return session->Table();
}

EMSCRIPTEN_KEEPALIVE const char* pramik_session_svg(PageSession* session) {
  return session->Svg();
}

EMSCRIPTEN_KEEPALIVE const char* pramik_session_announcement(PageSession* session) {
  return session->Announcement();
}

// The printed page at a ratio; 1 when it holds the picture, whose pixels and size the next calls
// give.
EMSCRIPTEN_KEEPALIVE int pramik_session_print(PageSession* session, double ratio) {
  return session->Print(ratio) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pramik_session_print_width(const PageSession* session) {
  return session->PrintWidth();
}

EMSCRIPTEN_KEEPALIVE int pramik_session_print_height(const PageSession* session) {
  return session->PrintHeight();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pramik_session_print_rgba(const PageSession* session) {
  return session->PrintRgba();
}

EMSCRIPTEN_KEEPALIVE const char* pramik_session_print_description(const PageSession* session) {
  return session->PrintDescription();
}

EMSCRIPTEN_KEEPALIVE int pramik_session_write_link(PageSession* session) {
  return session->WriteLink() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* pramik_session_link_fragment(const PageSession* session) {
  return session->LinkFragment();
}

EMSCRIPTEN_KEEPALIVE const char* pramik_session_link_message(const PageSession* session) {
  return session->LinkMessage();
}

// Reads the fragment of the page's address: the number of its steps (0 for an empty one), or -1
// with the message in pramik_link_message.
EMSCRIPTEN_KEEPALIVE int pramik_link_read(const char* fragment, std::size_t length) {
  pramik::OpenedLink& opened = pramik::Opened();
  auto steps = pramik::ReadLink(std::string_view(fragment, length));
  opened.steps.clear();
  opened.message.clear();
  if (!steps) {
    opened.message = steps.error().message;
    return -1;
  }
  opened.steps = std::move(*steps);
  return static_cast<int>(opened.steps.size());
}

EMSCRIPTEN_KEEPALIVE const char* pramik_link_message() {
  return pramik::Opened().message.c_str();
}

// What a step does: 1 "Nové zadání" first, 2 the x limits typed, 4 the y limits typed.
EMSCRIPTEN_KEEPALIVE int pramik_link_step(std::size_t index) {
  const auto& steps = pramik::Opened().steps;
  if (index >= steps.size()) return 0;
  const pramik::LinkStep& step = steps[index];
  return (step.newInput ? 1 : 0) | (step.x ? 2 : 0) | (step.y ? 4 : 0);
}

// A text a step types, by the field's role (a, b, Xmin, Xmax, Ymin, Ymax); empty where the step
// types none there.
EMSCRIPTEN_KEEPALIVE const pramik::SizedText* pramik_link_text(std::size_t index, int role) {
  pramik::OpenedLink& opened = pramik::Opened();
  opened.text = pramik::SizedText{};
  if (index >= opened.steps.size()) return &opened.text;
  const pramik::LinkStep& step = opened.steps[index];
  const std::string* text = nullptr;
  switch (role) {
    case 0:
      text = &step.line.first;
      break;
    case 1:
      text = &step.line.second;
      break;
    case 2:
      text = step.x ? &step.x->first : nullptr;
      break;
    case 3:
      text = step.x ? &step.x->second : nullptr;
      break;
    case 4:
      text = step.y ? &step.y->first : nullptr;
      break;
    case 5:
      text = step.y ? &step.y->second : nullptr;
      break;
    default:
      break;
  }
  if (text != nullptr) {
    opened.text = pramik::SizedText{text->data(), static_cast<std::uint32_t>(text->size())};
  }
  return &opened.text;
}

// The height of a glyph table the page has to fetch (pramik-glyphs-<height>.bin) before a
// picture at this ratio can be drawn with its own glyphs, for the picture's first font (0) or its
// second (1); 0 when the core has it.
EMSCRIPTEN_KEEPALIVE int pramik_missing_glyph_pixel_height(double devicePixelRatio, int font) {
  if (font != 0 && font != 1) return 0;
  const int points = font == 0 ? pramik::kLabelFontPoints : pramik::kValueFontPoints;
  return pramik::MissingGlyphPixelHeight(devicePixelRatio, points);
}

// Adds the tables of a served glyph table file; 1 when the file was whole and the core now has a
// table of the height the page fetched it for. A file that is not whole adds nothing.
EMSCRIPTEN_KEEPALIVE int pramik_add_glyph_tables(const std::uint8_t* file, std::size_t size,
                                                 int pixelHeight) {
  if (!pramik::AddGlyphTables(std::span(file, size))) return 0;
  return pramik::HasGlyphTable(pixelHeight) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* pramik_application_title(const char* pagePath) {
  return pramik::Keep(pramik::PageApplicationTitle(pagePath));
}

// What the page announces after "Nové zadání" and "Mazání"; after "Kreslení", the session's
// announcement.
EMSCRIPTEN_KEEPALIVE const char* pramik_announce_new_input() {
  return pramik::Keep(pramik::AnnounceNewInput());
}

EMSCRIPTEN_KEEPALIVE const char* pramik_announce_erased() {
  return pramik::Keep(pramik::AnnounceErased());
}

}  // extern "C"
