#include "application/planning/engine/compaction_phase.h"

#include "application/planning/engine/after_source_compaction.h"
#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_planning_problem.h"
#include "application/planning/engine/compiled_problem_cache.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/stage_texts.h"
#include "domain/deterministic_random.h"

#include <QSet>

#include <algorithm>
#include <chrono>

namespace zorvek {

namespace {

// The walks that the check may refuse: each after the first keeps the cards named in the
// earlier walks' new errors in place.
constexpr int COMPACTNESS_ROUNDS = 3;

}  // namespace

void CompactionPhase::improve_compactness(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments,
                                          int total, const SearchSlice& slice) {
  // A regeneration that starts from the cards' former places is judged by how little it
  // changes besides what it places; this search trades places freely, so it stays out.
  if (!planner_.options().preferred_placements.empty() || planner_.stop_requested()) return;
  planner_.report(quality_moves::shown_count(assignments, total), total, stage_texts::COMPACTNESS_STAGE);
  const std::optional<CompiledPlanningProblem> problem = compile_planning_problem(planner_.compiled_problems(), planner_, frontier_ids);
  if (!problem || planner_.stop_requested()) return;
  const CompactnessModel model = planner_.compiled_problems().model(planner_);
  const double limit_s = slice.time_limit_s(problem->units.size(), time_left_s(planner_));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);

  RunUnits units = run_units(*problem, assignments);

  OrderedMap<QString, Placement> baseline = planner_.session().placements();
  const PlacementPreview entry = planner_.evaluate_whole_plan();
  const QSet<QString> allowed = preview_error_fingerprints(entry);
  PlanQualityKey incumbent = quality_moves::without_tie_break(planner_.authoritative_quality_key(entry));
  // Where the next walk begins: the plan as the last accepted walk left it (empty: as compiled).
  // A walk that settles before the time is up leaves the rest to another from there, with
  // another seed, as long as each finds a better plan.
  std::vector<int> starts;
  int refused = 0;
  for (int walk = 1; refused < COMPACTNESS_ROUNDS && std::chrono::steady_clock::now() < deadline; ++walk) {
    const CompactnessSearchResult found = compactness_search(
        *problem, model,
        {.iteration_limit = slice.iterations,
         .time_limit_s = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count(),
         .should_stop = [&] { return planner_.stop_signalled() || std::chrono::steady_clock::now() >= deadline; },
         .frozen = units.frozen,
         .seed = mixed_seed(static_cast<std::uint64_t>(walk), planner_.options().search_seed),
         .starts = starts});
    ++planner_.lns_neighborhoods;
    planner_.lns_states += found.iterations;
    if (!found.improved()) return;
    const std::vector<const CompiledUnit*> changed = apply_compiled_starts(planner_.session(), *problem, found.starts);
    const PlacementPreview plan = planner_.evaluate_whole_plan();
    if (errors_within(plan, allowed)) {
      const PlanQualityKey key = quality_moves::without_tie_break(planner_.authoritative_quality_key(plan));
      if (!(key < incumbent)) {
        planner_.session().restore_placements(baseline);
        return;
      }
      record_compiled_starts(*problem, changed, found.starts, stage_texts::COMPACTNESS_NOTE, assignments);
      ++planner_.lns_improvements;
      planner_.report(quality_moves::shown_count(assignments, total), total, stage_texts::COMPACTNESS_STAGE);
      incumbent = key;
      baseline = planner_.session().placements();
      starts = found.starts;
      continue;
    }
    // A rule the compiled form does not know refused it: the cards it names keep their place.
    bool newly_frozen = false;
    const QSet<QString> named = cards_named_in_errors(
        planner_.session().project(), plan, [&](const CheckIssue& issue) { return !allowed.contains(issue.fingerprint); });
    for (const QString& id : named) {
      const auto unit = units.unit_of.constFind(id);
      if (unit == units.unit_of.constEnd() || units.frozen[*unit]) continue;
      units.frozen[*unit] = 1;
      newly_frozen = true;
    }
    planner_.session().restore_placements(baseline);
    if (!newly_frozen || planner_.stop_requested()) return;
    ++refused;
  }
}

void CompactionPhase::compact_after_source_activities(std::vector<PlannedAssignment>& assignments, int total) {
  AfterSourceCompaction(planner_).compact_after_source_activities(assignments, total);
}

}  // namespace zorvek
