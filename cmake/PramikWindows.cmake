# What makes the Windows build's programs Windows programs, and what ships them: the icon, the
# version resource and the manifest of each program (pramik_add_windows_resources), and the zip
# and the installer `make windows` makes with CPack (included last, once the programs exist).
#
# The icon is the desktop icon's SVG, rasterised at Windows' icon sizes when the tree is built
# (rsvg-convert from librsvg2-bin, packed by icotool from icoutils); the 256-pixel image is
# stored as PNG, as Windows expects of that size.
enable_language(RC)
# No link time in the programs' headers: the same sources give the same bytes, and so the same
# zip and installer. (The header's checksum is then the same too.)
add_link_options(LINKER:--no-insert-timestamp)
# The resource scripts are UTF-8, for the Czech texts.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

find_program(PRAMIK_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PRAMIK_ICOTOOL icotool REQUIRED)
set(PRAMIK_ICON_FILE ${PROJECT_BINARY_DIR}/windows-resources/pramik.ico)
set(icon_images)
foreach(size 16 20 24 32 40 48 64 256)
  set(image ${PROJECT_BINARY_DIR}/windows-resources/icon-${size}.png)
  add_custom_command(OUTPUT ${image}
    COMMAND ${PRAMIK_RSVG_CONVERT} -w ${size} -h ${size} -o ${image}
            ${PROJECT_SOURCE_DIR}/data/cz.pramik.Pramik.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/data/cz.pramik.Pramik.svg VERBATIM)
  list(APPEND icon_images ${image})
endforeach()
list(POP_BACK icon_images large_image)
add_custom_command(OUTPUT ${PRAMIK_ICON_FILE}
  COMMAND ${PRAMIK_ICOTOOL} --create --output=${PRAMIK_ICON_FILE} ${icon_images}
          --raw=${large_image}
  DEPENDS ${icon_images} ${large_image} VERBATIM)
add_custom_target(windows-icon DEPENDS ${PRAMIK_ICON_FILE})

set(PRAMIK_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(PRAMIK_VERSION_QUAD
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(PRAMIK_MANIFEST_FILE ${PROJECT_BINARY_DIR}/windows-resources/pramik.manifest)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/pramik.manifest ${PRAMIK_MANIFEST_FILE} @ONLY)
# The resource compiler names no included file to Ninja (nor does OBJECT_DEPENDS reach it), so a
# changed manifest would leave the programs with the old one: its digest, written into each
# program's resource script, makes the script change with it.
file(SHA256 ${PRAMIK_MANIFEST_FILE} PRAMIK_MANIFEST_DIGEST)

# pramik_add_windows_resources(target DESCRIPTION text): the icon, the version resource saying
# what the program is, and the manifest, compiled into target.
function(pramik_add_windows_resources target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  set(PRAMIK_RESOURCE_DESCRIPTION "${ARG_DESCRIPTION}")
  get_target_property(PRAMIK_RESOURCE_NAME ${target} OUTPUT_NAME)
  if(NOT PRAMIK_RESOURCE_NAME)
    set(PRAMIK_RESOURCE_NAME ${target})
  endif()
  set(script ${PROJECT_BINARY_DIR}/windows-resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
  set_source_files_properties(${script} PROPERTIES
    OBJECT_DEPENDS "${PRAMIK_ICON_FILE};${PRAMIK_MANIFEST_FILE}")
  add_dependencies(${target} windows-icon)
endfunction()
