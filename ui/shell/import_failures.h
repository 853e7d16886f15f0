#pragma once

#include <exception>

namespace zorvek {

// Whether a failure of an import step is one the import flows expect and explain: an import
// error, a refused value (the engine's value and structure errors, a not-found key), or a
// failure of the file system or of a file. Anything else is a program fault.
bool is_expected_import_failure(std::exception_ptr error);

}  // namespace zorvek
