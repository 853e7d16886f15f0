// The project workflow's services, save, save as, the autosave after edits with its holds, and
// the bookkeeping that every file flow shares; then opening and backups with the unsaved
// changes settled first, and new projects with the class repair offer.
#include "ui/shell/project_workflow.h"

#include "application/project/autosave_service.h"
#include "application/project/class_repair_candidates.h"
#include "application/project/project_folder.h"
#include "application/project/project_opening.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/recovery_store.h"
#include "application/project/settings_store.h"
#include "data/project_factory.h"
#include "domain/errors.h"
#include "domain/school_year.h"
#include "domain/user_failure_text.h"
#include "local_logging/redaction.h"
#include "persistence/sqlite_project_repository.h"
#include "persistence/unstorable_text.h"
#include "ui/shell/background_work.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/recent_projects_flow.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace zorvek {

namespace {

const QString PROJECT_FILTER = QStringLiteral("ZORVEK projekt (*.zorvek)");

void register_folder_of(const QString& path) { register_private_path(QFileInfo(path).absolutePath()); }

// The open project's name as a file in `folder`. The display name is the user's text: made safe,
// it can never point outside the folder.
QString suggested_file_name(const ProjectService& project_service, const QString& folder) {
  const QString base =
      working_copy_base_name(project_service.project().metadata.display_name, QStringLiteral("ZORVEK projekt"));
  return QDir(folder).filePath(base + QStringLiteral(".zorvek"));
}

bool confirm_overwrite(WindowFeedback& feedback) {
  if (!feedback.interactive_prompts()) return false;
  return feedback.ask({.title = QStringLiteral("Meglévő projekt felülírása"),
                       .text = QStringLiteral("A célfájl már létezik. Biztosan felülírod?"),
                       .tone = QStringLiteral("warning"),
                       .accept = QMessageBox::Save});
}

}  // namespace

ProjectWorkflow::ProjectWorkflow(WindowFeedback& feedback, BackgroundWork& background_work,
                                 const WindowDialogs& dialogs, SettingsStore& settings,
                                 std::shared_ptr<SQLiteProjectRepository> repository, ProjectService& project_service,
                                 std::function<QDate()> today, DemoSearchLocations demo_locations,
                                 ProjectWorkflowParts parts)
    : feedback_(feedback),
      background_work_(background_work),
      dialogs_(dialogs),
      settings_(settings),
      repository_(std::move(repository)),
      project_service_(project_service),
      today_(std::move(today)),
      parts_(std::move(parts)),
      recent_(feedback_, dialogs_, settings_, repository_, project_service_, parts_.pages, parts_.dialog_slot),
      recovery_(*this, feedback_, background_work_, project_service_, parts_.pages, parts_.frame),
      demos_(*this, feedback_, background_work_, dialogs_, project_service_, repository_,
             std::move(demo_locations), recent_),
      autosave_service_(project_service_.autosave_service()),
      shutdown_(*this, feedback_, background_work_, project_service_, settings_, autosave_service_) {
  autosave_service_.report_to(this);
}

ProjectWorkflow::~ProjectWorkflow() {
  // The window goes: nothing is shown any more, and no autosave runs without it.
  autosave_service_.report_to(nullptr);
  autosave_service_.stop();
}

QTimer* ProjectWorkflow::autosave_timer() const { return autosave_service_.timer(); }

void ProjectWorkflow::write_first_snapshot() { perform_autosave(); }

void ProjectWorkflow::perform_autosave() { autosave_service_.write_now(); }

void ProjectWorkflow::autosave_written() {
  parts_.frame.update_header();
  feedback_.show_status_if_idle(project_service_.is_file_backed() ? QStringLiteral("Automatikusan mentve")
                                                                  : QStringLiteral("Helyreállítási pillanatkép frissítve"),
                                4000);
}

void ProjectWorkflow::autosave_failed(std::exception_ptr failure) {
  const QString title = QStringLiteral("Az automatikus mentés nem sikerült");
  const QString notice = user_failure_text(failure) +
                         QStringLiteral("\nA projekt továbbra is módosított állapotú; próbáld meg kézzel menteni.");
  feedback_.record_notice(notice);
  // Without prompts the warning must not block a headless run.
  if (feedback_.interactive_prompts()) {
    feedback_.notify(QMessageBox::Warning, title, notice);
  } else {
    feedback_.show_status(QStringLiteral("%1: %2").arg(title, QString(notice).replace(u'\n', u' ')), 6000);
  }
}

bool ProjectWorkflow::autosave_held() const { return autosave_service_.held(); }

void ProjectWorkflow::hold_autosave() { autosave_service_.hold(); }

void ProjectWorkflow::release_autosave() { autosave_service_.release(); }

QString ProjectWorkflow::dialog_initial_folder() const { return recent_.dialog_initial_folder(); }

QString ProjectWorkflow::output_directory() const {
  if (const std::optional<QString>& file = project_service_.file_path()) return QFileInfo(*file).absolutePath();
  return dialog_initial_folder();
}

bool ProjectWorkflow::save_and_follow(const std::function<QString()>& save, const QString& done,
                                      const QString& failed) {
  try {
    const QString saved = save();
    recent_.record(saved);
    // A project saved for the first time now has a file: its controls follow it as it now is.
    parts_.editor.refresh_controls();
    parts_.frame.update_header();
    if (parts_.pages.start_center_shown()) parts_.pages.refresh_start_center();
    feedback_.show_status(done.arg(QFileInfo(saved).fileName()), 5000);
    return true;
  } catch (...) {
    feedback_.show_error(failed, std::current_exception());
    return false;
  }
}

bool ProjectWorkflow::save_project(const std::optional<QString>& path) {
  if (!project_service_.project_open()) {
    feedback_.show_status(QStringLiteral("Nincs menthető aktív projekt"), 4000);
    return false;
  }
  std::optional<QString> target = path;
  bool replace_existing = false;
  if (!target && !project_service_.is_file_backed()) {
    const QString chosen = dialogs_.save_file(feedback_.dialog_parent(), QStringLiteral("ZORVEK projekt mentése"),
                                              suggested_file_name(project_service_, dialog_initial_folder()), PROJECT_FILTER);
    if (chosen.isEmpty()) return false;
    const QString normalized = ProjectService::normalized_path(chosen);
    if (QFileInfo::exists(normalized)) {
      // The dialog asked about the name it returned; a different file reached only through
      // the added extension is asked about here.
      if (normalized != chosen && !confirm_overwrite(feedback_)) return false;
      replace_existing = true;
    }
    target = normalized;
  }
  return save_and_follow(
      [&] {
        if (target) register_folder_of(*target);
        return replace_existing ? project_service_.save_as(*target, true) : project_service_.save(target);
      },
      QStringLiteral("Mentve · %1"), QStringLiteral("A projekt mentése nem sikerült"));
}

bool ProjectWorkflow::save_as_project(const std::optional<QString>& path, std::optional<bool> overwrite_confirmed) {
  if (!project_service_.project_open()) {
    feedback_.show_status(QStringLiteral("Nincs menthető aktív projekt"), 4000);
    return false;
  }
  QString chosen;
  bool confirmed = overwrite_confirmed.value_or(false);
  if (path) {
    chosen = *path;
  } else {
    chosen = dialogs_.save_file(feedback_.dialog_parent(), QStringLiteral("ZORVEK projekt mentése másként"),
                                suggested_file_name(project_service_, dialog_initial_folder()), PROJECT_FILTER);
    if (chosen.isEmpty()) return false;
    confirmed = true;
  }
  const QString target = ProjectService::normalized_path(chosen);
  const bool open_file =
      project_service_.file_path() &&
      RecentProjectsService::path_key(*project_service_.file_path()) == RecentProjectsService::path_key(target);
  // The open file itself is no overwrite to ask about: the service refuses it with its reason.
  if (!open_file && QFileInfo::exists(target)) {
    // A confirmation covers only the name it was given.
    const bool covered = confirmed && target == chosen;
    if (!covered) {
      if (!confirm_overwrite(feedback_)) return false;
    }
    confirmed = true;
  }
  return save_and_follow(
      [&] {
        register_folder_of(target);
        return project_service_.save_as(target, confirmed);
      },
      QStringLiteral("Mentés másként kész · %1"), QStringLiteral("A projekt másolatának mentése nem sikerült"));
}

// Opening a project (with the upgrade of an older file), restoring an autosave backup, and
// settling the unsaved changes of the open project before another takes its place.
namespace {

const QString OPEN_FAILED = QStringLiteral("A projekt nem nyitható meg");

std::exception_ptr as_failure(const ZorvekError& error) { return std::make_exception_ptr(error); }

// Whether an older file may be upgraded: the decision given, else the person's answer.
bool agrees_to_upgrade(WindowFeedback& feedback, std::optional<bool> migration_decision) {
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

UnsavedChangesDecision ProjectWorkflow::decision_from_text(const QString& text) {
  const QString folded = text.toCaseFolded();
  if (folded == QStringLiteral("save")) return UnsavedChangesDecision::Save;
  if (folded == QStringLiteral("discard")) return UnsavedChangesDecision::Discard;
  return UnsavedChangesDecision::Cancel;
}

UnsavedChangesDecision ProjectWorkflow::unsaved_decision(std::optional<UnsavedChangesDecision> decision) {
  if (decision) return *decision;
  // Without prompts nothing may block; staying is the answer that loses no work.
  if (!feedback_.interactive_prompts()) return UnsavedChangesDecision::Cancel;
  return dialogs_.unsaved_changes(feedback_.dialog_parent());
}

UnsavedChangesDecision ProjectWorkflow::settle_unsaved(std::optional<UnsavedChangesDecision> decision) {
  // The question is modal, and a due autosave would write the file while it stands: "Mentés
  // nélkül" would then keep the very edits it promised to drop. The autosave waits for the answer.
  const bool autosave_pending = autosave_service_.pause_for_question();
  UnsavedChangesDecision settled = unsaved_decision(decision);
  if (settled == UnsavedChangesDecision::Save && !save_project()) settled = UnsavedChangesDecision::Cancel;
  // Staying keeps the crash safety of the edits that are still unsaved.
  if (settled == UnsavedChangesDecision::Cancel) autosave_service_.resume_after_question(autosave_pending);
  return settled;
}

bool ProjectWorkflow::confirm_unsaved(std::optional<UnsavedChangesDecision> decision) {
  // An autosave still writing may leave nothing unsaved: nobody is asked about that.
  autosave_service_.settle_write();
  if (!project_service_.project_open() || !project_service_.dirty()) return true;
  return settle_unsaved(decision) != UnsavedChangesDecision::Cancel;
}

bool ProjectWorkflow::refuse_during_planning_run() {
  if (!parts_.pages.planning_runs()) return false;
  feedback_.show_status(QStringLiteral("Az automatikus tervezés még fut. Várd meg a végét, vagy szakítsd meg."), 6000);
  return true;
}

bool ProjectWorkflow::open_project(const std::optional<QString>& path, std::optional<UnsavedChangesDecision> unsaved,
                                   std::optional<bool> migration_decision) {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  QString target = path.value_or(QString());
  if (!path) {
    target = dialogs_.open_file(feedback_.dialog_parent(), QStringLiteral("ZORVEK projekt megnyitása"),
                                dialog_initial_folder(), QStringLiteral("ZORVEK projekt (*.zorvek)"));
    if (target.isEmpty()) return false;
  }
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
  UpgradingOpen opening;
  try {
    opening = open_project_file(project_service_, target, questions, [this] { show_opened_project(); },
                                remember_shown());
  } catch (...) {
    feedback_.show_error(OPEN_FAILED, std::current_exception());
    return false;
  }
  if (opening.upgrade == UpgradeOutcome::Declined) {
    feedback_.show_status(QStringLiteral("A schema-%1 projekt frissítése megszakítva").arg(opening.older_version), 5000);
    return false;
  }
  if (opening.upgrade == UpgradeOutcome::Failed) {
    feedback_.show_error(QStringLiteral("A projekt biztonságos frissítése nem sikerült"), opening.upgrade_failure);
    return false;
  }
  if (opening.kept_open_project) return false;
  parts_.pages.forget_planning();
  recent_.record(target);
  feedback_.show_status(QStringLiteral("Projekt megnyitva · %1").arg(QFileInfo(target).fileName()), 5000);
  return true;
}

bool ProjectWorkflow::restore_project_backup(const std::optional<QString>& backup_path) {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  if (!project_service_.project_open() || !project_service_.is_file_backed()) {
    feedback_.show_status(QStringLiteral("Ehhez a projekthez még nincs visszaállítható fájlállapot."), 5000);
    return false;
  }
  if (project_service_.dirty()) {
    try {
      project_service_.autosave();
    } catch (...) {
      feedback_.show_error(QStringLiteral("Az aktuális állapot nem menthető"), std::current_exception());
      return false;
    }
    parts_.frame.update_header();
  }
  std::vector<ProjectBackup> backups;
  try {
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
      labels << QStringLiteral("%1 · %2").arg(created.toLocalTime().toString(QStringLiteral("yyyy. MM. dd. HH:mm:ss")),
                                              QFileInfo(backup.path).completeBaseName().right(8));
    }
    const std::optional<int> index =
        dialogs_.choose_item(feedback_.dialog_parent(), QStringLiteral("Korábbi állapot visszaállítása"),
                             QStringLiteral("Válaszd ki az automatikus mentés előtti állapotot:"), labels);
    if (!index) return false;
    chosen = backups.at(static_cast<std::size_t>(*index)).path;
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
  parts_.editor.project_opened();
  parts_.pages.show_editor();
  parts_.frame.update_header();
}

std::function<void()> ProjectWorkflow::remember_shown() {
  return [this, restore_page = parts_.pages.remember_shown_page(), previous_title = parts_.frame.window.windowTitle(),
          previous_default_view_project = parts_.editor.default_view_project_id()] {
    // The project that stays open keeps the default view it already had.
    parts_.editor.restore_default_view_project_id(previous_default_view_project);
    restore_page();
    parts_.frame.update_header();
    parts_.frame.window.setWindowTitle(previous_title);
  };
}

// A new project (the earlier recovery snapshot settled, the open project's unsaved changes
// settled, then the new project installed without a file and its recovery snapshot written)
// and the class repair offer.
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
    project = parts_.new_project_screens.project_from_wizard();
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
  if (from_wizard) parts_.new_project_screens.follow_data_path();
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
