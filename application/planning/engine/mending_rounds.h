#pragma once

#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/incremental_planner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The rounds after the construction: what it left placed by the ejection chains, the rules
// judged on the whole plan mended, the first plan's authoritative check, and a neighbourhood
// taken apart around the cards still left, while a round places more. It works on the run's
// shared state.
class MendingRounds {
 public:
  explicit MendingRounds(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), strategy_(planner.strategy()), options_(planner.options()),
        principles_(planner.principles()), walk_clock_(planner.walk_clock()) {}

  // What the construction left is placed by ejection chains before the rules judged on the
  // whole plan are mended, so that the mending works on the fuller timetable; then the check.
  // The cards it takes back, and what the chains find from the new timetable, get the same
  // again while a round ends with more cards placed.
  // A round that ends with fewer cards than it began with (the mending ran out of time and the
  // check took whole days back) gives way to the plan it began with, checked. A construction
  // that used up the run's time gets the check alone.
  void run_mending_rounds(ConstructionRunContext& context);
  // Before the authoritative check: students' days with more empty lessons than a mandatory
  // rule allows, and teachers' days with fewer lessons than a mandatory daily minimum, are
  // mended by moving and trading the run's placed cards on the compiled problem (bit
  // operations), within a short slice of the run's time. The result is taken when the whole
  // plan breaks those rules by less, has no more class gaps over the limit, and shows no
  // other error it did not show before; cards named in such an error keep their place in
  // another try. Otherwise the workspace is as it was.
  void close_whole_plan_rules(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments,
                              int total);
  // The authoritative check of the first plan: the whole placement set is judged, once per
  // repetition, and every planned card named in an error leaves together with its linked unit,
  // unless the mending keeps it in another place. A students' day with too many empty lessons
  // loses only the lessons beyond a lawful stretch, the stretch whose removals drag the least
  // after them (a teacher falling under her daily minimum, a hole in another class's day), so
  // that the take-backs do not set off one another; the frontier's cards off the grid may take
  // the room they free. The records and the deferred cards follow.
  void check_first_plan(const QStringList& frontier_ids, ConstructionState& state,
                        DeferredByProfile& deferred_by_profile);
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
  bool cover_the_few(ConstructionRunContext& context);
  // The closing and the check of a mending round have ended: how long they took since the walk
  // before them ended (or since `began_with_s` left by the caller's clock, where no walk ran)
  // is what the next round's chains and walk keep back for them.
  void time_the_check(std::optional<double> began_with_s);
  bool few_cards_left_to_ruin_around(const ConstructionRunContext& context) const;
  bool ruin_around_left_cards(ConstructionRunContext& context, int attempt);

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerStrategy& strategy_;
  const PlannerOptions& options_;
  const TimetablePrinciplesEvaluator& principles_;
  WalkClock& walk_clock_;
};

}  // namespace zorvek
