// A new project (the earlier recovery snapshot settled, the open project's unsaved changes
// settled, then the new project installed without a file and its recovery snapshot written)
// and the class repair offer.
#include "application/project/autosave_service.h"
#include "application/project/class_repair_candidates.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "application/project/settings_store.h"
#include "data/project_factory.h"
#include "domain/errors.h"
#include "domain/school_year.h"
#include "ui/shell/background_work.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"


namespace zorvek {

namespace {

const QString NOT_CREATED = QStringLiteral("Az új projekt nem hozható létre");

}  // namespace

bool ProjectWorkflow::prepare_recovery_for_new_project() {
  const RecoveryStore& recovery = *project_service_.recovery_store();
  if (!recovery.exists()) return true;
  QString snapshot_id;
  try {
    snapshot_id = recovery.load().metadata.id;
  } catch (...) {
    feedback_.show_error(QStringLiteral("Az új projekt nem indítható"), std::current_exception());
    return false;
  }
  // The open project's own snapshot is settled together with its unsaved changes.
  if (project_service_.project_open() && project_service_.dirty() && snapshot_id == project_service_.project().metadata.id) {
    return true;
  }
  if (!feedback_.interactive_prompts()) {
    feedback_.show_status(
        QStringLiteral("Az új projekt előtt állítsd vissza vagy vesd el a korábbi helyreállítási pillanatképet."),
        8000);
    return false;
  }
  switch (dialogs_.recovery(feedback_.dialog_parent())) {
    case RecoveryDecision::Restore:
      recovery_.restore();
      return false;
    case RecoveryDecision::Discard:
      return recovery_.discard(false);
    case RecoveryDecision::Cancel:
      return false;
  }
  return false;
}

bool ProjectWorkflow::prepare_new_project() {
  return !refuse_during_planning_run() && prepare_recovery_for_new_project();
}

bool ProjectWorkflow::activate_new_project(const ProjectAggregate& candidate) {
  try {
    project_service_.validate_candidate(candidate);
  } catch (...) {
    feedback_.show_error(NOT_CREATED, std::current_exception());
    return false;
  }
  const bool had_project = project_service_.project_open();
  const std::optional<QString> replaced_id =
      had_project ? std::optional(project_service_.project().metadata.id) : std::nullopt;
  if (had_project && !confirm_unsaved()) return false;
  try {
    const RecoveryStore& recovery = *project_service_.recovery_store();
    if (recovery.exists()) {
      // Only the snapshot of the project being replaced may go without the user's word.
      const QString snapshot_id = recovery.load().metadata.id;
      if (!replaced_id || snapshot_id != *replaced_id || !recovery.clear_if_project(*replaced_id)) {
        throw PersistenceError(QStringLiteral(
            "A korábbi helyreállítási pillanatkép nem oldható fel biztonságosan. Állítsd vissza vagy vesd el az "
            "új projekt létrehozása előtt."));
      }
    }
    project_service_.replace_with_new_project(candidate);
  } catch (...) {
    feedback_.show_error(NOT_CREATED, std::current_exception());
    return false;
  }
  parts_.pages.forget_planning();
  parts_.editor.project_created();
  return true;
}

bool ProjectWorkflow::new_project(const std::optional<ProjectAggregate>& candidate) {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  if (!prepare_recovery_for_new_project()) return false;
  std::optional<ProjectAggregate> project = candidate;
  bool from_wizard = false;
  if (!project && feedback_.interactive_prompts()) {
    // One wizard at a time: a second request returns to the one that runs.
    if (parts_.pages.return_to_running_wizard()) return false;
    project = parts_.project_from_wizard();
    if (!project) return false;
    from_wizard = true;
  }
  if (!project) {
    try {
      project = blank_project(QStringLiteral("Saját intézmény"), QStringLiteral("Új projekt"),
                              default_school_year(today_()));
    } catch (...) {
      feedback_.show_error(NOT_CREATED, std::current_exception());
      return false;
    }
  }
  if (!activate_new_project(*project)) return false;
  parts_.frame.update_header();
  write_first_snapshot();
  parts_.pages.show_editor();
  feedback_.show_status(QStringLiteral("Új, még nem mentett projekt létrehozva"), 0);
  if (from_wizard) parts_.follow_data_path();
  return true;
}

bool ProjectWorkflow::offer_project_repair(const ProjectIntegrityReport& report) {
  const int classes = classes_to_repair(report);
  if (!feedback_.interactive_prompts()) {
    // A report without class errors names what blocks the card instead of "0 classes".
    const QStringList others = unrepaired_problem_titles(report);
    feedback_.show_status(
        classes == 0 && !others.isEmpty()
            ? QStringLiteral("Az órakártya még nem hozható létre; az Adatokban javítandó: %1.")
                  .arg(others.join(QStringLiteral(", ")))
            : QStringLiteral("Az órakártya még nem hozható létre; %1 aktív osztály adatai javításra szorulnak.")
                  .arg(classes),
        6000);
    return false;
  }
  // The repair is a domain edit outside the undo stack, so it empties the editor's history;
  // the dialog says so when there is history to lose.
  const RepairChoice choice =
      dialogs_.lesson_commands.repair_project(feedback_.dialog_parent(), report, parts_.editor.has_undo_history());
  if (choice.open_data_requested) {
    parts_.pages.show_class_data();
    return false;
  }
  if (!choice.candidate) return false;
  bool changed = false;
  try {
    // Planned against the project as it is now and applied as one validated publish: a
    // refused plan or a failed validation leaves the project as it was.
    ProjectIntegrityService integrity(project_service_);
    changed = integrity.apply_class_repair(integrity.build_common_class_repair_plan(*choice.candidate));
  } catch (const ZorvekError&) {
    feedback_.show_error(QStringLiteral("A projektadatok nem javíthatók"), std::current_exception());
    return false;
  }
  if (changed) {
    feedback_.show_status(
        QStringLiteral("A projekt osztálykapcsolatai javítva. Az órakártya létrehozása újra megpróbálható."), 6000);
  }
  return changed;
}

}  // namespace zorvek
