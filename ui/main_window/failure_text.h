#pragma once

#include <QString>

#include <exception>

namespace zorvek {

// The text that the user reads for a failure: the Hungarian message of the program's own
// errors, a general message about a program fault for any other.
QString failure_text(std::exception_ptr error);

}  // namespace zorvek
