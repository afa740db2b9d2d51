# Cross-building for 64-bit Windows with Debian's MinGW-w64, in its POSIX threads flavour (the
# one whose standard library has std::thread and std::mutex). The executables are linked
# statically, so they import no DLL beyond Windows' own: no libstdc++, libgcc or winpthread DLL
# to ship beside them. The tests run under wine (cmake/wine-run), in a prefix inside the build
# tree, made on first use.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Debian's MinGW-w64 libraries, and libpng, which Debian does not ship for it, built by
# scripts/install-deps into the second folder.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 /usr/local/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# zlib's static archive, not the import library of its DLL that FindZLIB would otherwise prefer.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
