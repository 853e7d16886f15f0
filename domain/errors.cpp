/*
 * Builds the two schema errors, each joining a fixed Hungarian message to the version that
 * version() returns; only the unsupported-schema message shows the number.
 */
#include "domain/errors.h"

namespace zorvek {

UnsupportedSchemaError::UnsupportedSchemaError(int version)
    : ProjectFileError(QStringLiteral("Nem támogatott ZORVEK projektverzió: %1.").arg(version)),
      version_(version) {}

MigrationRequiredError::MigrationRequiredError(int version)
    : ProjectFileError(QStringLiteral(
          "A projekt a ZORVEK korábbi adatmodelljét használja; a megnyitáshoz biztonsági "
          "mentés és frissítés szükséges.")),
      version_(version) {}

}  // namespace zorvek
