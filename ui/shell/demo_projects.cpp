// Demo projects: a chosen demo opens as a new writable copy in the project folder.
#include "application/project/demo_catalog.h"
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "local_logging/local_logging.h"
#include "local_logging/redaction.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvek {

// Background work or a planning run stops this before the chooser appears; open_demo_project
// checks again because it can be called without the chooser. A request for a new project wins over
// a chosen demo, and an answer with neither gives false.
bool MainWindow::show_demo_projects() {
  if (background_work_->refuse_while_running() || refuse_during_planning_run()) return false;
  const DemoChoice choice = dialogs_.choose_demo(this);
  if (choice.new_project_requested) return new_project();
  if (!choice.demo_key) return false;
  return open_demo_project(*choice.demo_key);
}

bool MainWindow::open_demo_project(const QString& key, std::optional<UnsavedChangesDecision> unsaved) {
  if (background_work_->refuse_while_running() || refuse_during_planning_run()) return false;
  // Unsaved changes are settled before the copy is made, so a cancel or a failed save leaves no
  // new file behind. `settled` stays empty when there was nothing to settle.
  std::optional<UnsavedChangesDecision> settled;
  if (has_active_project_ && project_service_->dirty()) {
    settled = unsaved_decision(unsaved);
    if (*settled == UnsavedChangesDecision::Cancel) return false;
    if (*settled == UnsavedChangesDecision::Save && !save_project()) return false;
  }
  QString copy;
  try {
    const QString folder = QDir(project_folders_->path()).filePath(QStringLiteral("Demók"));
    copy = create_demo_working_copy(key, folder, repository_.get(), demo_locations_);
    register_private_path(QFileInfo(copy).absolutePath());
  } catch (...) {
    show_error(QStringLiteral("A demóprojekt nem nyitható meg"), std::current_exception());
    return false;
  }
  // A Discard answer is handed on to open_project; after Save, or with nothing to settle, it gets
  // no decision.
  const bool discard = settled == UnsavedChangesDecision::Discard;
  if (open_project(copy, discard ? std::optional(UnsavedChangesDecision::Discard) : std::nullopt)) {
    show_status(QStringLiteral("Szerkeszthető demópéldány megnyitva · %1").arg(QFileInfo(copy).fileName()), 6000);
    return true;
  }
  // A copy that is already gone needs no removal; a failed removal is logged and does not change
  // the result.
  if (QFileInfo::exists(copy) && !QFile::remove(copy)) {
    unit_logger()->warn("A meg nem nyitott demópéldány megmaradt: {}", copy.toStdString());
  }
  return false;
}

}  // namespace zorvek
