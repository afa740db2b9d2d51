# `make windows`: the zip (pramik-<version>-win64.zip) and the installer
# (pramik-<version>-win64.exe, made by Debian's NSIS), both of the two programs, the licence and
# a short README.txt. The installer puts them in Program Files, adds a Start-menu shortcut to the
# window and an uninstaller that Windows' list of programs knows.
install(TARGETS pramik pramik-plot RUNTIME DESTINATION .)
install(FILES LICENSE DESTINATION .)
# README.txt as Windows' own editors read it: UTF-8 with CR LF.
configure_file(data/windows/README.txt.in windows-resources/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows-resources/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME pramik)
set(CPACK_PACKAGE_VENDOR "Pramik developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME pramik-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Grafy lineárních funkcí y = ax + b")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pramik)
set(CPACK_PACKAGE_EXECUTABLES pramik Pramik)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_DISPLAY_NAME Pramik)
set(CPACK_NSIS_PACKAGE_NAME Pramik)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_ICON ${PRAMIK_ICON_FILE})
set(CPACK_NSIS_MUI_UNIICON ${PRAMIK_ICON_FILE})
set(CPACK_NSIS_INSTALLED_ICON_NAME pramik.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for 64-bit programs: it runs where they run, and needs no 32-bit layer.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)
