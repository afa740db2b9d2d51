#include "files/wide_text.h"

#include <climits>

#include <windows.h>

namespace pramik {
namespace {

// The system's conversions, with the error flag (refusing) or without it (replacing). Both take
// an int length, so a text longer than INT_MAX is refused.
std::optional<std::wstring> Widen(std::string_view text, DWORD flags) {
  if (text.empty()) return std::wstring();
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, flags, text.data(), size, wide.data(), length) != length) {
    return std::nullopt;
  }
  return wide;
}

std::optional<std::string> Narrow(std::wstring_view text, DWORD flags) {
  if (text.empty()) return std::string();
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string utf8(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(CP_UTF8, flags, text.data(), size, utf8.data(), length, nullptr,
                          nullptr) != length) {
    return std::nullopt;
  }
  return utf8;
}

}  // namespace

std::wstring ToWide(std::string_view utf8) {
  return Widen(utf8, 0).value_or(std::wstring());
}

std::string ToUtf8(std::wstring_view utf16) {
  return Narrow(utf16, 0).value_or(std::string());
}

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
  return Widen(text, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> Utf8FromWide(std::wstring_view text) {
  return Narrow(text, WC_ERR_INVALID_CHARS);
}

}  // namespace pramik
