// What an operation that can fail gives back: its value, or why it failed. Every part of the
// program that reports a failure as a value (a wrong entry, a picture that cannot be encoded, a
// drawing that stopped) does it in this one shape.
//
// It is the standard's std::expected (C++23) cut down to what the program uses, with the same
// names, so that it can become that type when the program moves to C++23. Asking a result for
// the side it does not hold throws std::bad_variant_access rather than reading garbage.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace pramik {

// The failure side of a result, to be returned where a Result is expected.
template <typename E>
class Unexpected {
 public:
  explicit Unexpected(E error) : error_(std::move(error)) {}

  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_;
};

template <typename E>
Unexpected(E) -> Unexpected<E>;

template <typename T, typename E>
class [[nodiscard]] Result {
 public:
  // A value, or anything a value is made from.
  template <typename U = T>
  requires std::is_constructible_v<T, U&&> &&
      (!std::is_same_v<std::remove_cvref_t<U>, Result>)Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <typename G>
  Result(Unexpected<G> failure) : state_(std::in_place_index<1>, std::move(failure).error()) {}

  bool has_value() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

// For what gives nothing back when it works.
template <typename E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <typename G>
  Result(Unexpected<G> failure) : error_(std::move(failure).error()) {}

  bool has_value() const noexcept { return !error_.has_value(); }
  explicit operator bool() const noexcept { return has_value(); }

  const E& error() const& {
    if (!error_) throw std::bad_variant_access();
    return *error_;
  }
  E&& error() && {
    if (!error_) throw std::bad_variant_access();
    return *std::move(error_);
  }

 private:
  std::optional<E> error_;
};

}  // namespace pramik
