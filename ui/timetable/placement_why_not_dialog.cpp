/*
 * Explains why a target is refused or doubtful and offers ways to what stands behind it. The
 * blocked flag picks the style name and the main text, while the details come ready-made from the
 * caller. The rule and card answers are added independently, so the box has between one and three
 * buttons.
 */
#include "ui/timetable/placement_why_not_dialog.h"

#include <QPushButton>

namespace zorvek {

PlacementWhyNotDialog::PlacementWhyNotDialog(bool blocked, const QString& details, bool offers_rule, bool offers_card,
                                             QWidget* parent)
    : DecisionBox(parent, QStringLiteral("PlacementWhyNotDialog"),
                  blocked ? QStringLiteral("warning") : QStringLiteral("info"), QMessageBox::NoIcon,
                  QStringLiteral("close")) {
  setWindowTitle(QStringLiteral("Miért nem helyezhető ide?"));
  setText(blocked ? QStringLiteral("A célhelyet kötelező feltétel tiltja.")
                  : QStringLiteral("A célhely elérhető, de ajánlott feltétel érinti."));
  setInformativeText(details);
  if (offers_rule) {
    add_answer(QStringLiteral("Érintett szabály megnyitása"), QMessageBox::ActionRole, QStringLiteral("rule"));
  }
  if (offers_card) {
    add_answer(QStringLiteral("Ütköző órakártya megnyitása"), QMessageBox::ActionRole, QStringLiteral("card"));
  }
  QPushButton* close = add_answer(QStringLiteral("Bezárás"), QMessageBox::RejectRole, QStringLiteral("close"));
  // Closing is both the default and the escape answer, so neither Enter on the untouched box nor
  // Escape opens a rule or a card.
  setDefaultButton(close);
  setEscapeButton(close);
}

}  // namespace zorvek
