/*
 * Sorts an exception from an output run into a user message with a stable code, and turns that
 * description into a failed ExportResult. The exception is rethrown locally, so its type picks the
 * handler.
 */
#include "ui/shell/window_output_failure.h"

#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "exporting/errors.h"

namespace zorvek {

// The pointer must hold an exception, because rethrowing a null one is undefined.
OutputFailure describe_output_failure(std::exception_ptr error) {
  try {
    // Handlers are tried from top to bottom, so a specific type has to stay above any base class
    // of it, and the general ZorvekError near the end.
    std::rethrow_exception(error);
  } catch (const ExportBlockedError& blocked) {
    return {.message = blocked.message(), .code = blocked.code(), .preflight_summary = blocked.preflight().summary()};
  } catch (const ExportError& failed) {
    return {.message = failed.message(), .code = failed.code()};
  } catch (const OutputFileError& file) {
    const QString code = file.kind() == OutputFileError::Kind::NotFound ? QStringLiteral("not_found")
                         : file.kind() == OutputFileError::Kind::Exists ? QStringLiteral("file_exists")
                                                                        : QStringLiteral("file_system");
    return {.message = file.message(), .code = code};
  } catch (const ValidationError& invalid) {
    return {.message = invalid.message(), .code = QStringLiteral("invalid_argument")};
  } catch (const ZorvekError& other) {
    return {.message = other.message(), .code = QStringLiteral("export_failed")};
  } catch (...) {
    return {.message = user_failure_text(std::current_exception()), .code = QStringLiteral("program_fault")};
  }
}

// The message becomes the only warning, and the summary stays empty unless the output was blocked.
ExportResult failed_output_result(const OutputFailure& failure) {
  return ExportResult{.success = false,
                      .warnings = {failure.message},
                      .preflight_summary = failure.preflight_summary,
                      .diagnostic_code = failure.code};
}

}  // namespace zorvek
