// The one place where the program's UTF-8 texts become the UTF-16 texts of the Windows API and
// back. Windows only. Two policies for a text that is not valid in its encoding, named by the
// function's result:
// - replacing, for what is shown: a bad byte or an unpaired surrogate becomes U+FFFD, so the
//   rest of a caption or message is never lost;
// - refusing, for file names and command lines: nothing, so a file name is never silently
//   changed into another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pramik {

// Replacing.
[[nodiscard]] std::wstring ToWide(std::string_view utf8);
[[nodiscard]] std::string ToUtf8(std::wstring_view utf16);

// Refusing.
[[nodiscard]] std::optional<std::wstring> WideFromUtf8(std::string_view text);
[[nodiscard]] std::optional<std::string> Utf8FromWide(std::wstring_view text);

}  // namespace pramik
