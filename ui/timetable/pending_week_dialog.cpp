/*
 * Asks in which week, A or B, a card is to be held; the constructor only sets the texts and
 * answers, and the card is not touched here.
 */
#include "ui/timetable/pending_week_dialog.h"

#include <QPushButton>

namespace zorvek {

PendingWeekDialog::PendingWeekDialog(const LessonDisplay& lesson, QWidget* parent)
    : DecisionBox(parent, QStringLiteral("PendingWeekChooser"), QStringLiteral("info"), QMessageBox::Question,
                  QStringLiteral("cancel")) {
  setWindowTitle(QStringLiteral("Hét kiválasztása"));
  setText(QStringLiteral("Ez a kártya még nincs A vagy B héthez rendelve."));
  // Both values go into one arg() call, so a "%2" inside a subject is not taken for a placeholder.
  setInformativeText(
      QStringLiteral("%1 · %2\n\nMelyik héten legyen megtartva?").arg(lesson.subject, lesson.group));
  setAccessibleName(QStringLiteral("Órakártya A vagy B hetének kiválasztása"));
  setAccessibleDescription(
      QStringLiteral("Válaszd az A hetet vagy a B hetet. A Mégse nem módosítja a kártyát."));
  // Both weeks have the accept role, so the role cannot tell them apart; the caller has to go by
  // the answer "A" or "B".
  add_answer(QStringLiteral("A hét"), QMessageBox::AcceptRole, QStringLiteral("A"))
      ->setAccessibleName(QStringLiteral("Elhelyezés az A héten"));
  add_answer(QStringLiteral("B hét"), QMessageBox::AcceptRole, QStringLiteral("B"))
      ->setAccessibleName(QStringLiteral("Elhelyezés a B héten"));
  QPushButton* cancel = add_answer(QStringLiteral("Mégse"), QMessageBox::RejectRole, QStringLiteral("cancel"));
  cancel->setAccessibleName(QStringLiteral("Hétválasztás megszakítása"));
  setDefaultButton(cancel);
  setEscapeButton(cancel);
}

}  // namespace zorvek
