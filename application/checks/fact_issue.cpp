/*
 * Turns a specification and its placement facts into one finding. A single pass over the facts
 * gathers the ids and the outer time bounds, the id lists are then sorted and stripped of
 * duplicates, and the fingerprint is computed last, from those cleaned lists. The order of facts
 * therefore leaves the id lists unchanged.
 */
#include "application/checks/fact_issue.h"

#include "domain/sorted_texts.h"

namespace zorvek {

CheckIssue fact_issue(const FactIssueSpec& spec) {
  QStringList placement_ids;
  QStringList card_ids;
  QStringList day_ids;
  QStringList slot_ids;
  std::optional<QString> earliest;
  std::optional<QString> latest;
  for (const PlacementFact* fact : spec.facts) {
    placement_ids << fact->placement.id;
    if (fact->card) card_ids << fact->card->id;
    if (fact->day) day_ids << fact->day->id;
    // A lesson that spans several periods lists every one of them; the single slot counts only
    // when no occupied slots are known.
    if (!fact->occupied_slots.empty()) {
      for (const BellPeriod* slot : fact->occupied_slots) slot_ids << slot->id;
    } else if (fact->slot) {
      slot_ids << fact->slot->id;
    }
    // Times are compared as texts, which follows the clock only for zero-padded values: 08:00
    // sorts before 10:00.
    if (!earliest || fact->start < *earliest) earliest = fact->start;
    if (!latest || fact->end > *latest) latest = fact->end;
  }
  // A time given in the specification wins over the facts; with neither, the text is empty.
  const QString start = spec.start_time.value_or(earliest.value_or(QString()));
  const QString end = spec.end_time.value_or(latest.value_or(QString()));
  // The first fact alone decides the weekday, which also enters the fingerprint.
  const std::optional<int> weekday = spec.facts.empty() ? std::nullopt : spec.facts.front()->weekday;

  CheckIssue issue{.check_type = spec.check_type,
                   .severity = spec.severity,
                   .category = spec.category,
                   .description = spec.description,
                   .affected_ids = sorted_distinct_non_empty(spec.affected_ids),
                   .placement_ids = sorted_distinct_non_empty(placement_ids),
                   .lesson_card_ids = sorted_distinct_non_empty(card_ids),
                   .teaching_day_ids = sorted_distinct_non_empty(day_ids),
                   .bell_period_ids = sorted_distinct_non_empty(slot_ids),
                   .rule_id = spec.rule_id,
                   .related_rule_ids = sorted_distinct_non_empty(spec.related_rule_ids),
                   .weekday_key = weekday,
                   .start_time = start,
                   .end_time = end,
                   .violation_value = spec.violation_value};
  // Severity, description and violation value stay out of the fingerprint, so a change in them
  // alone leaves the finding's identity as it was.
  issue.fingerprint = issue_fingerprint(
      spec.check_type, {{QStringLiteral("rule_id"), spec.rule_id.value_or(QString())},
                        {QStringLiteral("affected_ids"), issue.affected_ids},
                        {QStringLiteral("placement_ids"), issue.placement_ids},
                        {QStringLiteral("weekday"), weekday},
                        {QStringLiteral("interval"), QStringList{start, end}},
                        {QStringLiteral("context"), CanonicalData::map(spec.context)}});
  return issue;
}

}  // namespace zorvek
