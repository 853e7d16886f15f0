#include "ui/output/output_failure_text.h"

#include "domain/errors.h"

namespace zorvek {

QString output_failure_text(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ZorvekError& failure) {
    return failure.message();
  } catch (...) {
  }
  // Any other failure's text was never written for the user; the log keeps the detail.
  return QStringLiteral("Váratlan programhiba történt. A részleteket a diagnosztikai napló tartalmazza.");
}

}  // namespace zorvek
