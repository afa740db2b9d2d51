// The controls' face: the pinned Liberation Sans standing in for "MS Sans Serif", carried inside
// the program (Windows has no Liberation Sans) and made known to this process only, so the
// controls' texts have the metrics they were laid out with and Czech letters render.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "app/window_description.h"
#include "picture/pixel_ratio.h"

namespace pramik {

inline constexpr wchar_t kStandInFace[] = L"Liberation Sans";

// Loads the regular and bold faces from the program's resources, once; the number of faces the
// process has from them (2 when both are there).
int LoadEmbeddedFonts();

// The fonts a window's controls use at its current resolution, made when first asked for and
// deleted with the set, or when the resolution changes.
class FontSet {
 public:
  FontSet() = default;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  ~FontSet() { Clear(); }

  HFONT Font(const FontDescription& font, const PixelRatio& ratio);
  // Every font made so far; the controls must have been given others first.
  void Clear();
  void Swap(FontSet& other) { fonts_.swap(other.fonts_); }

 private:
  std::vector<std::pair<std::pair<int, bool>, HFONT>> fonts_;
};

}  // namespace pramik
