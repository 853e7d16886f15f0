#include "application/planning/engine/ejection_repair.h"

#include "application/checks/check_type_labels.h"
#include "application/planning/engine/caller_deadline.h"
#include "application/planning/engine/check_reserve.h"
#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_planning_problem.h"
#include "application/planning/engine/compiled_problem_cache.h"
#include "application/planning/engine/ejection_search.h"
#include "application/planning/engine/ejection_take_backs.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/late_start_knock_on.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/recursive_placement.h"
#include "application/planning/engine/stage_texts.h"
#include "domain/deterministic_random.h"

#include <QHash>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

constexpr int EJECTION_ITERATION_LIMIT = 5'000'000;
// How many recursive placements a lone search runs one after the other before the walk.
constexpr int LONE_SEARCH_PLACEMENTS = 2;
// The recursive placements side by side share the cores the process may use with the run's
// other searches, at least one each.
int recursive_searches(int side_by_side_searches) {
  return std::clamp(QThread::idealThreadCount() / std::max(1, side_by_side_searches), 1, RECURSIVE_SEARCHES);
}

// The run's lists follow the accepted timetable: each changed unit's lesson that moved is
// recorded at its new start, and one that left the grid waits again.
void follow_accepted_timetable(const CompiledPlanningProblem& problem, const std::vector<const CompiledUnit*>& changed,
                               const std::vector<int>& starts, const OrderedMap<QString, Placement>& baseline,
                               const OrderedMap<QString, Placement>& proposed,
                               std::vector<PlannedAssignment>& assignments, std::vector<PlanningDeferral>& deferrals,
                               DeferredByProfile& deferred_by_profile, QSet<QString>& completed) {
  for (const CompiledUnit* unit : changed) {
    for (qsizetype k = 0; k < unit->lesson_ids.size(); ++k) {
      const QString& id = unit->lesson_ids[k];
      const Placement* now = proposed.find(id);
      const Placement* before = baseline.find(id);
      if (now != nullptr && before != nullptr && now->teaching_day_id == before->teaching_day_id &&
          now->bell_period_id == before->bell_period_id) {
        continue;
      }
      std::erase_if(assignments, [&](const PlannedAssignment& assignment) { return assignment.lesson_id == id; });
      if (now == nullptr) {
        completed.remove(id);
        deferred_by_profile.add(unit->profile_id, id);
        continue;
      }
      const int start = starts[static_cast<std::size_t>(unit - problem.units.data())];
      assignments.push_back({.lesson_id = id,
                             .profile_id = unit->profile_id,
                             .target = unit->starts[static_cast<std::size_t>(start)].cell,
                             .status = u"allowed"_s,
                             .message = stage_texts::EJECTION_NOTE,
                             .connection_label = unit->connection_label,
                             .connection_id = unit->identifier,
                             .teaching_period_id = unit->teaching_period_ids[static_cast<std::size_t>(k)]});
      completed.insert(id);
      deferred_by_profile.remove(id);
      std::erase_if(deferrals, [&](const PlanningDeferral& deferral) { return deferral.lesson_id == id; });
    }
  }
}

}  // namespace

void EjectionRepair::repair_by_ejection(const QStringList& frontier_ids,
                                        std::vector<PlannedAssignment>& assignments,
                                        std::vector<PlanningDeferral>& deferrals,
                                        DeferredByProfile& deferred_by_profile, QSet<QString>& completed,
                                        int total, const EjectionSettings& settings,
                                        bool whole_plan_rules_follow) {
  walk_clock_.ended_with_s.reset();
  if (planner_.stop_requested()) return;
  const OrderedMap<QString, Placement> baseline = session_.placements();
  const auto placed_frontier = [&](const OrderedMap<QString, Placement>& placements) {
    return static_cast<int>(std::count_if(frontier_ids.begin(), frontier_ids.end(),
                                          [&](const QString& id) { return placements.contains(id); }));
  };
  const int placed_before = placed_frontier(baseline);
  if (placed_before >= frontier_ids.size()) return;
  planner_.report(quality_moves::shown_count(assignments, total), total, stage_texts::EJECTION_STAGE);

  const CompiledPlanningProblem* problem = planner_.compiled_problems().problem(planner_, frontier_ids);
  if (!problem || planner_.stop_requested()) return;
  // The chains keep the limits that the walk after them mends slowest.
  const CompactnessModel& model = planner_.compiled_problems().model(planner_);
  // The chains and the walk share the time that the closing and the check after them, and a
  // round after a take-back, do not need. Each slice is a share of the caller's clock, the same
  // on any machine: under load the chains and the walk do less in it, as the check after them
  // takes longer.
  const CheckReserve reserve{
      .units = problem->units.size(),
      .repair_began_with_s = time_left_s(planner_).value_or(0.0),
      .longest_check_s = walk_clock_.longest_check_s};
  const auto time_before_check_s = [&]() -> std::optional<double> {
    const std::optional<double> remaining = time_left_s(planner_);
    if (!remaining) return std::nullopt;
    return reserve.time_before_check_s(*remaining);
  };
  // While a state leaves a unit off the grid or breaks a limit, the recursive placement that
  // keeps every limit places it again from that state, several seeds side by side. It
  // follows the chains, which place most units fast but break limits on the way, or the walk
  // that mends what the chains broke, where it leaves the state short.
  // Whether it placed every unit (keeping every limit, so).
  const auto place_recursively = [&](std::vector<int>& state) {
    if (settings.recursive_s <= 0.0 || planner_.stop_requested()) return false;
    const int searches = recursive_searches(planner_.options().side_by_side_searches);
    double limit_s = settings.recursive_s;
    if (const std::optional<double> left = time_before_check_s()) {
      limit_s = std::min(limit_s, *left * settings.recursive_share);
    }
    const CallerDeadline recursion_end(planner_, limit_s);
    const RecursivePlacementResult placed = recursive_placement(
        *problem, model, state, [&] { return planner_.stop_signalled() || recursion_end.passed(); },
        mixed_seed(++walk_clock_.placements, planner_.options().search_seed), searches);
    planner_.lns_states += placed.steps;
    if (placed.complete()) state = placed.starts;
    return placed.complete();
  };

  double limit_s = settings.chains_s;  // a short slice, so that the phases after it keep their time
  if (const std::optional<double> left = time_before_check_s()) {
    limit_s = std::min(limit_s, *left * settings.chains_share);
  }
  const CallerDeadline chains_end(planner_, limit_s);
  const EjectionSearchResult found = ejection_search(
      *problem, EJECTION_ITERATION_LIMIT, [&] { return planner_.stop_signalled() || chains_end.passed(); },
      mixed_seed(/*base=*/1, planner_.options().search_seed), model);
  planner_.lns_states += found.iterations;
  std::vector<int> starts = found.starts;
  // A lone search has the cores for several placements side by side, which on a school of few
  // units place the last ones faster than the walk mends the chains' days; one that did not
  // finish says little of the next, with other seeds, which goes before the walk too. Where
  // several searches share the cores, each is one seed already, and the walk, far cheaper per
  // step on a large school, goes first.
  bool kept = keeps_every_limit(*problem, model, starts);
  if (planner_.options().side_by_side_searches <= 1) {
    for (int attempt = 0; attempt < LONE_SEARCH_PLACEMENTS && !kept; ++attempt) kept = place_recursively(starts);
  }
  if (!kept && !planner_.stop_requested()) {
    const double walk_s = settings.walk.time_limit_s(problem->units.size(), time_before_check_s());
    const CallerDeadline walk_end(planner_, walk_s);
    // First the days are mended with every unit kept on the grid, which is quick while many
    // days are broken; the walk that may push units off places what that leaves off the grid.
    // Once every unit is on it, that walk only wanders around what the first could not mend
    // and the check then takes back anyway, for the rest of the slice.
    for (const bool place_unplaced : {false, true}) {
      if (place_unplaced && std::find(starts.begin(), starts.end(), -1) == starts.end()) break;
      if (walk_end.passed() || planner_.stop_requested()) break;
      const CallerDeadline stage_end(planner_, place_unplaced ? walk_end.left_s() : walk_end.left_s() / 2);
      const CompactnessSearchResult walked = compactness_search(
          *problem, model,
          {.iteration_limit = settings.walk.iterations,
           .time_limit_s = stage_end.left_s(),
           .should_stop = [&] { return planner_.stop_signalled() || stage_end.passed(); },
           .seed = mixed_seed(++walk_clock_.walks, planner_.options().search_seed),
           .mandatory_only = true,
           .weigh_late_starts = has_mandatory_late_start_limit(session_.active_rules()),
           .place_unplaced = place_unplaced,
           .starts = starts});
      planner_.lns_states += walked.iterations;
      if (walked.improved()) starts = walked.starts;
      if (std::all_of(walked.after.begin(), walked.after.begin() + MANDATORY_TIER_COUNT, [](int v) { return v == 0; })) {
        break;
      }
    }
    if (!keeps_every_limit(*problem, model, starts)) place_recursively(starts);
  }
  walk_clock_.ended_with_s = time_left_s(planner_);
  int units_before = 0;
  for (const CompiledUnit& unit : problem->units) units_before += unit.placed_start >= 0;
  const int units_after = static_cast<int>(std::count_if(starts.begin(), starts.end(), [](int start) { return start >= 0; }));
  if (units_after <= units_before) return;

  // The search's timetable on the workspace, judged by the check service.
  const QSet<QString> allowed = preview_error_fingerprints(planner_.evaluate_whole_plan());
  std::vector<const CompiledUnit*> touched = apply_compiled_starts(session_, *problem, starts);
  const QSet<const CompiledUnit*> changed(touched.begin(), touched.end());
  QHash<QString, const CompiledUnit*> unit_of;  // every unit of the run, moved or not
  for (const CompiledUnit& unit : problem->units) {
    for (const QString& id : unit.lesson_ids) unit_of.insert(id, &unit);
  }
  const auto tolerated = [&](const CheckIssue& issue) {
    return allowed.contains(issue.fingerprint) || (whole_plan_rules_follow && is_whole_plan_rule_type(issue.check_type));
  };
  // A unit named in a new error leaves the grid; for a teacher's week over its days limit, only
  // the units on her days that cost the fewest lessons; for an error of lessons the search did
  // not move, the run's own of them.
  const auto take_back_named = [&] {
    const PlacementPreview preview = planner_.evaluate_whole_plan();
    if (std::all_of(preview.errors.begin(), preview.errors.end(), tolerated)) return TakeBackRound::Clean;
    const QHash<QString, QString> card_of_placement = cards_by_placement(session_.project());
    bool removed = false;
    for (const CheckIssue& issue : preview.errors) {
      if (tolerated(issue)) continue;
      const QStringList named = cards_named_in_error(issue, card_of_placement);
      const QStringList cards = ejection_take_backs(
          issue, named, session_.project().placements,
          [&](const QString& id) { return changed.contains(unit_of.value(id)); },
          [&](const QString& id) { return unit_of.contains(id); });
      for (const QString& id : cards) {
        const CompiledUnit* unit = unit_of.value(id);
        if (unit == nullptr) continue;
        if (!changed.contains(unit) && std::find(touched.begin(), touched.end(), unit) == touched.end()) {
          touched.push_back(unit);
        }
        for (const QString& member : unit->lesson_ids) {
          if (session_.project().placements.contains(member)) {
            removed = session_.move_lesson(member, std::nullopt, unit->profile_id, std::nullopt) || removed;
          }
        }
      }
    }
    if (!removed) return TakeBackRound::NothingToTakeBack;
    return placed_frontier(session_.placements()) > placed_before ? TakeBackRound::TookBack : TakeBackRound::NoGainLeft;
  };
  const bool clean = take_back_until_clean(problem->units.size(), take_back_named);
  const OrderedMap<QString, Placement> proposed = session_.placements();
  if (!clean || placed_frontier(proposed) <= placed_before) {
    session_.restore_placements(baseline);
    return;
  }

  follow_accepted_timetable(*problem, touched, starts, baseline, proposed, assignments, deferrals, deferred_by_profile,
                            completed);
  ++planner_.lns_improvements;
  planner_.report(quality_moves::shown_count(assignments, total), total,
         u"A cserés javítás után %1 óra van elhelyezve"_s.arg(assignments.size()));
}

}  // namespace zorvek
