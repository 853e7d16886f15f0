#pragma once

#include "domain/errors.h"

#include <QString>

#include <functional>

namespace zorvek {

// The message of the ValidationError that action raises, or empty when it raises none.
inline QString validation_message(const std::function<void()>& action) {
  try {
    action();
  } catch (const ValidationError& error) {
    return error.message();
  }
  return {};
}

}  // namespace zorvek
