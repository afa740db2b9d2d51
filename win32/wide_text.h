// The one place where the program's UTF-8 texts become the UTF-16 texts of the Windows API and
// back.
#pragma once

#include <string>
#include <string_view>

namespace pramik {

// Bytes that are not UTF-8 become U+FFFD.
std::wstring ToWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::wstring_view utf16);

}  // namespace pramik
