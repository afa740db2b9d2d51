// Writing pramik-plot's picture so that a failure never leaves a partial or changed file behind.
// Standard C++ and POSIX, or Win32 on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pramik {

// Writes content to a temporary file beside path and renames it over path only when all of it
// reached the disk; on any failure the temporary file is removed and path is left as it was.
// The path is UTF-8 on every system. On POSIX a new file gets the permissions the umask allows, a
// replaced one keeps its own, and a symbolic link is followed, so the file it points to is
// replaced and the link stays. On Windows the file gets the permissions its folder hands down, as
// every new file there does. Returns why it could not write, or nothing on success.
[[nodiscard]] std::optional<std::string> WriteFileReplacing(const std::string& path,
                                                            std::string_view content);

}  // namespace pramik
