/*
 * Turns a dialog into an ordinary child widget; changing the window flags hides it, so show it
 * afterwards.
 */
#include "ui_system/components/embedded_dialog.h"

#include <QDialog>
#include <QSizePolicy>

namespace zorvek {

void embed_dialog_as_page(QDialog& dialog) {
  dialog.setWindowFlags(Qt::Widget);
  dialog.setModal(false);
  dialog.setMinimumSize(0, 0);
  dialog.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

}  // namespace zorvek
