#pragma once

#include "application/planning/readiness/planning_preflight.h"
#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/services/search_control.h"
#include "application/planning/workspace/planner_progress.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorvek {

// Starting-timetable overlaps that a placement run leaves in place and reports instead of
// refusing to run.
inline const QSet<QString> PRESERVABLE_BASELINE_OVERLAP_TYPES{
    QStringLiteral("room_time_overlap"), QStringLiteral("teacher_time_overlap"),
    QStringLiteral("class_or_group_time_overlap")};

// The relations check of the cards a run places.
using PlanningPreflight = std::function<PlanningPreflightReport(const ProjectAggregate&, const QStringList& card_ids)>;

// What a placement run is given besides its snapshot. The progress callback is also called
// from the global solver's watcher thread; timed_phase_started on the run's thread.
struct FeasibilityRunOptions {
  SearchBudget budget = SearchBudget::normal();
  CancellationEvent cancel_event{};
  PlannerProgress progress{};
  PlanningClock clock = steady_planning_clock();
  std::function<void()> timed_phase_started{};
  // The ending of each depth as the run reaches it, shallowest first: a normal run reports its
  // quick stage and then itself. Called on the run's thread.
  std::function<void(const SearchBudget&, const FeasibilityResult&)> depth_ended{};
  // How many searches a stage runs side by side on a large school (none: its strategy's), still
  // bounded by the cores the process may use.
  std::optional<int> parallel_searches{};
  // Whether the timeline's phases get the gaps of the plan each left (a whole-plan check after
  // each phase), for the developers' tools.
  bool judge_phase_gaps = false;
  // Made once per run, by its first stage, unless the snapshot brings one for these cards.
  PlanningPreflight preflight = [](const ProjectAggregate& project, const QStringList& card_ids) {
    return run_planning_preflight(project, card_ids);
  };
};

// The placement mode of automatic planning: places as many of the snapshot scope's unplaced
// cards as the budget allows, on a working copy of the snapshot's project, and returns a
// result whose witness plan holds only placements that the full placement check accepts.
// Broken cards are quarantined, a starting timetable that already breaks a mandatory rule in
// the planned area is refused, and every card left out is explained. The snapshot is only
// read and no live project is ever touched. Holds no state: one instance may serve any
// number of runs, each on its caller's thread.
//
// A run deeper than quick first makes the whole run of the next shallower preset within its
// own limits and then plans again from scratch with the rest of its time (run_in_depth_stages);
// it returns the better of the two (more cards placed, then the better plan quality), so that
// a deeper budget never ends worse than a shallower one. Every stage starts from the snapshot's
// timetable, so what depends only on it and the scope (the preflight, the check of the starting
// timetable, a ruled-out contradiction) is found once and handed to the later stages.
class FeasibilityService {
 public:
  FeasibilityResult run(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options = {}) const;

  // The result of a cancelled run, and of a run stopped by its hard limit (cancelled when the
  // event is set).
  static FeasibilityResult cancelled(const PlanningSnapshot& snapshot, const SearchControl& control);
  static FeasibilityResult stopped(const PlanningSnapshot& snapshot, const SearchControl& control);
};

}  // namespace zorvek
