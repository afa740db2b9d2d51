// The SVG canvas on its own: what each painting operation becomes, read back with a small XML
// reader. The whole drawing through it is checked by the pramik-plot tests.
#include "picture/svg_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "picture/glyphs.h"

namespace pramik {
namespace {

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::string Attribute(const std::string& attributeName) const {
    const auto found = attributes.find(attributeName);
    return found == attributes.end() ? std::string() : found->second;
  }
};

// Just enough of XML for the documents the canvas writes: the declaration, elements with quoted
// attributes, character data and the predefined and numeric references. Anything else, and
// anything not well formed, fails the reading.
class XmlReader {
 public:
  // The document must outlive the reader.
  explicit XmlReader(std::string_view document) : rest_(document) {}

  // The root and the elements inside it, in document order; false if the XML is not well formed.
  bool Read(Element& root, std::vector<Element>& children) {
    Skip("<?xml");
    if (rest_.empty()) return false;
    const std::size_t declarationEnd = rest_.find("?>");
    if (declarationEnd == std::string_view::npos) return false;
    rest_.remove_prefix(declarationEnd + 2);
    SkipSpace();
    bool closed = false;
    if (!StartTag(root, closed) || closed) return false;
    while (true) {
      SkipSpace();
      if (Skip("</")) return EndTag(root.name) && (SkipSpace(), rest_.empty());
      Element child;
      if (!StartTag(child, closed)) return false;
      if (!closed) {
        if (!Text(child.text) || !Skip("</") || !EndTag(child.name)) return false;
      }
      children.push_back(child);
    }
  }

 private:
  bool Skip(std::string_view prefix) {
    if (rest_.substr(0, prefix.size()) != prefix) return false;
    rest_.remove_prefix(prefix.size());
    return true;
  }
  void SkipSpace() {
    while (!rest_.empty() && (rest_[0] == ' ' || rest_[0] == '\n')) rest_.remove_prefix(1);
  }
  std::string Name() {
    std::size_t length = 0;
    while (length < rest_.size() && (std::isalnum(static_cast<unsigned char>(rest_[length])) ||
                                     rest_[length] == '-' || rest_[length] == ':')) {
      ++length;
    }
    std::string name(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return name;
  }
  bool StartTag(Element& element, bool& closed) {
    if (!Skip("<")) return false;
    element.name = Name();
    if (element.name.empty()) return false;
    while (true) {
      SkipSpace();
      if (Skip("/>")) return closed = true, true;
      if (Skip(">")) return closed = false, true;
      const std::string name = Name();
      if (name.empty() || !Skip("=\"") || element.attributes.count(name) != 0) return false;
      std::string value;
      if (!Text(value) || !Skip("\"")) return false;
      element.attributes[name] = value;
    }
  }
  bool EndTag(const std::string& name) { return Skip(name) && Skip(">"); }
  // Character data up to the next markup or quote, references resolved.
  bool Text(std::string& text) {
    while (!rest_.empty() && rest_[0] != '<' && rest_[0] != '"') {
      if (rest_[0] == '>') return false;
      if (rest_[0] != '&') {
        if (static_cast<unsigned char>(rest_[0]) < 0x20) return false;  // raw control characters
        text += rest_[0];
        rest_.remove_prefix(1);
        continue;
      }
      const std::size_t end = rest_.find(';');
      if (end == std::string_view::npos) return false;
      const std::string reference(rest_.substr(1, end - 1));
      rest_.remove_prefix(end + 1);
      static const std::map<std::string, std::string> kNamed = {
          {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
      if (kNamed.count(reference) != 0) {
        text += kNamed.at(reference);
      } else if (reference.size() > 1 && reference[0] == '#') {
        text += static_cast<char>(std::stoi(reference.substr(1)));
      } else {
        return false;
      }
    }
    return true;
  }

  std::string_view rest_;
};

std::vector<Element> Elements(const std::string& document) {
  Element root;
  std::vector<Element> children;
  XmlReader reader(document);
  if (!reader.Read(root, children)) {
    ADD_FAILURE() << "not well formed:\n" << document;
    return {};
  }
  return children;
}

std::vector<Element> Named(const std::vector<Element>& elements, const std::string& name) {
  std::vector<Element> found;
  for (const Element& element : elements) {
    if (element.name == name) found.push_back(element);
  }
  return found;
}

TEST(SvgCanvasTest, StartsAsAWhitePictureOfItsSize) {
  const SvgCanvas canvas(649, 441);
  Element root;
  std::vector<Element> elements;
  const std::string document = canvas.Document();
  XmlReader reader(document);
  ASSERT_TRUE(reader.Read(root, elements));
  EXPECT_EQ(root.name, "svg");
  EXPECT_EQ(root.Attribute("viewBox"), "0 0 649 441");
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].Attribute("fill"), "#ffffff");
  EXPECT_EQ(elements[0].Attribute("width"), "649");
  EXPECT_EQ(canvas.PaintableArea(), (PixelRect{0, 0, 649, 441}));
}

// One pixel at a time, as the axes are drawn: one stroke that covers the painted columns and
// stops where the bitmap leaves out the end point.
TEST(SvgCanvasTest, OnePixelStepsBecomeOneStrokeWithoutTheEndPoint) {
  SvgCanvas canvas(649, 441);
  canvas.MoveTo({0, 221});
  for (int column = 0; column <= 648; ++column) canvas.LineTo({column, 221});
  canvas.MoveTo({324, 0});
  for (int row = 0; row <= 442; ++row) canvas.LineTo({324, row});
  canvas.MoveTo({65, 218});
  canvas.LineTo({65, 224});
  canvas.MoveTo({10, 10});
  canvas.LineTo({10, 10});  // zero length: nothing

  const std::vector<Element> lines = Named(Elements(canvas.Document()), "line");
  ASSERT_EQ(lines.size(), 3u);
  const auto ends = [](const Element& line) {
    return line.Attribute("x1") + " " + line.Attribute("y1") + " " + line.Attribute("x2") + " " +
           line.Attribute("y2");
  };
  EXPECT_EQ(ends(lines[0]), "0 221.5 648 221.5");
  EXPECT_EQ(ends(lines[1]), "324.5 0 324.5 442");
  EXPECT_EQ(ends(lines[2]), "65.5 218 65.5 224");
  for (const Element& line : lines) {
    EXPECT_EQ(line.Attribute("stroke-width"), "1");
    EXPECT_EQ(line.Attribute("stroke-linecap"), "butt");
  }
}

// The graph: a wide pen through the pixel centres with round ends, one polyline; the far end
// of a line towards a point 10^18 pixels away is cut just outside the picture.
TEST(SvgCanvasTest, WidePenLinesBecomeOnePolylineCutOutsideThePicture) {
  SvgCanvas canvas(100, 50);
  canvas.SetPenWidth(3);
  canvas.MoveTo({0, -66});
  canvas.LineTo({1, -66});
  canvas.LineTo({2, -65});
  canvas.LineTo({40, 25});
  canvas.LineTo({40, 1'000'000'000'000'000'000});
  canvas.SetPenWidth(1);
  canvas.MoveTo({0, 0});
  canvas.LineTo({1, 1});

  const std::vector<Element> elements = Elements(canvas.Document());
  const std::vector<Element> polylines = Named(elements, "polyline");
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].Attribute("stroke-width"), "3");
  EXPECT_EQ(polylines[0].Attribute("stroke-linecap"), "round");
  EXPECT_EQ(polylines[0].Attribute("stroke-linejoin"), "round");
  // The first two segments lie wholly above the picture's margin; the third is cut where it
  // enters it, the last where it leaves it.
  EXPECT_EQ(polylines[0].Attribute("points"), "27.622,-5 40.5,25.5 40.5,55");
  EXPECT_EQ(Named(elements, "line").size(), 1u);  // after the wide pen, in painting order
  EXPECT_EQ(elements.back().name, "line");
}

// Cut ends keep the margin's coordinate exactly, even where the line's ends lie 2^62 pixels
// away and a double holds them only to the nearest thousand pixels.
TEST(SvgCanvasTest, CutEndsStayOnTheMarginForFarEnds) {
  SvgCanvas canvas(10, 8);
  canvas.SetPenWidth(3);
  canvas.MoveTo({-(std::int64_t{1} << 62), 5});
  canvas.LineTo({std::int64_t{1} << 62, 2});
  const std::vector<Element> polylines = Named(Elements(canvas.Document()), "polyline");
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].Attribute("points"), "-5,4 15,4");
}

// Coordinates are written with three decimals, exact halves of the last one rounded away from
// zero (as the documents have always been written), whatever the C locale says.
TEST(SvgCanvasTest, CutPointsRoundHalvesAwayFromZero) {
  SvgCanvas canvas(100, 50);
  canvas.SetPenWidth(3);
  canvas.MoveTo({0, -14});
  canvas.LineTo({2, 2});  // cut at row -5 at column 1.5625
  canvas.MoveTo({0, -14});
  canvas.LineTo({-2, 2});  // and at column -0.5625
  const std::vector<Element> polylines = Named(Elements(canvas.Document()), "polyline");
  ASSERT_EQ(polylines.size(), 2u);
  EXPECT_EQ(polylines[0].Attribute("points"), "1.563,-5 2.5,2.5");
  EXPECT_EQ(polylines[1].Attribute("points"), "-0.563,-5 -1.5,2.5");
}

// The cell is filled in the brush colour first; the text stands on the baseline at the top of
// the cell plus the face's ascent, in the font colour, size and the pinned face.
TEST(SvgCanvasTest, TextsFillTheirCellThenStandOnTheBaseline) {
  const struct {
    const char* name;
    std::string text;
    std::int64_t x, y;
    bool shown;
    std::string written;  // the text as read back
  } cases[] = {
      {"label", "-10", 334, 425, true, "-10"},
      {"blanks kept", "  -5 ", 5, 226, true, "  -5 "},
      {"markup escaped", "<a & \"b\" 'c'>", 0, 0, true, "<a & \"b\" 'c'>"},
      {"tab, line feed and return kept", "a\tb\nc\rd", 0, 0, true, "a\tb\nc\rd"},
      {"diacritics", "Kreslen\xc3\xad", 10, 10, true, "Kreslen\xc3\xad"},
      {"control characters and stray bytes replaced",
       "a\x01"
       "b\xff",
       10, 10, true,
       "a\xef\xbf\xbd"
       "b\xef\xbf\xbd"},
      {"partly left of the picture", "-8.00", -18, 226, true, "-8.00"},
      {"wholly below", "3.00", 339, 441, false, ""},
      {"far above", "3.00", 339, -2'000'000'000, false, ""},
  };
  const GlyphTable& table = GlyphTableFor(13);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SvgCanvas canvas(649, 441);
    canvas.SetFontSize(10);
    canvas.SetFontColor(kRed);
    canvas.TextOut({c.x, c.y}, c.text);
    const std::int64_t width = TextWidth(table, c.text);
    EXPECT_EQ(canvas.settings().position.x, c.x + width);

    const std::vector<Element> elements = Elements(canvas.Document());
    const std::vector<Element> texts = Named(elements, "text");
    if (!c.shown) {
      EXPECT_EQ(texts.size(), 0u);
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(elements.size(), 3u);
    const Element& cell = elements[1];
    EXPECT_EQ(cell.name, "rect");
    EXPECT_EQ(cell.Attribute("x"), std::to_string(c.x));
    EXPECT_EQ(cell.Attribute("y"), std::to_string(c.y));
    EXPECT_EQ(cell.Attribute("width"), std::to_string(width));
    EXPECT_EQ(cell.Attribute("height"), std::to_string(table.CellHeight()));
    EXPECT_EQ(cell.Attribute("fill"), "#ffffff");
    const Element& shownText = texts[0];
    EXPECT_EQ(shownText.text, c.written);
    EXPECT_EQ(shownText.Attribute("x"), std::to_string(c.x));
    EXPECT_EQ(shownText.Attribute("y"), std::to_string(c.y + table.ascent));
    EXPECT_EQ(shownText.Attribute("fill"), "#ff0000");
    EXPECT_EQ(shownText.Attribute("font-size"), "13px");
    EXPECT_EQ(shownText.Attribute("font-family"), "Liberation Sans");
  }
}

TEST(SvgCanvasTest, FillsAreCutToThePicture) {
  SvgCanvas canvas(649, 441);
  canvas.SetBrushColor(kRed);
  canvas.FillRect({0, 0, 798, 571});
  canvas.FillRect({-5, 10, 3, 12});
  canvas.FillRect({700, 0, 800, 10});  // wholly outside
  canvas.FillRect({10, 10, 5, 20});    // empty
  const std::vector<Element> rects = Named(Elements(canvas.Document()), "rect");
  ASSERT_EQ(rects.size(), 3u);
  const auto box = [](const Element& rect) {
    return rect.Attribute("x") + " " + rect.Attribute("y") + " " + rect.Attribute("width") + " " +
           rect.Attribute("height") + " " + rect.Attribute("fill");
  };
  EXPECT_EQ(box(rects[1]), "0 0 649 441 #ff0000");
  EXPECT_EQ(box(rects[2]), "0 10 3 2 #ff0000");
}

}  // namespace
}  // namespace pramik
