// The link that hands a graph on: the part of the page's address after '#', in pramik-plot's own
// options and texts, percent-encoded UTF-8:
//
//   x=XMIN,XMAX&y=YMIN,YMAX&line=A,B&line=A,B...
//
// x= and y= may come again between lines, for the lines after them. A link is read into the
// steps a pupil at the keyboard takes, and the page (and pramik-plot --link) carries them out
// through the same commands, so a link can do nothing typing could not: its texts meet the same
// validation, a wrong one gives the same box and ends the opening there, a fault the same fault
// box. Written back from a plot document, the link holds every drawing since the last full erase
// with the limits as they were typed for it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/plot_document.h"
#include "graph/validation.h"
#include "numeric/result.h"

namespace pramik {

// A link longer than this, in the characters of its address (percent-encoded), is neither opened
// nor written. It is far beyond any worksheet's lines, well within what every browser keeps of an
// address, and it bounds the work opening one can ask for: at most a few thousand drawings.
inline constexpr std::size_t kMaxLinkLength = 65536;

// Two texts of one option, as typed: a limit pair, or a line's a and b.
struct TextPair {
  std::string first, second;
  friend bool operator==(const TextPair&, const TextPair&) = default;
};

// One drawing of a link, as a pupil makes it. The first step types its limits (where given) and
// a and b over the page's texts and presses "Kreslení". A later step with new limits types them
// with a and b and presses "Kreslení", as a pupil who changes the limits without "Mazání" does
// ("Kreslení" left the fields editable); a later step without presses "Nové zadání" first, then
// types a and b and presses "Kreslení".
struct LinkStep {
  bool newInput = false;         // "Nové zadání" first
  std::optional<TextPair> x, y;  // the limits to type, Xmin and Xmax, Ymin and Ymax
  TextPair line;                 // a and b
  friend bool operator==(const LinkStep&, const LinkStep&) = default;
};

// Why a link was not opened, or not written, as the information box shows it.
struct LinkError {
  std::string message;
  friend bool operator==(const LinkError&, const LinkError&) = default;
};

// The steps of a fragment (without its '#'). A fragment of any other form, one
// whose percent-encoding or UTF-8 is broken, and one longer than kMaxLinkLength give the
// message and no steps: nothing is drawn from it. An empty fragment is no link at all: no steps
// and no message, the page opens as without one.
[[nodiscard]] Result<std::vector<LinkStep>, LinkError> ReadLink(std::string_view fragment);

// The six fields' texts after a step's typing (the "Nové zadání" of a step clears a and b, and
// they are typed again at once).
[[nodiscard]] PlotTexts TypedTexts(PlotTexts fields, const LinkStep& step);

// The fragment for the document's drawings, and, when the link cannot hold all of the picture,
// the message saying what it leaves out.
struct WrittenLink {
  std::string fragment;  // without '#'; empty when nothing was drawn since the last full erase
  std::optional<std::string> message;
};

// Every drawing since the last full erase, a faulted one included (it leaves the pen or the font
// changed for the drawings after it, and reopened it shows the same fault box); wrong entries drew
// nothing and changed nothing, so they are not in the document. A part erased in a shrunken
// window cannot be written: the link leaves it out and says so. A link that would be longer than
// kMaxLinkLength is an error.
[[nodiscard]] Result<WrittenLink, LinkError> WriteLink(const PlotDocument& document);

}  // namespace pramik
