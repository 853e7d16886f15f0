#pragma once

#include <QString>

#include <memory>
#include <optional>

class QDialog;

namespace zorvek {

class DialogSlot;
class ProjectFolderService;
class ProjectService;
class ProjectSummaryService;
class RecentProjectsService;
class SQLiteProjectRepository;
class SettingsStore;
class WindowFeedback;
class WorkflowPages;
struct WindowDialogs;

// The project files around the open project, as the start center lists them: the recent
// projects with their summaries, the project folder, the folder the file choosers start in, and
// the details of a file. None of them writes a project file; a change of the list or the folder
// refreshes the start center.
class RecentProjectsFlow {
 public:
  RecentProjectsFlow(WindowFeedback& feedback, const WindowDialogs& dialogs, SettingsStore& settings,
                     std::shared_ptr<SQLiteProjectRepository> repository, const ProjectService& project_service,
                     WorkflowPages& pages, DialogSlot& dialog_slot);
  ~RecentProjectsFlow();

  RecentProjectsService& recent_projects() const { return *recent_projects_; }
  ProjectSummaryService& project_summaries() const { return *project_summaries_; }
  ProjectFolderService& project_folders() const { return *project_folders_; }
  // Where the file choosers start: the folder of the last project file, else the project folder.
  QString dialog_initial_folder() const;
  // The open project's file, just opened or saved, heads the recent projects, and the choosers
  // start in its folder from now on.
  void record(const QString& path);

  bool remove_recent_project(const QString& path, std::optional<bool> confirm = std::nullopt);
  bool relink_recent_project(const QString& old_path, const std::optional<QString>& new_path = std::nullopt);
  void copy_project_path(const QString& path);
  bool change_project_folder(const std::optional<QString>& folder = std::nullopt);
  bool open_os_folder(const QString& folder, std::optional<bool> create = std::nullopt);
  // The details of a file, or of the open project (from memory) for its own file or an empty
  // path, as the window's one secondary dialog.
  QDialog* show_project_details(const QString& path);

 private:
  WindowFeedback& feedback_;
  const WindowDialogs& dialogs_;
  SettingsStore& settings_;
  const ProjectService& project_service_;
  WorkflowPages& pages_;
  DialogSlot& dialog_slot_;
  std::unique_ptr<RecentProjectsService> recent_projects_;
  std::unique_ptr<ProjectSummaryService> project_summaries_;
  std::unique_ptr<ProjectFolderService> project_folders_;
};

}  // namespace zorvek
