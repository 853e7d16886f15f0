/*
 * Stores the message together with its UTF-8 bytes, so what() returns a lasting pointer.
 */
#include "errors/zorvek_error.h"

#include <utility>

namespace zorvek {

// utf8_ reads message_, not the moved-from parameter, so message_ must stay declared first.
ZorvekError::ZorvekError(QString message, std::exception_ptr cause)
    : message_(std::move(message)), utf8_(message_.toUtf8()), cause_(std::move(cause)) {}

}  // namespace zorvek
