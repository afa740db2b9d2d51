// Included ahead of every source of the browser edition's build. Debian's Emscripten (3.1.6)
// comes with libc++ 13, which lacks two pieces of C++20 that the shared code uses: std::bit_cast
// and std::to_chars for floating-point values. Both are given here, only where the library lacks
// them, from what the compiler and the C library have.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <charconv>
#include <cstdio>
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

// The fixed, scientific and general forms at a given precision, correctly rounded as printf's
// are. The hexadecimal form (printf's has a "0x" that to_chars's has not) is not given.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* form = format == chars_format::fixed        ? "%.*f"
                     : format == chars_format::scientific ? "%.*e"
                     : format == chars_format::general    ? "%.*g"
                                                          : nullptr;
  if (form == nullptr) return {last, errc::invalid_argument};
  const int length = std::snprintf(nullptr, 0, form, precision, value);
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  // Through a buffer of its own: snprintf ends with a null that to_chars does not write.
  char buffer[512];
  if (length >= static_cast<int>(sizeof buffer)) return {last, errc::value_too_large};
  std::snprintf(buffer, sizeof buffer, form, precision, value);
  for (int i = 0; i < length; ++i) first[i] = buffer[i];
  return {first + length, errc{}};
}

}  // namespace std
#endif
