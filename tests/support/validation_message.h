#pragma once

#include "domain/errors.h"
#include "tests/support/refusal_message.h"

#include <QString>

#include <functional>

namespace zorvek {

// The message of the ValidationError that action raises, or empty when it raises none.
inline QString validation_message(const std::function<void()>& action) {
  return refusal_message<ValidationError>(action);
}

}  // namespace zorvek
