#include "domain/user_failure_text.h"

#include "domain/errors.h"

#include <QtDebug>

#include <typeinfo>

namespace zorvek {

namespace {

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
    qWarning().noquote() << "program fault shown to the user:" << typeid(fault).name()
                         << QString::fromUtf8(fault.what());
  } catch (...) {
    qWarning().noquote() << "program fault shown to the user: an exception of no known kind";
  }
  return PROGRAM_FAULT;
}

}  // namespace zorvek
