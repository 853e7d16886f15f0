/*
 * Opens a demo as an editable copy: the chooser's answer leads either to the new-project flow or
 * to open, which settles unsaved changes, creates the copy and hands it to the workflow like any
 * other project. The steps run in that order so that a cancelled question leaves no file behind.
 */
#include "ui/shell/demo_project_copies.h"

#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "local_logging/library_log.h"
#include "local_logging/redaction.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/shell/background_work.h"
#include "ui/shell/recent_projects_flow.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace zorvek {

DemoProjectCopies::DemoProjectCopies(OpenProjectWorkflow& workflow, WindowFeedback& feedback,
                                     BackgroundWork& background_work, const WindowDialogs& dialogs,
                                     ProjectService& project_service,
                                     std::shared_ptr<SQLiteProjectRepository> repository,
                                     DemoSearchLocations demo_locations, RecentProjectsFlow& recent)
    : workflow_(workflow),
      feedback_(feedback),
      background_work_(background_work),
      dialogs_(dialogs),
      project_service_(project_service),
      repository_(std::move(repository)),
      demo_locations_(std::move(demo_locations)),
      recent_(recent) {}

bool DemoProjectCopies::choose() {
  if (background_work_.refuse_while_running() || workflow_.refuse_during_planning_run()) return false;
  const DemoChoice choice = dialogs_.choose_demo(feedback_.dialog_parent());
  // Checked before the key; a choice with neither of the two means the dialog was dismissed, and
  // nothing changes.
  if (choice.new_project_requested) return workflow_.new_project(std::nullopt);
  if (!choice.demo_key) return false;
  return open(*choice.demo_key);
}

bool DemoProjectCopies::open(const QString& key, std::optional<UnsavedChangesDecision> unsaved) {
  // Repeated from choose, since open can also be called directly with a key.
  if (background_work_.refuse_while_running() || workflow_.refuse_during_planning_run()) return false;
  // Stays empty when no project is open or nothing is unsaved, so the user is not asked.
  std::optional<UnsavedChangesDecision> settled;
  if (project_service_.project_open() && project_service_.dirty()) {
    settled = workflow_.settle_unsaved(unsaved);
    if (*settled == UnsavedChangesDecision::Cancel) return false;
  }
  QString copy;
  try {
    const QString folder = QDir(recent_.project_folders().path()).filePath(QStringLiteral("Demók"));
    copy = create_demo_working_copy(key, folder, repository_.get(), demo_locations_);
    register_private_path(QFileInfo(copy).absolutePath());
  } catch (...) {
    feedback_.show_error(QStringLiteral("A demóprojekt nem nyitható meg"), std::current_exception());
    return false;
  }
  // An empty optional compares unequal to Discard. Only a decision to discard is passed on; any
  // other outcome reaches the workflow as no decision.
  const bool discard = settled == UnsavedChangesDecision::Discard;
  if (workflow_.open_project(copy, discard ? std::optional(UnsavedChangesDecision::Discard) : std::nullopt,
                             std::nullopt)) {
    feedback_.show_status(QStringLiteral("Szerkeszthető demópéldány megnyitva · %1").arg(QFileInfo(copy).fileName()),
                          6000);
    return true;
  }
  // The copy was made for this opening alone, so it is removed when the project does not open. A
  // failed removal is only logged, and the result stays false.
  if (QFileInfo::exists(copy) && !QFile::remove(copy)) {
    qCWarning(library_log).noquote() << "A meg nem nyitott demópéldány megmaradt:" << copy;
  }
  return false;
}

}  // namespace zorvek
