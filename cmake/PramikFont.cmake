# The pinned face, Liberation Sans from Debian's fonts-liberation2, standing in for "MS Sans
# Serif": rasterised into the picture's glyph tables, loaded by the windows, cut down for the page.
# Every target finds it here, so all of them use the same files.

# pramik_find_font(Regular|Bold): PRAMIK_FONT_REGULAR or PRAMIK_FONT_BOLD, the path of
# LiberationSans-<face>.ttf. Without it there is no picture, so its absence stops the
# configuration. The face is read on the build machine, so a cross build (aarch64, the browser)
# looks for it there too, not in the target's root.
function(pramik_find_font face)
  string(TOUPPER ${face} upper)
  find_file(PRAMIK_FONT_${upper} LiberationSans-${face}.ttf
    PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
    REQUIRED NO_CMAKE_FIND_ROOT_PATH)
endfunction()
