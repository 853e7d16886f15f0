// Student conflict groups: well formed, not contradicting a mandatory parallel rule, and
// respected by the timetable.

#include "application/checks/student_conflict_checks.h"

#include "application/checks/fact_issue.h"
#include "domain/text_rules.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace zorvek {
namespace {

// Not named ERROR: Windows headers define that as a macro.
const QString SEVERITY_OF_ERRORS = QStringLiteral("error");
// Shared by all three findings of this unit, so rule faults, contradictions and overlaps appear
// under one heading.
const QString CONFLICT_GROUP_CATEGORY = QStringLiteral("Ütközési csoportok");

QStringList rule_ids(const QList<TimetableRule>& rules) {
  QStringList ids;
  for (const TimetableRule& rule : rules) ids << rule.id;
  return ids;
}

}  // namespace

// Every test runs even after one has failed, so a rule with several faults reports them together.
// The set keeps each reason once, however many targets cause it.
QStringList StudentConflictChecks::student_conflict_invalid_reasons(const ProjectAggregate& project, const TimetableRule& rule) {
  std::set<QString> reasons;
  const RuleTargets& targets = rule.targets;
  if (rule.name.trimmed().isEmpty()) reasons.insert(QStringLiteral("invalid_name"));
  if (rule.requirement_level != u"mandatory") reasons.insert(QStringLiteral("not_mandatory"));
  if (!rule.config.isEmpty()) reasons.insert(QStringLiteral("invalid_config"));
  // Only groups may be targets here. A single target of another kind makes the rule unusable, even
  // when its groups are in order.
  if (!targets.teachers.isEmpty() || !targets.classes.isEmpty() || !targets.subjects.isEmpty() ||
      !targets.rooms.isEmpty() || !targets.schedule_profiles.isEmpty()) {
    reasons.insert(QStringLiteral("foreign_target_kind"));
  }
  // `distinct` holds every id met so far, `usable` only those of existing, active groups. With
  // targets G1, G1, G2 and G2 inactive, the result is duplicate_target, inactive_target and
  // fewer_than_two_active_members, because `usable` ends as just G1.
  QSet<QString> distinct;
  QSet<QString> usable;
  for (const QString& group_id : targets.groups) {
    if (distinct.contains(group_id)) reasons.insert(QStringLiteral("duplicate_target"));
    distinct.insert(group_id);
    const Group* group = project.groups.find(group_id);
    if (group == nullptr) {
      reasons.insert(QStringLiteral("orphan_target"));
    } else if (!group->active) {
      reasons.insert(QStringLiteral("inactive_target"));
    } else {
      usable.insert(group_id);
    }
  }
  // Counts distinct groups, so naming one group twice does not make a pair. An empty target list
  // ends here too.
  if (usable.size() < 2) reasons.insert(QStringLiteral("fewer_than_two_active_members"));
  QStringList sorted(reasons.begin(), reasons.end());
  std::sort(sorted.begin(), sorted.end(), code_point_less);
  return sorted;
}

// Passes on the addresses of the caller's facts without copying them; the pointer overload does
// the work.
std::vector<CheckIssue> StudentConflictChecks::student_conflict_group_issues(const ProjectAggregate& project,
                                                                    const std::vector<PlacementFact>& facts) {
  std::vector<const PlacementFact*> pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);
  return student_conflict_group_issues(project, pointers);
}

// Rebuilds the rule side only when the rules or the groups differ from those of the previous
// build. The reference is to a member that the next rebuild overwrites, so a caller must finish
// with it before asking about another project.
const StudentConflictChecks::ConflictRules& StudentConflictChecks::conflict_rules_of(const ProjectAggregate& project) {
  // Groups belong to the key as well as rules: their active state decides validity and their names
  // are written into the descriptions.
  if (rules_key_ && rules_key_->rules.same_as(project.timetable_rules) &&
      rules_key_->groups.same_as(project.groups)) {
    return rules_value_;
  }
  ConflictRules found;
  // Pointers into the project's rules, sorted by id, so that the findings keep one order whatever
  // the order of the collection.
  std::vector<const TimetableRule*> conflict_rules;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (rule.active && rule.rule_type == STUDENT_CONFLICT_GROUP_RULE_TYPE) conflict_rules.push_back(&rule);
  }
  std::sort(conflict_rules.begin(), conflict_rules.end(),
            [](const TimetableRule* a, const TimetableRule* b) { return code_point_less(a->id, b->id); });
  for (const TimetableRule* rule : conflict_rules) {
    const QStringList reasons = student_conflict_invalid_reasons(project, *rule);
    if (reasons.isEmpty()) continue;
    found.rule_issues.push_back(fact_issue({.check_type = INVALID_CHECK_CODE.toString(),
                                       .severity = SEVERITY_OF_ERRORS,
                                       .category = CONFLICT_GROUP_CATEGORY,
                                       .description = QStringLiteral("Az ütközési csoport beállítása hiányos vagy érvénytelen."),
                                       .rule_id = rule->id,
                                       .affected_ids = rule->targets.groups,
                                       .context = {{QStringLiteral("reasons"), reasons}}}));
  }

  // One rule forbids the two groups to meet at the same time while the other demands it, so no
  // timetable can satisfy both. Each conflict rule of the pair gets its own finding: conflict
  // rules R1 and R2 against parallel rule P1 give two findings, both naming P1 as related.
  const GroupPairRules conflicts = build_student_conflict_pair_lookup(project.timetable_rules, project.groups);
  const GroupPairRules parallel = build_mandatory_parallel_pair_lookup(project.timetable_rules);
  for (const auto& [pair, rules] : conflicts) {
    const QList<TimetableRule>* parallel_rules = parallel.find(pair);
    if (parallel_rules == nullptr) continue;
    const QStringList parallel_ids = rule_ids(*parallel_rules);
    for (const TimetableRule& rule : rules) {
      found.rule_issues.push_back(fact_issue({.check_type = PARALLEL_CONTRADICTION_CHECK_CODE.toString(),
                                         .severity = SEVERITY_OF_ERRORS,
                                         .category = CONFLICT_GROUP_CATEGORY,
                                         .description = QStringLiteral("Ez az ütközési csoport ellentmond egy meglévő kötelező párhuzamos szabálynak."),
                                         .rule_id = rule.id,
                                         .related_rule_ids = parallel_ids,
                                         .affected_ids = {pair.first, pair.second},
                                         .context = {{QStringLiteral("group_pair"), QStringList{pair.first, pair.second}},
                                                     {QStringLiteral("parallel_rule_ids"), parallel_ids}}}));
    }
  }
  // Texts and ids are prepared once per pair, so the timetable pass needs no further look at rules
  // or groups. `paired_groups` is the union over all pairs and serves there as a quick filter for
  // facts.
  for (const auto& [pair, rules] : conflicts) {
    found.paired_groups.insert(pair.first);
    found.paired_groups.insert(pair.second);
    QStringList rule_names;
    for (const TimetableRule& rule : rules) rule_names << rule.name;
    QStringList group_names;
    for (const QString& group_id : {pair.first, pair.second}) {
      const Group* group = project.groups.find(group_id);
      // A group that is not in the project appears by its id, so the sentence still names both
      // sides.
      group_names << (group ? group->name : group_id);
    }
    // The two-argument arg() fills both places in one pass, so a rule name that itself contains
    // "%2" is left as it is.
    found.pairs.push_back(
        {.pair = pair,
         .rule_ids = rule_ids(rules),
         .description =
             QStringLiteral("A két foglalkozás nem lehet azonos időpontban. Ütközési csoport: %1. Érintett csoportok: %2.")
                 .arg(rule_names.join(QStringLiteral(", ")), group_names.join(QStringLiteral(" és ")))});
  }
  // The result is built aside and stored only when complete, with the key following it. An
  // exception during the build therefore leaves the earlier value and its key matching.
  rules_value_ = std::move(found);
  rules_key_ = ConflictRulesKey{{project.timetable_rules}, {project.groups}};
  return rules_value_;
}

std::vector<CheckIssue> StudentConflictChecks::student_conflict_group_issues(const ProjectAggregate& project,
                                                                    const std::vector<const PlacementFact*>& facts) {
  const ConflictRules& conflict_rules = conflict_rules_of(project);
  // A copy, because the overlap findings are appended to it and must not get into the kept value.
  std::vector<CheckIssue> issues = conflict_rules.rule_issues;
  // Without conflicting pairs no placement can break a rule, so the facts are not read.
  if (conflict_rules.pairs.empty()) return issues;

  const QSet<QString>& paired_groups = conflict_rules.paired_groups;
  QHash<QString, std::map<int, std::vector<const PlacementFact*>>> by_group_and_day;
  std::set<int> weekdays;
  for (const PlacementFact* fact : facts) {
    // The order of the tests matters: the card is dereferenced only after has_card_day_and_slot()
    // has accepted the fact. Cards without a group and groups outside every pair cannot produce an
    // overlap and are dropped.
    if (!fact->has_card_day_and_slot() || !fact->card->group_id || !paired_groups.contains(*fact->card->group_id)) continue;
    // Facts whose day has no weekday share bucket 0, so they are compared with one another only.
    by_group_and_day[*fact->card->group_id][fact->weekday.value_or(0)].push_back(fact);
    weekdays.insert(fact->weekday.value_or(0));
  }
  for (auto& days : by_group_and_day) {
    for (auto& [weekday, day_facts] : days) {
      // Start, end and placement id together fix the order, so the findings do not depend on the
      // order in which the facts arrive.
      std::sort(day_facts.begin(), day_facts.end(), [](const PlacementFact* a, const PlacementFact* b) {
        if (a->start != b->start) return a->start < b->start;
        if (a->end != b->end) return a->end < b->end;
        return code_point_less(a->placement.id, b->placement.id);
      });
    }
  }
  for (const ConflictRules::PairFindings& findings : conflict_rules.pairs) {
    const GroupPair& pair = findings.pair;
    const QStringList& ids = findings.rule_ids;
    const QString& description = findings.description;
    // A group without facts yields an empty map, so its day lookups simply miss. value() returns a
    // temporary, which the const reference keeps alive for this pass of the loop.
    const auto& first_days = by_group_and_day.value(pair.first);
    const auto& second_days = by_group_and_day.value(pair.second);
    for (const int weekday : weekdays) {
      const auto first_found = first_days.find(weekday);
      const auto second_found = second_days.find(weekday);
      // A clash needs both groups on the same weekday.
      if (first_found == first_days.end() || second_found == second_days.end()) continue;
      for (const PlacementFact* first : first_found->second) {
        for (const PlacementFact* second : second_found->second) {
          // Times of day and periods of validity must both overlap; lessons at the same hour in
          // separate periods never meet.
          if (!facts_overlap(*first, *second) || !fact_periods_overlap(*first, *second)) continue;
          const QStringList second_weeks = effective_weeks(second->week_mode);
          QStringList common;
          for (const QString& week : effective_weeks(first->week_mode)) {
            if (second_weeks.contains(week)) common << week;
          }
          std::sort(common.begin(), common.end());
          // Ordered by card id, not by group, so the same two cards always give the same pair.
          const QStringList card_pair = code_point_less(first->card->id, second->card->id)
                                            ? QStringList{first->card->id, second->card->id}
                                            : QStringList{second->card->id, first->card->id};
          // One finding per shared week: two lessons that meet in both A and B are reported twice,
          // and lessons without a common week not at all.
          for (const QString& week : common) {
            // The pair's first rule stands as the main one and the full list goes into the related
            // rules. The reported time is the shared part only: 08:00–08:45 against 08:30–09:15
            // gives 08:30–08:45.
            issues.push_back(fact_issue({.check_type = OVERLAP_CHECK_CODE.toString(),
                                    .severity = SEVERITY_OF_ERRORS,
                                    .category = CONFLICT_GROUP_CATEGORY,
                                    .description = description,
                                    .facts = {first, second},
                                    .rule_id = ids.front(),
                                    .related_rule_ids = ids,
                                    .affected_ids = {pair.first, pair.second},
                                    .context = {{QStringLiteral("conflict_rule_ids"), ids},
                                                {QStringLiteral("group_pair"), QStringList{pair.first, pair.second}},
                                                {QStringLiteral("card_pair"), card_pair},
                                                {QStringLiteral("effective_week"), week},
                                                {QStringLiteral("weekday"), weekday}},
                                    .start_time = std::max(first->start, second->start),
                                    .end_time = std::min(first->end, second->end)}));
          }
        }
      }
    }
  }
  return issues;
}

}  // namespace zorvek
