#pragma once

#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/incremental_planner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

struct CoverageNeighbourhood;
struct CoverageRun;

// The coverage repair: the cards a plan leaves out placed by the global model, over the whole
// timetable when it is small enough and otherwise over neighbourhoods around them. It works
// on the run's shared state.
class GlobalCoverage {
 public:
  explicit GlobalCoverage(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), strategy_(planner.strategy()), options_(planner.options()) {}

  // The exact repair of the neighbourhoods around the cards the plan leaves out, within
  // `time_share` of the time left at its start. On a school whose data overbooks a few rooms
  // the neighbourhoods around the cards that cannot fit keep failing until the deadline; the
  // rest of the time goes to the phases that follow.
  void improve_global_coverage(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments,
                               std::vector<PlanningDeferral>& deferrals, DeferredByProfile& deferred_by_profile,
                               QSet<QString>& completed, int total, double time_share);

 private:
  bool cover_whole_timetable(const QStringList& frontier_ids, CoverageRun& run);
  void cover_by_neighbourhoods(const QStringList& frontier_ids, CoverageRun& run);
  bool make_room_on_a_day(const QStringList& deferred, CoverageRun& run);
  bool widen_around_each(const CoverageNeighbourhood& failed, CoverageRun& run);
  // One exact-first solve of a neighbourhood's cards, its freed ones required; a failed one is
  // remembered under `key`, and too little time left marks the run out of time. Whether it
  // placed a deferred card.
  bool solve_neighbourhood(const CoverageNeighbourhood& around, const QString& key, CoverageRun& run);
  // One coverage solve: the cards given, of which the required ones are placed now and stay
  // placed, the others deferred; with exact_first the exact model tries to place them all
  // before the partial model, then searching briefly, places as many as it can. Taken only
  // when it places more and the whole plan shows no new error; then the lists follow it.
  // Otherwise the workspace is as it was.
  bool cover_cards(const QStringList& lesson_ids, const QStringList& required, double time_limit_s, bool exact_first,
                   std::vector<PlannedAssignment>& assignments, std::vector<PlanningDeferral>& deferrals,
                   DeferredByProfile& deferred_by_profile, QSet<QString>& completed, int total);

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerStrategy& strategy_;
  const PlannerOptions& options_;
};

}  // namespace zorvek
