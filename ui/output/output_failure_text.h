#pragma once

#include <QString>

#include <exception>

namespace zorvek {

// The text that an output page shows for a failure: the Hungarian message of the program's
// own errors, a general message about a program fault for any other.
QString output_failure_text(std::exception_ptr error);

}  // namespace zorvek
