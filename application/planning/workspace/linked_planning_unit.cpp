/*
 * Builds a linked unit's display label, worded by the first condition that holds.
 */
#include "application/planning/workspace/linked_planning_unit.h"

namespace zorvek {

QString LinkedPlanningUnit::label() const {
  if (!issue_code.isEmpty()) return QStringLiteral("Hibás kapcsolt egység · %1").arg(rule_name);
  if (kind == u"parallel") return QStringLiteral("Párhuzamos egység · %1").arg(rule_name);
  if (kind == u"alternating") return QStringLiteral("Váltott heti közös hely · %1").arg(rule_name);
  if (lesson_ids.size() == 1) return rule_name;
  // The two-argument arg substitutes both texts in one pass, so a "%1" inside rule_name stays
  // literal.
  return QStringLiteral("%1 órás összefüggő blokk · %2").arg(QString::number(lesson_ids.size()), rule_name);
}

}  // namespace zorvek
