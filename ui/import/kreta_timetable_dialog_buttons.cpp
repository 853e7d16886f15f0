/*
 * Connects two buttons to a dialog's reject and accept and returns them in a new row that has no
 * parent until the caller adds it to a layout.
 */
#include "ui/import/kreta_timetable_dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace zorvek {

QHBoxLayout* timetable_dialog_buttons(QDialog* dialog, QPushButton* cancel, QPushButton* action) {
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(action, &QPushButton::clicked, dialog, &QDialog::accept);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  buttons->addWidget(action);
  return buttons;
}

}  // namespace zorvek
