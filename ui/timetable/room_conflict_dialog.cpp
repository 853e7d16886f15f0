/*
 * Asks whether a lesson may be placed in a room that is already taken at that time. The subject
 * goes into a rich-text headline, the consequence into the text below, and cancelling serves as
 * both the default and the escape answer.
 */
#include "ui/timetable/room_conflict_dialog.h"

#include <QPushButton>

namespace zorvek {

RoomConflictDialog::RoomConflictDialog(const QString& subject, QWidget* parent)
    : DecisionBox(parent, QStringLiteral("RoomConflictDialog"), QStringLiteral("warning"), QMessageBox::Warning,
                  QStringLiteral("cancel")) {
  setWindowTitle(QStringLiteral("Teremütközés"));
  // The headline is read as markup, so the subject is escaped first; a subject name containing
  // tags or an ampersand then appears as written.
  set_rich_text(QStringLiteral("<b>%1</b> órához a kiválasztott terem ebben az időpontban már foglalt.")
                    .arg(subject.toHtmlEscaped()));
  setInformativeText(QStringLiteral(
      "Figyelmen kívül hagyhatod a teremütközést, és az órát ennek ellenére elhelyezheted. Az ütközés az "
      "Ellenőrzések között továbbra is megjelenik."));
  QPushButton* cancel = add_answer(QStringLiteral("Mégse"), QMessageBox::RejectRole, QStringLiteral("cancel"));
  add_answer(QStringLiteral("Figyelmen kívül hagyás"), QMessageBox::AcceptRole, QStringLiteral("accept"));
  setDefaultButton(cancel);
  setEscapeButton(cancel);
}

}  // namespace zorvek
