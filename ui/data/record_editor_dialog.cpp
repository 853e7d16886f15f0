/*
 * Ends an editor form by running the page's write first; a declined or refused write leaves the
 * dialog open.
 */
#include "ui/data/record_editor_dialog.h"

#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "local_logging/library_log.h"

#include <QLabel>

namespace zorvek {

void RecordEditorDialog::finish() {
  if (write) {
    try {
      if (!write()) return;
    } catch (const ZorvekError&) {
      log_failure(library_log(), QtWarningMsg, QStringLiteral("Record editor write refused"),
                  std::current_exception());
      show_error(user_failure_text(std::current_exception()));
      return;
    }
    // Set only after a successful write; with no write given, the dialog is accepted while this
    // stays false.
    written_ = true;
  }
  accept();
}

void RecordEditorDialog::show_error(const QString& message) {
  error->setText(message);
  error->show();
}

}  // namespace zorvek
