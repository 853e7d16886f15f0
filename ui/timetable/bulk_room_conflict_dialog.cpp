/*
 * Warns that the chosen room is already taken at one or more times and asks whether to set it for
 * the given number of lessons anyway.
 */
#include "ui/timetable/bulk_room_conflict_dialog.h"

#include <QPushButton>

namespace zorvek {

BulkRoomConflictDialog::BulkRoomConflictDialog(int lesson_count, QWidget* parent)
    : DecisionBox(parent, QStringLiteral("BulkRoomConflictDialog"), QStringLiteral("warning"), QMessageBox::Warning,
                  QStringLiteral("cancel")) {
  setWindowTitle(QStringLiteral("Teremütközés"));
  setText(QStringLiteral("A kiválasztott terem egy vagy több időpontban már foglalt."));
  setInformativeText(QStringLiteral("A terem ennek ellenére beállítható a kijelölt %1 órára. Az ütközések hibaként "
                                    "továbbra is megjelennek az Ellenőrzések között.")
                         .arg(lesson_count));
  QPushButton* cancel = add_answer(QStringLiteral("Mégse"), QMessageBox::RejectRole, QStringLiteral("cancel"));
  add_answer(QStringLiteral("Mentés teremütközéssel"), QMessageBox::AcceptRole, QStringLiteral("accept"));
  // Enter in the freshly opened box and Escape both choose the cancel button, so saving with a
  // conflict takes a deliberate step.
  setDefaultButton(cancel);
  setEscapeButton(cancel);
}

}  // namespace zorvek
