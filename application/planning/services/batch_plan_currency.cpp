/*
 * Decides whether a computed plan or change set still fits the open project, and whether its
 * result may replace the project's placements. Both paths follow one pattern: compare what was
 * recorded with the project as it is now, put the recorded result on a private copy, validate and
 * check that copy, then answer. The helpers compare placements card by card, so lists must be in
 * card order before they are compared as a whole. Nothing here writes to the open project; a
 * refusal comes back as an empty or false result, while batch_plan_candidate lets a validation
 * error through to its caller.
 */
#include "application/planning/services/batch_plan_currency.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/timetable/profile_grid.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "fingerprints/semantic_project_fingerprint.h"

#include <QSet>

#include <algorithm>
#include <exception>
#include <map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

bool has_error(const std::vector<CheckIssue>& issues) {
  return std::any_of(issues.begin(), issues.end(), [](const CheckIssue& issue) { return issue.severity == u"error"; });
}

// The values point into the given vector, so the map must not outlive it. For a repeated card
// emplace keeps the first placement, whereas placement_map keeps the last.
std::map<QString, const Placement*, decltype(&code_point_less)> by_card(const std::vector<Placement>& placements) {
  std::map<QString, const Placement*, decltype(&code_point_less)> keyed(&code_point_less);
  for (const Placement& placement : placements) keyed.emplace(placement.lesson_card_id, &placement);
  return keyed;
}

OrderedMap<QString, Placement> placement_map(const std::vector<Placement>& placements) {
  OrderedMap<QString, Placement> map;
  for (const Placement& placement : placements) map.insert_or_assign(placement.lesson_card_id, placement);
  return map;
}

// The cards whose placement differs between the two lists, a missing one counting as a value.
QSet<QString> changed_cards(const std::vector<Placement>& before, const std::vector<Placement>& after) {
  const auto old_by_card = by_card(before);
  const auto new_by_card = by_card(after);
  QSet<QString> changed;
  // Two passes are needed: this one finds cards that moved or lost their placement, the next one
  // cards that gained one. With A at one cell before and at another after, and B present only
  // after, the result is A and B.
  for (const auto& [id, placement] : old_by_card) {
    const auto found = new_by_card.find(id);
    if (found == new_by_card.end() || !(*found->second == *placement)) changed.insert(id);
  }
  for (const auto& [id, placement] : new_by_card) {
    if (!old_by_card.contains(id)) changed.insert(id);
  }
  return changed;
}

}  // namespace

ChangeSetQualityKey change_set_quality_key(const TimetablePrinciplesEvaluator& principles,
                                           const PlacementPreview& evaluation, const std::vector<Placement>& placements) {
  return change_set_quality_key(evaluation, principles.plan_quality(placement_map(placements), evaluation.warnings));
}

ChangeSetQualityKey change_set_quality_key(const PlacementPreview& evaluation, const TimetablePlanQuality& quality) {
  // std::array compares from the first slot on, so a later slot counts only when all earlier ones
  // tie: a state with 1 error and no penalties ranks behind one with 0 errors and a student
  // penalty of 50. The first slot adds two sources, so 2 errors and 1 mandatory violation give 3.
  return {static_cast<int>(evaluation.errors.size()) + quality.principle_mandatory_violations,
          quality.unplaced_required_lessons,
          quality.severe_deviations,
          quality.student_penalty,
          quality.teacher_penalty,
          quality.room_travel_penalty,
          quality.recommended_penalty};
}

std::vector<Placement> ordered_placements(const ProjectAggregate& project) {
  return placements_by_card(project.placements);
}

bool batch_plan_is_current(const ProjectAggregate& project, const QString& viewed_profile_id,
                           const BatchPlacementPlan& plan) {
  if (plan.profile_id != viewed_profile_id) return false;
  // A plan that names no state was computed for none: it is stale, never current.
  if (plan.snapshot_fingerprint.isEmpty() || plan.snapshot_fingerprint != semantic_project_fingerprint(project)) {
    return false;
  }
  // Cards are compared by their whole value, so an edit to an expected card, or its removal, makes
  // the plan stale even if the placements stayed the same.
  for (const LessonCard& expected : plan.expected_cards) {
    const LessonCard* current = project.lesson_cards.find(expected.id);
    if (current == nullptr || !(*current == expected)) return false;
  }
  // A vector comparison depends on order; it holds because both sides are listed by card id.
  return ordered_placements(project) == plan.before_placements;
}

ProjectAggregate batch_plan_candidate(const ProjectAggregate& project, const BatchPlacementPlan& plan) {
  // The copy receives the complete after list in place of its own placements, so a card missing
  // from that list is unplaced in the candidate.
  ProjectAggregate candidate = project;
  candidate.placements = placement_map(plan.after_placements);
  candidate.validate();
  return candidate;
}

BatchPlacementPlan refresh_batch_plan_issues(CheckService& checks, const ProjectAggregate& project,
                                             const QString& viewed_profile_id, BatchPlacementPlan plan) {
  if (!batch_plan_is_current(project, viewed_profile_id, plan)) {
    // Empty issues on this path mean "not judged", not "no errors". A caller that reads the issues
    // as a verdict has to test currency itself, as batch_plan_ready_to_apply does first.
    plan.issues.clear();
    return plan;
  }
  plan.issues = checks.preview_project_issues(batch_plan_candidate(project, plan), DailyMinimum::Judged);
  return plan;
}

std::optional<BatchPlacementPlan> batch_plan_ready_to_apply(CheckService& checks, const ProjectAggregate& project,
                                                            const QString& viewed_profile_id,
                                                            const BatchPlacementPlan& plan) {
  try {
    // The stored issues are tested before the refresh because the refresh overwrites them; a plan
    // shown with an error stays refused even if the new check finds none.
    if (!batch_plan_is_current(project, viewed_profile_id, plan) || plan.items.empty() || has_error(plan.issues)) {
      return std::nullopt;
    }
    BatchPlacementPlan refreshed = refresh_batch_plan_issues(checks, project, viewed_profile_id, plan);
    if (has_error(refreshed.issues)) return std::nullopt;

    QSet<QString> expected;
    for (const LessonCard& card : refreshed.expected_cards) expected.insert(card.id);
    QSet<QString> item_cards;
    for (const BatchPlacementItem& item : refreshed.items) {
      // The set is filled while looping, so the second item for the same card is caught here.
      if (item_cards.contains(item.lesson_id) || !expected.contains(item.lesson_id)) return std::nullopt;
      const LessonCard* card = project.lesson_cards.find(item.lesson_id);
      if (card == nullptr || card->is_locked) return std::nullopt;
      item_cards.insert(item.lesson_id);
    }
    QSet<QString> placed_before;
    for (const Placement& placement : refreshed.before_placements) placed_before.insert(placement.lesson_card_id);
    QSet<QString> placed_after;
    for (const Placement& placement : refreshed.after_placements) placed_after.insert(placement.lesson_card_id);
    // The after cards must be exactly the earlier ones plus the items: with A and B placed before
    // and C as the item, only A, B and C pass. A dropped B or an extra D is refused. This compares
    // membership; the loop below compares positions.
    if (placed_after != (placed_before | item_cards)) return std::nullopt;
    // A plan places its items and nothing else: a card that is not one of them keeps its place.
    for (const QString& id : changed_cards(refreshed.before_placements, refreshed.after_placements)) {
      if (!item_cards.contains(id)) return std::nullopt;
    }

    const ProjectAggregate candidate = batch_plan_candidate(project, refreshed);
    for (const BatchPlacementItem& item : refreshed.items) {
      if (!candidate.schedule_profiles.contains(item.profile_id)) return std::nullopt;
      const Placement* placement = candidate.placements.find(item.lesson_id);
      if (placement == nullptr) return std::nullopt;
      // The period is compared only when the item names one; an item without it accepts the period
      // its placement has.
      if (item.teaching_period_id && placement->teaching_period_id != item.teaching_period_id) return std::nullopt;
      // The cell is worked out from the placement on the item's own profile grid, so the target
      // shown to the user and the placement that would be stored cannot disagree.
      const std::optional<GridCell> cell = ProfileGrid(candidate, item.profile_id).start_cell(*placement);
      if (!cell || !(*cell == item.target)) return std::nullopt;
    }
    return refreshed;
  } catch (const std::exception&) {
    // A plan whose placements no longer validate, or any other failure, is simply not applied.
    return std::nullopt;
  }
}

bool planning_change_set_acceptable(CheckService& checks, const ProjectAggregate& project,
                                    const PlanningChangeSet& change_set, const ChangeSetFingerprints& fingerprints) {
  try {
    if (semantic_project_fingerprint(project) != change_set.source_snapshot_fingerprint ||
        fingerprints.scope != change_set.scope_fingerprint ||
        fingerprints.protection != change_set.protection_fingerprint ||
        fingerprints.settings != change_set.settings_fingerprint) {
      return false;
    }
    // From here on the before list stands for the project's current placements, which lets the
    // later steps compare the two lists alone.
    if (ordered_placements(project) != change_set.before_placements) return false;
    QSet<QString> after_cards;
    for (const Placement& placement : change_set.after_placements) {
      // A repeated card has to be refused before placement_map runs, since that would silently
      // keep just the last of its placements.
      if (after_cards.contains(placement.lesson_card_id)) return false;
      after_cards.insert(placement.lesson_card_id);
    }
    for (const Placement& placement : change_set.before_placements) {
      if (!after_cards.contains(placement.lesson_card_id)) return false;
    }
    if (change_set.after_placements.size() < change_set.before_placements.size()) return false;

    QSet<QString> fixed(change_set.protected_card_ids.begin(), change_set.protected_card_ids.end());
    for (const QString& id : change_set.outside_fixed_card_ids) fixed.insert(id);
    // A locked card stays where it is, placed or not.
    for (const auto& [id, card] : project.lesson_cards) {
      if (card.is_locked) fixed.insert(id);
    }
    // Newly placed cards count as changed too, so a fixed card that was unplaced must remain
    // unplaced.
    for (const QString& id : changed_cards(change_set.before_placements, change_set.after_placements)) {
      if (fixed.contains(id)) return false;
    }

    ProjectAggregate candidate = project;
    candidate.placements = placement_map(change_set.after_placements);
    candidate.validate();
    const PlacementPreview after_evaluation = checks.evaluate_placement_snapshot(change_set.after_placements);
    const PlacementPreview before_evaluation = checks.evaluate_placement_snapshot(change_set.before_placements);
    // Errors in the result refuse it outright, even if the current state has just as many; the key
    // comparison below cannot excuse them.
    if (!after_evaluation.errors.empty()) return false;
    // Each state is measured on a project that holds it: a principle of the plan quality
    // reads the project's own placements.
    const TimetablePrinciplesEvaluator before_principles(project);
    const TimetablePrinciplesEvaluator after_principles(candidate);
    // Negating "before is smaller" lets a tie through: equal keys are accepted, and a result is
    // refused only when its key is larger. If the earlier slots tie, going from 2 unplaced lessons
    // to 3 is refused whatever the penalties gain.
    return !(change_set_quality_key(before_principles, before_evaluation, change_set.before_placements) <
             change_set_quality_key(after_principles, after_evaluation, change_set.after_placements));
  } catch (const std::exception&) {
    return false;
  }
}

QString planning_change_set_title(const PlanningChangeSet& change_set, const QString& command_text) {
  if (!command_text.isEmpty()) return command_text;
  return change_set.mode == PlanningMode::Optimisation ? u"Az órarend javított tervének alkalmazása"_s
                                            : u"Részleges órarend újratervezése"_s;
}

}  // namespace zorvek
