#include "application/planning/engine/finishing_phases.h"

#include "application/planning/engine/compaction_phase.h"
#include "application/planning/engine/daily_balance_phase.h"
#include "application/planning/engine/deferred_card_repair.h"
#include "application/planning/engine/ejection_repair.h"
#include "application/planning/engine/global_coverage.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/quality_phase.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/rooms/room_assignment.h"
#include "application/planning/units/compound_layouts.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>

namespace zorvek {

int partial_rescue_limit(const PlannerStrategy& strategy, int affected_profiles) {
  return std::max(8, strategy.partial_rescue_budget / std::max(1, affected_profiles));
}

namespace {

// How far the coverage repair reaches in a round of placing what a plan left out: the
// neighbourhood size and the solve limit of each neighbourhood, as factors of the run's own.
struct CoverageReach {
  double cards_factor = 1.0;
  double time_factor = 1.0;
};
// A round that places nothing hands the next one a further reach: a neighbourhood whose cards
// found no place in its first short solve may find one in a longer solve, or with more of its
// competitors freed (the strategy's repair limit still bounds each solve). A round at the last
// reach that places nothing ends the placing, and the partial plan's quality gets the rest.
constexpr std::array<CoverageReach, 3> PLACING_REACHES{{{1.0, 1.0}, {1.0, 4.0}, {1.5, 10.0}}};
// The most rounds of placing, for runs without a deadline: each round that places a card
// stays at its reach.
constexpr int MOST_PLACING_ROUNDS = 12;

}  // namespace

void FinishingPhases::run_global_attempt(FinishingRun& run) {
  if (options_.global_attempt) options_.global_attempt(planner_, run);
}

void FinishingPhases::run_deep_repair(FinishingRun& run) {
  if (!options_.improve_quality || !strategy_.deep_deferred_repair || planner_.stop_requested()) return;
  for (const QString& profile : run.profile_order) {
    if (planner_.stop_requested()) break;
    planner_.activate_profile(profile);
    run.deferred_by_profile.set(
        profile, DeferredCardRepair(planner_).repair_deferred(profile, run.deferred_by_profile.cards(profile),
                                                              run.state, /*deep_only=*/true));
  }
}

void FinishingPhases::place_what_is_left(FinishingRun& run, const PlacingSettings& settings,
                                         const EjectionSettings& ejection) {
  const PastStateBudget repair(planner_);
  ConstructionState& state = run.state;
  const auto placed = [&] { return static_cast<qsizetype>(state.assignments.size()); };
  const auto incomplete = [&] {
    return !state.assignments.empty() && placed() < run.schedulable_ids.size() && !planner_.stop_requested();
  };
  // The coverage repair at a reach: the neighbourhood size and solve limit the run was given,
  // widened by the reach's factors, and given back afterwards.
  const auto cover_at = [&](const CoverageReach& reach) {
    const std::optional<int> given_cards = options_.coverage_neighbourhood_limit;
    const double given_seconds = options_.coverage_neighbourhood_time_limit_s;
    const auto give_back = qScopeGuard([&] {
      options_.coverage_neighbourhood_limit = given_cards;
      options_.coverage_neighbourhood_time_limit_s = given_seconds;
    });
    options_.coverage_neighbourhood_limit = static_cast<int>(
        std::lround(given_cards.value_or(strategy_.coverage_neighbourhood_cards) * reach.cards_factor));
    options_.coverage_neighbourhood_time_limit_s = given_seconds * reach.time_factor;
    GlobalCoverage(planner_).improve_global_coverage(run.schedulable_ids, state.assignments, state.deferrals,
                                                     run.deferred_by_profile, state.completed, state.total,
                                                     settings.coverage_share);
  };
  std::size_t reach = 0;
  for (int round = 0; round < MOST_PLACING_ROUNDS && reach < PLACING_REACHES.size() && incomplete(); ++round) {
    const qsizetype before = placed();
    EjectionRepair(planner_).repair_by_ejection(run.schedulable_ids, state.assignments, state.deferrals,
                                                run.deferred_by_profile, state.completed, state.total, ejection);
    if (incomplete()) cover_at(PLACING_REACHES[reach]);
    // A short run has no time for more than the first round, and a stage that a deeper one
    // follows hands over once a round places nothing.
    if (!settings.repeated_rounds) break;
    if (placed() <= before && options_.deeper_stage_follows) break;
    if (placed() <= before) ++reach;
  }
}

void FinishingPhases::begin_quality(FinishingRun& run) {
  if (quality_start_) return;
  ConstructionState& state = run.state;
  const ProjectAggregate& project = session_.project();
  // A complete usable incumbent: every eligible card placed, nothing deferred or waiting.
  QSet<QString> assigned;
  for (const PlannedAssignment& assignment : state.assignments) assigned.insert(assignment.lesson_id);
  bool any_eligible = false;
  bool every_eligible_assigned = true;
  for (const QString& id : run.requested) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr || card->is_locked) continue;
    any_eligible = true;
    every_eligible_assigned = every_eligible_assigned && assigned.contains(id);
  }
  const bool complete = any_eligible && state.deferrals.empty() && every_eligible_assigned &&
                        run.deferred_by_profile.all_empty();
  // What the room-safety check falls back to: the plan as construction and coverage left it.
  // A partial plan that a deeper stage goes on from is handed over as it is.
  quality_start_ = QualityStart{.complete = complete,
                                .hands_over = !complete && options_.deeper_stage_follows,
                                .room_safe_placements = session_.placements(),
                                .room_safe_assignments = state.assignments};
  if (options_.improve_quality && complete && options_.begin_quality_phase &&
      !(options_.is_cancelled && options_.is_cancelled())) {
    planner_.report(state.total, state.total, stage_texts::FIRST_COMPLETE_PLAN_STAGE);
    options_.begin_quality_phase();
    planner_.report(state.total, state.total, stage_texts::FINE_TUNING_STAGE);
  }
}

bool FinishingPhases::improves_complete_plan(FinishingRun& run) {
  begin_quality(run);
  return options_.improve_quality && quality_start_->complete && !planner_.stop_requested();
}

void FinishingPhases::rescue_partial_plan(FinishingRun& run, const QualitySettings& settings) {
  begin_quality(run);
  ConstructionState& state = run.state;
  if (!options_.improve_quality || quality_start_->complete || quality_start_->hands_over ||
      state.assignments.empty() || planner_.stop_requested()) {
    return;
  }
  QStringList affected;
  for (const QString& profile : run.profile_order) {
    const bool holds = std::any_of(state.assignments.begin(), state.assignments.end(),
                                   [&](const PlannedAssignment& record) { return record.profile_id == profile; });
    if (holds) affected.push_back(profile);
  }
  const int limit = partial_rescue_limit(strategy_, static_cast<int>(affected.size()));
  planner_.report(static_cast<int>(state.assignments.size()), state.total, stage_texts::PARTIAL_PLAN_GAPS_STAGE);
  for (const QString& profile : affected) {
    if (planner_.stop_requested()) break;
    planner_.activate_profile(profile);
    QualityPhase(planner_).improve_profile_quality(settings, profile, state.assignments, state.total,
                                                   /*partial_rescue=*/true, limit);
  }
}

void FinishingPhases::compact(FinishingRun& run, const SearchSlice& slice) {
  begin_quality(run);
  ConstructionState& state = run.state;
  if (!options_.improve_quality || quality_start_->hands_over || state.assignments.empty()) return;
  const PastStateBudget compiled_search(planner_);
  if (!planner_.stop_requested()) {
    CompactionPhase(planner_).improve_compactness(run.schedulable_ids, state.assignments, state.total, slice);
  }
}

void FinishingPhases::balance_days(FinishingRun& run, const DailyBalanceSettings& settings) {
  if (improves_complete_plan(run)) {
    DailyBalancePhase(planner_).improve_global_daily_balance(run.state.assignments, run.state.total, settings);
  }
}

void FinishingPhases::compact_after_source(FinishingRun& run) {
  if (improves_complete_plan(run)) {
    CompactionPhase(planner_).compact_after_source_activities(run.state.assignments, run.state.total);
  }
}

void FinishingPhases::improve_profiles(FinishingRun& run, const QualitySettings& settings) {
  begin_quality(run);
  if (!options_.improve_quality || !quality_start_->complete) return;
  for (const QString& profile : run.profile_order) {
    if (planner_.stop_requested()) break;
    planner_.activate_profile(profile);
    QualityPhase(planner_).improve_profile_quality(settings, profile, run.state.assignments, run.state.total);
  }
}

// Room safety: rooms are assigned only when the plan is applied, so a plan whose placed
// lessons could not all get a room falls back to the construction result, whether or not
// the run was stopped.
void FinishingPhases::keep_rooms_safe(FinishingRun& run) {
  begin_quality(run);
  if (!session_.assign_rooms) return;
  if (!has_active_room(session_.project())) return;
  QStringList roomless;
  for (const auto& [id, placement] : session_.project().placements) {
    const LessonCard* card = session_.project().lesson_cards.find(id);
    if (card != nullptr && card->planning_enabled && card->all_room_ids().isEmpty()) roomless.push_back(id);
  }
  std::sort(roomless.begin(), roomless.end(), code_point_less);
  if (batch_candidate_rooms_feasible(session_, session_.project(), roomless)) return;
  session_.restore_placements(quality_start_->room_safe_placements);
  run.state.assignments = quality_start_->room_safe_assignments;
}

}  // namespace zorvek
