/*
 * Tells how a rule change that is already in force affects placed lessons. The affected count
 * forms the headline, the lines below are gathered one by one from the impact and the saved state
 * of the project, and the findings go into the expandable details. The answers lead to the lessons
 * or just close the box; neither undoes the change.
 */
#include "ui/timetable/rule_impact_dialog.h"

#include <QPushButton>

namespace zorvek {

RuleImpactDialog::RuleImpactDialog(const RuleChangeImpact& impact, bool project_has_file, QWidget* parent)
    : DecisionBox(parent, QStringLiteral("RuleImpactDialog"), QStringLiteral("warning"), QMessageBox::Warning,
                  QStringLiteral("close")) {
  setWindowTitle(QStringLiteral("A szabálymódosítás érinti a kész órarendet"));
  set_rich_text(QStringLiteral("<b>A módosítás %1 már elhelyezett órát érint.</b>").arg(impact.affected_count()));
  QStringList lines;
  // The sentence about linked units is left out at zero, so the text does not speak of 0 units.
  if (impact.linked_unit_count != 0) {
    lines.append(
        QStringLiteral("%1 órarendi egység a kapcsolatai miatt együtt mozgatandó.").arg(impact.linked_unit_count));
  }
  // The change stands in the open project; it reaches a file only when the project is saved.
  lines.append(project_has_file
                   ? QStringLiteral("A beállítás érvénybe lépett, és a következő mentéssel kerül a projektfájlba.")
                   : QStringLiteral("A beállítás érvénybe lépett, de a projekt még nincs mentve."));
  lines.append(QStringLiteral("Egy lépésben visszavonható. Szeretnéd megtekinteni az érintett órákat?"));
  setInformativeText(lines.join(QLatin1Char('\n')));
  // Setting a detailed text makes QMessageBox add its details button, so it is set only when there
  // are findings. Of twelve descriptions the first eight are joined with blank lines between them;
  // with three, all three are.
  if (!impact.issue_descriptions.isEmpty()) {
    setDetailedText(impact.issue_descriptions.mid(0, SHOWN_DESCRIPTIONS).join(QStringLiteral("\n\n")));
  }
  add_answer(QStringLiteral("Érintett órák megtekintése"), QMessageBox::ActionRole, QStringLiteral("show"));
  QPushButton* close = add_answer(QStringLiteral("Bezárás"), QMessageBox::RejectRole, QStringLiteral("close"));
  setEscapeButton(close);
}

}  // namespace zorvek
