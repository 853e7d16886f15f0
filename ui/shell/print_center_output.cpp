/*
 * Turns one request of the printing center into a preview, a print or a PDF. The open project is
 * read once as a snapshot, and the plan and the page documents derived from it serve all three
 * kinds, so an output cannot mix two states of the project. Preview and print go through the print
 * controller in the calling thread, while the PDF task is given its own copies and handed to the
 * output worker. Results, cancellations and failures inside the try block all end as one message
 * for the status line.
 */
#include "ui/shell/print_center_output.h"

#include "exporting/errors.h"
#include "exporting/layouts/print_view_models.h"
#include "exporting/rendering/pdf_writer.h"
#include "exporting/snapshots.h"
#include "ui/output/native_print_controller.h"
#include "ui/output/print_center_request.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/window_dialogs.h"
#include "ui/shell/window_output_names.h"
#include "ui_system/asset_paths.h"
#include "ui_system/window_feedback.h"

#include <QDir>
#include <QFileInfo>

#include <any>
#include <vector>

namespace zorvek {

PrintCenterOutput::PrintCenterOutput(OutputServices& outputs, WindowFeedback& feedback, const WindowDialogs& dialogs,
                                     OutputFlowsParts parts, const NativePrintFactories& print_factories)
    : outputs_(outputs), feedback_(feedback), dialogs_(dialogs), parts_(parts), print_factories_(print_factories) {}

void PrintCenterOutput::execute(ExportKind kind, const PrintCenterRequest& request) {
  const ExportSnapshot snapshot = parts_.pages.export_snapshot();
  PrintCenterRequest chosen = request;
  // Only a PDF needs a target file; the other kinds use the request as it came.
  if (kind == ExportKind::Pdf) {
    const QString proposed = QDir(parts_.workflow.output_directory())
                                 .filePath(print_center_pdf_name(snapshot, request.scope, request.selected_entity_ids,
                                                                 request.layout.aggregate_mode, request.week_selection,
                                                                 request.page.paper_size));
    const QString answer = dialogs_.save_file(feedback_.dialog_parent(), QStringLiteral("Órarendi PDF mentése"),
                                              proposed, QStringLiteral("PDF dokumentum (*.pdf)"));
    // Closing the dialog ends the call before anything is built, and leaves focus and status line
    // as they were.
    if (answer.isEmpty()) return;
    const QString target = with_output_extension(answer, QStringLiteral(".pdf"));
    // The save dialog's own confirmation is the only question before an existing file is replaced.
    chosen = request.with_output_path(target, QFileInfo::exists(target) ? OverwritePolicy::Replace
                                                                         : OverwritePolicy::Fail);
  }
  QString message;
  try {
    // Revision and fingerprint come from the same snapshot as the documents, so the plan names
    // exactly the state that is printed.
    const ExportPlan plan = chosen.to_plan(kind, snapshot.project_revision, snapshot.fingerprint);
    const std::vector<TimetablePrintViewModel> documents = build_timetable_print_view_models(snapshot, plan);
    if (kind == ExportKind::PrintPreview) {
      NativePrintController controller(print_factories_);
      // The preview is marked as a draft on screen; what the user prints from it is the plan
      // itself, which nothing else marks as a draft on this road.
      const NativePrintResult shown =
          controller.preview(documents, plan.page(), plan.layout(), plan.draft(), feedback_.dialog_parent(), false);
      message = QStringLiteral("Előnézet bezárva · %1 oldal · %2 óra")
          .arg(QString::number(shown.pages), QString::number(shown.lessons));
    } else if (kind == ExportKind::Print) {
      NativePrintController controller(print_factories_);
      const NativePrintResult printed =
          controller.print_document(documents, plan.page(), plan.layout(), plan.draft(), feedback_.dialog_parent());
      // Declining the print dialog is a normal result and not an exception, so it is told here and
      // not in the handlers below.
      message = printed.accepted ? QStringLiteral("Nyomtatás elküldve · %1 oldal").arg(printed.pages)
                                 : QStringLiteral("A nyomtatás megszakítva; a projekt nem változott.");
    } else {
      // The task has to return exactly an ExportResult inside the std::any; another type would
      // throw std::bad_any_cast and end in the general handler.
      const ExportResult result = std::any_cast<ExportResult>(outputs_.run_output_worker(
          QStringLiteral("A PDF készítése folyamatban…"),
          [snapshot, plan, documents](const CancellationTest& cancelled) -> std::any {
            try {
              return QtPdfExporter().export_pdf(
                  snapshot, plan, {.models = documents, .cancelled = cancelled, .logo_path = asset_logo_path()});
            } catch (const PrintRenderCancelled&) {
              // Translated because the handler below knows only ExportCancelledError; left as it
              // is, a cancelled rendering would be reported as a failed output.
              throw ExportCancelledError();
            }
          }));
      // Recorded before the opening is tried, so a PDF that no program opens still joins the
      // recent outputs.
      outputs_.record_output(result, ExportKind::Pdf);
      message = QStringLiteral("A PDF elkészült: %1").arg(result.actual_output_path.value_or(QString()));
      // The status line below is the only notice: an output that did not open keeps saying
      // where it lies.
      if (result.actual_output_path && !result.actual_output_path->isEmpty() &&
          !outputs_.open_finished_output(*result.actual_output_path)) {
        message = unopened_output_notice(*result.actual_output_path);
      }
    }
  } catch (const ExportCancelledError&) {
    // Caught ahead of the general handler, so a cancellation is not reported through
    // report_output_failure.
    message = QStringLiteral("A kimenet megszakítva; a célfájl változatlan maradt.");
  } catch (...) {
    message = QStringLiteral("A kimenet nem készült el: %1")
                  .arg(outputs_.report_output_failure("Printing center output failed", std::current_exception()));
  }
  parts_.pages.focus_printing_center();
  feedback_.show_status(message, 7000);
}

}  // namespace zorvek
