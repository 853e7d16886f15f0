/*
 * Judges a hypothetical change by copying the live project, altering the copy and running the same
 * set of realtime checks on it. Most previews then run the checks on the live project too and keep
 * what the change introduces or makes worse. A snapshot can also be evaluated without that
 * comparison. When a change does nothing but place cards that are unplaced in the live project, a
 * shorter path narrows the facts each check reads and keeps the findings that name an added card,
 * so no baseline is computed.
 */
#include "application/checks/project_change_previews.h"

#include "application/checks/check_type_labels.h"
#include "application/checks/facts_by_card.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/rule_scope.h"
#include "application/checks/rule_target_facts.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <set>

namespace zorvek {
namespace {

using Facts = std::vector<const PlacementFact*>;

bool realtime_rule_type(QStringView type) {
  return std::find(REALTIME_RULE_TYPES.begin(), REALTIME_RULE_TYPES.end(), type) != REALTIME_RULE_TYPES.end();
}

// The pointers lead into the given vector, which must outlive them and must not grow afterwards.
Facts pointers_to(const std::vector<PlacementFact>& facts) {
  Facts pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);
  return pointers;
}

// Moves the findings out of the source, so it is meant for a result the caller no longer needs.
template <class Issues>
void append(std::vector<CheckIssue>& all, Issues&& issues) {
  all.insert(all.end(), std::make_move_iterator(issues.begin()), std::make_move_iterator(issues.end()));
}

// Keyed by card, so of two placements of the same card the later one in the list wins.
OrderedMap<QString, Placement> placement_map(const std::vector<Placement>& placements) {
  OrderedMap<QString, Placement> map;
  for (const Placement& placement : placements) map.insert_or_assign(placement.lesson_card_id, placement);
  return map;
}

}  // namespace

// Joins the built-in checks, the travel checks, the student conflict groups and then each
// effective realtime rule, in that order. Suppressed findings are still in the result; the callers
// filter them.
std::vector<CheckIssue> ProjectChangePreviews::realtime_issues(const ProjectAggregate& project, const RealtimeIssueInputs& inputs) {
  std::vector<PlacementFact> own_facts;
  Facts own_pointers;
  if (inputs.facts == nullptr) {
    own_facts = placement_facts(project);
    own_pointers = pointers_to(own_facts);
  }
  const Facts& facts = inputs.facts ? *inputs.facts : own_pointers;

  std::vector<CheckIssue> issues = checks_.builtin.builtins(project, inputs.builtin_facts ? *inputs.builtin_facts : facts);
  append(issues, travel_issues(project, facts,
                               inputs.travel_occurrences ? std::optional(*inputs.travel_occurrences) : std::nullopt));
  append(issues,
         checks_.conflict_checks.student_conflict_group_issues(project, inputs.conflict_facts ? *inputs.conflict_facts : facts));
  // An index that is no longer current is ignored, and the rules then read the whole fact list.
  PlacementFeasibilityIndex* index = checks_.index_is_current(inputs.index) ? inputs.index : nullptr;
  // A judgement of every lesson reads each rule's lessons through the index of its targets.
  std::optional<RuleTargetFacts> by_target;
  if (inputs.rule_scope_facts == nullptr) by_target.emplace(project, facts);
  for (const TimetableRule& rule : checks_.derivations.effective_rules(project)) {
    // Student conflict groups were judged above over their own fact list, so the rule loop passes
    // over that type.
    if (!realtime_rule_type(rule.rule_type) || rule.rule_type == u"student_conflict_groups_not_same_time") continue;
    if (!inputs.whole_plan_rules && is_whole_plan_rule_type(rule.rule_type)) continue;
    const Facts* evaluated = &facts;
    Facts narrowed;
    if (by_target) {
      // Without a candidate list for the rule, the evaluation stays on all the facts.
      if (const Facts* candidates = by_target->candidates(rule)) evaluated = candidates;
    } else {
      Facts matching;
      for (const PlacementFact* fact : *inputs.rule_scope_facts) {
        if (rule_matches_fact_scope(project, rule, *fact)) matching.push_back(fact);
      }
      // A rule that covers none of the scope facts is not evaluated at all.
      if (matching.empty()) continue;
      if (index != nullptr) {
        FactsByCard collected;
        for (const PlacementFact* fact : matching) collected.add_all(index->candidate_preview_facts_for_rule(rule, *fact));
        // The matching facts go in themselves too, so the rule sees the added lessons beside
        // whatever the index returned for them.
        collected.add_all(matching);
        narrowed = collected.take();
        evaluated = &narrowed;
      }
    }
    // With false, linked lessons of which only some are placed count as a finding (see
    // linked_lesson_issues).
    append(issues, checks_.rule_checks.evaluate_rule(project, *evaluated, rule, false));
  }
  return issues;
}

std::vector<CheckIssue> ProjectChangePreviews::preview_baseline_issues(const std::vector<PlacementFact>* facts) {
  if (facts == nullptr) return realtime_issues(checks_.projects.project());
  const Facts pointers = pointers_to(*facts);
  return realtime_issues(checks_.projects.project(), {.facts = &pointers});
}

// The baseline is computed afresh on each call, so a call costs two full check runs. Suppressions
// are those of the live project, not of the candidate.
std::vector<CheckIssue> ProjectChangePreviews::preview_project_issues(const ProjectAggregate& candidate,
                                                             DailyMinimum daily_minimum) {
  const std::vector<CheckIssue> baseline = realtime_issues(checks_.projects.project());
  return introduced_or_worsened_issues(baseline, realtime_issues(candidate), checks_.projects.project().issue_suppressions,
                                       daily_minimum);
}

PlacementPreview ProjectChangePreviews::preview_project_change(const ProjectAggregate& candidate) {
  return preview_of_issues(preview_project_issues(candidate, DailyMinimum::Skipped));
}

PlacementPreview ProjectChangePreviews::preview_placement_snapshot(const std::vector<Placement>& placements) {
  ProjectAggregate candidate = checks_.projects.project();
  candidate.placements = placement_map(placements);
  return preview_project_change(candidate);
}

// Unlike preview_placement_snapshot, this makes no comparison: findings the live project already
// has are reported as well, apart from the suppressed ones.
PlacementPreview ProjectChangePreviews::evaluate_placement_snapshot(const std::vector<Placement>& placements) {
  ProjectAggregate candidate = checks_.projects.project();
  candidate.placements = placement_map(placements);
  std::vector<CheckIssue> kept;
  for (CheckIssue& issue : realtime_issues(candidate)) {
    if (!checks_.projects.project().issue_suppressions.contains(issue.fingerprint)) kept.push_back(std::move(issue));
  }
  return preview_of_issues(kept);
}

// An unknown card gives an empty preview. The candidate is stored under card_id, and the card's
// placement stays as it is.
PlacementPreview ProjectChangePreviews::preview_card_change(const QString& card_id, const LessonCard& candidate_card) {
  if (!checks_.projects.project().lesson_cards.contains(card_id)) return {};
  ProjectAggregate candidate = checks_.projects.project();
  candidate.lesson_cards.insert_or_assign(card_id, candidate_card);
  return preview_project_change(candidate);
}

// Unknown cards are skipped; when none is known, the checks do not run and the preview is empty.
PlacementPreview ProjectChangePreviews::preview_card_changes(const std::vector<LessonCard>& candidates) {
  ProjectAggregate candidate = checks_.projects.project();
  bool changed = false;
  for (const LessonCard& card : candidates) {
    if (!checks_.projects.project().lesson_cards.contains(card.id)) continue;
    candidate.lesson_cards.insert_or_assign(card.id, card);
    changed = true;
  }
  return changed ? preview_project_change(candidate) : PlacementPreview{};
}

// Replaces one set of cards by another. With before ids a and b and candidates b and c, a
// disappears with its placement, b keeps its live placement in its new form, and c comes in
// unplaced unless the live project already places it.
PlacementPreview ProjectChangePreviews::preview_teaching_task_change(const QStringList& before_ids,
                                                            const std::vector<LessonCard>& candidates) {
  QStringList before;
  for (const QString& id : before_ids) {
    if (!before.contains(id)) before << id;
  }
  if (before.isEmpty()) return {};
  const ProjectAggregate& live = checks_.projects.project();
  ProjectAggregate candidate = live;
  for (const QString& id : before) {
    candidate.lesson_cards.erase(id);
    candidate.placements.erase(id);
  }
  for (const LessonCard& card : candidates) {
    candidate.lesson_cards.insert_or_assign(card.id, card);
    // The placement is read from the live project because the loop above has erased it from the
    // candidate.
    if (const Placement* placement = live.placements.find(card.id)) candidate.placements.insert_or_assign(card.id, *placement);
  }
  return preview_project_change(candidate);
}

PlacementPreview ProjectChangePreviews::preview_card_removal(const QString& card_id) {
  if (!checks_.projects.project().lesson_cards.contains(card_id)) return {};
  ProjectAggregate candidate = checks_.projects.project();
  candidate.lesson_cards.erase(card_id);
  // The placement must go with the card, or the candidate would place a card it does not hold.
  candidate.placements.erase(card_id);
  return preview_project_change(candidate);
}

std::vector<CheckIssue> ProjectChangePreviews::preview_added_placement_issues(const ProjectAggregate& candidate,
                                                                     const QStringList& added_ids,
                                                                     const AddedPlacementContext& context) {
  const ProjectAggregate& live = checks_.projects.project();
  const QStringList added = sorted_distinct(added_ids);
  // The short path holds only if every id is unplaced in the live project and placed in the
  // candidate. One id that fails this, or an empty list, sends the whole change to the full
  // comparison.
  const bool add_only = !added.isEmpty() && std::none_of(added.begin(), added.end(), [&](const QString& id) {
    return live.placements.contains(id) || !candidate.placements.contains(id);
  });
  if (!add_only) return preview_project_issues(candidate, DailyMinimum::Skipped);

  std::vector<PlacementFact> built;
  Facts facts;
  if (context.existing_facts != nullptr) {
    built.reserve(added.size());
    // at() finds each id because add_only has checked it. The vector is filled completely before
    // pointers to its elements are taken.
    for (const QString& id : added) built.push_back(placement_fact(candidate, id, candidate.placements.at(id)));
    facts = pointers_to(*context.existing_facts);
    for (const PlacementFact& fact : built) facts.push_back(&fact);
  } else {
    built = placement_facts(candidate);
    facts = pointers_to(built);
  }
  const QSet<QString> added_set(added.begin(), added.end());
  Facts added_facts;
  if (context.existing_facts != nullptr) {
    // The live facts hold none of the added cards, which are unplaced there: the added facts
    // are the built ones, and the school's facts need not be walked per trial.
    for (const PlacementFact& fact : built) {
      if (fact.card) added_facts.push_back(&fact);
    }
  } else {
    for (const PlacementFact* fact : facts) {
      if (fact->card && added_set.contains(fact->card->id)) added_facts.push_back(fact);
    }
  }

  // The added facts decide which rules run, while the facts to judge remain the whole list unless
  // an index narrows them.
  RealtimeIssueInputs inputs{.facts = &facts, .rule_scope_facts = &added_facts, .whole_plan_rules = false};
  Facts builtin_facts;
  Facts conflict_facts;
  // With a current index, the built-in checks read only the facts overlapping an added lesson, and
  // the conflict checks only the partners of the added cards. The added facts join both lists.
  if (checks_.index_is_current(context.index)) {
    FactsByCard neighbours;
    for (const PlacementFact* fact : added_facts) neighbours.add_all(context.index->overlap_candidates(*fact));
    neighbours.add_all(added_facts);
    builtin_facts = neighbours.take();
    FactsByCard partners;
    for (const QString& id : added) partners.add_all(context.index->student_conflict_facts_for_card(id));
    partners.add_all(added_facts);
    conflict_facts = partners.take();
    inputs.builtin_facts = &builtin_facts;
    inputs.conflict_facts = &conflict_facts;
    inputs.index = context.index;
  }
  std::vector<TeacherOccurrence> occurrences;
  const bool indexed_occurrences = context.occurrences_from_index && context.index != nullptr;
  if (indexed_occurrences || context.existing_occurrences != nullptr) {
    Facts ordered_added;
    for (const PlacementFact& fact : built) {
      if (fact.card && added_set.contains(fact.card->id)) ordered_added.push_back(&fact);
    }
    std::sort(ordered_added.begin(), ordered_added.end(), [](const PlacementFact* a, const PlacementFact* b) {
      return code_point_less(a->card->id, b->card->id);
    });
    const std::vector<TeacherOccurrence> added_occurrences = teacher_occurrences(candidate, ordered_added);
    // Travel is judged among the lessons of one teacher on one weekday of one week, so only live
    // occurrences under a key that an added lesson touches are collected. The added occurrences
    // then complete those days.
    std::set<PlacementFeasibilityIndex::TravelKey> touched;
    for (const TeacherOccurrence& occurrence : added_occurrences) {
      touched.insert({occurrence.teacher_id, occurrence.weekday, occurrence.effective_week});
    }
    if (indexed_occurrences) {
      occurrences = context.index->travel_occurrences_under(touched);
    } else {
      for (const TeacherOccurrence& occurrence : *context.existing_occurrences) {
        if (touched.contains({occurrence.teacher_id, occurrence.weekday, occurrence.effective_week})) {
          occurrences.push_back(occurrence);
        }
      }
    }
    occurrences.insert(occurrences.end(), added_occurrences.begin(), added_occurrences.end());
    inputs.travel_occurrences = &occurrences;
  }

  std::vector<CheckIssue> kept;
  for (CheckIssue& issue : realtime_issues(candidate, inputs)) {
    if (live.issue_suppressions.contains(issue.fingerprint)) continue;
    // There is no baseline to subtract, so a finding counts as brought in by the change when it
    // names an added card, either among its lessons or among its affected ids.
    const bool names_added = std::any_of(added.begin(), added.end(), [&issue](const QString& id) {
      return issue.lesson_card_ids.contains(id) || issue.affected_ids.contains(id);
    });
    if (names_added) kept.push_back(std::move(issue));
  }
  sort_issues(kept);
  return kept;
}

}  // namespace zorvek
