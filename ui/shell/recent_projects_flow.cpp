// The project files around the open project, as the start center lists them.
#include "ui/shell/recent_projects_flow.h"

#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/settings_store.h"
#include "domain/errors.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/folder_opening.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/window_dialogs.h"
#include "ui/start_center/project_details_dialog.h"
#include "ui_system/window_feedback.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>

namespace zorvek {

namespace {

// record() writes this key and dialog_initial_folder() reads it; both must use the same text, or
// the choosers forget the last folder.
const QString LAST_FOLDER_KEY = QStringLiteral("files/lastFolder");

}  // namespace

// The three services are built from settings_ and the moved repository, so the reference members
// must stay declared before them: members are initialised in declaration order. The lambda holds
// the shared_ptr, which keeps the repository alive as long as the summary service keeps the
// reader.
RecentProjectsFlow::RecentProjectsFlow(WindowFeedback& feedback, const WindowDialogs& dialogs, SettingsStore& settings,
                                       std::shared_ptr<SQLiteProjectRepository> repository,
                                       const ProjectService& project_service, WorkflowPages& pages,
                                       DialogSlot& dialog_slot)
    : feedback_(feedback),
      dialogs_(dialogs),
      settings_(settings),
      project_service_(project_service),
      pages_(pages),
      dialog_slot_(dialog_slot),
      recent_projects_(std::make_unique<RecentProjectsService>(settings_)),
      project_summaries_(std::make_unique<ProjectSummaryService>(
          [summary_repository = std::move(repository)](const QString& path) {
            return summary_repository->read_summary(path);
          })),
      project_folders_(std::make_unique<ProjectFolderService>(settings_)) {}

// Defined here and not in the header, where the three services are only forward declared:
// unique_ptr needs the complete types to delete them.
RecentProjectsFlow::~RecentProjectsFlow() = default;

// Tries the folder stored by record() first and falls back to the project folder. The method is
// const, yet the fallback may create a folder on disk.
QString RecentProjectsFlow::dialog_initial_folder() const {
  const QString last = settings_.value(LAST_FOLDER_KEY).toString();
  // A stored folder can have been deleted or sit on a drive that is gone, so it counts only while
  // it still exists.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  // A file dialog told to start in a folder that does not exist starts in the program's
  // working folder instead: the project folder that the start page names is made first. When
  // it cannot be made, the dialog is left to find its way as before.
  const QString folder = project_folders_->path();
  // The result is ignored on purpose: the path is returned whether or not the folder could be
  // made.
  QDir().mkpath(folder);
  return folder;
}

// Expects an open project whose file is `path`: the summary comes from the project in memory, not
// from reading that file. For /p/a.zorvek the choosers then start in /p. The sync comes last, so
// it covers both changes.
void RecentProjectsFlow::record(const QString& path) {
  recent_projects_->record(path, ProjectSummaryService::from_active(project_service_.project()));
  settings_.setValue(LAST_FOLDER_KEY, QFileInfo(path).absolutePath());
  settings_.sync();
}

bool RecentProjectsFlow::remove_recent_project(const QString& path, std::optional<bool> confirm) {
  // Whether to ask comes from `confirm` when it is given, else from the prompt setting, so a
  // caller can pass false to remove the entry without a dialog.
  if (confirm.value_or(feedback_.interactive_prompts()) &&
      !feedback_.ask({.title = QStringLiteral("Eltávolítás a legutóbbiak közül"),
                      .text = QStringLiteral("Eltávolítja ezt a bejegyzést a legutóbbi projektek listájából?\n"
                                             "A .zorvek projektfájl nem törlődik.")})) {
    return false;
  }
  recent_projects_->remove(path);
  pages_.refresh_start_center();
  feedback_.show_status(QStringLiteral("A bejegyzés eltávolítva · A projektfájl megmaradt"), 5000);
  return true;
}

bool RecentProjectsFlow::relink_recent_project(const QString& old_path, const std::optional<QString>& new_path) {
  QString target = new_path.value_or(QString());
  // The test is for a missing argument, not an empty one: a given empty path skips the chooser and
  // is left to from_file to judge. The chooser starts in the old file's folder.
  if (!new_path) {
    target = dialogs_.open_file(feedback_.dialog_parent(), QStringLiteral("Projekt új helyének megadása"),
                                QFileInfo(old_path).absolutePath(), QStringLiteral("ZORVEK projekt (*.zorvek)"));
    if (target.isEmpty()) return false;
  }
  try {
    // Reading comes before relinking, so a target that cannot be read ends in the error message
    // and the list keeps its old entry. The summary just read goes into the relinked entry.
    const ProjectSummary summary = project_summaries_->from_file(target, true);
    recent_projects_->relink(old_path, target, summary);
  } catch (...) {
    feedback_.show_error(QStringLiteral("A projekt új helye nem fogadható el"), std::current_exception());
    return false;
  }
  pages_.refresh_start_center();
  feedback_.show_status(QStringLiteral("A projekt új helye ellenőrizve és rögzítve"), 5000);
  return true;
}

void RecentProjectsFlow::copy_project_path(const QString& path) {
  QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
  feedback_.show_status(QStringLiteral("A projekt elérési útja a vágólapra került"), 4000);
}

bool RecentProjectsFlow::change_project_folder(const std::optional<QString>& folder) {
  QString chosen = folder.value_or(QString());
  // Cancelling the chooser ends quietly, while an empty folder passed in by the caller fails the
  // isDir() check and shows the error.
  if (!folder) {
    chosen = dialogs_.choose_folder(feedback_.dialog_parent(), QStringLiteral("Projektek mappájának kiválasztása"),
                                    project_folders_->path());
    if (chosen.isEmpty()) return false;
  }
  if (!QFileInfo(chosen).isDir()) {
    feedback_.show_error(QStringLiteral("A projektek mappája nem állítható be"),
                         std::make_exception_ptr(ValidationError(
                             QStringLiteral("A kiválasztott mappa nem található vagy nem érhető el."))));
    return false;
  }
  // Reached only with an existing folder. The start center is refreshed after the change, so it
  // sees the new path.
  project_folders_->set_path(chosen);
  pages_.refresh_start_center();
  return true;
}

bool RecentProjectsFlow::open_os_folder(const QString& folder, std::optional<bool> create) {
  if (!QFileInfo(folder).isDir()) {
    bool make = false;
    // The optional has three outcomes: true creates, false does not, and nullopt leaves it to the
    // question. With prompts off nothing is asked and `make` stays false, so no folder appears
    // without consent.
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
    if (!QDir().mkpath(folder)) {
      feedback_.show_error(QStringLiteral("A mappa nem hozható létre"),
                           std::make_exception_ptr(PersistenceError(
                               QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)))));
      return false;
    }
  }
  // A relative folder is made absolute against the program's working folder first. The result
  // tells whether the file manager was opened, so it can be false even though the folder was just
  // created.
  const bool opened = open_folder_in_file_manager(QFileInfo(folder).absoluteFilePath());
  if (!opened) feedback_.show_status(QStringLiteral("A mappát az operációs rendszer nem tudta megnyitni"), 5000);
  return opened;
}

QDialog* RecentProjectsFlow::show_project_details(const QString& path) {
  // The details read a file: an open secondary dialog is raised before anything is read.
  if (QDialog* open = dialog_slot_.raise_active()) return open;
  const std::optional<QString>& open_file = project_service_.file_path();
  const bool has_project = project_service_.project_open();
  // With an empty path the answer is simply whether a project is open. With a path, the project
  // must also have a file, and the two path keys must match; a project never saved is therefore
  // not matched by a path.
  const bool is_open_project =
      path.isEmpty() ? has_project
                     : has_project && open_file &&
                           RecentProjectsService::path_key(path) == RecentProjectsService::path_key(*open_file);
  // Must precede the reading below: an empty path with no project open names no file.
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
  // When the open project is shown, its own recorded path wins over the caller's spelling; an
  // unsaved project called up with an empty path shows an empty one.
  const QString shown_path = is_open_project ? open_file.value_or(path) : path;
  // summary and shown_path are captured by reference and end with this method, so the slot must
  // call the lambda during open() and not keep it.
  return dialog_slot_.open([&summary, &shown_path](QWidget* parent) {
    auto* dialog = new start_center::ProjectDetailsDialog(summary, shown_path, parent);
    // The dialog deletes itself on closing; the returned pointer is valid only until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
  });
}

}  // namespace zorvek
