#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/preview_matrix.h"
#include "application/timetable/grid_cell.h"
#include "domain/project_aggregate.h"
#include "models/session_view.h"
#include "ui/timetable/editor_decision_provider.h"
#include "ui_system/components/message_box.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QAbstractButton;
class QTimer;
class QWidget;

namespace zorvek {

class EditingSession;
class SettingsStore;
class TimetableEditorHost;
class TimetableEditorPage;
class ViewControls;
struct AggregateTargetContext;
struct LessonDisplay;
struct RuleChangeImpact;

// The placed cards that clearing the active view returns to the shelf, locked ones included.
struct TimetableClearScope {
  QStringList lesson_ids{};
  int locked_count = 0;
  QString label{};
};

// The confirmation box of clearing and its clearing button.
struct ClearTimetableDialog {
  std::unique_ptr<ZorvekMessageBox> box;
  QAbstractButton* clear_button = nullptr;
};

// How the editor asks and shows: its decision boxes (modal boxes when empty) and whether its
// attention marks blink.
struct TimetableEditorOptions {
  std::optional<EditorDecisionProvider> decisions{};
  bool motion_enabled = true;
};

// The timetable editor's controller: it connects the editor page and the view control row to
// the session, carries out their requests (placing cards from the shelf and in the full view,
// the decision boxes of a placement, the view choices and their stored preferences, the
// commands over the active view's lessons) and the jumps into the editor from other pages.
// What it needs of the window goes through its host.
class TimetableEditorController : public QObject {
  Q_OBJECT

 public:
  static constexpr int TIMETABLE_ATTENTION_INTERVAL_MS = 350;
  static constexpr int TIMETABLE_ATTENTION_STEPS = 24;

  // Installs the session's decision hooks, reads the stored view preferences into the page
  // and the row, and connects them. The page, the row, the session and the settings outlive
  // the controller.
  TimetableEditorController(TimetableEditorHost& host, EditingSession& session, SettingsStore& settings,
                            TimetableEditorPage* page, ViewControls* view_controls,
                            TimetableEditorOptions options = {});
  ~TimetableEditorController() override;

  TimetableEditorPage* editor_page() const { return editor_page_; }
  ViewControls* view_controls() const { return view_controls_; }

  // A project opened from a file keeps the view it was saved with; a new project starts on the
  // first class of its profile once.
  void project_opened(const QString& project_id);
  void project_created(const QString& project_id);

  // The session's decision hooks and the decision boxes; each box goes through the editor
  // decision provider, and without interactive prompts each answers "cancel" or false at once.
  QString show_placement_decision(const QString& lesson_id, GridCell target, const PlacementPreview& preview);
  bool confirm_placement_overlap_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_room_conflict_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_bulk_room_conflict_override(int lesson_count);

  // The commands over every placed lesson of the active view; each true when the project
  // changed, as one undo step.
  bool assign_room_to_visible_lessons();
  bool clear_timetable_placements();
  ClearTimetableDialog build_clear_timetable_dialog(int lesson_count, int locked_count, const QString& scope_label);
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
  void automatic_planning_applied(int count, const QStringList& scope_class_ids);
  void cancel_panel_placement();
  void card_returned_to_panel(const QString& lesson_id);

  // View state: the request handlers of the header and the timetable widgets, the stored
  // view preferences and the selection resets.
  void refresh_timetable_controls();
  // A file-backed project's (or a just saved project's) first view shows its first class;
  // true when it set that filter on `view`.
  bool choose_default_view(const ProjectAggregate& project, SessionView& view);
  // The project whose default view the editor last chose; a failed open puts it back.
  const QString& default_view_project_id() const { return default_editor_view_project_id_; }
  void restore_default_view_project_id(const QString& id) { default_editor_view_project_id_ = id; }
  bool change_view_teaching_period(const QString& period_id);
  bool change_view_filters(const QVariantMap& filters);
  bool change_primary_timetable_view(const QString& view_type, const QString& entity_id = {});
  // The (view type, entity id) of the primary view the user last picked; none before that.
  const std::optional<std::pair<QString, QString>>& timetable_selection_context() const {
    return timetable_selection_context_;
  }
  // Moves the control row's selectors to a view, so that the row's own signals set the
  // session's filter and apply the view; the row then always shows what the editor shows.
  bool show_timetable_view(const QString& view_type, const QString& entity_id = {});
  bool change_full_view_layout(const QString& layout_mode);
  bool change_day_class_grades(const QStringList& grade_keys);
  bool change_timetable_color_basis(const QString& basis);
  const QString& timetable_color_basis() const { return timetable_color_basis_; }
  const QString& timetable_full_layout() const { return timetable_full_layout_; }
  const QStringList& timetable_day_class_grades() const { return timetable_day_class_grades_; }
  void clear_aggregate_placement_state();
  void clear_individual_selection_state();
  void clear_all_timetable_selections();
  void clear_issue_highlight();
  // The editor page with its full view; false when the editor cannot be shown.
  bool open_full_timetable_view();

  // Feedback and jumps.
  void show_placement_feedback(const QString& message, bool blocked);
  void show_lesson_edit_feedback(const QString& message, bool blocked);
  void show_lesson_lifecycle_feedback(const QString& message, bool blocked);
  void show_rule_change_impact(const RuleChangeImpact& impact);
  bool show_lesson_cards_in_editor(const QStringList& lesson_ids, const QString& message);
  bool show_export_issue_lessons(const QStringList& lesson_ids, const QString& message);
  bool show_issue_in_editor(const CheckIssue& issue);
  bool show_lesson_card_in_full_view(const QString& lesson_id);
  bool show_lesson_card_in_editor(const QString& lesson_id);
  bool show_issue_teacher_timetable(const CheckIssue& issue);
  bool timetable_attention_motion_enabled() const { return timetable_attention_motion_enabled_; }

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
  QTimer* timetable_attention_timer() const { return timetable_attention_timer_; }

  // Shows the given placed lessons in the editor with the message in its banner.
  bool show_placements_in_editor(const std::vector<Placement>& placements, const QString& message,
                                 bool show_return = true);
 private:
  void install_decision_hooks();
  void read_timetable_preferences();
  void connect_editor_requests();
  void connect_view_controls();
  // Runs an operation for a slot; any failure is logged and shown under `title`.
  void guarded(const QString& title, const std::function<void()>& body);
  void show_status(const QString& text, int timeout_ms);
  QWidget* dialog_parent() const;
  // The active view type, "combined" when the row names none, and the scope label of the
  // commands over its placed lessons.
  QString active_view_type() const;
  QString visible_room_scope_label() const;
  TimetableClearScope timetable_clear_scope() const;
  // In the status bar and, with prompts, in an information box.
  void show_room_assignment_notice(const QString& message);
  void aggregate_density_changed(const QString& density);
  // The button that answered the box; nullptr without interactive prompts (no box opens).
  QAbstractButton* ask_editor_decision(ZorvekMessageBox& box);
  QStringList placement_issue_blocks(const QString& lesson_id, const std::vector<CheckIssue>& issues) const;
  bool move_with_decision(const QString& lesson_id, GridCell target, const QString& decision,
                          const PlacementPreview& preview, bool warnings_confirmed);
  void clear_selection_after_placement(const GridTarget& old_cell, const GridTarget& new_cell);
  void note_card_changed_in_step(const QString& lesson_id);
  // Whether a card that the running step placed or edited now has a hard conflict.
  bool step_left_a_conflict();
  void show_editor_feedback(const QString& prefix, const QString& message);
  void show_banner(const QString& text, const QString& description, bool show_return);
  bool focus_view_on_card(const Placement& placement, const QString& lesson_id);
  bool focus_lesson_in_full_timetable(const QString& lesson_id);
  void pulse_full_timetable_attention(const QStringList& lesson_ids);
  void advance_timetable_attention_pulse();
  void apply_lesson_view_scope(const QString& lesson_id);

  TimetableEditorHost& host_;
  EditingSession* session_;
  SettingsStore* settings_;
  TimetableEditorPage* editor_page_;
  ViewControls* view_controls_;
  EditorDecisionProvider editor_decisions_;
  QTimer* timetable_attention_timer_ = nullptr;
  int timetable_attention_steps_ = 0;
  bool timetable_attention_visible_ = true;
  bool timetable_attention_motion_enabled_ = true;
  // A "continue" chosen on a preview with warnings only: the session's own warning question
  // is already answered.
  bool placement_warnings_accepted_ = false;
  // The cards that the running step placed or edited, so that its advice can tell a hard
  // conflict let through from a mere recommendation; emptied when the step has returned.
  QStringList cards_changed_in_step_;
  QString timetable_color_basis_ = QStringLiteral("auto");
  QString timetable_full_layout_ = QStringLiteral("weekly");
  QStringList timetable_day_class_grades_;
  std::optional<std::pair<QString, QString>> timetable_selection_context_;
  QString default_editor_view_project_id_;
  QString pending_default_editor_view_project_id_;
  QPointer<ZorvekMessageBox> rule_impact_dialog_;
  // The last hovered target of the full view with its card: (card id, row, column).
  std::optional<std::tuple<QString, int, int>> aggregate_diagnostic_target_;
};

}  // namespace zorvek
