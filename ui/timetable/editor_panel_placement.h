#pragma once

#include "application/timetable/grid_cell.h"
#include "ui/timetable/editor_placement_parts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

class EditorFeedback;
class EditorJumps;
class EditorPlacementDecisions;
class EditorViewState;
struct TimetableEditorContext;

// The side-panel workflow of the week grid: placing the shelf's card by a click, Enter or
// the panel, swap partners, the next card, the suggested targets and the way into
// automatic planning and back.
class EditorPanelPlacement {
 public:
  EditorPanelPlacement(TimetableEditorContext& context, EditorPlacementParts session, EditorFeedback& feedback,
                       EditorViewState& view_state, EditorJumps& jumps, EditorPlacementDecisions& decisions);

  // Without a target the grid's current cell is the target.
  bool place_selected_panel_card(const QString& lesson_id, std::optional<GridCell> target = std::nullopt,
                                 bool keep_grid_focus = false);
  bool show_individual_swap_candidates(const QString& lesson_id);
  bool confirm_individual_lesson_swap(const QString& source_id, const QString& candidate_id);
  std::optional<QString> select_next_panel_card();
  // Each call moves on to the next suggested target of the panel's card.
  std::optional<GridCell> recommend_panel_target();
  bool show_batch_placement_plan();
  void open_automatic_planning_target(const QString& target_kind, const QString& target_id);
  void automatic_planning_applied(int count, const QStringList& scope_class_ids);
  void cancel_panel_placement();
  void card_returned_to_panel(const QString& lesson_id);

 private:
  TimetableEditorContext& context_;
  EditorPlacementParts session_;
  EditorFeedback& feedback_;
  EditorViewState& view_state_;
  EditorJumps& jumps_;
  EditorPlacementDecisions& decisions_;
};

}  // namespace zorvek
