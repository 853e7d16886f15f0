#pragma once

#include "domain/errors.h"

namespace zorvek {

// The failure of every test of a signed update document (manifest or announcement feed). The
// update runtime never shows these texts but turns them into its own message; the Hungarian
// message still names the failed test exactly, for the log and for the tests.
class ManifestValidationError : public ZorvekError {
 public:
  explicit ManifestValidationError(const QString& message) : ZorvekError(message) {}
};

}  // namespace zorvek
