/*
 * Connecting finished to a local loop's quit makes the call block like QDialog::exec, without
 * exec's modality.
 */
#include "ui/wizard/embedded_run.h"

#include <QDialog>
#include <QEventLoop>

namespace zorvek {

int run_embedded(QDialog& dialog) {
  dialog.setResult(QDialog::Rejected);
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  dialog.show();
  loop.exec();
  return dialog.result();
}

}  // namespace zorvek
