/*
 * Runs the readiness checks one after another, collects their findings in one vector and returns
 * them without repeats and in display order. The preflight comes first because its graph feeds
 * both the terms shared by the later checks and the exact resource test. The exact test runs only
 * on request and only if no earlier check gave a Red finding. Before each check the caller can
 * cancel, which leaves by exception and gives no partial report.
 */
#include "application/planning/readiness/planning_test_analysis.h"

#include "application/planning/readiness/exact_resource_core.h"
#include "application/planning/readiness/late_start_capacity.h"
#include "application/planning/readiness/planning_test_checks.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/semantic_project_fingerprint.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Must equal the number of step() calls in analyze_planning_test, the one for the optional exact
// test included, or the progress shown would not add up.
constexpr int CHECK_COUNT = 6;

// The tab a preflight issue belongs to, by its code.
QString preflight_category(const QString& code) {
  // The order of the tests decides: a code that starts with "teacher_" or "class_" stays there
  // even if it also contains "relation" or "parallel", while one that starts with "room_" and
  // contains either goes to the relations tab.
  if (code.startsWith(u"teacher_")) return u"Tanárok"_s;
  if (code.startsWith(u"class_")) return u"Osztályok"_s;
  if (code == u"subject_missing") return u"Tantárgyak"_s;
  static const QSet<QString> relation_codes{u"pending_week"_s,
                                            u"group_missing"_s,
                                            u"linked_unit_blocked"_s,
                                            u"group_after_source_no_target"_s,
                                            u"group_policy_no_allowed_target"_s,
                                            u"group_source_schedule_incomplete"_s};
  if (relation_codes.contains(code) || code.contains(u"relation") || code.contains(u"parallel")) {
    return u"Kapcsolatok"_s;
  }
  if (code.startsWith(u"room_")) return u"Termek"_s;
  return u"Általános"_s;
}

// No list means the whole project, but an empty list means an empty selection. Unknown ids and
// cards with planning switched off are dropped silently, so later code may look up the selected
// ids with at().
QStringList tested_selection(const ProjectAggregate& project, const std::optional<QStringList>& card_ids) {
  QStringList selection;
  if (card_ids) {
    for (const QString& id : *card_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card && card->planning_enabled) selection.push_back(id);
    }
  } else {
    for (const auto& [id, card] : project.lesson_cards) {
      if (card.planning_enabled) selection.push_back(id);
    }
  }
  return sorted_distinct(selection);
}

void append_preflight_findings(const PlanningPreflightReport& preflight, std::vector<PlanningTestFinding>& findings) {
  for (const PlanningPreflightIssue& issue : preflight.issues) {
    findings.push_back({.category = preflight_category(issue.code),
                        .level = PlanningTestLevel::Red,
                        .title_hu = issue.what_happened_hu,
                        .detail_hu = issue.blocker_hu,
                        .guidance_hu = issue.guidance_hu,
                        .card_ids = issue.card_ids,
                        .rule_ids = issue.rule_ids,
                        .target_kind = issue.target_kind,
                        .target_id = issue.target_id});
  }
}

// Locked cards that the current placement check finds breaking a rule: the lock keeps them
// there, so no run can mend it.
void append_locked_card_findings(const PlanningTestTerms& terms, const std::vector<CheckIssue>& issues,
                                 std::vector<PlanningTestFinding>& findings) {
  QSet<QString> locked;
  for (const QString& id : terms.selection()) {
    if (terms.project().lesson_cards.at(id).is_locked) locked.insert(id);
  }
  std::vector<std::pair<QString, QStringList>> reported;
  for (const CheckIssue& issue : issues) {
    if (issue.severity != u"error") continue;
    QStringList affected;
    // An issue can also name cards that are unlocked or outside the selection; the finding keeps
    // just the locked selected ones, and an issue without such cards is skipped.
    for (const QString& id : issue.lesson_card_ids) {
      if (locked.contains(id)) affected.push_back(id);
    }
    affected = sorted_distinct(affected);
    if (affected.isEmpty()) continue;
    // The rule is not part of the key. If two errors of one check type hit the same locked cards,
    // the first one supplies the description and the rule.
    const std::pair<QString, QStringList> key{issue.check_type, affected};
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
    reported.push_back(key);
    const bool has_rule = issue.rule_id && !issue.rule_id->isEmpty();
    findings.push_back(
        {.category = u"Zárolások"_s,
         .level = PlanningTestLevel::Red,
         .title_hu = u"Zárolt óra kötelező szabályt sért"_s,
         .detail_hu = issue.description.isEmpty() ? u"A zárolt óra nem szabályos."_s : issue.description,
         .guidance_hu = u"A zárolás megtartásához módosítsd az érintett szabályt; egyébként oldd fel és helyezd át az "
                        u"órát."_s,
         .card_ids = affected,
         .rule_ids = has_rule ? QStringList{*issue.rule_id} : QStringList{},
         .target_kind = u"card"_s,
         .target_id = affected.front()});
  }
}

// The first of the findings alike in category, level, title, cards, rules and target stays
// (a co-teacher of the same cards keeps a finding of their own); the rest go most serious
// first, by tab, title and target.
std::vector<PlanningTestFinding> reduced_and_ordered(std::vector<PlanningTestFinding> findings) {
  std::vector<PlanningTestFinding> kept;
  for (PlanningTestFinding& finding : findings) {
    // Detail and guidance are left out of the comparison, so findings that differ only in their
    // numbers merge into the first one. The order in which the checks append therefore matters:
    // the capacity check puts the tighter week first for this reason.
    const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const PlanningTestFinding& earlier) {
      return earlier.category == finding.category && earlier.level == finding.level &&
             earlier.title_hu == finding.title_hu && earlier.card_ids == finding.card_ids &&
             earlier.rule_ids == finding.rule_ids && earlier.target_kind == finding.target_kind &&
             earlier.target_id == finding.target_id;
    });
    if (!repeated) kept.push_back(std::move(finding));
  }
  std::vector<QString> folded_titles;
  folded_titles.reserve(kept.size());
  // Folded once per finding rather than at each comparison of the sort.
  for (const PlanningTestFinding& finding : kept) folded_titles.push_back(case_folded(finding.title_hu));
  std::vector<std::size_t> order(kept.size());
  for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
  // Sorts indexes, so that kept and folded_titles stay aligned while the comparison reads both.
  // Being stable, it leaves findings that tie on every key in the order they were found.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const PlanningTestFinding& left = kept[a];
    const PlanningTestFinding& right = kept[b];
    // Relies on Red comparing greater than Yellow in the enumeration.
    if (left.level != right.level) return left.level > right.level;
    const std::size_t left_tab = planning_test_category_position(left.category);
    const std::size_t right_tab = planning_test_category_position(right.category);
    if (left_tab != right_tab) return left_tab < right_tab;
    if (folded_titles[a] != folded_titles[b]) return code_point_less(folded_titles[a], folded_titles[b]);
    return code_point_less(left.target_id, right.target_id);
  });
  std::vector<PlanningTestFinding> ordered;
  ordered.reserve(kept.size());
  // Each index occurs once in order, so no finding is moved from twice.
  for (const std::size_t index : order) ordered.push_back(std::move(kept[index]));
  return ordered;
}

}  // namespace

PlanningTestReport analyze_planning_test(const ProjectAggregate& project, const std::optional<QStringList>& card_ids,
                                         const PlanningTestOptions& options) {
  int done = 0;
  // Reports the checks finished so far and then counts the one about to start: the first call
  // gives 0 of 6, the second 1 of 6. Cancellation is asked first, so a cancelled run reports no
  // further stage. Either callback may be empty.
  const auto step = [&](const QString& stage) {
    if (options.is_cancelled && options.is_cancelled()) throw BatchPlanningCancelled();
    if (options.progress) options.progress(done, CHECK_COUNT, stage);
    ++done;
  };

  const QStringList selection = tested_selection(project, card_ids);
  step(u"Előzetes ellenőrzés"_s);
  PlanningPreflightReport preflight = run_planning_preflight(project, selection);
  std::vector<PlanningTestFinding> findings;
  append_preflight_findings(preflight, findings);

  // The preflight's graph is used here and again by the exact test, so the preflight is moved into
  // the report only in the return statement.
  PlanningTestTerms terms(project, selection, preflight.graph);
  step(u"Kötelező teremlisták"_s);
  append_cards_without_room_finding(terms, findings);
  append_mandatory_room_list_findings(terms, findings);
  step(u"Heti teremminimumok"_s);
  append_weekly_room_minimum_findings(terms, findings);
  step(u"Tanárok és osztályok heti kapacitása"_s);
  append_capacity_findings(terms, findings);
  for (PlanningTestFinding& finding : late_start_capacity_findings(terms)) findings.push_back(std::move(finding));
  step(u"Zárolt órák"_s);
  append_locked_card_findings(terms, options.placement_issues, findings);

  bool exact_performed = false;
  // A Red finding already proves an obstacle, so the exact test is skipped; exact_performed lets
  // the reader of the report tell a skipped test from one that found nothing.
  const bool red_found = std::any_of(findings.begin(), findings.end(), [](const PlanningTestFinding& finding) {
    return finding.level == PlanningTestLevel::Red;
  });
  if (options.include_exact_resource_test && !red_found) {
    step(u"Egzakt erőforráspróba"_s);
    const ExactResourceCoreOutcome exact =
        exact_resource_core_finding(project, selection, preflight.graph, {.is_cancelled = options.is_cancelled});
    exact_performed = true;
    if (exact.finding) findings.push_back(*exact.finding);
  }
  // Without the exact test the count jumps from 4 to 6, so the last call still reports a finished
  // run.
  if (options.progress) options.progress(CHECK_COUNT, CHECK_COUNT, u"A tervezési teszt elkészült"_s);

  return {.project_fingerprint = semantic_project_fingerprint(project),
          .selected_card_ids = selection,
          .findings = reduced_and_ordered(std::move(findings)),
          .prepared_preflight = std::move(preflight),
          .exact_resource_test_performed = exact_performed};
}

}  // namespace zorvek
