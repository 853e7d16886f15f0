/*
 * Turns a run's budget hints into a complete set of search limits. The hints are first read as a
 * planning depth, from the hard time limit or from words in a folded key, and the depth then
 * selects one preset. A budget that names no depth yields no strategy. Construction takes a second
 * lookup: a strategy names the depth whose preset drives that phase.
 */
#include "application/planning/workspace/planner_strategy.h"

#include "domain/folded_text.h"

#include <initializer_list>
#include <stdexcept>

namespace zorvek {

namespace {

// Only the first non-empty field counts, even when it names no depth: strategy "foo" with name
// "quick" gives "foo", and "quick" is never looked at. An empty string is passed over like a
// missing field.
QString budget_key(const PlannerBudgetHints& budget) {
  for (const std::optional<QString>* field : {&budget.strategy, &budget.identifier, &budget.name}) {
    if (*field && !(*field)->isEmpty()) return accent_folded_text(**field);
  }
  return {};
}

// The needles must be written in lower case without accents, because the key they are matched
// against is already folded: "mely" is what finds "mély".
bool contains_any(const QString& key, std::initializer_list<QStringView> needles) {
  for (QStringView needle : needles) {
    if (key.contains(needle)) return true;
  }
  return false;
}

}  // namespace

// The presets: every difference between the depths inside the searches is set here and nowhere
// else; which phases a depth runs, and their time, its pipeline sets (engine/depth_pipelines.h).

PlannerStrategy PlannerStrategy::quick() {
  // The initialisers must keep the declaration order of the fields. A field left out here would
  // silently take its default, often 0 or false, so a new field needs a value in quick, normal and
  // deep.
  return {.identifier = QStringLiteral("quick"), .depth = PlanningDepth::Quick,
          .valid_candidate_limit = 2, .target_evaluation_limit = 32,
          .single_repair_limit = 1, .two_step_repair_limit = 0, .quality_passes = 0, .solver_workers = 1,
          .global_repair_time_limit_s = 20.0,
          .construction_depth = PlanningDepth::Quick, .frontier_branch_width = 4, .frontier_nogood_limit = 2048,
          .normal_deferred_repair = false, .deep_deferred_repair = false,
          .global_construction = false, .whole_timetable_coverage = false, .coverage_neighbourhood_cards = 100,
          .partial_rescue_budget = 64,
          .wide_after_source_compaction = true, .after_source_size_order = false,
          .class_day_shift_limit = 4, .class_swap_tries = 8, .class_swap_accepts = 4,
          .wide_profile_neighbourhoods = false, .daily_balance_tries = 96, .daily_balance_accepts = 12,
          .teacher_gap_tries = 400,
          .deep_relocation_stages = false, .partial_rescue_relocation_stages = 1,
          .relocations_end_unchanged = false, .relocation_stage_ends_unchanged = false, .move_stages = 1, .parallel_searches = 3};
}

// The values do not all grow with depth: wide_after_source_compaction is on in quick and deep but
// off here, and relocations_end_unchanged is on only here. The frontier limits 6 and 8192 take
// effect in construction under a deep run, since a normal run constructs with the quick preset's 4
// and 2048.
PlannerStrategy PlannerStrategy::normal() {
  return {.identifier = QStringLiteral("normal"), .depth = PlanningDepth::Normal,
          .valid_candidate_limit = 5, .target_evaluation_limit = 64,
          .single_repair_limit = 8, .two_step_repair_limit = 4, .quality_passes = 1, .solver_workers = 4,
          .global_repair_time_limit_s = 20.0,
          .construction_depth = PlanningDepth::Quick, .frontier_branch_width = 6, .frontier_nogood_limit = 8192,
          .normal_deferred_repair = true, .deep_deferred_repair = false,
          .global_construction = false, .whole_timetable_coverage = true, .coverage_neighbourhood_cards = 240,
          .partial_rescue_budget = 512,
          .wide_after_source_compaction = false, .after_source_size_order = false,
          .class_day_shift_limit = 8, .class_swap_tries = 24, .class_swap_accepts = 8,
          .wide_profile_neighbourhoods = false, .daily_balance_tries = 96, .daily_balance_accepts = 12,
          .teacher_gap_tries = 2000,
          .deep_relocation_stages = false, .partial_rescue_relocation_stages = 2,
          .relocations_end_unchanged = true, .relocation_stage_ends_unchanged = false, .move_stages = 2, .parallel_searches = 3};
}

PlannerStrategy PlannerStrategy::deep() {
  return {.identifier = QStringLiteral("deep"), .depth = PlanningDepth::Thorough,
          .valid_candidate_limit = 10, .target_evaluation_limit = 128,
          .single_repair_limit = 24, .two_step_repair_limit = 12, .quality_passes = 3, .solver_workers = 6,
          .global_repair_time_limit_s = 90.0,
          .construction_depth = PlanningDepth::Normal, .frontier_branch_width = 6, .frontier_nogood_limit = 8192,
          .normal_deferred_repair = true, .deep_deferred_repair = true,
          .global_construction = true, .whole_timetable_coverage = true, .coverage_neighbourhood_cards = 240,
          .partial_rescue_budget = 1024,
          .wide_after_source_compaction = true, .after_source_size_order = true,
          .class_day_shift_limit = 16, .class_swap_tries = 96, .class_swap_accepts = 24,
          .wide_profile_neighbourhoods = true, .daily_balance_tries = 240, .daily_balance_accepts = 40,
          .teacher_gap_tries = 8000,
          .deep_relocation_stages = true, .partial_rescue_relocation_stages = 3,
          .relocations_end_unchanged = false, .relocation_stage_ends_unchanged = true, .move_stages = 4, .parallel_searches = 3};
}

PlannerStrategy PlannerStrategy::very_deep() {
  // Whatever is not overwritten below follows deep, so a change there also reaches this preset:
  // quality_passes rises from 3 to 5, while move_stages stays 4 and construction_depth stays
  // Normal.
  PlannerStrategy strategy = deep();
  strategy.valid_candidate_limit = 16;
  strategy.target_evaluation_limit = 192;
  strategy.single_repair_limit = 40;
  strategy.two_step_repair_limit = 24;
  strategy.quality_passes = 5;
  strategy.solver_workers = 8;
  strategy.global_repair_time_limit_s = 240.0;
  // The copy carries Thorough, so the depth must be replaced for the strategy to report the one it
  // was chosen for. The identifier remains "deep", which leaves depth to tell the two apart.
  strategy.depth = PlanningDepth::VeryThorough;
  return strategy;
}

std::optional<PlanningDepth> planning_depth(const PlannerBudgetHints& budget) {
  const QString key = budget_key(budget);
  const double hard_limit = budget.hard_time_limit_s.value_or(0.0);
  // The time limit overrides the key: 600 seconds with "quick" is very thorough, 599 with "quick"
  // is quick. This test must also precede the next one, because "very deep" contains "deep" as
  // well.
  if (hard_limit >= VERY_THOROUGH_MIN_HARD_LIMIT_S || contains_any(key, {u"very", u"nagyon"})) {
    return PlanningDepth::VeryThorough;
  }
  if (contains_any(key, {u"deep", u"thorough", u"alapos", u"mely"})) return PlanningDepth::Thorough;
  if (contains_any(key, {u"quick", u"gyors"})) return PlanningDepth::Quick;
  // An empty key gets here only when the hard limit is missing or below the threshold.
  if (key.isEmpty() || key.contains(u"normal")) return PlanningDepth::Normal;
  return std::nullopt;
}

PlannerStrategy PlannerStrategy::for_depth(PlanningDepth depth) {
  // With no default case, compilers can warn when a new depth lacks a branch. The throw below is
  // reached only by a value outside the enumerators.
  switch (depth) {
    case PlanningDepth::Quick:
      return quick();
    case PlanningDepth::Normal:
      return normal();
    case PlanningDepth::Thorough:
      return deep();
    case PlanningDepth::VeryThorough:
      return very_deep();
  }
  throw std::logic_error("Unknown planning depth.");
}

std::optional<PlannerStrategy> PlannerStrategy::from_budget(const PlannerBudgetHints& budget) {
  const std::optional<PlanningDepth> depth = planning_depth(budget);
  // An unknown name alone ends here, but the same name with a hard limit of 900 seconds still gets
  // the very deep preset.
  if (!depth) return std::nullopt;
  return for_depth(*depth);
}

PlannerStrategy PlannerStrategy::construction_strategy() const {
  // The lookup goes one step and is not repeated: deep gives the normal preset itself, not the
  // quick one that normal names for its own construction.
  return for_depth(construction_depth);
}

}  // namespace zorvek
