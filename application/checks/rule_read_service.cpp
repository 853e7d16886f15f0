/*
 * Gathers pointers to the wanted rules with their sort keys, sorts these small entries, and copies
 * the rules out once the order is settled. The pointers lead into the project and are dropped
 * before the call returns.
 */
#include "application/checks/rule_read_service.h"

#include "domain/text_rules.h"
#include "domain/folded_text.h"

#include <algorithm>
#include <vector>

namespace zorvek {

QList<TimetableRule> RuleReadService::rules(bool include_inactive) const {
  struct Keyed {
    int priority;
    QString folded_name;
    const TimetableRule* rule;
  };
  std::vector<Keyed> keyed;
  for (const auto& [id, rule] : projects_.project().timetable_rules) {
    if (include_inactive || rule.active) keyed.push_back({rule.priority, folded_text(rule.name), &rule});
  }
  // The name is folded once per rule above, not in each comparison. The id settles equal
  // priorities and names, so the order does not depend on the sort.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    if (a.folded_name != b.folded_name) return code_point_less(a.folded_name, b.folded_name);
    return code_point_less(a.rule->id, b.rule->id);
  });
  QList<TimetableRule> result;
  result.reserve(static_cast<qsizetype>(keyed.size()));
  for (const Keyed& entry : keyed) result.push_back(*entry.rule);
  return result;
}

}  // namespace zorvek
