#pragma once

#include "application/project/autosave_service.h"
#include "application/project/demo_catalog.h"
#include "application/project/project_integrity.h"
#include "domain/project_aggregate.h"
#include "ui/decision_dialogs.h"
#include "ui/shell/demo_project_copies.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/open_project_workflow.h"
#include "ui/shell/recent_projects_flow.h"
#include "ui/shell/recovery_requests.h"
#include "ui/shell/shutdown_gate.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QTimer;
class QWidget;

namespace zorvek {

class BackgroundWork;
class DialogSlot;
class ProjectService;
class SQLiteProjectRepository;
class SettingsStore;
class WindowFeedback;
struct ShellFrame;
struct WindowDialogs;

// What the project workflow leads to beyond its services: the pages, the editor, the window's
// one secondary dialog and its frame, and the new-project screens.
struct ProjectWorkflowParts {
  WorkflowPages& pages;
  WorkflowEditor& editor;
  DialogSlot& dialog_slot;
  const ShellFrame& frame;
  NewProjectScreens& new_project_screens;
};

// The project side of the window: open with upgrade, save and save as, the autosave with its
// holds, backups, recovery, new projects, recent projects, the project folder, demo copies,
// the class repair offer, the unsaved-changes decision and the shutdown gate with its
// participants. Every expected failure reaches the user through the feedback once, under its own
// title; a refused request changes nothing. It plays the roles the import and output flows ask
// of it, and for its own parts those of the start center's requests, the shutdown gate and the
// autosave's reports.
class ProjectWorkflow : public QObject,
                        public ImportWorkflow,
                        public OutputWorkflow,
                        private OpenProjectWorkflow,
                        private AutosaveReports {
  Q_OBJECT

 public:
  ProjectWorkflow(WindowFeedback& feedback, BackgroundWork& background_work, const WindowDialogs& dialogs,
                  SettingsStore& settings, std::shared_ptr<SQLiteProjectRepository> repository,
                  ProjectService& project_service, std::function<QDate()> today, DemoSearchLocations demo_locations,
                  ProjectWorkflowParts parts);
  ~ProjectWorkflow() override;

  // The recent projects, the project folder and the details of a file.
  RecentProjectsFlow& recent() { return recent_; }
  // The delay of the open project's autosave after its last change.
  QTimer* autosave_timer() const;

  // Saving and the autosave, whose policy the open project's AutosaveService keeps; the window
  // only shows what it did.
  bool save_project(const std::optional<QString>& path = std::nullopt);
  bool save_as_project(const std::optional<QString>& path = std::nullopt,
                       std::optional<bool> overwrite_confirmed = std::nullopt);
  // Autosaves now, as a due autosave would.
  void perform_autosave() override;
  // A new project has no file: its recovery snapshot is written at once.
  void write_first_snapshot() override;
  // While an output or the wizard runs, a due autosave waits: it would change the project
  // under the output and make its snapshot look stale.
  bool autosave_held() const;
  void hold_autosave() override;
  void release_autosave() override;
  QString dialog_initial_folder() const override;
  QString output_directory() const override;

  // Opening, backups and the unsaved-changes decision.
  bool open_project(const std::optional<QString>& path = std::nullopt,
                    std::optional<UnsavedChangesDecision> unsaved = std::nullopt,
                    std::optional<bool> migration_decision = std::nullopt) override;
  bool restore_project_backup(const std::optional<QString>& backup_path = std::nullopt);
  bool confirm_unsaved(std::optional<UnsavedChangesDecision> decision = std::nullopt) override;
  UnsavedChangesDecision unsaved_decision(std::optional<UnsavedChangesDecision> decision = std::nullopt);
  // What becomes of the open project's unsaved changes, as `decision` or the user says, with a
  // save done when chosen: Cancel when the project stays open, also when that save fails.
  UnsavedChangesDecision settle_unsaved(std::optional<UnsavedChangesDecision> decision = std::nullopt) override;
  // "save", "discard" or "cancel" in any letter case; any other text is cancel.
  static UnsavedChangesDecision decision_from_text(const QString& text);
  // A planning run works on a copy of the open project and would outlive it: another project
  // may not take its place meanwhile (true, with a message).
  bool refuse_during_planning_run() override;

  // The start center's requests about the recovery snapshot and the demonstration projects.
  RecoveryRequests& recovery() { return recovery_; }
  DemoProjectCopies& demos() { return demos_; }

  // New projects and the repair offer.
  // Without a candidate a blank project for today's school year is made.
  bool new_project(const std::optional<ProjectAggregate>& candidate = std::nullopt) override;
  // An earlier recovery snapshot is settled before any new project; false when it stays.
  bool prepare_recovery_for_new_project();
  bool prepare_new_project() override;
  // The candidate, once valid and once the open project's unsaved changes are settled,
  // replaces the open project without a file.
  bool activate_new_project(const ProjectAggregate& candidate) override;
  // Offers the class repair that a failed audit names; true when a repair changed the project.
  bool offer_project_repair(const ProjectIntegrityReport& report);
  // The one gate before the program ends, with the final stop and its participants.
  ShutdownGate& shutdown() { return shutdown_; }

 private:
  // Saves through `save`, which returns the written file: the recent entry, the editor's
  // controls, the header and a shown start center follow the file, and the status line tells
  // `done` with the file's name as its %1. A failure shows as `failed` and returns false.
  bool save_and_follow(const std::function<QString()>& save, const QString& done, const QString& failed);
  // The project the service has just opened becomes the shown one: the editor takes it with
  // its default view, the editor shows and the header follows.
  void show_opened_project();
  // What the window shows now; the returned step puts it back when an opening is rolled back.
  std::function<void()> remember_shown();
  // What an autosave did, in the header and the status line; what stopped it, as a notice.
  void autosave_written() override;
  void autosave_failed(std::exception_ptr failure) override;

  WindowFeedback& feedback_;
  BackgroundWork& background_work_;
  const WindowDialogs& dialogs_;
  SettingsStore& settings_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  ProjectService& project_service_;
  std::function<QDate()> today_;
  ProjectWorkflowParts parts_;
  RecentProjectsFlow recent_;
  RecoveryRequests recovery_;
  DemoProjectCopies demos_;
  // The open project's, shown here while the window lives.
  AutosaveService& autosave_service_;
  ShutdownGate shutdown_;
};

}  // namespace zorvek
