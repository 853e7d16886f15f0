#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/preview_matrix.h"
#include "application/editing/teaching_task_records.h"
#include "application/project/demo_catalog.h"
#include "application/project/project_integrity.h"
#include "application/timetable/grid_cell.h"
#include "domain/export_contracts.h"
#include "domain/project_aggregate.h"
#include "ui/background_task_worker.h"
#include "ui/lesson_cards/lesson_card_command_host.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"
#include "ui/timetable/editor_decision_provider.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui_system/components/message_box.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <any>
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
class QToolButton;

namespace zorvek {

class AppHeader;
class BackgroundWork;
class AutomaticPlanningWorkspace;
class ChecksPage;
class DataCenterNoProjectPage;
class DataCenterPage;
class ImportFlows;
class LessonCardCommands;
class LessonCardManagerPage;
class ContextualHelpDialog;
class OutputCenterPage;
class OutputFlows;
class PrintingCenterPage;
struct NativePrintFactories;
class ProjectService;
class ProjectWorkflow;
class RelationshipsPage;
class RelationshipsWorkspace;
class EditingSession;
class SystemOpener;
struct ExportSnapshot;
class SQLiteProjectRepository;
class SettingsStore;
class TimetableEditorController;
class TimetableEditorPage;
class UpdateFlow;
struct UpdateRuntimeOptions;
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
  // What the update runtime is built over; the production defaults when empty.
  std::shared_ptr<const UpdateRuntimeOptions> update_runtime{};
  // Opens produced outputs and their folders; the system's default programs when empty.
  SystemOpener* output_opener = nullptr;
  // The printer and the print and preview dialogs of the outputs; the platform's when empty.
  std::shared_ptr<const NativePrintFactories> print_factories{};
};

// The one main window: the header, the page stack with every workspace page, and the flows it
// owns and wires to them, the project workflow among them. Pages and the header only emit
// requests; the window and its flows carry them out and report every expected failure in
// Hungarian without ending the program.
class MainWindow : public QMainWindow, public TimetableEditorHost, public LessonCardCommandHost {
  Q_OBJECT

 public:
  using PageIndex = PageNavigator::PageIndex;
  using enum PageNavigator::PageIndex;

  explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  SettingsStore& settings() const { return *settings_; }
  ProjectService& project_service() const { return *project_service_; }
  EditingSession& session() const { return *session_; }
  const SQLiteProjectRepository& repository() const { return *repository_; }
  AppHeader* header() const { return header_; }
  ZorvekActionToolbar* toolbar() const { return toolbar_; }
  QStackedWidget* pages() const { return pages_; }
  start_center::StartCenterPage* start_center() const { return start_center_; }
  DataCenterNoProjectPage* project_required_page() const { return project_required_page_; }
  // The control row's collapse button, which stands in the header as "Nézetvezérlők".
  QToolButton* controls_toggle() const { return controls_toggle_; }
  // The page stack as the user moves through it; the typed pages below are built on first use.
  PageNavigator& page_navigator() const { return *page_navigator_; }
  DataCenterPage* data_center();
  ChecksPage* checks_page();
  RelationshipsPage* relationships_page();
  RelationshipsWorkspace* relationships_workspace();
  OutputCenterPage* output_center();
  PrintingCenterPage* printing_center();
  QWidget* automatic_planning_workspace();
  bool has_active_project() const override { return has_active_project_; }
  bool interactive_prompts() const override { return interactive_prompts_; }
  // The text of the last notice or error shown, also when no box opened.
  const QString& last_notice() const { return last_notice_; }

  // Commands. Runs the operation of a command key; an unknown key is a programming error
  // (std::out_of_range).
  void run_command(const QString& command);
  // The pages that the editor and the lesson commands ask for, through the navigator.
  bool show_editor() override { return page_navigator_->show_editor(); }
  bool show_data_center() override { return page_navigator_->show_data_center(); }
  bool show_site_travel_times() override { return page_navigator_->show_site_travel_times(); }
  bool show_lesson_card_manager() override { return page_navigator_->show_lesson_card_manager(); }
  bool show_relationships() override { return page_navigator_->show_relationships(); }
  bool show_checks() override { return page_navigator_->show_checks(); }
  void focus_recent_projects();
  void update_project_header();
  // The schedule profile that the timetable views show; true when the session took it.
  bool change_view_profile(const QString& profile_id) override;
  void apply_responsive_mode();
  void toggle_fullscreen();

  // Notices and errors.
  void show_error(const QString& title, std::exception_ptr error) override;
  void info_notice(const QString& title, const QString& text) override;
  void record_notice(const QString& text) override { last_notice_ = text; }
  // Runs an operation for a slot; any failure is logged and shown under `title`.
  void guarded(const QString& title, const std::function<void()>& body) override;
  // A notice with a details link: the text is shown as plain text, and "Részletek" hands the
  // link to the system only when it is an https address.
  void show_notice(const QString& title, const QString& text, const QString& link_url);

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
  // The "Alapbeállítások" and "Tanárok" dialogs of the open project, through open_dialog;
  // none without a project.
  QDialog* open_settings_dialog();
  QDialog* open_teachers_dialog();

  // The background work of the import and output flows: one task at a time on the worker
  // thread.
  BackgroundWork& background_work() const { return *background_work_; }

  // The import flows: the workbook road, the pasted table, the teaching assignments, the KRÉTA
  // timetable, the guided manual entry, the saved mappings and the import center page.
  ImportFlows& import_flows() const { return *import_flows_; }

  // The output flows: the export wizard, the KRÉTA export, the printing center's requests
  // and the recent outputs.
  OutputFlows& output_flows() const { return *output_flows_; }
  // The open project as the output flows and pages read it.
  ExportSnapshot export_snapshot() const;

  // The project workflow: open with upgrade, save, autosave, backups, recovery, new projects,
  // recent projects, demo copies, the repair offer and the shutdown gate.
  ProjectWorkflow& project_workflow() const { return *project_workflow_; }

  // The lesson card and teaching task commands.
  LessonCardCommands& lesson_commands() const { return *lesson_commands_; }
  // The project workflow's class repair offer.
  bool offer_project_repair(const ProjectIntegrityReport& report) override;

  // The update flow with the announcement feed, wired to the window (window_updates.cpp).
  UpdateFlow& update_flow() const { return *update_flow_; }

  // The timetable editor: its page and control row belong to the window's layout; the
  // controller carries out their requests.
  TimetableEditorPage* editor_page() const { return editor_page_; }
  ViewControls* view_controls() const { return view_controls_; }
  TimetableEditorController& timetable_editor() const { return *editor_; }

  // What the editor asks of the window.
  QWidget* dialog_parent() override { return this; }
  bool project_is_file_backed() const override;
  void show_automatic_planning(const QString& mode) override { page_navigator_->show_automatic_planning(mode); }
  const LessonCommandDialogs& lesson_command_dialogs() const override { return dialogs_.lesson_commands; }

  // What the lesson card commands and the window's flows ask of the window.
  bool ask(const WindowQuestion& question) override { return dialogs_.ask(this, question); }
  void notify(QMessageBox::Icon icon, const QString& title, const QString& text) override {
    dialogs_.notify(this, icon, title, text);
  }
  void lesson_cards_changed() override;
  void show_placed_lessons(const std::vector<Placement>& placements, const QString& message) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build_pages();
  // Builds a lazy page for its index (std::logic_error for another index).
  QWidget* build_lazy_page(PageIndex index);
  // The checks page over the session's check service, with its jumps wired to the editor.
  ChecksPage* build_checks_page();
  // The data center with the lesson-card manager embedded, and the status line of the section
  // it shows (window_data_center.cpp).
  DataCenterPage* build_data_center();
  // The planning page with its return, jumps and applied plans wired to the editor.
  QWidget* build_automatic_planning_page();
  QString data_center_status() const;
  // The data center's list of the teacher, class, group, subject or room with it selected;
  // false for an id of none of them.
  bool show_master_data_entity(const QString& entity_id);
  // The New command: the create operation of the data center's section or of the
  // relationships section shown, else a new project.
  void run_new_command();
  // The "Kapcsolatok" workspace of rules and conflict groups, and the planning page's opener of
  // the parallel overview whose rule jumps land there (window_relationships.cpp).
  QWidget* build_relationships_page();
  void hook_parallel_overview(AutomaticPlanningWorkspace* workspace);
  void show_rule(const QString& rule_id);
  // The control row's collapse button moves into the header, before the help button, so that
  // a collapsed row can be opened again; it shows only with a project on the editor page.
  void install_controls_toggle();
  void sync_controls_toggle_visibility();
  void apply_controls_toggle_width_mode(int window_width);
  void connect_requests();
  // The card shelves' way into the lesson-card manager, and the manager's own requests, wired
  // when the data center that holds it is built (window_lesson_cards.cpp).
  void connect_lesson_card_requests();
  void connect_lesson_card_manager(LessonCardManagerPage* manager);
  // The lesson commands of the card shelves, the week grid and the full view, and those of the
  // lesson-card manager once it is built (window_lesson_command_wiring.cpp).
  void connect_lesson_commands();
  void connect_manager_lesson_commands(LessonCardManagerPage* manager);
  void create_shortcuts();
  void show_status(const QString& text, int timeout_ms) override;
  // The open secondary dialog, raised and activated; none when no such dialog is visible.
  QDialog* raise_active_dialog();
  void dialog_finished(QDialog* dialog);
  // The status bar hides while the import center shows its manual entry.
  void sync_global_status_visibility();
  void refresh_start_center();
  void domain_edited();
  // The project workflow over the window's pages, header and planning page, with the demo
  // files looked for in `demo_locations` (main_window.cpp).
  void install_project_workflow(std::optional<DemoSearchLocations> demo_locations);
  // The planning page, when built, has a run under way.
  bool automatic_planning_runs() const;
  // The planning page, when built, drops its run, results and variants of the project it saw.
  void forget_automatic_planning();
  // Stops the planning page's work for closing; false when it did not stop in time.
  bool shut_down_automatic_planning();
  void install_update_flow(std::shared_ptr<const UpdateRuntimeOptions> options);
  QWidget* build_output_center_page();
  QWidget* build_printing_center_page();
  // The print key reaches the printing center's own preview while that page is shown.
  void sync_print_action();
  // The output or printing center shows the open project as it is now.
  void refresh_output_page(bool print);
  void apply_output_width_mode(int window_width);
  // After an edit, while the output center is the current page.
  void refresh_shown_output_center();

  std::shared_ptr<SettingsStore> settings_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  std::shared_ptr<ProjectService> project_service_;
  // Declared after the project service, so that it goes first.
  std::unique_ptr<EditingSession> session_;
  WindowDialogs dialogs_;
  std::function<QDate()> today_;

  AppHeader* header_ = nullptr;
  ZorvekActionToolbar* toolbar_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  std::unique_ptr<PageNavigator> page_navigator_;
  start_center::StartCenterPage* start_center_ = nullptr;
  DataCenterNoProjectPage* project_required_page_ = nullptr;
  DataCenterPage* data_center_ = nullptr;
  ChecksPage* checks_page_ = nullptr;
  RelationshipsPage* relationships_page_ = nullptr;
  RelationshipsWorkspace* relationships_workspace_ = nullptr;
  QPointer<QWidget> output_center_;
  QPointer<QWidget> printing_center_;
  QPointer<QWidget> automatic_planning_workspace_;
  QPointer<QDialog> active_dialog_;
  QPointer<ContextualHelpDialog> contextual_help_dialog_;
  QPointer<QWidget> wizard_workspace_;
  QAction* action_save_ = nullptr;
  QAction* action_print_ = nullptr;
  TimetableEditorPage* editor_page_ = nullptr;
  ViewControls* view_controls_ = nullptr;
  QToolButton* controls_toggle_ = nullptr;
  // Declared after the session and the settings, which it uses, so that it goes first.
  std::unique_ptr<TimetableEditorController> editor_;
  std::unique_ptr<LessonCardCommands> lesson_commands_;

  bool has_active_project_ = false;
  bool interactive_prompts_ = true;
  QString last_notice_;
  bool startup_support_contact_notice_open_ = false;
  bool first_show_done_ = false;
  // Declared after the settings, which it uses, so that it goes first.
  std::unique_ptr<UpdateFlow> update_flow_;
  std::unique_ptr<BackgroundWork> background_work_;
  std::unique_ptr<OutputFlows> output_flows_;
  std::unique_ptr<ImportFlows> import_flows_;
  // Declared last: it uses the services, the dialogs and the background work, so it goes first.
  std::unique_ptr<ProjectWorkflow> project_workflow_;
};

}  // namespace zorvek
