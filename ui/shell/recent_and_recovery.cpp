// The start center's requests about recent entries, the project folder, project details and
// the recovery snapshot. None of them writes a project file.
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "ui/folder_opening.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"
#include "ui/start_center/project_details_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

namespace zorvek {

bool MainWindow::remove_recent_project(const QString& path, std::optional<bool> confirm) {
  // A given `confirm` decides alone whether to ask: true asks even with prompts off, false removes
  // at once. Without it, interactive_prompts_ decides.
  if (confirm.value_or(interactive_prompts_) &&
      !dialogs_.ask(this, {.title = QStringLiteral("Eltávolítás a legutóbbiak közül"),
                           .text = QStringLiteral("Eltávolítja ezt a bejegyzést a legutóbbi projektek listájából?\n"
                                                  "A .zorvek projektfájl nem törlődik.")})) {
    return false;
  }
  recent_projects_->remove(path);
  refresh_start_center();
  show_status(QStringLiteral("A bejegyzés eltávolítva · A projektfájl megmaradt"), 5000);
  return true;
}

bool MainWindow::relink_recent_project(const QString& old_path, const std::optional<QString>& new_path) {
  // Only a missing new_path opens the chooser. A given path, even an empty one, goes straight to
  // the check below, and the chooser's empty result means the person cancelled.
  QString target = new_path.value_or(QString());
  if (!new_path) {
    target = dialogs_.open_file(this, QStringLiteral("Projekt új helyének megadása"),
                                QFileInfo(old_path).absolutePath(), QStringLiteral("ZORVEK projekt (*.zorvek)"));
    if (target.isEmpty()) return false;
  }
  try {
    // The new file is read before the list changes: if from_file throws, relink is never reached
    // and the old entry stays as it was.
    const ProjectSummary summary = project_summaries_->from_file(target, true);
    recent_projects_->relink(old_path, target, summary);
  } catch (...) {
    show_error(QStringLiteral("A projekt új helye nem fogadható el"), std::current_exception());
    return false;
  }
  refresh_start_center();
  show_status(QStringLiteral("A projekt új helye ellenőrizve és rögzítve"), 5000);
  return true;
}

void MainWindow::copy_project_path(const QString& path) {
  // The clipboard gets the platform's separators, so on Windows C:/a/b.zorvek is copied as
  // C:\a\b.zorvek.
  QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
  show_status(QStringLiteral("A projekt elérési útja a vágólapra került"), 4000);
}

bool MainWindow::change_project_folder(const std::optional<QString>& folder) {
  QString chosen = folder.value_or(QString());
  if (!folder) {
    chosen =
        dialogs_.choose_folder(this, QStringLiteral("Projektek mappájának kiválasztása"), project_folders_->path());
    if (chosen.isEmpty()) return false;
  }
  // A given folder and a chosen one pass the same check before anything is stored, so a refusal
  // leaves the previous project folder in force. The error is built as an exception_ptr without a
  // throw, because show_error takes one.
  if (!QFileInfo(chosen).isDir()) {
    show_error(QStringLiteral("A projektek mappája nem állítható be"),
               std::make_exception_ptr(
                   ValidationError(QStringLiteral("A kiválasztott mappa nem található vagy nem érhető el."))));
    return false;
  }
  project_folders_->set_path(chosen);
  refresh_start_center();
  return true;
}

// `create` matters only when the folder is missing: true makes it unasked, false gives up, and
// nullopt asks if prompts are on and otherwise gives up. A path that names a plain file counts as
// missing here, since isDir() is false for it.
bool MainWindow::open_os_folder(const QString& folder, std::optional<bool> create) {
  if (!QFileInfo(folder).isDir()) {
    bool make = false;
    if (create) {
      make = *create;
    } else if (interactive_prompts_) {
      make = dialogs_.ask(this, {.title = QStringLiteral("A mappa még nem létezik"),
                                 .text = QStringLiteral("Létrehozza ezt a mappát?\n%1")
                                             .arg(QDir::toNativeSeparators(folder))});
    }
    if (!make) {
      show_status(QStringLiteral("A mappa nem található"), 4000);
      return false;
    }
    // mkpath also makes the missing parent folders, so a path several levels deep needs just this
    // one call.
    if (!QDir().mkpath(folder)) {
      show_error(QStringLiteral("A mappa nem hozható létre"),
                 std::make_exception_ptr(PersistenceError(
                     QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)))));
      return false;
    }
  }
  const bool opened = open_folder_in_file_manager(QFileInfo(folder).absoluteFilePath());
  if (!opened) show_status(QStringLiteral("A mappát az operációs rendszer nem tudta megnyitni"), 5000);
  return opened;
}

QDialog* MainWindow::show_project_details(const QString& path) {
  // The details read a file: an open secondary dialog is raised before anything is read.
  if (QDialog* open = raise_active_dialog()) return open;
  const std::optional<QString>& open_file = project_service_->file_path();
  // An empty path stands for the open project. Otherwise both paths are compared by their path_key
  // and not as raw text; an open project that has no file yet matches no given path.
  const bool is_open_project =
      path.isEmpty() ? has_active_project_
                     : has_active_project_ && open_file &&
                           RecentProjectsService::path_key(path) == RecentProjectsService::path_key(*open_file);
  // Without this return an empty path with no open project would reach from_file below.
  if (path.isEmpty() && !has_active_project_) return nullptr;
  ProjectSummary summary;
  try {
    // The open project's facts come from memory: its file may hold an older state.
    summary = is_open_project ? ProjectSummaryService::from_active(project_service_->project())
                              : project_summaries_->from_file(path);
  } catch (...) {
    show_error(QStringLiteral("A projekt részletei nem olvashatók"), std::current_exception());
    return nullptr;
  }
  // For the open project the service's own path is shown, not the spelling passed in. Before its
  // first save there is no such path, and the passed one, empty in that case, is shown.
  const QString shown_path = is_open_project ? open_file.value_or(path) : path;
  // The lambda captures locals by reference, so it may run only while this method is still active;
  // it must not be stored for later.
  return open_dialog([&summary, &shown_path](QWidget* parent) {
    auto* dialog = new start_center::ProjectDetailsDialog(summary, shown_path, parent);
    // Qt deletes the dialog once it closes, so a caller must not keep the returned pointer beyond
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
  });
}

bool MainWindow::restore_recovery() {
  if (background_work_->refuse_while_running() || refuse_during_planning_run()) return false;
  if (!project_service_->recovery_store()->exists()) {
    show_status(QStringLiteral("Nincs helyreállítható munka"), 4000);
    return false;
  }
  // The unsaved changes are settled as the last step before recover(); a refusal leaves the open
  // project and the snapshot as they are.
  if (has_active_project_ && !confirm_unsaved()) return false;
  try {
    project_service_->recover();
  } catch (...) {
    show_error(QStringLiteral("A helyreállítás nem sikerült"), std::current_exception());
    return false;
  }
  // Set only after recover() has succeeded. show_project_details and the question above rely on
  // this flag to know that a project is open, so it must change before the header and editor are
  // brought up.
  has_active_project_ = true;
  forget_automatic_planning();
  update_project_header();
  show_editor();
  show_status(QStringLiteral("A megszakadt munka helyreállt · Mentsd a projektet új fájlba"), 6000);
  return true;
}

bool MainWindow::discard_recovery(std::optional<bool> confirm) {
  if (!project_service_->recovery_store()->exists()) return false;
  // As with removing a recent entry, an explicit false skips the question. With prompts off and no
  // argument the snapshot is discarded without asking.
  if (confirm.value_or(interactive_prompts_) &&
      !dialogs_.ask(this, {.title = QStringLiteral("Helyreállítható munka eldobása"),
                           .text = QStringLiteral("Biztosan eldobod a helyreállítható munkát?\n"
                                                  "Ez a művelet nem vonható vissza."),
                           .tone = QStringLiteral("warning"),
                           .accept = QMessageBox::Discard})) {
    return false;
  }
  try {
    project_service_->discard_recovery();
  } catch (...) {
    // Both outcomes refresh the start center, so a discard that throws does not leave the page
    // showing what it showed before the attempt.
    refresh_start_center();
    show_error(QStringLiteral("A helyreállítható munka nem dobható el"), std::current_exception());
    return false;
  }
  refresh_start_center();
  show_status(QStringLiteral("A helyreállítási pillanatkép eldobva"), 4000);
  return true;
}

}  // namespace zorvek
