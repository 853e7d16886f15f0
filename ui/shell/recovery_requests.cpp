/*
 * Brings interrupted work back as the open project or drops its snapshot, and reports the outcome
 * through the feedback object. Both requests look in the recovery store first and leave the change
 * itself to the project service. Restoring also depends on the workflow, which can refuse during a
 * planning run and settles unsaved changes before the open project is replaced. The pages and the
 * frame are updated after the service call, never before it.
 */
#include "ui/shell/recovery_requests.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "ui/shell/background_work.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/shell_frame.h"
#include "ui_system/window_feedback.h"

#include <QMessageBox>

#include <utility>

namespace zorvek {

RecoveryRequests::RecoveryRequests(OpenProjectWorkflow& workflow, WindowFeedback& feedback,
                                   BackgroundWork& background_work, ProjectService& project_service,
                                   WorkflowPages& pages, const ShellFrame& frame)
    : workflow_(workflow),
      feedback_(feedback),
      background_work_(background_work),
      project_service_(project_service),
      pages_(pages),
      frame_(frame) {}

bool RecoveryRequests::restore() {
  if (background_work_.refuse_while_running() || workflow_.refuse_during_planning_run()) return false;
  if (!project_service_.recovery_store()->exists()) {
    feedback_.show_status(QStringLiteral("Nincs helyreállítható munka"), 4000);
    return false;
  }
  // nullopt passes no ready-made answer to the workflow. A refusal returns before recover(), so
  // the open project stays.
  if (project_service_.project_open() && !workflow_.confirm_unsaved(std::nullopt)) return false;
  try {
    project_service_.recover();
  } catch (...) {
    feedback_.show_error(QStringLiteral("A helyreállítás nem sikerült"), std::current_exception());
    return false;
  }
  // Reached only after a successful recover(): planning kept from the previous project is dropped
  // before the editor is shown.
  pages_.forget_planning();
  frame_.update_header();
  pages_.show_editor();
  feedback_.show_status(QStringLiteral("A megszakadt munka helyreállt · Mentsd a projektet új fájlba"), 6000);
  return true;
}

bool RecoveryRequests::discard(std::optional<bool> confirm) {
  if (!project_service_.recovery_store()->exists()) return false;
  // false discards without asking, true asks even when prompts are off, and nullopt follows the
  // prompt setting.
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
    pages_.refresh_start_center();
    feedback_.show_error(QStringLiteral("A helyreállítható munka nem dobható el"), std::current_exception());
    return false;
  }
  pages_.refresh_start_center();
  feedback_.show_status(QStringLiteral("A helyreállítási pillanatkép eldobva"), 4000);
  return true;
}

}  // namespace zorvek
