#include "win32/fonts.h"

#include "win32/window_layout.h"

namespace pramik {

namespace {

int LoadFont(const wchar_t* resourceName) {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(program, resourceName, RT_RCDATA);
  if (resource == nullptr) return 0;
  HGLOBAL loaded = LoadResource(program, resource);
  void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(program, resource);
  if (bytes == nullptr || size == 0) return 0;
  DWORD faces = 0;
  // Private to the process: the face is not installed on the user's system. Kept until the
  // process ends.
  if (AddFontMemResourceEx(bytes, size, nullptr, &faces) == nullptr) return 0;
  return static_cast<int>(faces);
}

}  // namespace

int LoadEmbeddedFonts() {
  static const int faces = LoadFont(L"PRAMIK_FONT_REGULAR") + LoadFont(L"PRAMIK_FONT_BOLD");
  return faces;
}

HFONT FontSet::Font(const FontDescription& font, const PixelRatio& ratio) {
  const std::pair key{FontPixelHeight(font, ratio), font.bold};
  for (const auto& [made, handle] : fonts_) {
    if (made == key) return handle;
  }
  LoadEmbeddedFonts();
  // A negative height is the characters' own height, the em, as the layout gives it. Drawn
  // without smoothing, as the window on Linux draws it.
  HFONT handle = CreateFontW(-key.first, 0, 0, 0, key.second ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                             NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, kStandInFace);
  fonts_.emplace_back(key, handle);
  return handle;
}

void FontSet::Clear() {
  for (const auto& [key, handle] : fonts_) DeleteObject(handle);
  fonts_.clear();
}

}  // namespace pramik
