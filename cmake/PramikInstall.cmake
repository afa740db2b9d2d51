# Installing Pramik on a Linux desktop (`cmake --install`), and its Debian package
# (`make package`, which runs CPack in the build folder).
#
# The desktop entry, the icon and the AppStream metainfo share the application's id, as the
# desktop expects: <id>.desktop, <id>.svg, <id>.metainfo.xml.
include(GNUInstallDirs)

set(PRAMIK_APP_ID cz.pramik.Pramik)
# Build trees configured earlier cached a placeholder address on localhost, which Debian's checks
# refuse.
if(PRAMIK_MAINTAINER MATCHES "@localhost>$")
  unset(PRAMIK_MAINTAINER CACHE)
endif()
set(PRAMIK_MAINTAINER "The Pramik developers <developers@pramik.cz>"
    CACHE STRING "The Maintainer field of the Debian package")

install(TARGETS pramik pramik-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${PRAMIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${PRAMIK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/${PRAMIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages and the Debian changelog carry the version; Debian wants them compressed
# (-n: no name or time stamp inside, so the same sources give the same package).
set(PRAMIK_MANUAL_PAGES ${PROJECT_BINARY_DIR}/man/pramik.1 ${PROJECT_BINARY_DIR}/man/pramik-plot.1)
configure_file(docs/pramik.1.in man/pramik.1 @ONLY)
configure_file(docs/pramik-plot.1.in man/pramik-plot.1 @ONLY)
configure_file(data/debian/changelog.in debian/changelog @ONLY)
set(compressed)
foreach(file IN LISTS PRAMIK_MANUAL_PAGES ITEMS ${PROJECT_BINARY_DIR}/debian/changelog)
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
  list(APPEND compressed ${file}.gz)
endforeach()
add_custom_target(compressed-documents ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/man/pramik.1.gz ${PROJECT_BINARY_DIR}/man/pramik-plot.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence (MIT, with a word on the font) and the changelog, as Debian's packages keep them.
install(FILES data/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pramik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphs of linear functions y = ax + b")
set(CPACK_PACKAGE_DESCRIPTION
    "Pramik draws the graph of y = ax + b with its axes, a tick at every integer\n\
and, in red, the line's crossings with the axes. Further lines can be drawn on\n\
the same axes. pramik-plot writes the same graphs as PNG or SVG files, for\n\
worksheets and scripts.")
set(CPACK_PACKAGE_CONTACT "${PRAMIK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The libraries the programs link come from dpkg-shlibdeps, with the names and versions of the
# distribution that builds the package. What it cannot see: the face painted on the picture,
# loaded from its file by path, and Qt's platform plugins, loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins")
# Qt's Wayland platform plugin, so that the window runs natively on Wayland desktops; without
# it Qt falls back to X11 through XWayland. Qt's own translations, so that its dialogs and
# context menus speak Czech as the program does; without them they are English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
include(CPack)
