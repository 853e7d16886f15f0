/*
 * Asks whether two placed lessons should change places; the constructor sets the texts and the two
 * answers, and the swap itself is left to the caller.
 */
#include "ui/timetable/lesson_swap_dialog.h"

#include <QPushButton>

namespace zorvek {

LessonSwapDialog::LessonSwapDialog(const LessonDisplay& source, const LessonDisplay& partner,
                                   const std::optional<QString>& source_label,
                                   const std::optional<QString>& partner_label, QWidget* parent)
    : DecisionBox(parent, QStringLiteral("LessonSwapDialog"), QStringLiteral("info"), QMessageBox::Information,
                  QStringLiteral("cancel")) {
  setWindowTitle(QStringLiteral("Órák cseréje"));
  // The subjects are escaped here because this text is rich; the detailed text below is plain and
  // takes them raw.
  set_rich_text(QStringLiteral("<b>%1</b> és <b>%2</b> helyének felcserélése")
                    .arg(source.subject.toHtmlEscaped(), partner.subject.toHtmlEscaped()));
  // The text states the result of a check that is not made here, so the caller must have made it
  // before opening the box.
  setInformativeText(QStringLiteral(
      "A program a teljes iskolai órarendet ellenőrizte; a csere nem okoz tanár-, osztály-, csoport- vagy "
      "teremütközést."));
  if (source_label && partner_label) {
    // %3 and %4 return in reverse for the partner: "H 1 → K 3" is followed by "K 3 → H 1".
    setDetailedText(QStringLiteral("%1 · %2\n%3 → %4\n\n%5 · %6\n%4 → %3")
                        .arg(source.subject, source.group, *source_label, *partner_label, partner.subject,
                             partner.group));
  }
  QPushButton* cancel = add_answer(QStringLiteral("Mégse"), QMessageBox::RejectRole, QStringLiteral("cancel"));
  add_answer(QStringLiteral("Órák cseréje"), QMessageBox::AcceptRole, QStringLiteral("swap"));
  setDefaultButton(cancel);
  setEscapeButton(cancel);
}

}  // namespace zorvek
