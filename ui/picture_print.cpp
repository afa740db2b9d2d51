#include "ui/picture_print.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include "app/printed_page.h"
#include "picture/canvas.h"

namespace pramik {
namespace {

QString Text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont PrintFont(double points, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// The table's columns as wide as their widest cell, in a font small enough for all of them to
// fit the page's width (down to 6 points, beyond which they are cut at the page's edge).
struct TableLayout {
  QFont font;
  std::vector<double> widths;
};

TableLayout LayOutTable(const ValueTable& table, QPaintDevice& device, double pageWidth) {
  TableLayout layout;
  for (double points = 10; points >= 6; points -= 1) {
    layout.font = PrintFont(points);
    const QFontMetricsF metrics(layout.font, &device);
    const double gap = metrics.averageCharWidth() * 2;
    layout.widths.assign(table.headings.size(), 0);
    for (std::size_t column = 0; column < table.headings.size(); ++column) {
      double width = metrics.horizontalAdvance(Text(table.headings[column]));
      for (const auto& row : table.rows) {
        if (column < row.size())
          width = std::max(width, metrics.horizontalAdvance(Text(row[column])));
      }
      layout.widths[column] = width + gap;
    }
    double total = 0;
    for (const double width : layout.widths) total += width;
    if (total <= pageWidth) break;
  }
  return layout;
}

}  // namespace

bool PrintPage(const PrintedPage& page, QPrinter& printer) {
  printer.setDocName(Text(page.title));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The picture goes into the file as its pixels are, not as a lossy JPEG.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  const double dotsPerInch = printer.resolution();
  const QRectF area(QPointF(0, 0),
                    printer.pageLayout().paintRectPixels(printer.resolution()).size());
  double y = 0;

  painter.setFont(PrintFont(16, true));
  const QRectF title = painter.boundingRect(QRectF(0, y, area.width(), area.height()),
                                            Qt::TextWordWrap, Text(page.title));
  painter.drawText(title, Qt::TextWordWrap, Text(page.title));
  y = title.bottom() + dotsPerInch / 6;

  if (page.pictureShown && !page.picture.isEmpty()) {
    // At its laid-out size on paper: 649 x 441 pixels of 1/96 inch.
    const QRectF target(0, y, kLaidOutPictureWidth * dotsPerInch / kLaidOutPixelsPerInch,
                        kLaidOutPictureHeight * dotsPerInch / kLaidOutPixelsPerInch);
    const QImage image(reinterpret_cast<const uchar*>(page.picture.scanLine(0)),
                       page.picture.width(), page.picture.height(), page.picture.bytesPerLine(),
                       QImage::Format_RGB32);
    painter.drawImage(target, image);
    y = target.bottom() + dotsPerInch / 6;
  }

  if (!page.description.empty()) {
    painter.setFont(PrintFont(10));
    const QRectF words = painter.boundingRect(QRectF(0, y, area.width(), area.height()),
                                              Qt::TextWordWrap, Text(page.description));
    painter.drawText(words, Qt::TextWordWrap, Text(page.description));
    y = words.bottom() + dotsPerInch / 6;
  }

  if (!page.table.Empty()) {
    const TableLayout layout = LayOutTable(page.table, printer, area.width());
    painter.setFont(layout.font);
    const double rowHeight = QFontMetricsF(layout.font, &printer).height() * 1.25;
    const auto drawRow = [&](const std::vector<std::string>& cells, bool heading) {
      QFont font = layout.font;
      font.setBold(heading);
      painter.setFont(font);
      double x = 0;
      for (std::size_t column = 0; column < cells.size() && column < layout.widths.size();
           ++column) {
        painter.drawText(QRectF(x, y, layout.widths[column], rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, Text(cells[column]));
        x += layout.widths[column];
      }
      y += rowHeight;
    };
    if (y + 2 * rowHeight > area.height()) {
      printer.newPage();
      y = 0;
    }
    drawRow(page.table.headings, true);
    for (const auto& row : page.table.rows) {
      if (y + rowHeight > area.height()) {
        // The headings again at the top of every page the table goes on to.
        printer.newPage();
        y = 0;
        drawRow(page.table.headings, true);
      }
      drawRow(row, false);
    }
  }
  return painter.end();
}

}  // namespace pramik
