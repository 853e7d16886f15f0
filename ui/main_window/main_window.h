#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/preview_matrix.h"
#include "application/editing/teaching_task_records.h"
#include "application/project/demo_catalog.h"
#include "application/project/project_integrity.h"
#include "application/timetable/grid_cell.h"
#include "domain/project_aggregate.h"
#include "importing/import_user_error.h"
#include "ui/background_task_worker.h"
#include "ui/main_window/window_dialogs.h"
#include "ui/timetable/editor_decision_provider.h"
#include "ui_system/components/message_box.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

class QAbstractButton;
class QAction;
class QDialog;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace zorvek {

class AppHeader;
class AutosaveService;
class DataCenterPage;
struct LessonCardDependencyReport;
class ContextualHelpDialog;
class ProjectFolderService;
class ProjectRequiredPage;
class ProjectService;
class ProjectSummaryService;
class EditingSession;
class RecentProjectsService;
class SQLiteProjectRepository;
class SettingsStore;
class TimetableEditorPage;
class ViewControls;
class ZorvekActionToolbar;
class ZorvekMessageBox;
struct AggregateTargetContext;
struct LessonDisplay;
struct RuleChangeImpact;

namespace start_center {
class StartCenterPage;
}

// What the main window is built over; every member may stay empty for the program's own
// defaults: the platform settings store, a new project service over the window's repository
// and the recovery folder, interactive prompts and the platform's dialogs.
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

struct MainWindowOptions {
  QString recovery_directory{};
  std::shared_ptr<SettingsStore> settings{};
  std::shared_ptr<ProjectService> project_service{};
  // The editing session registers itself with the service for good: a service given here
  // belongs to this window and must not be handed to another.
  // Without a value: true exactly when the project service already has a file.
  std::optional<bool> active_project{};
  bool interactive_prompts = true;
  std::optional<WindowDialogs> dialogs{};
  // Today's date, for the school year of a new project.
  std::function<QDate()> today{};
  // Where the shipped demonstration files are looked for; the running program's folders
  // when empty.
  std::optional<DemoSearchLocations> demo_locations{};
  // The timetable editor's decision boxes; modal boxes when empty.
  std::optional<EditorDecisionProvider> editor_decisions{};
  // Whether the editor's attention marks blink; the system's animation setting when empty.
  std::optional<bool> motion_enabled{};
};

// The one main window: the header, the page stack with every workspace page, and the project
// workflow (open with upgrade, save, autosave, backups, recovery, new projects, recent
// projects and demo copies). Pages and the header only emit requests; the window carries them
// out and reports every expected failure in Hungarian without ending the program.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int AUTOSAVE_DELAY_MS = 1500;
  // Page indices of the stack; they stay fixed, also when a page is built on first use.
  enum PageIndex {
    StartCenterIndex = 0,
    ProjectRequiredIndex,
    ImportCenterIndex,
    DataCenterIndex,
    RelationshipsIndex,
    ChecksIndex,
    OutputCenterIndex,
    PrintingCenterIndex,
    EditorIndex,
    OverviewIndex,
    AutomaticPlanningIndex,
    PAGE_COUNT
  };

  explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  SettingsStore& settings() const { return *settings_; }
  ProjectService& project_service() const { return *project_service_; }
  EditingSession& session() const { return *session_; }
  const SQLiteProjectRepository& repository() const { return *repository_; }
  RecentProjectsService& recent_projects() const { return *recent_projects_; }
  ProjectSummaryService& project_summaries() const { return *project_summaries_; }
  ProjectFolderService& project_folders() const { return *project_folders_; }
  QTimer* autosave_timer() const { return autosave_timer_; }
  AppHeader* header() const { return header_; }
  ZorvekActionToolbar* toolbar() const { return toolbar_; }
  QStackedWidget* pages() const { return pages_; }
  start_center::StartCenterPage* start_center() const { return start_center_; }
  ProjectRequiredPage* project_required_page() const { return project_required_page_; }
  DataCenterPage* data_center() const { return data_center_; }
  // The control row's collapse button, which stands in the header as "Nézetvezérlők".
  QToolButton* controls_toggle() const { return controls_toggle_; }
  QWidget* page(PageIndex index) const;
  // The pages built on first use: the first read builds the page in its placeholder's place.
  QWidget* output_center();
  QWidget* printing_center();
  QWidget* automatic_planning_workspace();
  bool has_active_project() const { return has_active_project_; }
  bool interactive_prompts() const { return interactive_prompts_; }
  const QString& current_context() const { return current_context_; }
  // The text of the last notice or error shown, also when no box opened.
  const QString& last_notice() const { return last_notice_; }

  // Navigation and commands.
  void set_primary_context(const QString& name);
  // Runs the operation of a command key; an unknown key is a programming error
  // (std::out_of_range).
  void run_command(const QString& command);
  bool show_editor();
  bool show_overview();
  bool show_start_center();
  bool show_data_center();
  bool show_lesson_card_manager();
  bool show_import_center();
  bool show_relationships();
  bool show_checks();
  bool show_checks_and_run();
  bool show_output_center(bool print_mode);
  void focus_recent_projects();
  void update_project_header();
  // The schedule profile that the timetable views show; true when the session took it.
  bool change_view_profile(const QString& profile_id);
  void apply_responsive_mode();
  void toggle_fullscreen();

  // Notices and errors.
  void show_error(const QString& title, std::exception_ptr error);
  void info_notice(const QString& title, const QString& text);
  // A notice with a details link: the text is shown as plain text, and "Részletek" hands the
  // link to the system only when it is an https address.
  void show_notice(const QString& title, const QString& text, const QString& link_url);
  // A rejected import: the texts come from the failure's code alone; the technical detail is
  // kept in `last_import_developer_detail`. A workbook of the wrong export variant then leads
  // back to the import choice.
  void show_import_error(std::exception_ptr error, const std::optional<ImportInspectionFacts>& inspection = std::nullopt,
                         const QString& expected_source_hu = QString());
  const QString& last_import_developer_detail() const { return last_import_developer_detail_; }

  // Start-up notices, help and about. The one-time support-contact notice shows only with
  // prompts and only until it has been closed once; true when it was shown.
  bool show_startup_notices();
  bool show_startup_support_contact_notice();
  bool support_contact_notice_open() const { return startup_support_contact_notice_open_; }
  // The one help window of the window, switched to the topic of the current page and shown.
  ContextualHelpDialog* show_contextual_help();
  void show_about_dialog();
  // The embedded new-project page while one runs, else none; help then takes the wizard's
  // context.
  QWidget* wizard_workspace() const { return wizard_workspace_; }
  void set_wizard_workspace(QWidget* page) { wizard_workspace_ = page; }
  // The one secondary dialog of the window: an open one is raised and returned, whatever
  // `make` would build; otherwise `make` builds it with the window as parent and it opens
  // window-modally without blocking.
  QDialog* open_dialog(const std::function<QDialog*(QWidget*)>& make);

  // The background work of the import and output flows: one task at a time on the worker
  // thread, while the window keeps serving events behind a busy overlay over the current
  // page, whose cancel button asks the task to stop. Nothing when a task already runs (the
  // second is refused with a message).
  std::optional<WorkerOutcome> run_background_task(const QString& title, BackgroundTask task);
  bool background_task_running() const { return background_task_ != nullptr; }

  // Saving.
  bool save_project(const std::optional<QString>& path = std::nullopt);
  bool save_as_project(const std::optional<QString>& path = std::nullopt,
                       std::optional<bool> overwrite_confirmed = std::nullopt);
  void perform_autosave();
  QString dialog_initial_folder() const;

  // Opening, backups and the unsaved-changes decision.
  bool open_project(const std::optional<QString>& path = std::nullopt,
                    std::optional<UnsavedChangesDecision> unsaved = std::nullopt,
                    std::optional<bool> migration_decision = std::nullopt);
  bool restore_project_backup(const std::optional<QString>& backup_path = std::nullopt);
  bool confirm_unsaved(std::optional<UnsavedChangesDecision> decision = std::nullopt);
  UnsavedChangesDecision unsaved_decision(std::optional<UnsavedChangesDecision> decision = std::nullopt);
  // "save", "discard" or "cancel" in any letter case; any other text is cancel.
  static UnsavedChangesDecision decision_from_text(const QString& text);

  // New projects. Without a candidate a blank project for today's school year is made.
  bool new_project(const std::optional<ProjectAggregate>& candidate = std::nullopt);

  // Recent projects, the project folder, details and recovery.
  bool remove_recent_project(const QString& path, std::optional<bool> confirm = std::nullopt);
  bool relink_recent_project(const QString& old_path, const std::optional<QString>& new_path = std::nullopt);
  void copy_project_path(const QString& path);
  bool change_project_folder(const std::optional<QString>& folder = std::nullopt);
  bool open_os_folder(const QString& folder, std::optional<bool> create = std::nullopt);
  QDialog* show_project_details(const QString& path);
  bool restore_recovery();
  bool discard_recovery(std::optional<bool> confirm = std::nullopt);

  // Demo projects.
  bool show_demo_projects();
  bool open_demo_project(const QString& key, std::optional<UnsavedChangesDecision> unsaved = std::nullopt);

  // The lesson card commands: each change goes through the session as one undo step; a refused
  // or failed one leaves the project as it was and says why.
  void create_lesson();
  void edit_lesson(const QString& lesson_id);
  bool duplicate_lesson(const QString& lesson_id);
  bool bulk_edit_lessons(const QStringList& lesson_ids);
  bool delete_lesson(const QString& lesson_id);
  // The teaching-task commands, over the cards of one task row.
  bool create_teaching_task(const QString& teacher_id = QString(),
                            const std::optional<TeachingTaskEditRequest>& prefill_request = std::nullopt);
  bool duplicate_teaching_task(const QStringList& lesson_ids);
  bool edit_teaching_task(const QStringList& lesson_ids);
  bool delete_teaching_task(const QStringList& lesson_ids, bool confirmed = false);
  bool create_structure_from_cards(const QStringList& lesson_ids);
  static QString parallel_creation_preview_text(const ProjectAggregate& project, const TeachingTaskEditPlan& plan);
  static QString destructive_teaching_task_preview_text(const ProjectAggregate& project, const TeachingTaskEditPlan& plan);
  // Offers the class repair that a failed audit names; true when a repair changed the project.
  bool offer_project_repair(const ProjectIntegrityReport& report);

  // The shutdown gate and the final stop.
  bool prepare_shutdown(bool for_update = false);
  void finish_shutdown();

  // --- Timetable editor (placement_decisions.cpp, panel_placement.cpp,
  // timetable_view_state.cpp, editor_feedback.cpp, editor_jumps.cpp) ------------------------
  static constexpr int TIMETABLE_ATTENTION_INTERVAL_MS = 350;
  static constexpr int TIMETABLE_ATTENTION_STEPS = 24;
  TimetableEditorPage* editor_page() const { return editor_page_; }
  ViewControls* view_controls() const { return view_controls_; }

  // The session's decision hooks and the decision boxes; each box goes through the editor
  // decision provider, and without interactive prompts each answers "cancel" or false at once.
  QString show_placement_decision(const QString& lesson_id, GridCell target, const PlacementPreview& preview);
  bool confirm_placement_overlap_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_room_conflict_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_bulk_room_conflict_override(int lesson_count);

  // The commands over every placed lesson of the active view (window_room_commands.cpp); each
  // true when the project changed, as one undo step.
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
  bool change_view_teaching_period(const QString& period_id);
  bool change_view_filters(const QVariantMap& filters);
  bool change_primary_timetable_view(const QString& view_type, const QString& entity_id = {});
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

  // The full view's handlers (full_view_placement.cpp).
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build_pages();
  // The control row's collapse button moves into the header, before the help button, so that
  // a collapsed row can be opened again; it shows only with a project on the editor page.
  void install_controls_toggle();
  void sync_controls_toggle_visibility();
  void apply_controls_toggle_width_mode(int window_width);
  void connect_requests();
  void connect_lesson_card_requests();
  void connect_lesson_commands();
  // The delete choice for a card that structures or rules hold; true when the project changed.
  bool delete_lesson_with_choice(const QString& lesson_id, const LessonCardDependencyReport& report);
  bool delete_lesson_confirmed(const QString& lesson_id, const LessonCardDependencyReport& report);
  void create_shortcuts();
  void announce_later(const QString& title);
  QWidget* lazy_page(PageIndex index);
  void show_page(PageIndex index, const QString& context, const QString& navigation, const QString& status);
  void show_status(const QString& text, int timeout_ms);
  // The open secondary dialog, raised and activated; none when no such dialog is visible.
  QDialog* raise_active_dialog();
  void dialog_finished(QDialog* dialog);
  void restore_ttf_import_origin();
  void refresh_start_center();
  void domain_edited();
  void record_recent(const QString& path);
  void publish_open_ui();
  bool upgrade_file(const QString& path, int version, std::optional<bool> migration_decision);
  bool prepare_recovery_for_new_project();
  bool activate_new_project(const ProjectAggregate& candidate);
  ProjectAggregate blank_candidate() const;
  bool settle_unsaved_for_demo(std::optional<UnsavedChangesDecision>& decision);
  QString suggested_file_name() const;
  bool confirm_overwrite();
  // While a background task waits for its result in a nested event loop, closing the window
  // or putting another project in place would pull the ground from under it: such requests
  // are refused with a message (true).
  bool refuse_during_background_task();
  // A planning run works on a copy of the open project and would outlive it: another project
  // may not take its place meanwhile (true, with a message).
  bool refuse_during_planning_run();
  // The planning page, when built, drops its run, results and variants of the project it saw.
  void forget_automatic_planning();
  // Stops the planning page's work for closing; false when it did not stop in time.
  bool shut_down_automatic_planning();
  // Runs an operation for a slot; any failure is logged and shown under `title`.
  void guarded(const QString& title, const std::function<void()>& body);

  // Timetable editor internals.
  void install_decision_hooks();
  void read_timetable_preferences();
  void connect_editor_requests();
  void connect_view_controls();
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
  QStringList placement_issue_blocks(const std::vector<CheckIssue>& issues) const;
  bool move_with_decision(const QString& lesson_id, GridCell target, const QString& decision,
                          const PlacementPreview& preview, bool warnings_confirmed);
  void clear_selection_after_placement(const GridTarget& old_cell, const GridTarget& new_cell);
  void show_editor_feedback(const QString& prefix, const QString& message);
  void show_banner(const QString& text, const QString& description, bool show_return);
  bool show_placements_in_editor(const std::vector<Placement>& placements, const QString& message,
                                 bool show_return = true);
  bool focus_view_on_card(const Placement& placement, const QString& lesson_id);
  bool open_full_timetable_view();
  bool focus_lesson_in_full_timetable(const QString& lesson_id);
  void pulse_full_timetable_attention(const QStringList& lesson_ids);
  void advance_timetable_attention_pulse();
  void apply_lesson_view_scope(const QString& lesson_id);

  std::shared_ptr<SettingsStore> settings_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  std::shared_ptr<ProjectService> project_service_;
  std::unique_ptr<RecentProjectsService> recent_projects_;
  std::unique_ptr<ProjectSummaryService> project_summaries_;
  std::unique_ptr<ProjectFolderService> project_folders_;
  std::unique_ptr<AutosaveService> autosave_service_;
  // Declared after the project service, so that it goes first.
  std::unique_ptr<EditingSession> session_;
  WindowDialogs dialogs_;
  std::function<QDate()> today_;
  DemoSearchLocations demo_locations_;

  QTimer* autosave_timer_ = nullptr;
  AppHeader* header_ = nullptr;
  ZorvekActionToolbar* toolbar_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  start_center::StartCenterPage* start_center_ = nullptr;
  ProjectRequiredPage* project_required_page_ = nullptr;
  DataCenterPage* data_center_ = nullptr;
  QPointer<QWidget> output_center_;
  QPointer<QWidget> printing_center_;
  QPointer<QWidget> automatic_planning_workspace_;
  QPointer<QDialog> active_dialog_;
  QPointer<ContextualHelpDialog> contextual_help_dialog_;
  QPointer<QWidget> wizard_workspace_;
  QPointer<BackgroundTaskRun> background_task_;
  QAction* action_save_ = nullptr;
  TimetableEditorPage* editor_page_ = nullptr;
  ViewControls* view_controls_ = nullptr;
  QToolButton* controls_toggle_ = nullptr;
  EditorDecisionProvider editor_decisions_;
  QTimer* timetable_attention_timer_ = nullptr;
  int timetable_attention_steps_ = 0;
  bool timetable_attention_visible_ = true;
  bool timetable_attention_motion_enabled_ = true;
  // A "continue" chosen on a preview with warnings only: the session's own warning question
  // is already answered.
  bool placement_warnings_accepted_ = false;
  QString timetable_color_basis_ = QStringLiteral("auto");
  QString timetable_full_layout_ = QStringLiteral("weekly");
  QStringList timetable_day_class_grades_;
  std::optional<std::pair<QString, QString>> timetable_selection_context_;
  QString default_editor_view_project_id_;
  QString pending_default_editor_view_project_id_;
  QPointer<ZorvekMessageBox> rule_impact_dialog_;
  // The last hovered target of the full view with its card: (card id, row, column).
  std::optional<std::tuple<QString, int, int>> aggregate_diagnostic_target_;

  bool has_active_project_ = false;
  bool interactive_prompts_ = true;
  QString current_context_;
  QString last_notice_;
  QString last_import_developer_detail_;
  bool startup_support_contact_notice_open_ = false;
  bool shutdown_prepared_ = false;
  bool shutdown_discard_selected_ = false;
};

}  // namespace zorvek
