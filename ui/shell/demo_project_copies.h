#pragma once

#include "application/project/demo_catalog.h"
#include "ui/decision_dialogs.h"
#include "ui/shell/open_project_workflow.h"

#include <QString>

#include <memory>
#include <optional>

namespace zorvek {

class BackgroundWork;
class ProjectService;
class RecentProjectsFlow;
class SQLiteProjectRepository;
class WindowFeedback;
struct WindowDialogs;

// The demonstration projects of the start center: a chosen demo opens as a new writable copy
// in the project folder's "Demók" folder; the demo itself is never written. The project
// workflow owns them; everything they are built over outlives them.
class DemoProjectCopies {
 public:
  DemoProjectCopies(OpenProjectWorkflow& workflow, WindowFeedback& feedback, BackgroundWork& background_work,
                    const WindowDialogs& dialogs, ProjectService& project_service,
                    std::shared_ptr<SQLiteProjectRepository> repository, DemoSearchLocations demo_locations,
                    RecentProjectsFlow& recent);

  // The demo chooser: a chosen demo opens, its new-project answer starts a new project.
  bool choose();
  // Opens a copy of the demo of `key`, settling the open project's unsaved changes first as
  // `unsaved` or the user says; a copy that did not open is removed.
  bool open(const QString& key, std::optional<UnsavedChangesDecision> unsaved = std::nullopt);

 private:
  OpenProjectWorkflow& workflow_;
  WindowFeedback& feedback_;
  BackgroundWork& background_work_;
  const WindowDialogs& dialogs_;
  ProjectService& project_service_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  DemoSearchLocations demo_locations_;
  RecentProjectsFlow& recent_;
};

}  // namespace zorvek
