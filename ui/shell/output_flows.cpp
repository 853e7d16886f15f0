// The output flows' readiness for the output center, the KRÉTA workbook export, the opening
// of produced files, the recent outputs, and the autosave hold while outputs run.
#include "ui/shell/output_flows.h"

#include "application/project/project_service.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/flow_collaborators.h"
#include "exporting/errors.h"
#include "exporting/export_coordinator.h"
#include "exporting/os_open.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "local_logging/library_log.h"
#include "ui/output/native_print_controller.h"
#include "ui/output/output_center_page.h"
#include "ui/shell/background_work.h"
#include "ui/shell/export_wizard_flow.h"
#include "ui/shell/print_center_output.h"
#include "ui/shell/window_dialogs.h"
#include "ui/shell/window_output_failure.h"
#include "ui/shell/window_output_names.h"
#include "ui_system/window_feedback.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

namespace zorvek {

namespace {

// The readiness check needs a target that passes the target-file checks; nothing is written.
QString readiness_target() { return QDir(QDir::tempPath()).filePath(QStringLiteral("zorvek-d1-kreta-readiness.xlsx")); }

// The KRÉTA workbook of both weeks of the current view, of `profile` (every profile when empty),
// for the snapshot it is planned from: the readiness check and the export plan the same.
ExportPlanFields kreta_plan_fields(const ExportSnapshot& snapshot, const QString& profile, const QDate& validity_start,
                                   const QDate& validity_end, const QString& output_path,
                                   OverwritePolicy overwrite_policy) {
  // An empty `profile` becomes an empty list, not a list holding one empty string. Revision and
  // fingerprint come from the same snapshot, so the plan has to be used with that snapshot and no
  // later one. `allow_critical_errors` keeps its default here; the export sets it afterwards.
  return {.kind = ExportKind::KretaTimetableXlsx,
          .scope = TimetableScope::CurrentView,
          .profile_ids = profile.isEmpty() ? QStringList() : QStringList{profile},
          .validity_start = validity_start,
          .validity_end = validity_end,
          .week_selection = WeekSelection::Both,
          .output_path = output_path,
          .overwrite_policy = overwrite_policy,
          .expected_project_revision = snapshot.project_revision,
          .snapshot_fingerprint = snapshot.fingerprint};
}

}  // namespace

// Members are initialised in their declaration order, and the later ones depend on it: `today_`,
// `parts_` and `print_factories_` have to exist before the wizard and the print center, which
// receive them. The coordinator's callback asks for a snapshot at each call instead of keeping one
// from construction.
OutputFlows::OutputFlows(WindowFeedback& feedback, BackgroundWork& background_work, const WindowDialogs& dialogs,
                         std::function<QDate()> today, OutputFlowsParts parts, SystemOpener* opener,
                         std::shared_ptr<const NativePrintFactories> print_factories)
    : feedback_(feedback),
      background_work_(background_work),
      dialogs_(dialogs),
      today_(std::move(today)),
      parts_(parts),
      opener_(opener ? opener : &SystemOpener::standard()),
      print_factories_(print_factories ? std::move(print_factories) : std::make_shared<const NativePrintFactories>()),
      export_coordinator_(std::make_unique<ExportCoordinator>([this] { return parts_.pages.export_snapshot(); })),
      export_wizard_(std::make_unique<ExportWizardFlow>(*this, feedback, dialogs, today_, parts, *print_factories_)),
      print_center_(std::make_unique<PrintCenterOutput>(*this, feedback, dialogs, parts, *print_factories_)) {}

// Defined here because the owned helpers are only forward-declared in the header, and `unique_ptr`
// needs their complete types to delete them. They go in reverse order of declaration: the print
// center and the wizard first, then the coordinator and the factories.
OutputFlows::~OutputFlows() = default;

ExportPreflightResult OutputFlows::output_center_preflight(const QDate& validity_start, const QDate& validity_end,
                                                           const QString& profile_id) const {
  const ExportSnapshot snapshot = parts_.pages.export_snapshot();
  // If the snapshot has no selected profile either, the name stays empty and the plan covers every
  // profile.
  const QString profile = profile_id.isEmpty() ? snapshot.selected_profile_id : profile_id;
  // Replace lets the check accept a file that already has this name in the temporary folder.
  return run_export_preflight(snapshot, ExportPlan(kreta_plan_fields(snapshot, profile, validity_start, validity_end,
                                                                     readiness_target(), OverwritePolicy::Replace)));
}

void OutputFlows::start_kreta_export(const QDate& validity_start, const QDate& validity_end,
                                     bool allow_critical_errors, const QString& profile_id) {
  // This one snapshot serves the whole export: the proposed name, the plan, the preflight, the
  // worker and the refresh of the output center. Taking a second one midway could pair the plan's
  // fingerprint with different data.
  const ExportSnapshot snapshot = parts_.pages.export_snapshot();
  const QString profile = profile_id.isEmpty() ? snapshot.selected_profile_id : profile_id;
  const QString proposed = QDir(parts_.workflow.output_directory())
                               .filePath(kreta_output_file_name(snapshot, profile, validity_start, validity_end));
  const QString chosen =
      dialogs_.save_file(feedback_.dialog_parent(), QStringLiteral("KRÉTA-nak szánt órarend-XLSX mentése"), proposed,
                         QStringLiteral("Excel munkafüzet (*.xlsx)"));
  if (chosen.isEmpty()) return;
  // The final path can differ from the one picked in the dialog, so existence is tested on
  // `target` and not on `chosen`.
  const QString target = with_output_extension(chosen, QStringLiteral(".xlsx"));
  const bool exists = QFileInfo::exists(target);
  // With prompts off nothing is asked, and an existing target goes on with the Replace policy.
  if (exists && feedback_.interactive_prompts() &&
      !feedback_.ask({.title = QStringLiteral("Létező fájl felülírása"),
                      .text = QStringLiteral("A fájl már létezik:\n%1\n\nFelülírod?").arg(target),
                      .tone = QStringLiteral("warning"),
                      .accept = QMessageBox::Yes})) {
    return;
  }
  try {
    // The policy follows the existence check above. A target that was absent gets Fail, so a file
    // that turns up there in the meantime is not covered by an overwrite nobody agreed to.
    ExportPlanFields fields = kreta_plan_fields(snapshot, profile, validity_start, validity_end, target,
                                                exists ? OverwritePolicy::Replace : OverwritePolicy::Fail);
    fields.allow_critical_errors = allow_critical_errors;
    const ExportPlan plan(std::move(fields));
    const ExportPreflightResult preflight = export_coordinator_->preflight(snapshot, plan);
    // Thrown inside the try block, so a blocked export takes the general failure path below:
    // logged, recorded and shown in the status line. The worker is not started and autosave is not
    // held.
    if (!preflight.allows(allow_critical_errors)) throw ExportBlockedError(preflight);
    const ExportCoordinator* coordinator = export_coordinator_.get();
    // The task has to return exactly an `ExportResult`; any other type would make the cast throw
    // and the export count as failed. The task holds its own copies of the snapshot and plan, but
    // only a pointer to the coordinator, which must outlive the run.
    const ExportResult result = std::any_cast<ExportResult>(run_output_worker(
        QStringLiteral("A KRÉTA-nak szánt XLSX készítése folyamatban…"),
        [coordinator, snapshot, plan](const CancellationTest& cancelled) -> std::any {
          return coordinator->execute(snapshot, plan, cancelled);
        }));
    record_output(result, ExportKind::KretaTimetableXlsx, validity_start, validity_end);
    refresh_output_center(snapshot);
    feedback_.show_status(
        QStringLiteral("A KRÉTA-nak szánt XLSX elkészült: %1").arg(result.actual_output_path.value_or(QString())),
        7000);
    // Opening comes after the success message, so that if it fails, the notice saying where the
    // file is replaces that message.
    if (result.success && result.actual_output_path && !result.actual_output_path->isEmpty()) {
      open_finished_output(*result.actual_output_path);
    }
  } catch (const ExportCancelledError&) {
    // This handler has to stand before the general one, or a cancelled export would be logged and
    // reported as a failure.
    feedback_.show_status(QStringLiteral("Az export megszakítva; a célfájl változatlan maradt."), 5000);
    refresh_output_center(snapshot);
  } catch (...) {
    const QString message = report_output_failure("KRÉTA export failed", std::current_exception());
    feedback_.show_status(QStringLiteral("Az export nem készült el: %1").arg(message), 7000);
    refresh_output_center(snapshot);
  }
}

// Only `OutputFileError` turns into a box and a false result; any other exception passes on to the
// caller.
bool OutputFlows::open_requested(void (*open)(const QString&, SystemOpener&), const QString& path,
                                 const QString& failure_title) {
  try {
    open(path, *opener_);
    return true;
  } catch (const OutputFileError&) {
    feedback_.show_error(failure_title, std::current_exception());
    return false;
  }
}

bool OutputFlows::open_export_result(const QString& path) {
  return open_requested(open_output_file, path, QStringLiteral("A kimeneti fájl nem nyitható meg"));
}

bool OutputFlows::open_export_result_folder(const QString& path) {
  return open_requested(open_output_folder, path, QStringLiteral("A kimeneti mappa nem nyitható meg"));
}

// False means only that the file was not opened. The export still counts as done, so callers
// should not treat it as a failed output.
bool OutputFlows::open_finished_output(const QString& path) {
  try {
    open_output_file(path, *opener_);
    return true;
  } catch (const OutputFileError& failure) {
    // The output is a success: the status line says where it is instead of a box that every
    // export on a system without a viewer for the file would stop at.
    qCInfo(library_log).noquote() << "A finished output was not opened:" << failure.message();
    const QString notice = unopened_output_notice(path);
    feedback_.record_notice(notice);
    feedback_.show_status(notice, UNOPENED_OUTPUT_NOTICE_MS);
    return false;
  }
}

// Logs the error and records the notice but shows nothing itself. The message is returned so that
// the caller decides where it appears, as the KRÉTA export does in the status line.
QString OutputFlows::report_output_failure(const char* log_text, std::exception_ptr error) {
  log_failure(library_log(), QtCriticalMsg, QString::fromLatin1(log_text), error);
  const QString message = describe_output_failure(error).message;
  feedback_.record_notice(message);
  return message;
}

std::any OutputFlows::run_output_worker(const QString& title, BackgroundTask task) {
  parts_.workflow.hold_autosave();
  // The guard releases autosave on every way out, including a cancelled or failed task that leaves
  // by exception.
  const auto released = qScopeGuard([this] { parts_.workflow.release_autosave(); });
  return background_work_.run_output_task(title, std::move(task));
}

void OutputFlows::refresh_output_center(const ExportSnapshot& snapshot) {
  // Does nothing while the page has not been built. Whether a project is open is read now, not
  // taken from the snapshot.
  if (OutputCenterPage* page = parts_.pages.built_output_center()) {
    page->refresh({.snapshot = snapshot, .has_active_project = parts_.project_service.project_open()});
  }
}

void OutputFlows::record_output(const ExportResult& result, ExportKind kind, std::optional<QDate> validity_start,
                                std::optional<QDate> validity_end) {
  // An unsuccessful result, or one without a path, leaves no entry among the recent outputs, so
  // callers can pass any result unchecked.
  if (!result.success || !result.actual_output_path || result.actual_output_path->isEmpty()) return;
  parts_.pages.output_center()->add_recent_output(result, kind, validity_start, validity_end);
}

}  // namespace zorvek
