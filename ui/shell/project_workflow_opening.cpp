// Opening a project (with the upgrade of an older file), restoring an autosave backup, and
// settling the unsaved changes of the open project before another takes its place.
#include "application/project/autosave_service.h"
#include "application/project/project_opening.h"
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "local_logging/redaction.h"
#include "persistence/unstorable_text.h"
#include "ui/shell/background_work.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/recent_projects_flow.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QDateTime>
#include <QWidget>
#include <QFileInfo>

namespace zorvek {

namespace {

// Puts another project in place of the open one, from a file or from a backup of its own file, and
// holds the gate that unsaved edits pass on the way. Both entry points refuse while background
// work or a planning run is active. For an opening, open_project_file decides the steps and gets
// callbacks for the questions, for showing the project and for bringing the former view back.
// confirm_unsaved tests whether there is anything to settle; settle_unsaved gets the answer, saves
// if asked and holds the autosave back meanwhile. Answers passed as optional arguments stand in
// for the dialogs.
const QString OPEN_FAILED = QStringLiteral("A projekt nem nyitható meg");

// Wraps an error that was not thrown, because show_error takes an exception_ptr like the one a
// catch block gets from std::current_exception.
std::exception_ptr as_failure(const ZorvekError& error) { return std::make_exception_ptr(error); }

// Whether an older file may be upgraded: the decision given, else the person's answer.
bool agrees_to_upgrade(WindowFeedback& feedback, std::optional<bool> migration_decision) {
  // A given decision counts even when prompts are off, so a caller can approve the upgrade
  // unattended. With neither a decision nor prompts the answer is no.
  if (migration_decision) return *migration_decision;
  if (!feedback.interactive_prompts()) return false;
  return feedback.ask({.title = QStringLiteral("Projektfrissítés szükséges"),
                       .text = QStringLiteral("A projektet frissíteni kell a megnyitás előtt."),
                       .informative_text = QStringLiteral(
                           "A ZORVEK először ellenőrzött biztonsági másolatot készít a projektfájl mellett, majd az "
                           "adatokat az aktuális formátumra frissíti. Az eredeti fájl visszaállítható marad."),
                       .tone = QStringLiteral("warning"),
                       .accept_text = QStringLiteral("Biztonsági mentés és frissítés")});
}

}  // namespace

// Folding makes "SAVE" and "Save" equal to "save". Spaces are not trimmed, and unknown or empty
// text becomes Cancel, so a misspelt word neither saves nor drops the edits.
UnsavedChangesDecision ProjectWorkflow::decision_from_text(const QString& text) {
  const QString folded = text.toCaseFolded();
  if (folded == QStringLiteral("save")) return UnsavedChangesDecision::Save;
  if (folded == QStringLiteral("discard")) return UnsavedChangesDecision::Discard;
  return UnsavedChangesDecision::Cancel;
}

UnsavedChangesDecision ProjectWorkflow::unsaved_decision(std::optional<UnsavedChangesDecision> decision) {
  // Taken before the prompt check, so Save or Discard can be passed in where no dialog may appear.
  if (decision) return *decision;
  // Without prompts nothing may block; staying is the answer that loses no work.
  if (!feedback_.interactive_prompts()) return UnsavedChangesDecision::Cancel;
  return dialogs_.unsaved_changes(feedback_.dialog_parent());
}

// Does not test whether anything is unsaved: confirm_unsaved and open_demo_project do that before
// they call it, and open_project hands it over as a callback. On Discard the edits are still in
// memory when this returns; it is the caller that replaces the project.
UnsavedChangesDecision ProjectWorkflow::settle_unsaved(std::optional<UnsavedChangesDecision> decision) {
  // The question is modal, and a due autosave would write the file while it stands: "Mentés
  // nélkül" would then keep the very edits it promised to drop. The autosave waits for the answer.
  const bool autosave_pending = autosave_service_.pause_for_question();
  UnsavedChangesDecision settled = unsaved_decision(decision);
  // A save that fails or is abandoned turns into Cancel, so callers that test for Cancel keep the
  // project and its edits. A returned Save therefore means that save_project reported success.
  if (settled == UnsavedChangesDecision::Save && !save_project()) settled = UnsavedChangesDecision::Cancel;
  // Staying keeps the crash safety of the edits that are still unsaved.
  if (settled == UnsavedChangesDecision::Cancel) autosave_service_.resume_after_question(autosave_pending);
  // After Discard the pending autosave must stay unresumed, or it could still write the dropped
  // edits to the file.
  return settled;
}

bool ProjectWorkflow::confirm_unsaved(std::optional<UnsavedChangesDecision> decision) {
  // An autosave still writing may leave nothing unsaved: nobody is asked about that.
  autosave_service_.settle_write();
  // With no project open or nothing unsaved the decision is not looked at, so even a passed Cancel
  // gives true.
  if (!project_service_.project_open() || !project_service_.dirty()) return true;
  return settle_unsaved(decision) != UnsavedChangesDecision::Cancel;
}

// True means that the action must stop. The message is shown here, so callers only return false.
bool ProjectWorkflow::refuse_during_planning_run() {
  if (!parts_.pages.planning_runs()) return false;
  feedback_.show_status(QStringLiteral("Az automatikus tervezés még fut. Várd meg a végét, vagy szakítsd meg."), 6000);
  return true;
}

bool ProjectWorkflow::open_project(const std::optional<QString>& path, std::optional<UnsavedChangesDecision> unsaved,
                                   std::optional<bool> migration_decision) {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  QString target = path.value_or(QString());
  // Only a missing path opens the dialog. An empty answer from it ends the request quietly,
  // without an error.
  if (!path) {
    target = dialogs_.open_file(feedback_.dialog_parent(), QStringLiteral("ZORVEK projekt megnyitása"),
                                dialog_initial_folder(), QStringLiteral("ZORVEK projekt (*.zorvek)"));
    if (target.isEmpty()) return false;
  }
  // Registered before the opening starts, so that the folder is already known to the log redaction
  // when something below fails.
  register_private_path(QFileInfo(target).absolutePath());

  // The application decides the opening; the window asks its questions and shows the result.
  const OpeningQuestions questions{
      .upgrade = [&](int) { return agrees_to_upgrade(feedback_, migration_decision); },
      .replace_unstorable_text =
          [this](const UnstorableTextError& refusal) {
            // The file is repaired only in the opened copy and only when the person agrees.
            return feedback_.interactive_prompts() &&
                   feedback_.ask({.title = QStringLiteral("Nem menthető karakter a projektben"),
                                  .text = refusal.message() + QStringLiteral("\n\nMegnyitod a cserével?"),
                                  .tone = QStringLiteral("warning"),
                                  .accept = QMessageBox::Open});
          },
      .leave_open_project = [&] { return settle_unsaved(unsaved) != UnsavedChangesDecision::Cancel; },
  };
  // Trouble arrives in two ways: as an exception, handled in the catch, or as an upgrade outcome
  // inside this value, which is why it is declared outside the try. The callbacks in questions
  // refer to the parameters of this call and must not outlive it.
  UpgradingOpen opening;
  try {
    // remember_shown() is an argument, so it runs before open_project_file does and still captures
    // the page, title and default view of the former project. Calling it any later could record
    // the new project's view instead.
    opening = open_project_file(project_service_, target, questions, [this] { show_opened_project(); },
                                remember_shown());
  } catch (...) {
    feedback_.show_error(OPEN_FAILED, std::current_exception());
    return false;
  }
  // Declining is a choice and gets a status line only, for example "A schema-3 projekt..." when
  // older_version is 3. A failed upgrade shows the exception it carries.
  if (opening.upgrade == UpgradeOutcome::Declined) {
    feedback_.show_status(QStringLiteral("A schema-%1 projekt frissítése megszakítva").arg(opening.older_version), 5000);
    return false;
  }
  if (opening.upgrade == UpgradeOutcome::Failed) {
    feedback_.show_error(QStringLiteral("A projekt biztonságos frissítése nem sikerült"), opening.upgrade_failure);
    return false;
  }
  // The open project stayed. Leaving here keeps its planning state and adds no entry to the recent
  // list, since both lines below are meant for a project that was really opened.
  if (opening.kept_open_project) return false;
  parts_.pages.forget_planning();
  recent_.record(target);
  feedback_.show_status(QStringLiteral("Projekt megnyitva · %1").arg(QFileInfo(target).fileName()), 5000);
  return true;
}

bool ProjectWorkflow::restore_project_backup(const std::optional<QString>& backup_path) {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  // The restore works on the project's own file, so a new project that has not been saved yet is
  // turned away here.
  if (!project_service_.project_open() || !project_service_.is_file_backed()) {
    feedback_.show_status(QStringLiteral("Ehhez a projekthez még nincs visszaállítható fájlállapot."), 5000);
    return false;
  }
  // Unsaved edits go into the file first, without a question. The confirmation below promises a
  // safety copy of the current file state, and that copy is then to hold these edits too. If they
  // cannot be written, nothing is restored.
  if (project_service_.dirty()) {
    try {
      project_service_.autosave();
    } catch (...) {
      feedback_.show_error(QStringLiteral("Az aktuális állapot nem menthető"), std::current_exception());
      return false;
    }
    // The edits are now saved, and the header has to show that even if the person backs out of the
    // restore below.
    parts_.frame.update_header();
  }
  std::vector<ProjectBackup> backups;
  try {
    // Listed after the autosave, which may itself have added a backup.
    backups = project_service_.list_project_backups();
  } catch (...) {
    feedback_.show_error(QStringLiteral("A korábbi állapotok nem olvashatók"), std::current_exception());
    return false;
  }
  if (backups.empty()) {
    feedback_.info_notice(
        QStringLiteral("Nincs korábbi állapot"),
        QStringLiteral("Az első fájlhoz kötött automatikus mentés után jelennek meg itt a visszaállítható "
                       "állapotok."));
    return false;
  }
  const QString restore_failed = QStringLiteral("A korábbi állapot nem állítható vissza");
  QString chosen;
  if (backup_path) {
    // Canonical paths resolve links and relative parts, so two spellings of one file match. A path
    // that does not exist gives an empty string; without the isEmpty test it would match a listed
    // backup whose file is gone too. What is restored is the path from the list, so a file outside
    // it is refused.
    const QString wanted = QFileInfo(*backup_path).canonicalFilePath();
    for (const ProjectBackup& backup : backups) {
      if (!wanted.isEmpty() && QFileInfo(backup.path).canonicalFilePath() == wanted) chosen = backup.path;
    }
    if (chosen.isEmpty()) {
      feedback_.show_error(
          restore_failed,
          as_failure(PersistenceError(QStringLiteral("A kiválasztott backup nem ehhez a projekthez tartozik."))));
      return false;
    }
  } else {
    if (!feedback_.interactive_prompts()) return false;
    QStringList labels;
    for (const ProjectBackup& backup : backups) {
      const QDateTime created = QDateTime::fromMSecsSinceEpoch(
          std::chrono::duration_cast<std::chrono::milliseconds>(backup.created_at.time_since_epoch()).count());
      // The end of the file name tells apart backups made in the same second:
      // "terv.a1b2c3d4.zorvek" has the complete base name "terv.a1b2c3d4" and adds "a1b2c3d4". A
      // base name shorter than eight characters is shown whole.
      labels << QStringLiteral("%1 · %2").arg(created.toLocalTime().toString(QStringLiteral("yyyy. MM. dd. HH:mm:ss")),
                                              QFileInfo(backup.path).completeBaseName().right(8));
    }
    const std::optional<int> index =
        dialogs_.choose_item(feedback_.dialog_parent(), QStringLiteral("Korábbi állapot visszaállítása"),
                             QStringLiteral("Válaszd ki az automatikus mentés előtti állapotot:"), labels);
    if (!index) return false;
    // The labels were built in the order of backups, so the chosen index fits both. Sorting or
    // filtering just one of them would restore the wrong state.
    chosen = backups.at(static_cast<std::size_t>(*index)).path;
    // Asked only after a choice from the list; a caller that passes backup_path is taken to have
    // decided.
    if (!feedback_.ask({.title = QStringLiteral("Korábbi állapot visszaállítása"),
                        .text = QStringLiteral("A jelenlegi fájlállapotról előbb új biztonsági másolat készül, "
                                               "majd a kiválasztott állapot lép a helyére. Folytatod?")})) {
      return false;
    }
  }
  try {
    project_service_.restore_project_backup(chosen);
    show_opened_project();
  } catch (...) {
    feedback_.show_error(restore_failed, std::current_exception());
    return false;
  }
  parts_.pages.forget_planning();
  recent_.record(*project_service_.file_path());
  feedback_.show_status(QStringLiteral("Korábbi projektállapot visszaállítva"), 6000);
  return true;
}

void ProjectWorkflow::show_opened_project() {
  // The editor takes over the new project before its page is brought up, so the page does not
  // appear with the former project's content.
  parts_.editor.project_opened();
  parts_.pages.show_editor();
  parts_.frame.update_header();
}

std::function<void()> ProjectWorkflow::remember_shown() {
  // The captures are evaluated now, not when the returned function runs, so it holds the view as
  // it is at this moment. It also holds this and must not outlive the workflow.
  return [this, restore_page = parts_.pages.remember_shown_page(), previous_title = parts_.frame.window.windowTitle(),
          previous_default_view_project = parts_.editor.default_view_project_id()] {
    // The project that stays open keeps the default view it already had.
    parts_.editor.restore_default_view_project_id(previous_default_view_project);
    restore_page();
    parts_.frame.update_header();
    // Set last, so that the remembered title stands whatever the header refresh does to it.
    parts_.frame.window.setWindowTitle(previous_title);
  };
}

}  // namespace zorvek
