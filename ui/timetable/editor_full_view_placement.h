#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/preview_matrix.h"
#include "application/timetable/grid_cell.h"
#include "ui/timetable/editor_placement_parts.h"

#include <QString>

#include <optional>
#include <tuple>

namespace zorvek {

class EditorJumps;
class EditorPlacementDecisions;
class EditorViewState;
struct AggregateTargetContext;
struct TimetableEditorContext;

// The full view's handlers: the active card and the hovered targets in the interaction bar,
// the why-not explanation of a target, placing a card dropped or chosen in the full view with
// the decision box, the conflicting card, the drawer's row filter and a row's own timetable.
class EditorFullViewPlacement {
 public:
  EditorFullViewPlacement(TimetableEditorContext& context, EditorPlacementParts session, EditorViewState& view_state,
                          EditorJumps& jumps, EditorPlacementDecisions& decisions);

  bool request_aggregate_placement(const QString& lesson_id, GridCell target);
  // At the full view's current cell.
  bool place_aggregate_panel_card(const QString& lesson_id);
  void set_aggregate_preview_lesson(const std::optional<QString>& lesson_id);
  void show_aggregate_panel_hover(const std::optional<QString>& lesson_id);
  void show_aggregate_target_preview(const std::optional<PreviewCellStatus>& preview,
                                     const std::optional<AggregateTargetContext>& target);
  // Why the last hovered target takes the card only with warnings, or not at all.
  void show_aggregate_target_diagnostic();
  bool show_conflicting_aggregate_lesson(const QString& lesson_id, const PlacementPreview& preview);
  void aggregate_row_filter_clicked(int row);
  bool open_aggregate_entity(const QString& entity_id);
  void aggregate_card_returned_to_panel(const QString& lesson_id);

 private:
  TimetableEditorContext& context_;
  EditorPlacementParts session_;
  EditorViewState& view_state_;
  EditorJumps& jumps_;
  EditorPlacementDecisions& decisions_;
  // The last hovered target of the full view with its card: (card id, row, column).
  std::optional<std::tuple<QString, int, int>> aggregate_diagnostic_target_;
};

}  // namespace zorvek
