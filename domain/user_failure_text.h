#pragma once

#include <QString>

#include <exception>

namespace zorvek {

// The one text a person reads for a failure. The project's own errors (`ZorvekError` and its
// kinds) carry a Hungarian sentence written for the user and give it unchanged. Any other
// failure is a fault of the program: its text was never written for the user and may be
// English or empty, so the person reads a general Hungarian sentence and the log gets the
// detail. Every layer that shows failures calls this, the editing session's models included.
QString user_failure_text(std::exception_ptr error);

}  // namespace zorvek
