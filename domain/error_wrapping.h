#pragma once

#include "domain/errors.h"

#include <QString>

#include <exception>
#include <type_traits>

namespace zorvek {

namespace error_wrapping_detail {

template <class Kind>
bool failure_is(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Kind&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace error_wrapping_detail

// For the catch-all handler of an operation that reports its failures in its own words: the
// failure being handled propagates unchanged when it is one of the `Passed` kinds (or derives
// from one), and any other, expected or not, becomes `Wrapper` with `message` and the failure
// kept as its cause. Each operation names the errors its callers must still tell apart, such
// as a save letting a newer schema through but reporting a damaged file as a failed save.
template <class Wrapper, class... Passed>
[[noreturn]] void rethrow_passed_or_wrap(const QString& message) {
  static_assert(std::is_base_of_v<ZorvekError, Wrapper>);
  static_assert((std::is_base_of_v<ZorvekError, Passed> && ...));
  const std::exception_ptr failure = std::current_exception();
  if ((error_wrapping_detail::failure_is<Passed>(failure) || ...)) std::rethrow_exception(failure);
  throw Wrapper(message, failure);
}

}  // namespace zorvek
