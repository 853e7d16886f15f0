#include "application/planning/engine/quality_phase.h"

#include "application/planning/engine/class_swaps.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/profile_neighbourhoods.h"
#include "application/planning/engine/relocations.h"
#include "application/planning/engine/targeted_daily_balance.h"
#include "application/planning/engine/teacher_gap_swaps.h"

namespace zorvek {

namespace {

// The neighbourhood search re-plans whole neighbourhoods; only small runs can afford it.
constexpr std::size_t NEIGHBOURHOOD_RUN_LIMIT = 64;

}  // namespace

void QualityPhase::improve_profile_quality(const QualitySettings& settings, const QString& profile_id,
                                           std::vector<PlannedAssignment>& assignments, int total, bool partial_rescue,
                                           std::optional<int> candidate_cap) {
  KeptPlan kept{.key = planner_.authoritative_quality_key(planner_.evaluate_whole_plan())};
  kept.key = ClassSwaps(planner_).compact_whole_class_day_blocks(profile_id, assignments, kept.key, total);
  // The relocations admit the errors of the plan as the class-day blocks leave it.
  kept.allowed_errors = preview_error_fingerprints(planner_.evaluate_whole_plan());
  kept.key = ClassSwaps(planner_).improve_targeted_class_swaps(profile_id, assignments, kept.key, total);
  // The teachers' gaps come before the relocations, which try every record and on a large
  // plan can take the rest of a short run, but only with a share of the time: the classes'
  // measures rank first. What the relocations open is closed after them.
  if (!partial_rescue) {
    kept.key = TeacherGapSwaps(planner_).close_teacher_gaps(profile_id, assignments, kept.key, total,
                                                            settings.teacher_gaps_before_relocations_share);
  }
  if (!Relocations(planner_).relocate_records(profile_id, assignments, total, partial_rescue, candidate_cap, kept,
                                            settings.relocations_share)) {
    return;
  }

  // What the relocations opened is closed first with a share of what is left, in case the
  // class passes after them spend the rest; the last pass takes what they leave.
  PlanQualityKey incumbent = kept.key;
  if (!partial_rescue) {
    incumbent = TeacherGapSwaps(planner_).close_teacher_gaps(profile_id, assignments, incumbent, total,
                                                             settings.teacher_gaps_after_relocations_share);
  }
  incumbent = ClassSwaps(planner_).improve_targeted_class_swaps(profile_id, assignments, incumbent, total);
  if (settings.targeted_daily_balance) {
    incumbent =
        TargetedDailyBalance(planner_).improve_targeted_daily_balance(profile_id, assignments, incumbent, total);
  }
  if (!partial_rescue) {
    incumbent = TeacherGapSwaps(planner_).close_teacher_gaps(profile_id, assignments, incumbent, total);
  }
  if (settings.profile_neighbourhoods && !partial_rescue && assignments.size() <= NEIGHBOURHOOD_RUN_LIMIT) {
    ProfileNeighbourhoods(planner_).improve_profile_neighborhoods(profile_id, assignments, incumbent, total);
  }
}

}  // namespace zorvek
