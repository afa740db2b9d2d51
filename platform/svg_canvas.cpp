#include "platform/svg_canvas.h"

#include <algorithm>
#include <optional>

#include <QFontMetrics>
#include <QString>

#include "platform/fonts.h"

namespace pramik {
namespace {

// Coordinates on the page: reals, in pixels. Far-away integer coordinates lose nothing that
// matters here, since everything written lies near the picture.
struct PagePoint {
  long double x = 0;
  long double y = 0;
};

PagePoint Centre(Point pixel) {
  return {static_cast<long double>(pixel.x) + 0.5L, static_cast<long double>(pixel.y) + 0.5L};
}

// Three decimals are far finer than any printer; trailing zeros are dropped.
QByteArray Number(long double value) {
  QByteArray text = QByteArray::number(static_cast<double>(value), 'f', 3);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  if (text == "-0") text = "0";
  return text;
}

QByteArray Number(std::int64_t value) {
  return QByteArray::number(static_cast<qlonglong>(value));
}

QByteArray ColourText(Color colour) {
  return QByteArray("#") + QByteArray::number(colour.red, 16).rightJustified(2, '0') +
         QByteArray::number(colour.green, 16).rightJustified(2, '0') +
         QByteArray::number(colour.blue, 16).rightJustified(2, '0');
}

// Markup characters become references. Control characters other than tab, line feed and
// carriage return cannot stand in XML 1.0 at all, so they become the replacement character;
// tab, line feed and carriage return are written as references so a parser keeps them as they are.
QByteArray XmlEscaped(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar character : text) {
    switch (character.unicode()) {
      case u'&':
        escaped += u"&amp;";
        break;
      case u'<':
        escaped += u"&lt;";
        break;
      case u'>':
        escaped += u"&gt;";
        break;
      case u'"':
        escaped += u"&quot;";
        break;
      case u'\'':
        escaped += u"&apos;";
        break;
      case u'\t':
        escaped += u"&#9;";
        break;
      case u'\n':
        escaped += u"&#10;";
        break;
      case u'\r':
        escaped += u"&#13;";
        break;
      default:
        if (character.unicode() < 0x20 || character.unicode() == 0xFFFE ||
            character.unicode() == 0xFFFF) {
          escaped += QChar(QChar::ReplacementCharacter);
        } else {
          escaped += character;
        }
    }
  }
  return escaped.toUtf8();
}

// The part of the segment inside the box (Liang and Barsky), or nothing.
std::optional<std::pair<PagePoint, PagePoint>> Clipped(PagePoint from, PagePoint to,
                                                       long double left, long double top,
                                                       long double right, long double bottom) {
  const long double dx = to.x - from.x;
  const long double dy = to.y - from.y;
  long double enter = 0.0L;
  long double leave = 1.0L;
  const long double directions[4] = {-dx, dx, -dy, dy};
  const long double distances[4] = {from.x - left, right - from.x, from.y - top, bottom - from.y};
  for (int side = 0; side < 4; ++side) {
    if (directions[side] == 0.0L) {
      if (distances[side] < 0.0L) return std::nullopt;
      continue;
    }
    const long double t = distances[side] / directions[side];
    if (directions[side] < 0.0L) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter > leave) return std::nullopt;
  }
  const auto at = [&](long double t) { return PagePoint{from.x + t * dx, from.y + t * dy}; };
  return std::make_pair(enter == 0.0L ? from : at(enter), leave == 1.0L ? to : at(leave));
}

// A one-pixel segment goes along the row or column it lies on, in the same direction.
bool ContinuesStraight(Point start, Point joint, Point next) {
  const auto sign = [](std::int64_t from, std::int64_t to) { return (to > from) - (to < from); };
  if (start.y == joint.y && joint.y == next.y)
    return sign(start.x, joint.x) == sign(joint.x, next.x);
  if (start.x == joint.x && joint.x == next.x)
    return sign(start.y, joint.y) == sign(joint.y, next.y);
  return false;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height) : width_(width), height_(height) {}

void SvgCanvas::PaintLine(Point from, Point to) {
  const int penWidth = settings().penWidth;
  const bool continues =
      !pending_.points.empty() && pending_.penWidth == penWidth && pending_.points.back() == from;
  if (penWidth <= 1) {
    if (from == to) return;  // a one-pixel pen paints nothing for a zero-length line
    if (continues && pending_.points.size() == 2 &&
        ContinuesStraight(pending_.points.front(), from, to)) {
      pending_.points.back() = to;
      return;
    }
  } else if (continues) {
    pending_.points.push_back(to);
    return;
  }
  FlushStroke();
  pending_.penWidth = penWidth;
  pending_.points = {from, to};
}

std::int64_t SvgCanvas::PaintText(Point at, std::string_view text) {
  FlushStroke();
  const int points = settings().fontSizePoints;
  const int pixelHeight = FontPixelHeight(points) > 0 ? FontPixelHeight(points) : 1;
  const QFontMetrics metrics(StandInFont(pixelHeight));
  const QString content = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const std::int64_t cellWidth = metrics.horizontalAdvance(content);
  const std::int64_t cellHeight = metrics.height();
  // A cell wholly outside the picture shows nothing of itself.
  if (at.x >= width_ || at.y >= height_ || at.x <= -cellWidth || at.y <= -cellHeight) {
    return cellWidth;
  }
  body_ += "<rect x=\"" + Number(at.x) + "\" y=\"" + Number(at.y) + "\" width=\"" +
           Number(cellWidth) + "\" height=\"" + Number(cellHeight) + "\" fill=\"" +
           ColourText(settings().brushColor) + "\"/>\n";
  body_ += "<text x=\"" + Number(at.x) + "\" y=\"" + Number(at.y + metrics.ascent()) +
           "\" font-family=\"" + XmlEscaped(StandInFamily()) + "\" font-size=\"" +
           QByteArray::number(pixelHeight) + "px\" fill=\"" + ColourText(settings().fontColor) +
           "\" xml:space=\"preserve\">" + XmlEscaped(content) + "</text>\n";
  return cellWidth;
}

void SvgCanvas::PaintFill(const PixelRect& rect) {
  FlushStroke();
  const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.right, width_);
  const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, height_);
  if (left >= right || top >= bottom) return;
  body_ += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
           Number(right - left) + "\" height=\"" + Number(bottom - top) + "\" fill=\"" +
           ColourText(settings().brushColor) + "\"/>\n";
}

void SvgCanvas::FlushStroke() {
  body_ += StrokeElements(pending_);
  pending_ = PendingStroke{};
}

QByteArray SvgCanvas::StrokeElements(const PendingStroke& stroke) const {
  if (stroke.points.size() < 2) return {};
  // Lines are cut at a margin wider than the pen, so the cut ends never show.
  const long double margin = static_cast<long double>(stroke.penWidth) + 2.0L;
  const long double left = -margin, top = -margin;
  const long double right = width_ + margin, bottom = height_ + margin;
  const QByteArray colour = ColourText(kBlack);

  if (stroke.penWidth <= 1) {
    // From the leading edge of the first pixel to the leading edge of the last: half a step of
    // the major axis back from the pixel centres, so the end pixel is left out.
    const Point from = stroke.points.front(), to = stroke.points.back();
    const long double dx = static_cast<long double>(to.x) - static_cast<long double>(from.x);
    const long double dy = static_cast<long double>(to.y) - static_cast<long double>(from.y);
    const long double steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const PagePoint shift{dx / (2.0L * steps), dy / (2.0L * steps)};
    const PagePoint start{Centre(from).x - shift.x, Centre(from).y - shift.y};
    const PagePoint end{Centre(to).x - shift.x, Centre(to).y - shift.y};
    const auto visible = Clipped(start, end, left, top, right, bottom);
    if (!visible) return {};
    return "<line x1=\"" + Number(visible->first.x) + "\" y1=\"" + Number(visible->first.y) +
           "\" x2=\"" + Number(visible->second.x) + "\" y2=\"" + Number(visible->second.y) +
           "\" stroke=\"" + colour + "\" stroke-width=\"1\" stroke-linecap=\"butt\"/>\n";
  }

  // Runs of segments that stay continuous after the cut, each one polyline.
  std::vector<std::vector<PagePoint>> runs;
  bool lastWasWhole = false;
  for (std::size_t index = 1; index < stroke.points.size(); ++index) {
    const PagePoint from = Centre(stroke.points[index - 1]);
    const PagePoint to = Centre(stroke.points[index]);
    const auto visible = Clipped(from, to, left, top, right, bottom);
    if (!visible) {
      lastWasWhole = false;
      continue;
    }
    const bool startsWhole = visible->first.x == from.x && visible->first.y == from.y;
    if (!(lastWasWhole && startsWhole)) runs.push_back({visible->first});
    runs.back().push_back(visible->second);
    lastWasWhole = visible->second.x == to.x && visible->second.y == to.y;
  }
  QByteArray elements;
  for (const auto& run : runs) {
    QByteArray points;
    for (const PagePoint& point : run) {
      if (!points.isEmpty()) points += ' ';
      points += Number(point.x) + ',' + Number(point.y);
    }
    elements += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                "\" stroke-width=\"" + QByteArray::number(stroke.penWidth) +
                "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  }
  return elements;
}

// No stroke unless a line asks for one, said once at the root: some renderers outline texts and
// rectangles otherwise.
QByteArray SvgCanvas::Document() const {
  QByteArray document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" stroke=\"none\" width=\"" +
      QByteArray::number(width_) + "\" height=\"" + QByteArray::number(height_) +
      "\" viewBox=\"0 0 " + QByteArray::number(width_) + ' ' + QByteArray::number(height_) +
      "\">\n<rect x=\"0\" y=\"0\" width=\"" + QByteArray::number(width_) + "\" height=\"" +
      QByteArray::number(height_) + "\" fill=\"" + ColourText(kWhite) + "\"/>\n";
  document += body_;
  document += StrokeElements(pending_);
  document += "</svg>\n";
  return document;
}

}  // namespace pramik
