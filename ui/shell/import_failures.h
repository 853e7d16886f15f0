#pragma once

#include <exception>

namespace zorvek {

// Whether a failure of an import step is one the import flows expect and explain: an import
// error, a refused value, or a failure of the file system or of a file. Anything else, a
// programmer fault such as std::out_of_range from at() among them, is a program fault.
bool is_expected_import_failure(std::exception_ptr error);

}  // namespace zorvek
