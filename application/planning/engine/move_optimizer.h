#pragma once

#include "application/checks/placement_preview.h"
#include "application/planning/workspace/planner_strategy.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorvek {

// The result of one run of the move and swap optimiser.
struct IncrementalOptimisationOutcome {
  int explored_targets = 0;  // candidate targets of the move stages plus one per swap attempt
  bool timed_out = false;
  int accepted_moves = 0;
  int accepted_swaps = 0;
  bool state_exhausted = false;

  bool operator==(const IncrementalOptimisationOutcome&) const = default;
};

// The caller's judgement of a whole trial state: every placement of the workspace (the
// records are the project's own; a caller that keeps the state copies the map) and the
// findings of that state. True keeps the trial, false has it undone exactly.
using AcceptCandidate =
    std::function<bool(const OrderedMap<QString, Placement>& placements, const PlacementPreview& preview)>;

struct OptimiserOptions {
  std::function<bool()> should_stop{};
  std::function<bool()> is_cancelled{};
  AcceptCandidate accept_candidate{};
  std::function<void(int done, int total, const QString& stage)> progress{};
  std::optional<int> max_explored_targets{};
};

// Improves a complete timetable on a planning workspace one trial at a time: a placed card
// moves to its best other target, or two placed cards swap places, and the caller's test
// decides on the whole resulting state. A refused trial is undone record for record, so
// whenever the run stops the workspace holds the last accepted state. A moved card keeps
// its placement record (id and time stamps); only its day, period and stack order change.
class IncrementalMoveOptimizer {
 public:
  IncrementalMoveOptimizer(PlanningWorkspace& session, PlannerStrategy strategy, OptimiserOptions options);

  IncrementalOptimisationOutcome run(const QStringList& movable_ids);

  bool stop_requested();

 private:
  void activate_profile(const QString& profile_id);
  std::optional<GridCell> target_of(const QString& lesson_id) const;
  PlacementPreview authoritative_preview();
  // Writes the records back as they were, bypassing the timetable service.
  void restore_exact(const std::vector<Placement>& placements);
  // The card's new placement carries its old record with the new time fields.
  void keep_record(const Placement& before);
  void run_move_stage(const QStringList& ids, const PlannerStrategy& preset, int stage_index, int stage_count);
  void run_swaps(const QStringList& ids, const PlannerStrategy& preset);
  std::map<QString, QStringList> placed_by_profile(const QStringList& ids) const;

  PlanningWorkspace& session_;
  PlannerStrategy strategy_;
  OptimiserOptions options_;
  IncrementalOptimisationOutcome outcome_{};
};

}  // namespace zorvek
