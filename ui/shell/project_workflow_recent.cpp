// The start center's requests about recent entries, the project folder, project details, the
// recovery snapshot and demo copies. None of them writes a project file; a chosen demo opens
// as a new writable copy in the project folder.
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "local_logging/library_log.h"
#include "local_logging/redaction.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/folder_opening.h"
#include "ui/shell/background_work.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui/start_center/project_details_dialog.h"
#include "ui_system/window_feedback.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvek {

// Turns each request into a service call followed by a status or error message, with a refresh of
// the start center where its content may have changed. Results tell the caller whether the request
// was carried out. A path or folder passed in skips the dialog that would ask for it. Restoring
// the recovery snapshot and opening a demo replace the open project, so they first refuse during
// background or planning work and then settle unsaved edits. A demo is copied first and then goes
// through open_project like any other file.
bool ProjectWorkflow::remove_recent_project(const QString& path, std::optional<bool> confirm) {
  // The value of confirm says whether to ask, not what the answer is: true asks, false removes at
  // once, and a missing value asks only when prompts are on. With prompts off and no value the
  // entry is removed without a question.
  if (confirm.value_or(feedback_.interactive_prompts()) &&
      !feedback_.ask({.title = QStringLiteral("Eltávolítás a legutóbbiak közül"),
                      .text = QStringLiteral("Eltávolítja ezt a bejegyzést a legutóbbi projektek listájából?\n"
                                             "A .zorvek projektfájl nem törlődik.")})) {
    return false;
  }
  recent_projects_->remove(path);
  parts_.pages.refresh_start_center();
  feedback_.show_status(QStringLiteral("A bejegyzés eltávolítva · A projektfájl megmaradt"), 5000);
  return true;
}

bool ProjectWorkflow::relink_recent_project(const QString& old_path, const std::optional<QString>& new_path) {
  QString target = new_path.value_or(QString());
  if (!new_path) {
    target = dialogs_.open_file(feedback_.dialog_parent(), QStringLiteral("Projekt új helyének megadása"),
                                QFileInfo(old_path).absolutePath(), QStringLiteral("ZORVEK projekt (*.zorvek)"));
    if (target.isEmpty()) return false;
  }
  try {
    // The file at the new place is read before the list is touched. If it cannot be read, this
    // throws and the old entry stays as it was.
    const ProjectSummary summary = project_summaries_->from_file(target, true);
    recent_projects_->relink(old_path, target, summary);
  } catch (...) {
    feedback_.show_error(QStringLiteral("A projekt új helye nem fogadható el"), std::current_exception());
    return false;
  }
  parts_.pages.refresh_start_center();
  feedback_.show_status(QStringLiteral("A projekt új helye ellenőrizve és rögzítve"), 5000);
  return true;
}

void ProjectWorkflow::copy_project_path(const QString& path) {
  // Qt paths use forward slashes. On Windows C:/tervek/a.zorvek is copied as C:\tervek\a.zorvek,
  // the form other programs there expect.
  QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
  feedback_.show_status(QStringLiteral("A projekt elérési útja a vágólapra került"), 4000);
}

bool ProjectWorkflow::change_project_folder(const std::optional<QString>& folder) {
  QString chosen = folder.value_or(QString());
  if (!folder) {
    chosen = dialogs_.choose_folder(feedback_.dialog_parent(), QStringLiteral("Projektek mappájának kiválasztása"),
                                    project_folders_->path());
    if (chosen.isEmpty()) return false;
  }
  // Applies to a folder from the dialog and to one passed in. A missing folder, an ordinary file
  // and an empty string from a caller all fail the test, and the former setting stays.
  if (!QFileInfo(chosen).isDir()) {
    feedback_.show_error(QStringLiteral("A projektek mappája nem állítható be"),
                         std::make_exception_ptr(ValidationError(
                             QStringLiteral("A kiválasztott mappa nem található vagy nem érhető el."))));
    return false;
  }
  project_folders_->set_path(chosen);
  parts_.pages.refresh_start_center();
  return true;
}

bool ProjectWorkflow::open_os_folder(const QString& folder, std::optional<bool> create) {
  if (!QFileInfo(folder).isDir()) {
    bool make = false;
    // A given value is final, even with prompts on. Without one the person is asked, and without
    // prompts no folder is made.
    if (create) {
      make = *create;
    } else if (feedback_.interactive_prompts()) {
      make =
          feedback_.ask({.title = QStringLiteral("A mappa még nem létezik"),
                         .text = QStringLiteral("Létrehozza ezt a mappát?\n%1").arg(QDir::toNativeSeparators(folder))});
    }
    if (!make) {
      feedback_.show_status(QStringLiteral("A mappa nem található"), 4000);
      return false;
    }
    // mkpath creates missing parents too and also succeeds if the folder has appeared in the
    // meantime. When an ordinary file holds the name, isDir was false above and mkpath fails here.
    if (!QDir().mkpath(folder)) {
      feedback_.show_error(QStringLiteral("A mappa nem hozható létre"),
                           std::make_exception_ptr(PersistenceError(
                               QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)))));
      return false;
    }
  }
  // A relative folder is resolved against the working directory of this process before it is
  // handed over.
  const bool opened = open_folder_in_file_manager(QFileInfo(folder).absoluteFilePath());
  if (!opened) feedback_.show_status(QStringLiteral("A mappát az operációs rendszer nem tudta megnyitni"), 5000);
  return opened;
}

// Returns the dialog now showing, which may be one opened earlier for something else, or null when
// there is nothing to show or the file cannot be read.
QDialog* ProjectWorkflow::show_project_details(const QString& path) {
  // The details read a file: an open secondary dialog is raised before anything is read.
  if (QDialog* open = parts_.dialog_slot.raise_active()) return open;
  const std::optional<QString>& open_file = project_service_.file_path();
  const bool has_project = project_service_.project_open();
  // An empty path stands for the open project. A given path is compared by key, not by its raw
  // text, and cannot match an open project that has no file yet.
  const bool is_open_project =
      path.isEmpty() ? has_project
                     : has_project && open_file &&
                           RecentProjectsService::path_key(path) == RecentProjectsService::path_key(*open_file);
  // Past this line an empty path implies an open project, so from_file is not called with an empty
  // path.
  if (path.isEmpty() && !has_project) return nullptr;
  ProjectSummary summary;
  try {
    // The open project's facts come from memory: its file may hold an older state.
    summary = is_open_project ? ProjectSummaryService::from_active(project_service_.project())
                              : project_summaries_->from_file(path);
  } catch (...) {
    feedback_.show_error(QStringLiteral("A projekt részletei nem olvashatók"), std::current_exception());
    return nullptr;
  }
  // An open project without a file can only have been asked for with an empty path, so value_or
  // falls back to that and the dialog gets no path.
  const QString shown_path = is_open_project ? open_file.value_or(path) : path;
  // The lambda borrows two locals, so the slot has to call it before this method returns.
  return parts_.dialog_slot.open([&summary, &shown_path](QWidget* parent) {
    auto* dialog = new start_center::ProjectDetailsDialog(summary, shown_path, parent);
    // Qt deletes the dialog once it is closed; the pointer returned to the caller must not be used
    // after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
  });
}

bool ProjectWorkflow::restore_recovery() {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  // Tested before the unsaved edits are settled, so nobody has to save or drop work for a recovery
  // that cannot take place.
  if (!project_service_.recovery_store()->exists()) {
    feedback_.show_status(QStringLiteral("Nincs helyreállítható munka"), 4000);
    return false;
  }
  // The recovered work takes the place of the open project. Cancel, or a save that fails, ends the
  // request before recover() runs.
  if (project_service_.project_open() && !confirm_unsaved()) return false;
  try {
    project_service_.recover();
  } catch (...) {
    feedback_.show_error(QStringLiteral("A helyreállítás nem sikerült"), std::current_exception());
    return false;
  }
  // Reached only when recover() has succeeded; after a failure the pages and the header stay as
  // they are.
  parts_.pages.forget_planning();
  parts_.frame.update_header();
  parts_.pages.show_editor();
  feedback_.show_status(QStringLiteral("A megszakadt munka helyreállt · Mentsd a projektet új fájlba"), 6000);
  return true;
}

bool ProjectWorkflow::discard_recovery(std::optional<bool> confirm) {
  // No snapshot gives false without a message, so false does not by itself mean that something
  // failed.
  if (!project_service_.recovery_store()->exists()) return false;
  // The value of confirm works as in remove_recent_project: false discards without a question, and
  // so does a missing value when prompts are off.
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
    // Refreshed after a failure as well, because the attempt may have changed what there is to
    // recover.
    parts_.pages.refresh_start_center();
    feedback_.show_error(QStringLiteral("A helyreállítható munka nem dobható el"), std::current_exception());
    return false;
  }
  parts_.pages.refresh_start_center();
  feedback_.show_status(QStringLiteral("A helyreállítási pillanatkép eldobva"), 4000);
  return true;
}

bool ProjectWorkflow::show_demo_projects() {
  // Tested before the dialog, so nobody picks a demo in vain. open_demo_project tests again
  // because it can also be called directly.
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  const DemoChoice choice = dialogs_.choose_demo(feedback_.dialog_parent());
  // Tested first, so a request for a new project wins over a demo key in the same choice. A choice
  // with neither ends quietly.
  if (choice.new_project_requested) return new_project();
  if (!choice.demo_key) return false;
  return open_demo_project(*choice.demo_key);
}

bool ProjectWorkflow::open_demo_project(const QString& key, std::optional<UnsavedChangesDecision> unsaved) {
  if (background_work_.refuse_while_running() || refuse_during_planning_run()) return false;
  // Stays empty when nothing was unsaved, in which case the unsaved argument is not used.
  std::optional<UnsavedChangesDecision> settled;
  if (project_service_.project_open() && project_service_.dirty()) {
    // Settled before the copy is made, so that Cancel leaves no new file in the demo folder.
    settled = settle_unsaved(unsaved);
    if (*settled == UnsavedChangesDecision::Cancel) return false;
  }
  QString copy;
  try {
    const QString folder = QDir(project_folders_->path()).filePath(QStringLiteral("Demók"));
    copy = create_demo_working_copy(key, folder, repository_.get(), demo_locations_);
    register_private_path(QFileInfo(copy).absolutePath());
  } catch (...) {
    feedback_.show_error(QStringLiteral("A demóprojekt nem nyitható meg"), std::current_exception());
    return false;
  }
  // After Discard the edits are still in memory, so the answer travels along and open_project need
  // not ask for it again. After Save, or when nothing was unsaved, no answer is passed, and a
  // question that still came up would go to the person.
  const bool discard = settled == UnsavedChangesDecision::Discard;
  if (open_project(copy, discard ? std::optional(UnsavedChangesDecision::Discard) : std::nullopt)) {
    feedback_.show_status(QStringLiteral("Szerkeszthető demópéldány megnyitva · %1").arg(QFileInfo(copy).fileName()),
                          6000);
    return true;
  }
  // The copy was made for this opening alone, so it is removed when the opening does not go
  // through. exists is tested first because remove also returns false for a missing file, which
  // would log a leftover that is not there. A failed removal is logged and does not change the
  // result.
  if (QFileInfo::exists(copy) && !QFile::remove(copy)) {
    qCWarning(library_log).noquote() << "A meg nem nyitott demópéldány megmaradt:" << copy;
  }
  return false;
}

}  // namespace zorvek
