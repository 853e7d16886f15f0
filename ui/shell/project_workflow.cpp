// The project workflow's services, save, save as, the autosave after edits with its holds, and
// the bookkeeping that every file flow shares.
#include "ui/shell/project_workflow.h"

#include "application/project/autosave_service.h"
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/settings_store.h"
#include "domain/user_failure_text.h"
#include "local_logging/redaction.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/shell/recent_projects_flow.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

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
      recovery_(open_project_steps(), feedback_, background_work_, project_service_, parts_.pages, parts_.frame),
      demos_(open_project_steps(), feedback_, background_work_, dialogs_, project_service_, repository_,
             std::move(demo_locations), recent_),
      autosave_service_(project_service_.autosave_service()),
      shutdown_(open_project_steps(), feedback_, background_work_, project_service_, settings_, autosave_service_) {
  autosave_service_.report_to({.written = [this] { show_autosaved(); },
                               .failed = [this](std::exception_ptr failure) {
                                 show_autosave_failure(std::move(failure));
                               }});
}

OpenProjectSteps ProjectWorkflow::open_project_steps() {
  return {.refuse_during_planning_run = [this] { return refuse_during_planning_run(); },
          .confirm_unsaved = [this] { return confirm_unsaved(); },
          .settle_unsaved = [this](std::optional<UnsavedChangesDecision> decision) { return settle_unsaved(decision); },
          .new_project = [this] { return new_project(); },
          .open_project = [this](const QString& path, std::optional<UnsavedChangesDecision> unsaved) {
            return open_project(path, unsaved);
          },
          .perform_autosave = [this] { perform_autosave(); }};
}

ProjectWorkflow::~ProjectWorkflow() {
  // The window goes: nothing is shown any more, and no autosave runs without it.
  autosave_service_.report_to({});
  autosave_service_.stop();
}

QTimer* ProjectWorkflow::autosave_timer() const { return autosave_service_.timer(); }

void ProjectWorkflow::write_first_snapshot() { perform_autosave(); }

void ProjectWorkflow::perform_autosave() { autosave_service_.write_now(); }

void ProjectWorkflow::show_autosaved() {
  parts_.frame.update_header();
  feedback_.show_status_if_idle(project_service_.is_file_backed() ? QStringLiteral("Automatikusan mentve")
                                                                  : QStringLiteral("Helyreállítási pillanatkép frissítve"),
                                4000);
}

void ProjectWorkflow::show_autosave_failure(std::exception_ptr failure) {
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
  return recent_.project_folders().path();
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

}  // namespace zorvek
