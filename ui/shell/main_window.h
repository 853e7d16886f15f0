#pragma once

#include "application/project/project_integrity.h"
#include "domain/project_aggregate.h"
#include "ui/lesson_cards/lesson_card_command_host.h"
#include "ui/shell/main_window_options.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui_system/window_feedback.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zorvek {

class AppHeader;
class BackgroundWork;
class ContextualHelpDialog;
class DataCenterNoProjectPage;
class DialogSlot;
class EditingSession;
class EditorSide;
class ImportFlows;
class LessonCardCommands;
class OutputFlows;
class ProjectService;
class ProjectWorkflow;
class SQLiteProjectRepository;
class SettingsStore;
class TimetableEditorController;
class TimetableEditorPage;
class UpdateFlow;
class ViewControls;
class WorkspacePages;
class ZorvekActionToolbar;
struct NewProjectWindow;

namespace start_center {
class StartCenterPage;
}

// The one main window: the header, the toolbar, the page stack, the shortcuts, the command table,
// and the flows and workspace pages it owns and wires once. Pages and the header only emit requests;
// the window and its flows carry them out and show every expected failure in Hungarian, never ending the program.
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
  // The page stack as the user moves through it.
  PageNavigator& page_navigator() const { return *page_navigator_; }
  // The workspace pages, built on first use with their requests wired.
  WorkspacePages& workspace_pages() const { return *workspace_pages_; }
  bool has_active_project() const override;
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
  // The one secondary dialog of the window: an open one is raised and returned, whatever
  // `make` would build; otherwise `make` builds it with the window as parent and it opens
  // window-modally without blocking.
  QDialog* open_dialog(const std::function<QDialog*(QWidget*)>& make);
  // The "Alapbeállítások" and "Tanárok" dialogs of the open project, through open_dialog;
  // none without a project.
  QDialog* open_settings_dialog();
  QDialog* open_teachers_dialog();

  // The background work of the import and output flows: one task at a time on a worker thread.
  BackgroundWork& background_work() const { return *background_work_; }

  // The import flows: the workbook road, the pasted table, the teaching assignments, the KRÉTA
  // timetable, the guided manual entry, the saved mappings and the import center page.
  ImportFlows& import_flows() const { return *import_flows_; }

  // The output flows: the export wizard, the KRÉTA export, the printing center's requests
  // and the recent outputs.
  OutputFlows& output_flows() const { return *output_flows_; }

  // The project workflow: open with upgrade, save, autosave, backups, recovery, new projects,
  // recent projects, demo copies, the repair offer and the shutdown gate.
  ProjectWorkflow& project_workflow() const { return *project_workflow_; }

  // The lesson card and teaching task commands.
  LessonCardCommands& lesson_commands() const { return *lesson_commands_; }
  // The project workflow's class repair offer.
  bool offer_project_repair(const ProjectIntegrityReport& report) override;

  // The update flow with the announcement feed, wired to the window.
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
  // The parts of the window that the new-project pages use, as they stand now.
  NewProjectWindow new_project_window();
  // The New command: the create operation of the data center's section or of the
  // relationships section shown, else a new project.
  void run_new_command();
  // The control row's collapse button moves into the header, before the help button, so that
  // a collapsed row can be opened again; it shows only with a project on the editor page.
  void install_controls_toggle();
  void sync_controls_toggle_visibility();
  void apply_controls_toggle_width_mode(int window_width);
  void connect_requests();
  void create_shortcuts();
  void show_status(const QString& text, int timeout_ms) override;
  // The status bar hides while the import center shows its manual entry.
  void sync_global_status_visibility();
  void domain_edited();
  // The header, the toolbar, the control row and the page stack in the window's root, and the
  // frame's steps over them; returns the root's layout, which takes the page stack last.
  QVBoxLayout* build_frame();
  // The editor's page, its controller and the lesson commands over it.
  void build_editor(std::optional<EditorDecisionProvider> decisions, std::optional<bool> motion_enabled);
  // The project workflow, with the demo files looked for in `demo_locations`, and the import
  // and output flows over it.
  void build_flows(MainWindowOptions& options);
  void install_update_flow(std::shared_ptr<const UpdateRuntimeOptions> options);
  // The print key reaches the printing center's own preview while that page is shown.
  void sync_print_action();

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
  std::optional<ShellFrame> frame_;
  std::unique_ptr<DialogSlot> dialog_slot_;
  std::unique_ptr<PageNavigator> page_navigator_;
  start_center::StartCenterPage* start_center_ = nullptr;
  DataCenterNoProjectPage* project_required_page_ = nullptr;
  QPointer<ContextualHelpDialog> contextual_help_dialog_;
  QAction* action_save_ = nullptr;
  QAction* action_print_ = nullptr;
  TimetableEditorPage* editor_page_ = nullptr;
  ViewControls* view_controls_ = nullptr;
  QToolButton* controls_toggle_ = nullptr;
  // Declared after the session and the settings, which it uses, so that it goes first.
  std::unique_ptr<TimetableEditorController> editor_;
  std::unique_ptr<LessonCardCommands> lesson_commands_;
  std::unique_ptr<EditorSide> editor_side_;

  bool interactive_prompts_ = true;
  QString last_notice_;
  bool startup_support_contact_notice_open_ = false;
  bool first_show_done_ = false;
  // The flows go before what they use, each declared after it.
  std::unique_ptr<UpdateFlow> update_flow_;
  std::unique_ptr<BackgroundWork> background_work_;
  std::unique_ptr<OutputFlows> output_flows_;
  std::unique_ptr<ImportFlows> import_flows_;
  std::unique_ptr<ProjectWorkflow> project_workflow_;
  std::unique_ptr<WorkspacePages> workspace_pages_;
};

}  // namespace zorvek
