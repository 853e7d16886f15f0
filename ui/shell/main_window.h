#pragma once

#include "application/project/project_integrity.h"
#include "domain/project_aggregate.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/main_window_options.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui/shell/window_host.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QStackedWidget;
class QVBoxLayout;

namespace zorvek {

class AppHeader;
class BackgroundWork;
class ControlsToggle;
class DialogSlot;
class EditingSession;
class EditorSide;
class HelpAndNotices;
class ImportFlows;
class LessonCardCommands;
struct NewProjectWindow;
class OutputFlows;
class ProjectService;
class ProjectWorkflow;
class SQLiteProjectRepository;
class SettingsStore;
class TimetableEditorController;
class TimetableEditorPage;
class UpdateFlow;
class ViewControls;
class WindowCommands;
class WorkspacePages;
class ZorvekActionToolbar;

namespace start_center {
class StartCenterPage;
}

// The one main window: the header, the toolbar, the page stack, and the flows, the workspace pages
// and the commands it owns and wires once. Pages and the header only emit requests; the window's
// parts carry them out and show every expected failure in Hungarian, never ending the program.
class MainWindow : public QMainWindow, private NewProjectScreens {
  Q_OBJECT

 public:
  using PageIndex = PageNavigator::PageIndex;
  using enum PageNavigator::PageIndex;

  explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  ProjectService& project_service() const { return *project_service_; }
  EditingSession& session() const { return *session_; }
  AppHeader* header() const { return header_; }
  ZorvekActionToolbar* toolbar() const { return toolbar_; }
  QStackedWidget* pages() const { return pages_; }
  start_center::StartCenterPage* start_center() const { return start_center_; }
  // The page stack as the user moves through it.
  PageNavigator& page_navigator() const { return *page_navigator_; }
  // The workspace pages, built on first use with their requests wired.
  WorkspacePages& workspace_pages() const { return *workspace_pages_; }
  // What the editor, the lesson commands and the flows ask of the window: its feedback, the
  // last notice and the ways to the other pages.
  WindowHost& host() const { return *host_; }

  // The command table and the keyboard shortcuts.
  WindowCommands& commands() const { return *commands_; }
  void apply_responsive_mode();

  // Start-up notices, help and about.
  HelpAndNotices& help() const { return *help_; }
  // The one secondary dialog of the window: an open one is raised and returned, whatever
  // `make` would build; otherwise `make` builds it with the window as parent and it opens
  // window-modally without blocking.
  QDialog* open_dialog(const std::function<QDialog*(QWidget*)>& make);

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

  // The update flow with the announcement feed, wired to the window.
  UpdateFlow& update_flow() const { return *update_flow_; }

  // The timetable editor: its page and control row belong to the window's layout; the
  // controller carries out their requests.
  TimetableEditorPage* editor_page() const { return editor_page_; }
  ViewControls* view_controls() const { return view_controls_; }
  TimetableEditorController& timetable_editor() const { return *editor_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build_pages();
  void connect_requests();
  void domain_edited();
  // Ends the page that runs as a dialog of the window, if any; false when the person kept it.
  bool end_embedded_pages();
  // The header, the toolbar, the control row and the page stack in the window's root, the
  // frame's steps over them, and the timetable editor (its page, its controller and the lesson
  // commands over it); returns the root's layout, which takes the page stack last.
  QVBoxLayout* build_frame(MainWindowOptions& options);
  // The project workflow, with the demo files looked for in the options' locations, and the
  // import and output flows over it.
  void build_flows(MainWindowOptions& options, std::shared_ptr<SQLiteProjectRepository> repository);
  // The new-project screens run as pages of this window.
  NewProjectWindow new_project_window();
  std::optional<ProjectAggregate> project_from_wizard() override;
  void follow_data_path() override;
  // The parts made once the pages stand: the update flow, help, the workspace pages and the
  // commands; then the host's ways to the pages and the shutdown's participants, in the order
  // they are asked.
  void join_parts(std::shared_ptr<const UpdateRuntimeOptions> update_runtime);

  std::shared_ptr<SettingsStore> settings_;
  std::shared_ptr<ProjectService> project_service_;
  // Declared after the project service, so that it goes first.
  std::unique_ptr<EditingSession> session_;
  WindowDialogs dialogs_;
  // Declared after the dialogs, which it uses, and before everything it is handed to.
  std::unique_ptr<WindowHost> host_;

  AppHeader* header_ = nullptr;
  ZorvekActionToolbar* toolbar_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  std::optional<ShellFrame> frame_;
  std::unique_ptr<DialogSlot> dialog_slot_;
  std::unique_ptr<PageNavigator> page_navigator_;
  start_center::StartCenterPage* start_center_ = nullptr;
  TimetableEditorPage* editor_page_ = nullptr;
  ViewControls* view_controls_ = nullptr;
  std::unique_ptr<ControlsToggle> controls_toggle_;
  // Declared after the session and the settings, which it uses, so that it goes first.
  std::unique_ptr<TimetableEditorController> editor_;
  std::unique_ptr<LessonCardCommands> lesson_commands_;
  std::unique_ptr<EditorSide> editor_side_;

  // The flows go before what they use, each declared after it.
  std::unique_ptr<UpdateFlow> update_flow_;
  std::unique_ptr<HelpAndNotices> help_;
  std::unique_ptr<WindowCommands> commands_;
  std::unique_ptr<BackgroundWork> background_work_;
  std::unique_ptr<OutputFlows> output_flows_;
  std::unique_ptr<ImportFlows> import_flows_;
  std::unique_ptr<ProjectWorkflow> project_workflow_;
  std::unique_ptr<WorkspacePages> workspace_pages_;
};

}  // namespace zorvek
