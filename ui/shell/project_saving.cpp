// Save, save as, the autosave after edits and the bookkeeping that every file flow shares.
#include "application/project/autosave_service.h"
#include "application/project/demo_catalog.h"
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/settings_store.h"
#include "domain/user_failure_text.h"
#include "local_logging/local_logging.h"
#include "local_logging/redaction.h"
#include "ui/shell/main_window.h"
#include "ui/timetable/timetable_editor_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTimer>

namespace zorvek {

namespace {

const QString PROJECT_FILTER = QStringLiteral("ZORVEK projekt (*.zorvek)");
const QString LAST_FOLDER_KEY = QStringLiteral("files/lastFolder");

// Called before each write, so the folder is already registered as private when a failed save is
// reported.
void register_folder_of(const QString& path) { register_private_path(QFileInfo(path).absolutePath()); }

}  // namespace

void MainWindow::domain_edited() {
  editor_->clear_issue_highlight();
  // Starting a running QTimer restarts it, so in a burst of edits the wait counts from the last
  // one.
  autosave_timer_->start();
  update_project_header();
  // Refreshed only while it shows; show_start_center refreshes it anyway when the user returns to
  // it.
  if (pages_->currentIndex() == StartCenterIndex) refresh_start_center();
  refresh_shown_output_center();
}

void MainWindow::perform_autosave() {
  try {
    // False means that there is nothing to announce, so header and status line stay as they are.
    if (!autosave_service_->run()) return;
    update_project_header();
    show_status(project_service_->is_file_backed() ? QStringLiteral("Automatikusan mentve")
                                                   : QStringLiteral("Helyreállítási pillanatkép frissítve"),
                4000);
  } catch (...) {
    const QString title = QStringLiteral("Az automatikus mentés nem sikerült");
    log_failure(*unit_logger(), spdlog::level::err, QStringLiteral("Autosave failed"), std::current_exception());
    // Kept as the last notice on both roads below, so the full text remains available also when no
    // box is shown.
    last_notice_ = user_failure_text(std::current_exception()) +
                   QStringLiteral("\nA projekt továbbra is módosított állapotú; próbáld meg kézzel menteni.");
    // Without prompts the warning must not block a headless run.
    if (interactive_prompts_) {
      dialogs_.notify(this, QMessageBox::Warning, title, last_notice_);
    } else {
      // The line break is replaced in a copy, because the status line has one row; the stored
      // notice keeps its two lines.
      show_status(QStringLiteral("%1: %2").arg(title, QString(last_notice_).replace(u'\n', u' ')), 6000);
    }
  }
}

// Holds are counted, so overlapping tasks can each take one without knowing of the others.
void MainWindow::hold_autosave() { ++autosave_holds_; }

// Each call pairs with one hold_autosave. After two holds the first release leaves the count at 1
// and changes nothing; the second brings it to 0 and, if an autosave came due meanwhile, starts
// the timer again.
void MainWindow::release_autosave() {
  // A release without a hold is ignored, so the count cannot drop below zero.
  if (autosave_holds_ == 0) return;
  --autosave_holds_;
  if (autosave_holds_ == 0 && autosave_due_) {
    autosave_due_ = false;
    autosave_timer_->start();
  }
}

QString MainWindow::dialog_initial_folder() const {
  const QString last = settings_->value(LAST_FOLDER_KEY).toString();
  // A remembered folder that has since been removed or renamed is passed over in favour of the
  // project folder.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return project_folders_->path();
}

void MainWindow::record_recent(const QString& path) {
  recent_projects_->record(path, ProjectSummaryService::from_active(project_service_->project()));
  // This is the folder that dialog_initial_folder offers next time; sync writes it out at once and
  // does not wait for the settings object to do so.
  settings_->setValue(LAST_FOLDER_KEY, QFileInfo(path).absolutePath());
  settings_->sync();
}

QString MainWindow::suggested_file_name() const {
  // The display name is the user's text: made safe, it can never point outside the folder.
  const QString base =
      working_copy_base_name(project_service_->project().metadata.display_name, QStringLiteral("ZORVEK projekt"));
  return QDir(dialog_initial_folder()).filePath(base + QStringLiteral(".zorvek"));
}

bool MainWindow::confirm_overwrite() {
  // Without prompts nobody can agree, so the answer is no and the existing file stays.
  if (!interactive_prompts_) return false;
  return dialogs_.ask(this, {.title = QStringLiteral("Meglévő projekt felülírása"),
                             .text = QStringLiteral("A célfájl már létezik. Biztosan felülírod?"),
                             .tone = QStringLiteral("warning"),
                             .accept = QMessageBox::Save});
}

// Without a path, a project that has a file is saved to it, and one without a file gets the save
// dialog. A given path skips both the dialog and the existence test here and goes to the service's
// save. False covers a missing project, a closed dialog, a refused overwrite and a failed save.
bool MainWindow::save_project(const std::optional<QString>& path) {
  if (!has_active_project_) {
    show_status(QStringLiteral("Nincs menthető aktív projekt"), 4000);
    return false;
  }
  std::optional<QString> target = path;
  bool replace_existing = false;
  if (!target && !project_service_->is_file_backed()) {
    const QString chosen = dialogs_.save_file(this, QStringLiteral("ZORVEK projekt mentése"), suggested_file_name(),
                                              PROJECT_FILTER);
    if (chosen.isEmpty()) return false;
    const QString normalized = ProjectService::normalized_path(chosen);
    if (QFileInfo::exists(normalized)) {
      // The dialog asked about the name it returned; a different file reached only through
      // the added extension is asked about here.
      if (normalized != chosen && !confirm_overwrite()) return false;
      replace_existing = true;
    }
    target = normalized;
  }
  try {
    if (target) register_folder_of(*target);
    // The flag is set only in the branch that also fills the target, so the dereference has a
    // value. For a project saved to its own file the target stays empty.
    const QString saved =
        replace_existing ? project_service_->save_as(*target, true) : project_service_->save(target);
    // Runs only after a successful save; a throw skips the recent list, the header and the
    // remembered folder.
    record_recent(saved);
    // A project saved for the first time now has a file: its controls follow it as it now is.
    editor_->refresh_timetable_controls();
    update_project_header();
    if (pages_->currentIndex() == StartCenterIndex) refresh_start_center();
    show_status(QStringLiteral("Mentve · %1").arg(QFileInfo(saved).fileName()), 5000);
    return true;
  } catch (...) {
    show_error(QStringLiteral("A projekt mentése nem sikerült"), std::current_exception());
    return false;
  }
}

bool MainWindow::save_as_project(const std::optional<QString>& path,
                                           std::optional<bool> overwrite_confirmed) {
  if (!has_active_project_) {
    show_status(QStringLiteral("Nincs menthető aktív projekt"), 4000);
    return false;
  }
  QString chosen;
  // A caller that gives a path but no answer counts as not having confirmed.
  bool confirmed = overwrite_confirmed.value_or(false);
  if (path) {
    chosen = *path;
  } else {
    chosen = dialogs_.save_file(this, QStringLiteral("ZORVEK projekt mentése másként"), suggested_file_name(),
                                PROJECT_FILTER);
    if (chosen.isEmpty()) return false;
    // The save dialog asks about an existing file itself, so its answer counts as a confirmation
    // of the name it returned.
    confirmed = true;
  }
  const QString target = ProjectService::normalized_path(chosen);
  // Compared by path key and not by text, the same key that the recent projects use. A project
  // without a file gives false here.
  const bool open_file = project_service_->file_path() &&
                         RecentProjectsService::path_key(*project_service_->file_path()) ==
                             RecentProjectsService::path_key(target);
  // The open file itself is no overwrite to ask about: the service refuses it with its reason.
  if (!open_file && QFileInfo::exists(target)) {
    // A confirmation covers only the name it was given.
    const bool covered = confirmed && target == chosen;
    // If the dialog returned "masolat" and the target became an existing "masolat.zorvek", the
    // confirmation does not cover it and the user is asked.
    if (!covered) {
      if (!confirm_overwrite()) return false;
    }
    // Reached only with a confirmation that covers the target or with a fresh yes, so save_as may
    // replace the file.
    confirmed = true;
  }
  try {
    register_folder_of(target);
    const QString saved = project_service_->save_as(target, confirmed);
    record_recent(saved);
    editor_->refresh_timetable_controls();
    update_project_header();
    if (pages_->currentIndex() == StartCenterIndex) refresh_start_center();
    show_status(QStringLiteral("Mentés másként kész · %1").arg(QFileInfo(saved).fileName()), 5000);
    return true;
  } catch (...) {
    show_error(QStringLiteral("A projekt másolatának mentése nem sikerült"), std::current_exception());
    return false;
  }
}

}  // namespace zorvek
