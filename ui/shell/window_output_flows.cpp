// The window's output flows: the snapshot and readiness that the output pages read, the KRÉTA
// workbook export, the opening of produced files, and the autosave hold while outputs run.
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "exporting/errors.h"
#include "exporting/export_coordinator.h"
#include "exporting/os_open.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "local_logging/local_logging.h"
#include "models/editing_session.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_output_failure.h"
#include "ui/shell/window_output_names.h"
#include "ui/timetable/timetable_editor_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace zorvek {

namespace {

// The readiness check needs a target that passes the target-file checks; nothing is written.
QString readiness_target() { return QDir(QDir::tempPath()).filePath(QStringLiteral("zorvek-d1-kreta-readiness.xlsx")); }

}  // namespace

// Takes a new picture of the project on each call, unsaved changes included, since it reads the
// live project and passes on its dirty flag. Without an editor, or without a selection in it, the
// view type falls back to "class".
ExportSnapshot MainWindow::export_snapshot() const {
  const std::optional<std::pair<QString, QString>> context =
      editor_ ? editor_->timetable_selection_context() : std::nullopt;
  return build_export_snapshot(project_service_->project(),
                               {.selected_profile_id = session_->view().schedule_profile_id,
                                .dirty = project_service_->dirty(),
                                .current_view_type = context ? context->first : QStringLiteral("class")});
}

// Answers whether an export could run, without asking for a file. It builds the same kind of plan
// as start_kreta_export but with a stand-by target in the temp folder, so the readiness shown on
// the page and the real export rest on the same fields. Changes to the plan in one of them usually
// belong in the other too.
ExportPreflightResult MainWindow::output_center_preflight(const QDate& validity_start, const QDate& validity_end,
                                                          const QString& profile_id) const {
  const ExportSnapshot snapshot = export_snapshot();
  // An empty profile_id means the profile selected in the session. If that is empty as well, the
  // plan gets an empty list, not a list holding one empty id.
  const QString profile = profile_id.isEmpty() ? snapshot.selected_profile_id : profile_id;
  const ExportPlan plan(ExportPlanFields{.kind = ExportKind::KretaTimetableXlsx,
                                         .scope = TimetableScope::CurrentView,
                                         .profile_ids = profile.isEmpty() ? QStringList() : QStringList{profile},
                                         .validity_start = validity_start,
                                         .validity_end = validity_end,
                                         .week_selection = WeekSelection::Both,
                                         .output_path = readiness_target(),
                                         .overwrite_policy = OverwritePolicy::Replace,
                                         .expected_project_revision = snapshot.project_revision,
                                         .snapshot_fingerprint = snapshot.fingerprint});
  return run_export_preflight(snapshot, plan);
}

// A saved project proposes its own folder, so "/home/x/plan.dat" gives "/home/x"; a project with
// no file yet uses the common project folder.
QString MainWindow::default_output_directory() const {
  if (const std::optional<QString>& file = project_service_->file_path()) return QFileInfo(*file).absolutePath();
  return project_folders_->path();
}

// Runs the whole export: snapshot, file choice, overwrite question, plan, preflight, worker, then
// record and notice. One snapshot is used throughout, so the check, the written file and the
// refreshed page describe the same state of the project. Leaving either dialog ends the call
// before anything is recorded or shown.
void MainWindow::start_kreta_export(const QDate& validity_start, const QDate& validity_end, bool allow_critical_errors,
                                    const QString& profile_id) {
  const ExportSnapshot snapshot = export_snapshot();
  const QString profile = profile_id.isEmpty() ? snapshot.selected_profile_id : profile_id;
  const QString proposed = QDir(default_output_directory())
                               .filePath(kreta_output_file_name(snapshot, profile, validity_start, validity_end));
  const QString chosen = dialogs_.save_file(this, QStringLiteral("KRÉTA-nak szánt órarend-XLSX mentése"), proposed,
                                            QStringLiteral("Excel munkafüzet (*.xlsx)"));
  if (chosen.isEmpty()) return;
  // The extension is settled before the existence test. If the user types "terv", the file written
  // is "terv.xlsx", and that is the name that has to be tested and asked about.
  const QString target = with_output_extension(chosen, QStringLiteral(".xlsx"));
  const bool exists = QFileInfo::exists(target);
  // With interactive prompts off there is no question, and an existing target is replaced.
  if (exists && interactive_prompts_ &&
      !dialogs_.ask(this, {.title = QStringLiteral("Létező fájl felülírása"),
                           .text = QStringLiteral("A fájl már létezik:\n%1\n\nFelülírja?").arg(target),
                           .tone = QStringLiteral("warning"),
                           .accept = QMessageBox::Yes})) {
    return;
  }
  // The plan is built inside the try, so a plan refused as invalid is reported like any other
  // failed export.
  try {
    // Replace is set only if the file was there at the test above. Otherwise the policy is Fail,
    // so a file that turns up in the meantime is not covered by a consent nobody gave. Revision
    // and fingerprint tie the plan to this snapshot.
    const ExportPlan plan(ExportPlanFields{.kind = ExportKind::KretaTimetableXlsx,
                                           .scope = TimetableScope::CurrentView,
                                           .profile_ids = profile.isEmpty() ? QStringList() : QStringList{profile},
                                           .validity_start = validity_start,
                                           .validity_end = validity_end,
                                           .week_selection = WeekSelection::Both,
                                           .output_path = target,
                                           .overwrite_policy = exists ? OverwritePolicy::Replace : OverwritePolicy::Fail,
                                           .expected_project_revision = snapshot.project_revision,
                                           .snapshot_fingerprint = snapshot.fingerprint,
                                           .allow_critical_errors = allow_critical_errors});
    const ExportPreflightResult preflight = export_coordinator_->preflight(snapshot, plan);
    // Throwing sends a blocked export through the general handler below, which takes its message
    // from describe_output_failure.
    if (!preflight.allows(allow_critical_errors)) throw ExportBlockedError(preflight);
    // The task gets a plain pointer to the coordinator and its own copies of snapshot and plan, so
    // it touches neither the window nor the live project.
    const ExportCoordinator* coordinator = export_coordinator_.get();
    // The cast needs exactly the type that the task puts into std::any. If the task returned
    // another type, bad_any_cast would end up in the last handler as a program fault.
    const ExportResult result = std::any_cast<ExportResult>(run_output_worker(
        QStringLiteral("A KRÉTA-nak szánt XLSX készítése folyamatban…"),
        [coordinator, snapshot, plan](const CancellationTest& cancelled) -> std::any {
          return coordinator->execute(snapshot, plan, cancelled);
        }));
    record_output(result, ExportKind::KretaTimetableXlsx, validity_start, validity_end);
    refresh_output_center(snapshot);
    show_status(QStringLiteral("A KRÉTA-nak szánt XLSX elkészült: %1").arg(result.actual_output_path.value_or(QString())),
                7000);
    // The file is opened only for a successful result with a non-empty path. Failure to open it
    // does not turn the export into a failed one.
    if (result.success && result.actual_output_path && !result.actual_output_path->isEmpty()) {
      open_finished_output(*result.actual_output_path);
    }
  } catch (const ExportCancelledError&) {
    // Cancelling has its own handler ahead of the general one, so it is neither logged as an error
    // nor kept as the last notice.
    show_status(QStringLiteral("Az export megszakítva; a célfájl változatlan maradt."), 5000);
    refresh_output_center(snapshot);
  } catch (...) {
    // Reporting first gives the text for the status bar and also stores it in last_notice_.
    const QString message = report_output_failure("KRÉTA export failed", std::current_exception());
    show_status(QStringLiteral("Az export nem készült el: %1").arg(message), 7000);
    refresh_output_center(snapshot);
  }
}

// Handles only OutputFileError, with an error dialog or status text and a false result. Any other
// exception passes to the caller, so signal handlers should call this under guarded.
bool MainWindow::open_export_result(const QString& path) {
  try {
    open_output_file(path, *output_opener_);
    return true;
  } catch (const OutputFileError&) {
    show_error(QStringLiteral("A kimeneti fájl nem nyitható meg"), std::current_exception());
    return false;
  }
}

bool MainWindow::open_export_result_folder(const QString& path) {
  try {
    open_output_folder(path, *output_opener_);
    return true;
  } catch (const OutputFileError&) {
    show_error(QStringLiteral("A kimeneti mappa nem nyitható meg"), std::current_exception());
    return false;
  }
}

// Used right after an export, when the file is already written. A failed opening is therefore
// logged at info level and shown as a notice naming the folder, not as an error.
bool MainWindow::open_finished_output(const QString& path) {
  try {
    open_output_file(path, *output_opener_);
    return true;
  } catch (const OutputFileError& failure) {
    unit_logger()->info("A finished output was not opened: {}", failure.message().toStdString());
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    info_notice(QStringLiteral("A kimenet elkészült"),
                QStringLiteral("A fájl elkészült, de a rendszer nem nyitotta meg. A fájl mappája: %1 · Innen "
                               "megnyithatod egy arra alkalmas programmal.")
                    .arg(folder));
    return false;
  }
}

// The full exception goes to the log, while the user gets only the message made for its type.
QString MainWindow::report_output_failure(const char* log_text, std::exception_ptr error) {
  log_failure(*unit_logger(), spdlog::level::err, QString::fromLatin1(log_text), error);
  last_notice_ = describe_output_failure(error).message;
  return last_notice_;
}

// Autosave is held for as long as the output task runs. The scope guard releases it on return and
// on exception alike; without it, one failed export would leave autosave held.
std::any MainWindow::run_output_worker(const QString& title, BackgroundTask task) {
  hold_autosave();
  const auto released = qScopeGuard([this] { release_autosave(); });
  return background_work_->run_output_task(title, std::move(task));
}

// A count and not a flag, so that overlapping outputs each hold autosave and the first to finish
// does not free it for the others.
void MainWindow::hold_autosave() { ++autosave_holds_; }

// With two holds, the first release goes from 2 to 1 and does nothing more. The second reaches 0
// and, if an autosave fell due meanwhile, clears the mark and starts the timer. A release without
// a hold is ignored, so the count cannot drop below zero.
void MainWindow::release_autosave() {
  if (autosave_holds_ == 0) return;
  --autosave_holds_;
  if (autosave_holds_ == 0 && autosave_due_) {
    autosave_due_ = false;
    autosave_timer_->start();
  }
}

}  // namespace zorvek
