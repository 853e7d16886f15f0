// Stage 17: timetable rules, issue suppressions and the check state.
#include "domain/project_aggregate.h"
#include "domain/rule_validation.h"
#include "domain/text_rules.h"
#include "domain/validation/stages.h"
#include "domain/validation/validation_support.h"

#include <algorithm>

namespace zorvek::validation {
namespace {

// An empty id list passes, since all_of over nothing is true; a rule is never refused for leaving
// a kind of target open.
template <class Collection>
bool all_known(const QStringList& ids, const Collection& collection) {
  return std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return collection.contains(id); });
}

// All six lists must resolve completely: one unknown id in any of them makes the whole rule fail,
// and the lists after it are not looked at.
bool targets_exist(const ProjectAggregate& project, const RuleTargets& targets) {
  return all_known(targets.teachers, project.teachers) && all_known(targets.classes, project.classes) &&
         all_known(targets.groups, project.groups) && all_known(targets.subjects, project.subjects) &&
         all_known(targets.rooms, project.rooms) &&
         all_known(targets.schedule_profiles, project.schedule_profiles);
}

}  // namespace

void check_rules_and_check_state(const ProjectAggregate& project) {
  for (const auto& [key, rule] : project.timetable_rules) {
    if (key != rule.id) fail("A szabály azonosítója sérült.");
    // Comes before the target lookup, so a definition it refuses is reported ahead of a missing
    // target.
    validate_rule_definition(rule);
    if (!targets_exist(project, rule.targets)) fail("A szabály egyik célpontja nem található.");
  }
  for (const auto& [key, suppression] : project.issue_suppressions) {
    // The reason is trimmed only for the emptiness test: a reason of blanks is refused, while one
    // with blanks around a word passes and stays as it is.
    if (key != suppression.fingerprint || suppression.reason.trimmed().isEmpty() ||
        has_control_character(suppression.reason)) {
      fail("Érvénytelen probléma-elnyomás.");
    }
  }
  const ProjectCheckState& state = project.check_state;
  if (state.last_error_count < 0 || state.last_warning_count < 0 || state.last_suggestion_count < 0) {
    fail("Az ellenőrzési összesítés nem lehet negatív.");
  }
}

}  // namespace zorvek::validation
