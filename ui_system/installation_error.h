#pragma once

#include "errors/zorvek_error.h"

namespace zorvek {

// A file that ships with the program (a font, an icon) is missing or cannot be used: the
// installation is broken. The person can mend it by installing again, so the Hungarian
// message names the file and reaches them unchanged.
class InstallationError : public ZorvekError {
 public:
  using ZorvekError::ZorvekError;
};

}  // namespace zorvek
