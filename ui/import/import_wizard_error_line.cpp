/*
 * Turns whatever a user request throws into a visible, focused message by sorting the exception by
 * its type. A ZorvekError's own text is shown as it stands, while ImportCoreError and other
 * standard exceptions go through format_import_user_error.
 */
#include "ui/import/import_wizard_error_line.h"

#include "domain/errors.h"
#include "importing/import_errors.h"
#include "importing/import_user_error.h"
#include "local_logging/library_log.h"
#include "ui_system/components/event_guard.h"

#include <exception>

namespace zorvek {

// The line stays hidden until the first failure; StrongFocus lets the user come back to it by Tab
// or click.
ImportWizardErrorLine::ImportWizardErrorLine(QWidget* parent) : ErrorBanner(QString(), parent) {
  setFocusPolicy(Qt::StrongFocus);
  hide();
}

void ImportWizardErrorLine::show_failure(const QString& message) {
  setText(message);
  setAccessibleName(QStringLiteral("danger: ") + message);
  show();
  setFocus(Qt::OtherFocusReason);
}

// Only the last handler writes to the log. An exception that matches none of the three goes on to
// run_guarded.
void ImportWizardErrorLine::run_request(const char* where, const std::function<void()>& body) {
  run_guarded(where, [this, where, &body] {
    try {
      body();
    } catch (const ImportCoreError&) {
      show_failure(format_import_user_error(std::current_exception()).message);
    } catch (const ZorvekError& error) {
      // The review sessions' own refusals are written for the user.
      show_failure(error.message());
    } catch (const std::exception& error) {
      qCWarning(library_log).noquote() << where << QString::fromUtf8(error.what());
      show_failure(format_import_user_error(std::current_exception()).message);
    }
  });
}

}  // namespace zorvek
