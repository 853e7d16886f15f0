#pragma once

#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/incremental_planner.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The rounds after the construction: what it left placed by the ejection chains, the rules
// judged on the whole plan mended, the first plan's authoritative check, and a neighbourhood
// taken apart around the cards still left, while a round places more, as its settings and the
// chains' settings say. It works on the run's shared state.
class MendingRounds {
 public:
  MendingRounds(IncrementalPlacementPlanner& planner, const MendingSettings& settings, const EjectionSettings& ejection)
      : planner_(planner), session_(planner.session()), options_(planner.options()), walk_clock_(planner.walk_clock()),
        settings_(settings), ejection_(ejection) {}

  // What the construction left is placed by ejection chains before the rules judged on the
  // whole plan are mended, so that the mending works on the fuller timetable; then the check.
  // The cards it takes back, and what the chains find from the new timetable, get the same
  // again while a round ends with more cards placed.
  // A round that ends with fewer cards than it began with (the mending ran out of time and the
  // check took whole days back) gives way to the plan it began with, checked. A construction
  // that used up the run's time gets the check alone.
  void run_mending_rounds(ConstructionRunContext& context);
  // Before the authoritative check, the rules judged on the whole plan mended on the compiled
  // problem (class_gap_closing.h).
  void close_whole_plan_rules(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments,
                              int total);
  // The authoritative check of the first plan, which takes back what the errors name
  // (first_plan_check.h).
  void check_first_plan(const QStringList& frontier_ids, ConstructionState& state,
                        DeferredByProfile& deferred_by_profile);

 private:
  bool cover_the_few(ConstructionRunContext& context);
  // The closing and the check of a mending round have ended: how long they took since the walk
  // before them ended (or since `began_with_s` left by the caller's clock, where no walk ran)
  // is what the next round's chains and walk keep back for them.
  void time_the_check(std::optional<double> began_with_s);
  // A day taken apart around the few cards left (left_card_ruin.h).
  bool few_cards_left_to_ruin_around(const ConstructionRunContext& context) const;
  bool ruin_around_left_cards(ConstructionRunContext& context, int attempt);

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerOptions& options_;
  WalkClock& walk_clock_;
  const MendingSettings& settings_;
  const EjectionSettings& ejection_;
};

}  // namespace zorvek
