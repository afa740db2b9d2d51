/*
 * Turns a plot document into the title, description, table and picture of a print-out.
 * PrintPixelRatio derives a ratio from the printer's resolution, and MakePrintedPage replays the
 * drawings onto a new canvas at the ratio it is given.
 */
#include "app/printed_page.h"

#include <cmath>

#include "picture/bitmap_canvas.h"
#include "picture/canvas.h"
#include "picture/pixel_ratio.h"

namespace pramik {

// 72 dots per inch give 0.75, which is raised to 1.
double PrintPixelRatio(double printerDotsPerInch) {
  if (!std::isfinite(printerDotsPerInch)) return 1;
  const double ratio = printerDotsPerInch / kLaidOutPixelsPerInch;
  if (!(ratio > 1)) return 1;
  return ratio < kHighestPixelRatio ? ratio : kHighestPixelRatio;
}

PrintedPage MakePrintedPage(const PlotDocument& document, bool pictureShown, double ratio) {
  PrintedPage page;
  page.title = std::string(kPrintTitle);
  page.pictureShown = pictureShown;
  page.ratio = PixelRatio(ratio).value();
  page.description = pictureShown ? document.Description() : std::string();
  page.table = document.Table();
  if (!pictureShown) return page;
  const PixelRatio scale(page.ratio);
  const PixelSize size{static_cast<int>(scale.Scaled(kLaidOutPictureWidth)),
                       static_cast<int>(scale.Scaled(kLaidOutPictureHeight))};
  BitmapCanvas canvas([size] { return size; }, page.ratio);
  FixedPicture picture(size.width, size.height, canvas);
  document.Replay(picture, page.ratio);
  // A replay that leaves no bitmap still yields a white picture of the full size.
  page.picture = canvas.HasBitmap() ? canvas.Bitmap() : PixelBuffer(size, kWhite);
  return page;
}

}  // namespace pramik
