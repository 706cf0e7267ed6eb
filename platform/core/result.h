#pragma once
// Result: what every loader and parser hands back, the value it made or the reason it could not.
//
// One shape for all of them (a script, a settings file, a JSON record, a server's answer), so a caller
// always writes `if (!read.Ok()) { return Fail(read.Error()); }` and then takes `*read`. The error is
// usually the finished one-line message; a parser whose failure carries more (an exit code) names its
// own error type. Reading the value of a failure throws std::bad_variant_access instead of inventing
// one; reading the error of a success gives an empty error, so a test may print it either way.

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace jg {

// The failing side, spelled at the return: `return Failure{"settings.json: not JSON"};`.
template <class E>
struct Failure {
  E error;
};

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<kValue>, std::move(value)) {}  // NOLINT: implicit by design

  // Any error the error type is made from: `Failure{"text"}` holds a const char*.
  template <class F>
  Result(Failure<F> failure) : state_(std::in_place_index<kError>, std::move(failure.error)) {}  // NOLINT

  bool Ok() const { return state_.index() == kValue; }
  explicit operator bool() const { return Ok(); }

  T& operator*() & { return std::get<kValue>(state_); }
  const T& operator*() const& { return std::get<kValue>(state_); }
  T&& operator*() && { return std::get<kValue>(std::move(state_)); }
  T* operator->() { return &std::get<kValue>(state_); }
  const T* operator->() const { return &std::get<kValue>(state_); }

  const E& Error() const {
    static const E kNone{};
    return Ok() ? kNone : std::get<kError>(state_);
  }

 private:
  static constexpr std::size_t kValue = 0;
  static constexpr std::size_t kError = 1;

  std::variant<T, E> state_;
};

}  // namespace jg
