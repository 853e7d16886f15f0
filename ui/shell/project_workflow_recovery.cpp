// The start center's requests about the recovery snapshot and demo copies. None of them writes
// a project file; a chosen demo opens as a new writable copy in the project folder.
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "local_logging/library_log.h"
#include "local_logging/redaction.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/shell/background_work.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/recent_projects_flow.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvek {

// The guards come first, so a refused request changes nothing. The planning state, the header and
// the editor page follow only once recover() has returned without throwing.
bool ProjectWorkflow::restore_recovery() {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  if (!project_service_.recovery_store()->exists()) {
    feedback_.show_status(QStringLiteral("Nincs helyreállítható munka"), 4000);
    return false;
  }
  // Asked only when a snapshot exists and a project is open, and before recover(), because the
  // recovered work takes the open project's place.
  if (project_service_.project_open() && !confirm_unsaved()) return false;
  try {
    project_service_.recover();
  } catch (...) {
    feedback_.show_error(QStringLiteral("A helyreállítás nem sikerült"), std::current_exception());
    return false;
  }
  parts_.pages.forget_planning();
  parts_.frame.update_header();
  parts_.pages.show_editor();
  feedback_.show_status(QStringLiteral("A megszakadt munka helyreállt · Mentsd a projektet új fájlba"), 6000);
  return true;
}

bool ProjectWorkflow::discard_recovery(std::optional<bool> confirm) {
  if (!project_service_.recovery_store()->exists()) return false;
  // An explicit argument wins over the prompt setting: true asks even with prompts off, false
  // discards unasked, and nullopt asks only when prompts are on.
  if (confirm.value_or(feedback_.interactive_prompts()) &&
      !feedback_.ask({.title = QStringLiteral("Helyreállítható munka eldobása"),
                      .text = QStringLiteral("Biztosan eldobod a helyreállítható munkát?\n"
                                             "Ez a művelet nem vonható vissza."),
                      .tone = QStringLiteral("warning"),
                      .accept = QMessageBox::Discard})) {
    return false;
  }
  try {
    project_service_.discard_recovery();
  } catch (...) {
    // A failed discard refreshes the start center too, before the error is shown, so the page does
    // not keep a state from before the attempt.
    parts_.pages.refresh_start_center();
    feedback_.show_error(QStringLiteral("A helyreállítható munka nem dobható el"), std::current_exception());
    return false;
  }
  parts_.pages.refresh_start_center();
  feedback_.show_status(QStringLiteral("A helyreállítási pillanatkép eldobva"), 4000);
  return true;
}

bool ProjectWorkflow::show_demo_projects() {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  const DemoChoice choice = dialogs_.choose_demo(feedback_.dialog_parent());
  // The wish for a new project is checked first; with neither that nor a demo key the request ends
  // without a message.
  if (choice.new_project_requested) return new_project();
  if (!choice.demo_key) return false;
  return open_demo_project(*choice.demo_key);
}

bool ProjectWorkflow::open_demo_project(const QString& key, std::optional<UnsavedChangesDecision> unsaved) {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  // Stays empty when nothing is unsaved. The question is settled before the copy is made, so a
  // Cancel leaves no new file in the demo folder.
  std::optional<UnsavedChangesDecision> settled;
  if (project_service_.project_open() && project_service_.dirty()) {
    settled = settle_unsaved(unsaved);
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
  // An empty optional compares unequal to Discard, so only a real Discard is handed on; after any
  // other answer, or with nothing unsaved, open_project gets nullopt.
  const bool discard = settled == UnsavedChangesDecision::Discard;
  if (open_project(copy, discard ? std::optional(UnsavedChangesDecision::Discard) : std::nullopt)) {
    feedback_.show_status(QStringLiteral("Szerkeszthető demópéldány megnyitva · %1").arg(QFileInfo(copy).fileName()),
                          6000);
    return true;
  }
  // The copy was made for this opening alone, so a failed opening removes it again. A copy that is
  // already gone causes no warning, and one that cannot be removed is only logged.
  if (QFileInfo::exists(copy) && !QFile::remove(copy)) {
    qCWarning(library_log).noquote() << "A meg nem nyitott demópéldány megmaradt:" << copy;
  }
  return false;
}

}  // namespace zorvek
