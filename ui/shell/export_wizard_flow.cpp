/*
 * Runs one export from the wizard to the finished output. open() takes a snapshot of the project
 * and ties the wizard's signals to handlers that share it, so preflight, file proposal and output
 * see the same data. A request becomes an ExportPlan, passes preflight and then goes to the native
 * print controller or to the output worker. Failures turn into a result that the wizard shows,
 * while a cancelled run or a declined question ends processing without one. Autosave is held from
 * opening until the dialog finishes.
 */
#include "ui/shell/export_wizard_flow.h"

#include "application/project/project_service.h"
#include "exporting/errors.h"
#include "exporting/export_coordinator.h"
#include "exporting/filenames.h"
#include "exporting/layouts/print_view_models.h"
#include "exporting/snapshots.h"
#include "ui/shell/window_output_failure.h"
#include "ui/shell/window_output_names.h"
#include "ui/output/export_wizard_dialog.h"
#include "ui/output/native_print_controller.h"
#include "ui/output/output_option_lists.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/asset_paths.h"
#include "ui_system/window_feedback.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <any>
#include <exception>
#include <vector>

#include <memory>

namespace zorvek {

namespace {

struct TargetKind {
  QString label;
  QString extension;
  QString filter;
};

// Preview and print have no target file type of their own and share the final return with its
// generic label: ExportKind::Print gives "Kimenet" and "xlsx".
TargetKind target_kind(ExportKind kind) {
  switch (kind) {
    case ExportKind::Pdf:
      return {QStringLiteral("PDF"), QStringLiteral("pdf"), QStringLiteral("PDF dokumentum (*.pdf)")};
    case ExportKind::HumanXlsx:
      return {QStringLiteral("Excel"), QStringLiteral("xlsx"), QStringLiteral("Excel munkafüzet (*.xlsx)")};
    case ExportKind::KretaTimetableXlsx:
      return {QStringLiteral("KRÉTA"), QStringLiteral("xlsx"), QStringLiteral("Excel munkafüzet (*.xlsx)")};
    case ExportKind::PrintPreview:
    case ExportKind::Print:
      break;
  }
  return {QStringLiteral("Kimenet"), QStringLiteral("xlsx"), QStringLiteral("Excel munkafüzet (*.xlsx)")};
}

}  // namespace

ExportWizardFlow::ExportWizardFlow(OutputServices& outputs, WindowFeedback& feedback, const WindowDialogs& dialogs,
                                   const std::function<QDate()>& today, OutputFlowsParts parts,
                                   const NativePrintFactories& print_factories)
    : outputs_(outputs),
      feedback_(feedback),
      dialogs_(dialogs),
      today_(today),
      parts_(parts),
      print_factories_(print_factories) {}

// The wizard's preflight and the final execution both build their plan here, so equal requests
// over one snapshot are judged the same way. The plan carries the snapshot's revision and
// fingerprint.
ExportPlan ExportWizardFlow::plan_from_request(const ExportSnapshot& snapshot, const ExportWizardRequest& request) {
  return request.to_plan(snapshot.project_revision, snapshot.fingerprint, request.current_week);
}

QDialog* ExportWizardFlow::open(ExportKind kind, TimetableScope initial_scope) {
  if (!parts_.project_service.project_open()) {
    parts_.pages.show_start_center();
    feedback_.show_status(QStringLiteral("A kiadáshoz előbb nyiss meg vagy hozz létre projektet"), 5000);
    return nullptr;
  }
  // This check comes before the snapshot so that none is built for nothing, and it supports the
  // cast below: with a dialog already visible, the slot would return that one, which may not be an
  // export wizard.
  if (QDialog* open = parts_.dialog_slot.raise_active()) return open;
  const auto snapshot = std::make_shared<const ExportSnapshot>(parts_.pages.export_snapshot());
  auto [entities, filters] = export_options(*snapshot);
  const ExportCoordinator* coordinator = &outputs_.export_coordinator();
  // The slot calls this builder before its open() returns, which is what allows it to capture
  // locals by reference and move the option lists out of them.
  QDialog* dialog = parts_.dialog_slot.open([&](QWidget* parent) -> QDialog* {
    return new ExportWizardDialog(
        kind,
        ExportWizardOptions{.entity_options = std::move(entities),
                            .filter_options = std::move(filters),
                            .preflight_provider =
                                [coordinator, snapshot](const ExportWizardRequest& request) {
                                  return coordinator->preflight(*snapshot, plan_from_request(*snapshot, request));
                                },
                            .snapshot_provider = [snapshot] { return *snapshot; },
                            .initial_scope = initial_scope},
        parent);
  });
  auto* wizard = static_cast<ExportWizardDialog*>(dialog);
  parts_.workflow.hold_autosave();
  const QString failure = QStringLiteral("A művelet nem sikerült");
  // Qt runs handlers in connection order, so the slot's own finished handler comes before this one
  // releases autosave. The wizard is still emitting the signal here, hence deleteLater() instead
  // of a direct delete.
  connect(wizard, &QDialog::finished, this, [this, wizard] {
    parts_.workflow.release_autosave();
    wizard->deleteLater();
  });
  connect(wizard, &ExportWizardDialog::outputPathRequested, this, [this, wizard, snapshot, failure](ExportKind asked) {
    feedback_.guarded(failure, [&] { choose_output_path(*wizard, asked, *snapshot); });
  });
  connect(wizard, &ExportWizardDialog::outputRequested, this,
          [this, wizard, snapshot, failure](const ExportWizardRequest& request) {
            feedback_.guarded(failure, [&] { execute_request(*wizard, *snapshot, request); });
          });
  connect(wizard, &ExportWizardDialog::openOutputRequested, this,
          [this, failure](const QString& path) {
            feedback_.guarded(failure, [&] { outputs_.open_export_result(path); });
          });
  connect(wizard, &ExportWizardDialog::openOutputFolderRequested, this,
          [this, failure](const QString& path) {
            feedback_.guarded(failure, [&] { outputs_.open_export_result_folder(path); });
          });
  connect(wizard, &ExportWizardDialog::newOutputRequested, this, [this, wizard, kind, initial_scope, failure] {
    // The finished bookkeeping runs first, so the slot is free for the fresh wizard.
    wizard->accept();
    // The zero timer starts the new wizard from the event loop, after this handler has returned.
    // It gets a new snapshot but the kind and scope this wizard was opened with, whatever was
    // chosen in it since.
    QTimer::singleShot(0, this, [this, kind, initial_scope, failure] {
      feedback_.guarded(failure, [&] { open(kind, initial_scope); });
    });
  });
  return wizard;
}

void ExportWizardFlow::choose_output_path(ExportWizardDialog& wizard, ExportKind kind, const ExportSnapshot& snapshot) {
  const TargetKind target = target_kind(kind);
  const QString proposed =
      QDir(parts_.workflow.output_directory())
          .filePath(suggested_output_name(snapshot.project_name, target.label, QStringLiteral("A-B"), target.extension,
                                          today_()));
  const QString chosen =
      dialogs_.save_file(&wizard, QStringLiteral("%1 kimenet mentése").arg(target.label), proposed, target.filter);
  // An empty name means that no file was chosen; the path already in the wizard stays as it was.
  if (chosen.isEmpty()) return;
  wizard.set_output_path(with_output_extension(chosen, u'.' + target.extension));
}

void ExportWizardFlow::execute_request(ExportWizardDialog& wizard, const ExportSnapshot& snapshot,
                                       const ExportWizardRequest& request) {
  ExportResult result;
  try {
    const ExportPlan plan = plan_from_request(snapshot, request);
    // The question is asked if the plan names an existing file, its policy is Replace and prompts
    // are allowed; without prompts the Replace policy stands as the answer. Saying no takes the
    // wizard out of its processing state and sets no result.
    if (plan.output_path() && QFileInfo::exists(*plan.output_path()) &&
        plan.overwrite_policy() == OverwritePolicy::Replace && feedback_.interactive_prompts() &&
        !dialogs_.ask(&wizard, {.title = QStringLiteral("Létező fájl felülírása"),
                                .text = QStringLiteral("A fájl már létezik:\n%1\n\nFelülírod?").arg(*plan.output_path()),
                                .tone = QStringLiteral("warning"),
                                .accept = QMessageBox::Yes})) {
      wizard.set_processing(false);
      return;
    }
    // Preflight runs again on the plan that will be carried out, not on an earlier answer given to
    // the wizard. The error thrown for a blocker lands in the general handler below and becomes a
    // failed result.
    const ExportPreflightResult preflight = outputs_.export_coordinator().preflight(snapshot, plan);
    // The wizard offers no override: every blocker stops the output.
    if (!preflight.allowed()) throw ExportBlockedError(preflight);
    if (plan.kind() == ExportKind::PrintPreview || plan.kind() == ExportKind::Print) {
      const std::vector<TimetablePrintViewModel> documents = build_timetable_print_view_models(snapshot, plan);
      NativePrintController controller(print_factories_);
      if (plan.kind() == ExportKind::PrintPreview) {
        // Closing the preview unaccepted still counts as success and is marked "preview_closed";
        // an unaccepted print dialog, by contrast, ends without a result.
        const NativePrintResult shown =
            controller.preview(documents, plan.page(), plan.layout(), plan.draft(), &wizard);
        result = {.success = true, .pages = shown.pages, .rows = shown.lessons,
                  .preflight_summary = preflight.summary(),
                  .diagnostic_code = shown.accepted ? QString() : QStringLiteral("preview_closed")};
      } else {
        // Printing has no file writer: the print dialog and the printer take the documents.
        const NativePrintResult printed =
            controller.print_document(documents, plan.page(), plan.layout(), plan.draft(), &wizard);
        if (!printed.accepted) {
          wizard.set_processing(false);
          feedback_.show_status(QStringLiteral("A nyomtatás megszakítva; a projekt nem változott."), 5000);
          return;
        }
        result = {.success = true, .pages = printed.pages, .rows = printed.lessons,
                  .preflight_summary = preflight.summary()};
      }
    } else {
      const ExportCoordinator* coordinator = &outputs_.export_coordinator();
      // The worker closure copies snapshot and plan, so it does not depend on the lifetime of this
      // method's arguments. The std::any must hold exactly an ExportResult, or the cast throws
      // std::bad_any_cast.
      result = std::any_cast<ExportResult>(
          outputs_.run_output_worker(QStringLiteral("A kimenet készítése folyamatban…"),
                                     [coordinator, snapshot, plan](const CancellationTest& cancelled) -> std::any {
                                       return coordinator->execute(snapshot, plan, cancelled, asset_logo_path());
                                     }));
    }
  } catch (const ExportCancelledError&) {
    wizard.set_processing(false);
    feedback_.show_status(QStringLiteral("A kimenet megszakítva; a célfájl változatlan maradt."), 5000);
    return;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // Execution goes on after this handler, so a failure reaches the wizard through the same
    // set_result() call as a success.
    outputs_.report_output_failure("Output creation failed", error);
    result = failed_output_result(describe_output_failure(error));
  }
  wizard.set_processing(false);
  wizard.set_result(result);
  // The preview and print results built above leave actual_output_path unset, so they are not
  // recorded as outputs and get their status message by request.kind.
  const bool names_file = result.actual_output_path && !result.actual_output_path->isEmpty();
  if (result.success && names_file) {
    outputs_.record_output(result, request.kind);
    feedback_.show_status(QStringLiteral("A kimenet elkészült: %1").arg(*result.actual_output_path), 6000);
  } else if (result.success && request.kind == ExportKind::Print) {
    feedback_.show_status(QStringLiteral("Nyomtatás elküldve · %1 oldal").arg(result.pages), 4000);
  } else if (result.success) {
    feedback_.show_status(QStringLiteral("A natív nyomtatási előnézet bezárult"), 4000);
  } else {
    feedback_.show_status(QStringLiteral("A kimenet nem készült el; ellenőrizd a részleteket"), 6000);
  }
}

}  // namespace zorvek
