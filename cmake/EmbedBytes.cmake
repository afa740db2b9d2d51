# Writes a file's bytes as a C++ array, for a test that must not depend on finding a file at run
# time (the cross builds' tests run under emulation, where the build tree's paths may not be seen
# as they are here).
# Usage: cmake -DINPUT=file -DOUTPUT=header.h -DNAME=kArrayName -P EmbedBytes.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}. Do not edit.\n#pragma once\n\n#include <cstdint>\n\n"
     "inline constexpr std::uint8_t ${NAME}[] = {\n    ${bytes}\n};\n")
