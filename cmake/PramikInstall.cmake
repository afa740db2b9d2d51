# Installing Pramik on a Linux desktop (`cmake --install`), and its Debian package
# (`make package`, which runs CPack in the build folder).
#
# The desktop entry, the icon and the AppStream metainfo share the application's id, as the
# desktop expects: <id>.desktop, <id>.svg, <id>.metainfo.xml.
include(GNUInstallDirs)

set(PRAMIK_APP_ID cz.pramik.Pramik)
set(PRAMIK_MAINTAINER "The Pramik developers <pramik@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

install(TARGETS pramik pramik-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${PRAMIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${PRAMIK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/${PRAMIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pramik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphs of linear functions y = ax + b")
set(CPACK_PACKAGE_DESCRIPTION
    "Pramik draws the graph of y = ax + b with its axes, a tick at every integer and, in red,\n\
the line's crossings with the axes. Further lines can be drawn on the same axes.\n\
pramik-plot writes the same graphs as PNG or SVG files, for worksheets and scripts.")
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
include(CPack)
