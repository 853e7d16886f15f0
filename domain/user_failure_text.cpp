#include "domain/user_failure_text.h"

#include "domain/errors.h"

#include <QLoggingCategory>

#include <typeinfo>

namespace zorvek {

namespace {

// The domain sits below the log's own library (local_logging/library_log.h, where the build
// names each library's category), so it names its category itself, in the same way.
Q_LOGGING_CATEGORY(library_log, "zorvek_v2.domain")

const QString PROGRAM_FAULT =
    QStringLiteral("Váratlan programhiba történt. A részleteket a diagnosztikai napló tartalmazza.");

}  // namespace

QString user_failure_text(std::exception_ptr error) {
  if (!error) return PROGRAM_FAULT;
  try {
    std::rethrow_exception(error);
  } catch (const ZorvekError& failure) {
    return failure.message();
  } catch (const std::exception& fault) {
    qCWarning(library_log).noquote() << "program fault shown to the user:" << typeid(fault).name()
                                     << QString::fromUtf8(fault.what());
  } catch (...) {
    qCWarning(library_log).noquote() << "program fault shown to the user: an exception of no known kind";
  }
  return PROGRAM_FAULT;
}

}  // namespace zorvek
