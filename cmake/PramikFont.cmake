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

# pramik_cut_down_font(Regular|Bold OUTPUT path [FLAVOR woff2] COMMENT text): a rule that writes
# the face cut down to the letters and punctuation the windows' texts and a Czech user's typing
# need (with fonttools' pyftsubset: the same glyphs and hinting, an eighth of the size), as
# TrueType or, with FLAVOR, as WOFF2. The page serves it, the Win32 window carries it; one list of
# characters for both, so neither lacks a letter the other shows. ASCII, Latin-1 and Latin
# Extended-A (every Czech and Slovak letter), the dashes, quotes, ellipsis and per mille sign, the
# euro and the trade mark; a character outside them is shown in the system's fallback face.
set(PRAMIK_FONT_RANGES "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122")
function(pramik_cut_down_font face)
  cmake_parse_arguments(ARG "" "OUTPUT;FLAVOR;COMMENT" "" ${ARGN})
  pramik_find_font(${face})
  find_program(PRAMIK_FONT_SUBSETTER pyftsubset PATHS /usr/bin REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  string(TOUPPER ${face} upper)
  set(flavor)
  if(ARG_FLAVOR)
    set(flavor --flavor=${ARG_FLAVOR})
  endif()
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${PRAMIK_FONT_SUBSETTER} ${PRAMIK_FONT_${upper}} --unicodes=${PRAMIK_FONT_RANGES}
            --layout-features=* ${flavor} --output-file=${ARG_OUTPUT}
    DEPENDS ${PRAMIK_FONT_${upper}}
    COMMENT "${ARG_COMMENT}"
    VERBATIM)
endfunction()
