#pragma once

#include <QString>

class QAction;
class QDialog;
class QMainWindow;
class QStackedWidget;

namespace zorvek {

class DialogSlot;
class HelpAndNotices;
class ImportFlows;
class PageNavigator;
class ProjectWorkflow;
class SessionCommands;
class WindowHost;
class WorkspacePages;

namespace start_center {
class StartCenterPage;
}

// What the commands reach: the window that holds the actions and shortcuts, its feedback, the
// pages and the flows.
struct WindowCommandsParts {
  QMainWindow& window;
  QStackedWidget& pages;
  WindowHost& host;
  PageNavigator& navigator;
  ProjectWorkflow& workflow;
  ImportFlows& import_flows;
  WorkspacePages& workspace_pages;
  SessionCommands& session_commands;
  HelpAndNotices& help;
  DialogSlot& dialog_slot;
  start_center::StartCenterPage& start_center;
};

// The window's command table and its keyboard shortcuts: the header's and the toolbar's command
// keys, the actions of the standard keys (save, open, new, print, export, undo, redo, quit, help),
// the recent projects, the full screen and the master-data dialogs.
class WindowCommands {
 public:
  // The actions and shortcuts are made over the window, and go with it.
  explicit WindowCommands(WindowCommandsParts parts);

  // Runs the operation of a command key; an unknown key is a programming error
  // (std::out_of_range).
  void run_command(const QString& command);
  void focus_recent_projects();
  void toggle_fullscreen();
  // Saving is offered only while a project is open.
  void enable_save(bool enabled);
  // The "Alapbeállítások" and "Tanárok" dialogs of the open project, as the window's one
  // secondary dialog; none without a project.
  QDialog* open_settings_dialog();
  QDialog* open_teachers_dialog();

 private:
  // The New command: the create operation of the data center's section or of the
  // relationships section shown, else a new project.
  void run_new_command();
  // The print key reaches the printing center's own preview while that page is shown.
  void sync_print_action();

  WindowCommandsParts parts_;
  QAction* save_action_ = nullptr;
  QAction* print_action_ = nullptr;
};

}  // namespace zorvek
