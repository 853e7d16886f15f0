#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/preview_matrix.h"
#include "application/timetable/grid_cell.h"
#include "domain/project_aggregate.h"
#include "editing_session/session_view.h"
#include "ui/timetable/editor_decision_provider.h"
#include "ui/timetable/editor_feedback.h"
#include "ui/timetable/editor_jumps.h"
#include "ui/timetable/editor_room_commands.h"
#include "ui/timetable/editor_view_state.h"
#include "ui/timetable/timetable_editor_context.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QTimer;

namespace zorvek {

struct AggregateTargetContext;
struct LessonDisplay;
struct RuleChangeImpact;

// How the editor asks and shows: its decision boxes (modal boxes when empty) and whether its
// attention marks blink.
struct TimetableEditorOptions {
  std::optional<EditorDecisionProvider> decisions{};
  bool motion_enabled = true;
};

// The timetable editor's controller: it connects the editor page and the view control row to
// the session and carries out their requests: placing cards from the shelf and in the full
// view with the decision boxes of a placement. Its parts keep the view state, the feedback,
// the jumps into the editor from other pages and the commands over the active view's lessons;
// the window reaches all of them through the controller. What it needs of the window goes
// through its host.
class TimetableEditorController : public QObject {
  Q_OBJECT

 public:
  static constexpr int TIMETABLE_ATTENTION_INTERVAL_MS = EditorFeedback::ATTENTION_INTERVAL_MS;

  // Installs the session's decision hooks, reads the stored view preferences into the page
  // and the row, and connects them. The page, the row, the session and the settings outlive
  // the controller.
  TimetableEditorController(TimetableEditorHost& host, EditingSession& session, SettingsStore& settings,
                            TimetableEditorPage* page, ViewControls* view_controls,
                            TimetableEditorOptions options = {});
  ~TimetableEditorController() override;

  TimetableEditorPage* editor_page() const { return context_.page; }
  ViewControls* view_controls() const { return context_.view_controls; }

  // A project opened from a file keeps the view it was saved with; a new project starts on the
  // first class of its profile once.
  void project_opened(const QString& project_id) { view_state_.project_opened(project_id); }
  void project_created(const QString& project_id) { view_state_.project_created(project_id); }

  // The session's decision hooks and the decision boxes; each box goes through the editor
  // decision provider, and without interactive prompts each answers "cancel" or false at once.
  QString show_placement_decision(const QString& lesson_id, GridCell target, const PlacementPreview& preview);
  bool confirm_placement_overlap_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_room_conflict_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_bulk_room_conflict_override(int lesson_count) {
    return room_commands_.confirm_bulk_room_conflict_override(lesson_count);
  }

  // The commands over every placed lesson of the active view; each true when the project
  // changed, as one undo step.
  bool assign_room_to_visible_lessons() { return room_commands_.assign_room_to_visible_lessons(); }
  bool clear_timetable_placements() { return room_commands_.clear_timetable_placements(); }
  ClearTimetableDialog build_clear_timetable_dialog(int lesson_count, int locked_count, const QString& scope_label) {
    return room_commands_.build_clear_timetable_dialog(lesson_count, locked_count, scope_label);
  }
  bool confirm_placement_warning(const QString& lesson_id, const PlacementPreview& warnings);
  // "A", "B", or empty for no choice.
  QString choose_pending_week(const LessonDisplay& lesson);
  QString placement_target_label(GridCell target) const;
  bool show_site_travel_times();

  // The side-panel workflow of the week grid.
  bool place_selected_panel_card(const QString& lesson_id, std::optional<GridCell> target = std::nullopt,
                                 bool keep_grid_focus = false);
  bool show_individual_swap_candidates(const QString& lesson_id);
  bool confirm_individual_lesson_swap(const QString& source_id, const QString& candidate_id);
  std::optional<QString> select_next_panel_card();
  std::optional<GridCell> recommend_panel_target();
  bool show_batch_placement_plan();
  void open_automatic_planning_target(const QString& target_kind, const QString& target_id);
  // The data center's groups, with the hint how to link groups that run in parallel.
  void show_group_links();
  void automatic_planning_applied(int count, const QStringList& scope_class_ids);
  void cancel_panel_placement();
  void card_returned_to_panel(const QString& lesson_id);

  // View state: the request handlers of the header and the timetable widgets, the stored
  // view preferences and the selection resets.
  void refresh_timetable_controls() { view_state_.refresh_timetable_controls(); }
  bool choose_default_view(const ProjectAggregate& project, SessionView& view) {
    return view_state_.choose_default_view(project, view);
  }
  const QString& default_view_project_id() const { return view_state_.default_view_project_id(); }
  void restore_default_view_project_id(const QString& id) { view_state_.restore_default_view_project_id(id); }
  bool change_view_teaching_period(const QString& period_id) {
    return view_state_.change_view_teaching_period(period_id);
  }
  bool change_view_filters(const QVariantMap& filters) { return view_state_.change_view_filters(filters); }
  bool change_primary_timetable_view(const QString& view_type, const QString& entity_id = {}) {
    return view_state_.change_primary_timetable_view(view_type, entity_id);
  }
  const std::optional<std::pair<QString, QString>>& timetable_selection_context() const {
    return view_state_.selection_context();
  }
  bool show_timetable_view(const QString& view_type, const QString& entity_id = {}) {
    return view_state_.show_timetable_view(view_type, entity_id);
  }
  bool change_full_view_layout(const QString& layout_mode) { return view_state_.change_full_view_layout(layout_mode); }
  bool change_day_class_grades(const QStringList& grade_keys) {
    return view_state_.change_day_class_grades(grade_keys);
  }
  bool change_timetable_color_basis(const QString& basis) { return view_state_.change_timetable_color_basis(basis); }
  const QString& timetable_color_basis() const { return view_state_.color_basis(); }
  const QString& timetable_full_layout() const { return view_state_.full_layout(); }
  const QStringList& timetable_day_class_grades() const { return view_state_.day_class_grades(); }
  void clear_aggregate_placement_state() { view_state_.clear_aggregate_placement_state(); }
  void clear_individual_selection_state() { view_state_.clear_individual_selection_state(); }
  void clear_all_timetable_selections() { view_state_.clear_all_timetable_selections(); }
  void clear_issue_highlight() { feedback_.clear_issue_highlight(); }
  bool open_full_timetable_view() { return jumps_.open_full_timetable_view(); }

  // Feedback and jumps.
  void show_placement_feedback(const QString& message, bool blocked) {
    feedback_.show_placement_feedback(message, blocked);
  }
  void show_lesson_edit_feedback(const QString& message, bool blocked) {
    feedback_.show_lesson_edit_feedback(message, blocked);
  }
  void show_lesson_lifecycle_feedback(const QString& message, bool blocked) {
    feedback_.show_lesson_lifecycle_feedback(message, blocked);
  }
  void show_rule_change_impact(const RuleChangeImpact& impact);
  bool show_lesson_cards_in_editor(const QStringList& lesson_ids, const QString& message) {
    return jumps_.show_lesson_cards_in_editor(lesson_ids, message);
  }
  bool show_export_issue_lessons(const QStringList& lesson_ids, const QString& message) {
    return jumps_.show_export_issue_lessons(lesson_ids, message);
  }
  bool show_issue_in_editor(const CheckIssue& issue) { return jumps_.show_issue_in_editor(issue); }
  bool show_lesson_card_in_full_view(const QString& lesson_id) {
    return jumps_.show_lesson_card_in_full_view(lesson_id);
  }
  bool show_lesson_card_in_editor(const QString& lesson_id) { return jumps_.show_lesson_card_in_editor(lesson_id); }
  bool show_issue_teacher_timetable(const CheckIssue& issue) { return jumps_.show_issue_teacher_timetable(issue); }
  bool timetable_attention_motion_enabled() const { return feedback_.motion_enabled(); }

  // The full view's handlers.
  bool request_aggregate_placement(const QString& lesson_id, GridCell target);
  bool place_aggregate_panel_card(const QString& lesson_id);
  void set_aggregate_preview_lesson(const std::optional<QString>& lesson_id);
  void show_aggregate_panel_hover(const std::optional<QString>& lesson_id);
  void show_aggregate_target_preview(const std::optional<PreviewCellStatus>& preview,
                                     const std::optional<AggregateTargetContext>& target);
  void show_aggregate_target_diagnostic();
  bool show_conflicting_aggregate_lesson(const QString& lesson_id, const PlacementPreview& preview);
  void aggregate_row_filter_clicked(int row);
  bool open_aggregate_entity(const QString& entity_id);
  void aggregate_card_returned_to_panel(const QString& lesson_id);
  QTimer* timetable_attention_timer() const { return feedback_.attention_timer(); }

  // Shows the given placed lessons in the editor with the message in its banner.
  bool show_placements_in_editor(const std::vector<Placement>& placements, const QString& message,
                                 bool show_return = true) {
    return jumps_.show_placements_in_editor(placements, message, show_return);
  }

 private:
  void install_decision_hooks();
  void connect_editor_requests();
  void connect_view_controls();
  QStringList placement_issue_blocks(const QString& lesson_id, const std::vector<CheckIssue>& issues) const;
  bool move_with_decision(const QString& lesson_id, GridCell target, const QString& decision,
                          const PlacementPreview& preview, bool warnings_confirmed);
  // Shows the group links once the placement that asked has ended.
  void open_group_links();

  TimetableEditorContext context_;
  EditorFeedback feedback_;
  EditorViewState view_state_;
  EditorJumps jumps_;
  EditorRoomCommands room_commands_;
  // A "continue" chosen on a preview with warnings only: the session's own warning question
  // is already answered.
  bool placement_warnings_accepted_ = false;
  // The last hovered target of the full view with its card: (card id, row, column).
  std::optional<std::tuple<QString, int, int>> aggregate_diagnostic_target_;
};

}  // namespace zorvek
