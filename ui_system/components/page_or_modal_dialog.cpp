/*
 * Configures a dialog for one of its two uses; when embedded it returns early, so both sizes are
 * ignored.
 */
#include "ui_system/components/page_or_modal_dialog.h"

#include "ui_system/components/embedded_dialog.h"

#include <QDialog>

namespace zorvek {

void set_up_as_page_or_modal(QDialog& dialog, bool embedded, QSize size, QSize minimum) {
  if (embedded) {
    embed_dialog_as_page(dialog);
    return;
  }
  dialog.setModal(true);
  dialog.setMinimumSize(minimum);
  dialog.resize(size);
}

}  // namespace zorvek
