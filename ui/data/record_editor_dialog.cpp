#include "ui/data/record_editor_dialog.h"

#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "local_logging/library_logger.h"

#include <QLabel>

namespace zorvek {

void RecordEditorDialog::finish() {
  if (write) {
    try {
      if (!write()) return;
    } catch (const ZorvekError&) {
      log_failure(*library_logger(), spdlog::level::warn, QStringLiteral("Record editor write refused"),
                  std::current_exception());
      error->setText(user_failure_text(std::current_exception()));
      error->show();
      return;
    }
    written_ = true;
  }
  accept();
}

}  // namespace zorvek
