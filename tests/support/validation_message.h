#pragma once

#include "domain/errors.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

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

// The message of the std::invalid_argument that action raises (a record refused as made),
// or empty when it raises none.
inline std::string invalid_argument_message(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return {};
}

}  // namespace zorvek
