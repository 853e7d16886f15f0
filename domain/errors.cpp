#include "domain/errors.h"

#include <utility>

namespace zorvek {

ZorvekError::ZorvekError(QString message, std::exception_ptr cause)
    : message_(std::move(message)), utf8_(message_.toUtf8()), cause_(std::move(cause)) {}

UnsupportedSchemaError::UnsupportedSchemaError(int version)
    : ProjectFileError(QStringLiteral("Nem támogatott ZORVEK projektverzió: %1.").arg(version)),
      version_(version) {}

MigrationRequiredError::MigrationRequiredError(int version)
    : ProjectFileError(QStringLiteral(
          "A projekt a ZORVEK korábbi adatmodelljét használja; a megnyitáshoz biztonsági "
          "mentés és frissítés szükséges.")),
      version_(version) {}

}  // namespace zorvek
