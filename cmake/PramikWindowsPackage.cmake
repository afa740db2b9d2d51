# `make windows`: the zip (pramik-<version>-win64.zip) and the installer
# (pramik-<version>-win64.exe, made by Debian's NSIS), both of the two programs, the licence and
# a short README.txt. The installer puts them in Program Files, adds a Start-menu shortcut to the
# window and an uninstaller that Windows' list of programs knows.
install(TARGETS pramik pramik-plot RUNTIME DESTINATION .)
# The texts as Windows' own editors read them, older Notepad too: CR LF line ends, and README.txt
# (Czech) in UTF-8 with its byte-order mark, which its template starts with.
configure_file(LICENSE windows-resources/LICENSE @ONLY NEWLINE_STYLE CRLF)
configure_file(data/windows/README.txt.in windows-resources/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows-resources/LICENSE
              ${PROJECT_BINARY_DIR}/windows-resources/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME pramik)
set(CPACK_PACKAGE_VENDOR "Pramik developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME pramik-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Grafy lineárních funkcí y = ax + b")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pramik)
set(CPACK_PACKAGE_EXECUTABLES pramik Pramik)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/windows-resources/LICENSE)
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
# The installed files get the time they are installed at, not the build's: NSIS would otherwise
# keep each file's time in the installer, and two builds would differ.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetDateSave off")
# The uninstaller takes away every key the installer wrote: CPack's removes the install key but
# leaves the vendor's key above it, empty.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "pramik ${PROJECT_VERSION}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
# The values reach CPack as they are written here, quotes and backslashes too.
set(CPACK_VERBATIM_VARIABLES ON)
# One fixed time (SOURCE_DATE_EPOCH, as Debian's builds give it, or the project's own) for the
# zip's entries, which are in the order installed, and for the header of each program that strip
# writes anew: so two builds of one commit give the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/windows-resources/package-time.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [=[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} 1767225600)  # 2026-01-01 00:00:00 UTC
endif()
set(ENV{TZ} UTC)
]=])
include(CPack)
