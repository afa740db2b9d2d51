// The device-pixel ratio a picture is made at, and the one rule by which every fixed length of the
// drawing follows it.
//
// At ratio r the picture is the ratio-1 picture at r times the detail: the bitmap has the laid-out
// size times r in device pixels, and every length the drawing measures in pixels (an offset of a
// text from an axis or an edge, the lift of a crossing label, a tick's arm, a pen's width) is its
// ratio-1 length times r, rounded here and nowhere else. At ratio 1 every length is itself, so
// nothing changes by a pixel. The rule covers the ratios from 0.5 to 4, below 1 too (a page zoomed
// out on a small screen): there the picture has fewer pixels than laid out, its texts take the
// glyph tables of their smaller heights, and its pens never get narrower than one pixel, so the
// axes, the ticks and the line are always painted, never resampled away.
#pragma once

#include <cstdint>

namespace pramik {

// The highest ratio the rule is held to everywhere: what pramik-plot --scale and a print go up to.
inline constexpr double kHighestPixelRatio = 4;

class PixelRatio {
 public:
  // Ratio 1.
  constexpr PixelRatio() = default;
  // Device pixels per laid-out pixel. A ratio that is not a finite number above 0 is taken as 1.
  explicit PixelRatio(double devicePixelsPerPixel);

  double value() const { return ratio_; }
  bool IsOne() const { return ratio_ == 1.0; }

  // A length of the ratio-1 picture at this ratio: |length| x r rounded to the nearest whole
  // pixel, halves up, with the length's sign. Rounding the magnitude makes Scaled(-n) equal
  // -Scaled(n), so an offset to one side of an axis and the same offset to the other side stay
  // mirror images of each other. Font heights and the bitmap's size are rounded by the same rule.
  std::int64_t Scaled(std::int64_t ratioOneLength) const;

  // A pen of the ratio-1 picture at this ratio, in device pixels: width x r rounded to the nearest
  // odd number of pixels, halves up. A stroke is centred on the line through the pixel centres,
  // so it covers the pixels on that line and as many again on either side of it: only an odd
  // width can be centred there, and so the axes, the ticks across them and the line itself stay
  // symmetric about the pixel row or column they are drawn along at every ratio, fractional ones
  // included. Put otherwise: the pen's reach beyond its centre pixel, (width - 1) / 2, is scaled
  // by the same rule as every other length. Pens narrower than 1 pixel (drawn as one-pixel lines)
  // and every pen at ratio 1 keep their width.
  int PenWidth(int ratioOneWidth) const {
    // Asked for every line painted: the ratio-1 answer without a call.
    return IsOne() || ratioOneWidth < 1 ? ratioOneWidth : OddPenWidth(ratioOneWidth);
  }

 private:
  int OddPenWidth(int ratioOneWidth) const;

  double ratio_ = 1.0;
};

}  // namespace pramik
