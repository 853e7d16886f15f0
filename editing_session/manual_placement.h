#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/compound_planning_graph.h"
#include "application/planning/workspace/placement_suggestion.h"
#include "application/timetable/grid_cell.h"
#include "domain/records/placement.h"
#include "editing_session/decision_callbacks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

class PlacementPreviews;
class SessionCommands;
class SessionEvents;
class SessionGrid;
class TimetablePrinciplesEvaluator;

// The explicit overrides of a manual move, given by a caller that has already asked the
// person; pass them by name: `move_lesson(id, cell, {.force_manual = true})`.
struct MoveOverrides {
  bool ignore_room_conflict = false;
  bool ignore_placement_overlap = false;
  bool force_manual = false;
};

// The placement of cards by hand on the viewed grid: the move of one card or of a whole
// linked unit, the questions it asks the person, the resolution of a conflict at the target,
// the swap partners and ranked suggestions of a card, and the clearing of placements. Each
// write is one undo command.
class ManualPlacement {
 public:
  ManualPlacement(SessionCommands& commands, const SessionGrid& grid, PlacementPreviews& previews,
                  SessionEvents& events, PendingWeekSelector pending_week);

  ManualPlacement(const ManualPlacement&) = delete;
  ManualPlacement& operator=(const ManualPlacement&) = delete;

  // The decision callbacks, installed by the main window after construction; an absent
  // callback counts as a refusal.
  PendingWeekSelector pending_week_selector;
  PlacementOverrideSelector room_conflict_override_selector;
  PlacementOverrideSelector placement_overlap_override_selector;
  PlacementConflictResolutionSelector placement_conflict_resolution_selector;
  PlacementWarningAcceptanceSelector placement_warning_acceptance_selector;

  // What the last move told the person: its message, empty when there was none; a declined
  // decision sets last_placement_cancelled and signals nothing.
  QString last_placement_feedback;
  bool last_placement_cancelled = false;

  // Moves one card by hand to a cell of the viewed grid or to the shelf, asking the decision
  // callbacks where needed; true when an undo command was pushed. The reason of a false
  // result is in last_placement_feedback and last_placement_cancelled. A ValidationError of
  // a chosen conflict resolution reaches the caller.
  bool move_lesson(const QString& lesson_id, GridTarget target, MoveOverrides overrides = {});
  // Moves the card to another place in its cell's stack as one undo command. A locked card
  // is refused on placementBlocked; an unplaced one by the planner.
  bool change_stack_order(const QString& lesson_id, int new_order);
  // The placed, unlocked candidates that can exchange places with the card without any new
  // or worse error, ascending.
  QStringList placement_swap_candidates(const QString& lesson_id, const QStringList& candidate_ids);
  // "swap" and "return_conflicts", each only when its outcome brings no new or worse error.
  QStringList placement_resolution_options(const QString& lesson_id, GridCell target, const PlacementPreview& preview);
  // Pushes the resolution as one undo command; false when the action or the preview's
  // conflicts do not allow it. Raises ValidationError when its outcome would keep an error.
  bool resolve_placement_conflict(const QString& lesson_id, GridCell target, const QString& action,
                                  const PlacementPreview& preview);
  // The usable cells of the viewed grid for the card, best first; nothing is written.
  std::vector<PlacementSuggestion> placement_suggestions(const QString& lesson_id,
                                                         const TimetablePrinciplesEvaluator* principles = nullptr);
  // Returns the given placed cards to the shelf, locked ones included, as one undo command;
  // the number of placements removed.
  int clear_placements(const QStringList& lesson_ids, const QString& title = QStringLiteral("Órarend kiürítése"));

 private:
  std::vector<Placement> placement_resolution_snapshot(const QString& lesson_id, GridCell target,
                                                       const QString& action, const QStringList& conflict_ids);
  void refuse_placement(const QString& message);
  void cancel_placement(const QString& message);

  // The move of a whole linked unit, laid out again around the dropped card on a detached
  // copy and published as one placement snapshot.
  bool move_compound_lesson(const QString& lesson_id, GridTarget target, const CompoundPlanningComponent& component,
                            bool force_manual);
  PlacementPreview compound_manual_override_preview(const QString& lesson_id,
                                                    const CompoundPlanningComponent& component,
                                                    const QString& message) const;
  bool compound_manual_override_accepted(const QString& lesson_id, const CompoundPlanningComponent& component,
                                         const QString& message, bool force_manual);
  // Places one card on a cell as a placement snapshot, whatever the checks say.
  bool force_single_manual_placement(const QString& lesson_id, GridCell target, const QString& reason);

  SessionCommands& commands_;
  const SessionGrid& grid_;
  PlacementPreviews& previews_;
  SessionEvents& events_;
};

}  // namespace zorvek
