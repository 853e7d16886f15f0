#pragma once

#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/incremental_planner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The rules judged on the whole plan (the students' empty lessons, the teachers' daily
// minimums) mended on the compiled problem: before the first plan's check, and for the cards
// that the check would take back. It works on the run's shared state.
class ClassGapClosing {
 public:
  explicit ClassGapClosing(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), strategy_(planner.strategy()) {}

  // Before the authoritative check: students' days with more empty lessons than a mandatory
  // rule allows, and teachers' days with fewer lessons than a mandatory daily minimum, are
  // mended by moving and trading the run's placed cards on the compiled problem (bit
  // operations), within a short slice of the run's time. The result is taken when the whole
  // plan breaks those rules by less, has no more class gaps over the limit, and shows no
  // other error it did not show before; cards named in such an error keep their place in
  // another try. Otherwise the workspace is as it was.
  void close_whole_plan_rules(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments,
                              int total, const SearchSlice& slice);
  // Before the authoritative check takes back the cards it names (`leaving`), those named only
  // for the rules judged on the whole plan (`mendable`) are moved instead where they can be:
  // they go back on the compiled problem where those rules and the limits the construction
  // keeps hold as well as without them, one other card moving out of the way if need be; then
  // the `waiting` cards off the grid get the same chance. The plan is taken when the whole
  // plan then shows no error beyond those that the take-backs alone would leave; the records
  // of the moved cards follow it, and the waiting cards placed get theirs. Returns the cards
  // kept or placed, every other leaving one being off the grid; none: nothing was tried, the
  // workspace is as it was.
  std::optional<QSet<QString>> mend_take_backs(const QStringList& frontier_ids, const QStringList& leaving,
                                               const QSet<QString>& mendable, const QSet<QString>& waiting,
                                               std::vector<PlannedAssignment>& assignments);

 private:
  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerStrategy& strategy_;
};

}  // namespace zorvek
