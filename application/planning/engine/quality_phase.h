#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The quality passes over one profile's placed cards: whole class days pulled forward,
// targeted class swaps, relocations judged like candidates, the targeted daily balance, the
// teachers' gaps closed by trades and, on small runs, neighbourhoods planned again. Each pass
// keeps a trial only when the whole plan shows no new error and a better key; it works on the
// run's shared state.
class QualityPhase {
 public:
  explicit QualityPhase(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // The passes in their order, for the viewed profile; the partial rescue runs them on a
  // plan that still lacks cards, with at most candidate_cap relocations per stage.
  void improve_profile_quality(const QString& profile_id, std::vector<PlannedAssignment>& assignments, int total,
                               bool partial_rescue = false, std::optional<int> candidate_cap = std::nullopt);
  PlanQualityKey compact_whole_class_day_blocks(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                                const PlanQualityKey& incumbent, int total);
  PlanQualityKey improve_targeted_class_swaps(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                              const PlanQualityKey& incumbent, int total);
  // Two lessons of the same classes, weeks and length trade places when that leaves their
  // teachers fewer gaps: the class days stay as they were, so the trade costs nothing the
  // ranking puts before the teachers' gaps that a whole-plan check would not refuse. A
  // one-period lesson also moves next to its teacher's other lessons of a day where that
  // leaves the teachers fewer gaps and every class measure as good. The compiled problem
  // screens each move before the whole-plan check that judges it. It spends at most
  // time_share of the time the run has left.
  PlanQualityKey close_teacher_gaps(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                    const PlanQualityKey& incumbent, int total, double time_share = 1.0);
  PlanQualityKey improve_targeted_daily_balance(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                                const PlanQualityKey& incumbent, int total);
  PlanQualityKey improve_profile_neighborhoods(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                               const PlanQualityKey& incumbent, int total);

 private:
  // The relocation stages over the profile's single records. False: the run was asked to stop,
  // and the passes after the relocations do not run.
  bool relocate_records(const QString& profile_id, std::vector<PlannedAssignment>& assignments, int total,
                        bool partial_rescue, std::optional<int> candidate_cap, KeptPlan& kept);
  bool relocate_record(const PlannedAssignment& record, const PlannerStrategy& stage, int stage_number,
                       const QString& profile_id, const std::vector<GridCell>& cells, KeptPlan& kept,
                       std::vector<PlannedAssignment>& assignments);
  // A record's own cell judged like a candidate of the search, so that only a cell that
  // ranks before it moves the card.
  PlannerCandidate own_candidate(const PlannedAssignment& record, const LessonCard& card,
                                 const std::optional<QString>& own_period, const QString& profile_id,
                                 const std::vector<GridCell>& cells, const ProfileLoadIndex& loads);

  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
