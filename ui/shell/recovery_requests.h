#pragma once

#include "ui/shell/open_project_workflow.h"

#include <optional>

namespace zorvek {

class BackgroundWork;
class ProjectService;
class WindowFeedback;
class WorkflowPages;
struct ShellFrame;

// The start center's requests about the recovery snapshot of interrupted work: restore it as
// the open project without a file, or throw it away. Neither writes a project file. The
// project workflow owns them; everything they are built over outlives them.
class RecoveryRequests {
 public:
  RecoveryRequests(OpenProjectWorkflow& workflow, WindowFeedback& feedback, BackgroundWork& background_work,
                   ProjectService& project_service, WorkflowPages& pages, const ShellFrame& frame);

  // False, with a message, when there is no snapshot, work runs or the open project's unsaved
  // changes stay.
  bool restore();
  // Asks first when `confirm` says so (with interactive prompts when not given).
  bool discard(std::optional<bool> confirm = std::nullopt);

 private:
  OpenProjectWorkflow& workflow_;
  WindowFeedback& feedback_;
  BackgroundWork& background_work_;
  ProjectService& project_service_;
  WorkflowPages& pages_;
  const ShellFrame& frame_;
};

}  // namespace zorvek
