#pragma once

#include <QString>

#include <functional>

namespace zorvek {

// The message of the `Error` that `call` raises, or `when_accepted` when it raises none.
template <class Error>
QString refusal_message(const std::function<void()>& call, const QString& when_accepted = {}) {
  try {
    call();
  } catch (const Error& error) {
    return error.message();
  }
  return when_accepted;
}

}  // namespace zorvek
