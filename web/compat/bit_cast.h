// Included ahead of every source of the browser edition's build. Debian's Emscripten (3.1.6)
// comes with libc++ 13, which has no std::bit_cast yet; the compiler has the builtin that the
// standard function is made of, so the function is given here where the library lacks it.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
