// UTF-8, the program's own text, to and from Windows' UTF-16, in which Windows takes and gives
// file names and command lines. Windows only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pramik {

// Nothing when the text is not valid UTF-8: a file name is never silently changed into another.
[[nodiscard]] std::optional<std::wstring> WideFromUtf8(std::string_view text);

// Nothing when the text is not valid UTF-16 (an unpaired surrogate).
[[nodiscard]] std::optional<std::string> Utf8FromWide(std::wstring_view text);

}  // namespace pramik
