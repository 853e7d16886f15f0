#include "application/planning/engine/daily_balance_phase.h"

#include "application/planning/engine/assignment_records.h"
#include "application/planning/engine/global_student_gap_positions.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/exact/global_placement_solver.h"
#include "application/planning/units/global_candidate_domains.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

namespace {

constexpr int FIRST_ATTEMPT_LOAD_SPREAD = 2;
// The re-solve models the whole timetable and stops at its first complete plan, hinted with
// the current one. Every further solver worker holds a copy of that whole model with its own
// clauses, which on the largest schools took the run past a gigabyte, and finds the first
// plan hardly sooner.
constexpr int GLOBAL_BALANCE_WORKERS = 1;

}  // namespace

void DailyBalancePhase::improve_global_daily_balance(std::vector<PlannedAssignment>& assignments, int total,
                                                     const DailyBalanceSettings& settings) {
  if (planner_.stop_requested() || !planner_.options().global_solve) return;
  const ProjectAggregate& project = planner_.session().project();
  QSet<QString> run_cards;
  for (const PlannedAssignment& assignment : assignments) run_cards.insert(assignment.lesson_id);
  const auto locked = [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card != nullptr && card->is_locked;
  };
  QSet<QString> protected_cards;
  for (const QString& id : run_cards) {
    if (locked(id)) protected_cards.insert(id);
  }
  for (const CompoundPlanningComponent& component : planner_.principles().compound_graph().components) {
    const bool holds_run_card = std::any_of(component.card_ids.begin(), component.card_ids.end(),
                                            [&](const QString& id) { return run_cards.contains(id); });
    if (!holds_run_card) continue;
    const bool wholly_run = std::all_of(component.card_ids.begin(), component.card_ids.end(),
                                        [&](const QString& id) { return run_cards.contains(id); });
    const bool any_locked = std::any_of(component.card_ids.begin(), component.card_ids.end(), locked);
    if (!wholly_run || any_locked) {
      for (const QString& id : component.card_ids) protected_cards.insert(id);
    }
  }
  QStringList movable;
  for (const QString& id : run_cards) {
    if (!protected_cards.contains(id)) movable.push_back(id);
  }
  if (movable.size() < GLOBAL_FRONTIER_MIN_SIZE) return;
  // The model of a large plan is not even presolved within the attempt of a normal run, nor
  // within a thorough run's repair limit (on 760 and on 1,400 lessons nothing came back in
  // it, and on 1,400 the model took the run past a gigabyte); given the very thorough run's
  // minutes it searched the complete plan's whole timetable again for about 200 s and ended no
  // better than a thorough run. A complete large plan leaves that time to the quality passes.
  if (movable.size() > LARGE_GLOBAL_FRONTIER_LIMIT) return;
  std::sort(movable.begin(), movable.end(), code_point_less);

  const OrderedMap<QString, Placement> baseline = planner_.session().placements();
  const PlacementPreview before = planner_.evaluate_whole_plan();
  KeptPlan kept{.key = planner_.authoritative_quality_key(before),
                .allowed_errors = preview_error_fingerprints(before)};
  OrderedMap<QString, Placement> without = baseline;
  for (const QString& id : movable) without.erase(id);
  planner_.session().restore_placements(without);

  double attempt_limit = settings.attempt_s;
  // The model stops with the run: what it has not finished by the deadline it gives back.
  if (planner_.options().remaining_time_s) {
    if (const std::optional<double> remaining = planner_.options().remaining_time_s())
      attempt_limit = std::min(attempt_limit, *remaining);
  }
  const auto started = std::chrono::steady_clock::now();
  const auto cancelled = [this] { return planner_.options().is_cancelled && planner_.options().is_cancelled(); };
  std::map<QString, Placement> preferred;
  for (const auto& [id, placement] : baseline) preferred.emplace(id, placement);
  GlobalPlacementRequest request{
      .lesson_ids = movable,
      .is_cancelled = [this] { return planner_.stop_signalled(); },
      .progress = planner_.options().progress,
      .candidate_limit = global_candidate_limit(planner_.strategy()),
      .preferred_placements = std::move(preferred),
      .construction_time_limit_s = attempt_limit,
      .allow_partial = false,
      .search_workers = GLOBAL_BALANCE_WORKERS,
      .require_first_period_start = true,
      .allowed_student_gap_positions = mandatory_student_gap_positions(project),
      .maximum_student_daily_load_spread = FIRST_ATTEMPT_LOAD_SPREAD,
      .include_non_core_student_compactness = true,
      .first_complete_only = true};
  GlobalPlacementResult result = planner_.solve_globally(request, baseline);
  // A model that did not run (its solver failed) put the plan back already: no second try.
  if (result.used && !result.complete && !cancelled()) {
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double remaining = std::max(0.0, attempt_limit - spent);
    if (remaining >= settings.second_attempt_min_s) {
      request.maximum_student_daily_load_spread.reset();
      request.construction_time_limit_s = remaining;
      result = planner_.solve_globally(request, baseline);
    }
  }
  if (!result.complete || cancelled()) {
    planner_.session().restore_placements(baseline);
    return;
  }
  if (!planner_.keep_if_better(kept, baseline, TrialComparison::WholeKey)) return;
  for (const GlobalCandidate& candidate : result.candidates) {
    for (const GlobalMemberAssignment& member : candidate.members) {
      // The card keeps the teaching period the solve left it with in the session.
      PlannedAssignment record = solved_assignment(candidate, member, stage_texts::GLOBAL_BALANCE_NOTE);
      const Placement* placement = planner_.session().project().placements.find(member.lesson_id);
      if (placement != nullptr) record.teaching_period_id = placement->teaching_period_id;
      replace_assignment(assignments, record);
    }
  }
  ++planner_.lns_neighborhoods;
  ++planner_.lns_improvements;
  planner_.report(total, total, stage_texts::GLOBAL_BALANCE_STAGE);
}

}  // namespace zorvek
