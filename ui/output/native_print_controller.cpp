/*
 * Draws timetable documents through Qt's preview dialog or straight onto a printer, with one
 * private render call behind both ways. A preview renders on demand while its dialog runs; the
 * paint handler leaves its stats and any failure in members, which `preview` reads once the dialog
 * is gone. A print renders once, after its dialog was accepted. Both ways clear the stats before
 * they start, so runs on one controller must not overlap.
 */
#include "ui/output/native_print_controller.h"

#include "local_logging/library_log.h"
#include "ui/output/print_preview.h"
#include "ui_system/asset_paths.h"

#include <QComboBox>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QtDebug>

#include <utility>

namespace zorvek {

std::unique_ptr<QPrinter> create_configured_printer(const PageSettings& page) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  configure_page_device(*printer, page);
  return printer;
}

namespace {

std::unique_ptr<QPrintPreviewDialog> standard_preview_dialog(QPrinter& printer, QWidget* parent) {
  return std::make_unique<QPrintPreviewDialog>(&printer, parent);
}

std::unique_ptr<QDialog> standard_print_dialog(QPrinter& printer, QWidget* parent) {
  return std::make_unique<QPrintDialog>(&printer, parent);
}

// The preview widget draws its pages through a picture engine of its own on the printer; the
// paper (or a PDF printer) has an engine of another type.
bool shows_preview(QPrinter& device) {
  // A device without an engine counts as paper and so gets the paper's draft setting.
  const QPaintEngine* engine = device.paintEngine();
  return engine != nullptr && engine->type() == QPaintEngine::Picture;
}

// An empty `std::function` tests as false, which is how a factory left out gives way to the
// standard one.
template <class Factory>
Factory or_standard(Factory given, Factory standard) {
  return given ? std::move(given) : std::move(standard);
}

}  // namespace

// The standard functions are wrapped in their factory types because `or_standard` deduces one type
// from both arguments; a bare function name would not match.
NativePrintController::NativePrintController(NativePrintFactories factories)
    : renderer_(factories.renderer.value_or(QtTimetableRenderer{})),
      logo_path_(factories.logo_path.isEmpty() ? asset_logo_path() : factories.logo_path),
      printer_factory_(or_standard(std::move(factories.printer_factory),
                                   NativePrintFactories::PrinterFactory(create_configured_printer))),
      preview_dialog_factory_(or_standard(std::move(factories.preview_dialog_factory),
                                          NativePrintFactories::PreviewDialogFactory(standard_preview_dialog))),
      print_dialog_factory_(or_standard(std::move(factories.print_dialog_factory),
                                        NativePrintFactories::PrintDialogFactory(standard_print_dialog))) {}

PrintRenderStats NativePrintController::render(QPrinter& printer, const std::vector<TimetablePrintViewModel>& models,
                                               const PageSettings& page, const LayoutSettings& layout, bool draft) {
  const PrintRenderStats stats = renderer_.render(printer, models,
                                                    {.page = page, .layout = layout, .draft = draft, .logo_path = logo_path_});
  // Stored only after the renderer has returned, so a render that throws leaves the earlier stats
  // in place. Repaints overwrite the value rather than add to it: a four-page preview drawn twice
  // reports 4 pages, not 8.
  last_render_stats_ = stats;
  return stats;
}

// The paint handler keeps its own copies of the models and settings, so the caller's may go after
// this returns. It holds the controller and the dialog only as pointers.
PreparedPrintPreview NativePrintController::create_preview_dialog(const std::vector<TimetablePrintViewModel>& models,
                                                                  const PageSettings& page,
                                                                  const LayoutSettings& layout, bool draft,
                                                                  QWidget* parent, std::optional<bool> draft_on_paper) {
  // The printer comes first because the dialog is built on a reference to it. It lives on the
  // heap, so that reference stays valid when the pair is moved out to the caller.
  PreparedPrintPreview prepared{.printer = printer_factory_(page), .dialog = nullptr};
  prepared.dialog = preview_dialog_factory_(*prepared.printer, parent);
  QPrintPreviewDialog* dialog = prepared.dialog.get();
  dialog->setWindowTitle(QStringLiteral("ZORVEK – Nyomtatási előnézet"));
  dialog->setAccessibleName(QStringLiteral("ZORVEK órarend nyomtatási előnézet"));
  dialog->setAccessibleDescription(QStringLiteral("Natív nyomtatási előnézet nagyítással és oldalnavigációval."));
  localize_print_preview_dialog(*dialog);
  // The application's field padding leaves Qt's zoom field too narrow for its percentage.
  for (QComboBox* zoom : dialog->findChildren<QComboBox*>()) {
    // The width is that of a long percentage in the field's own font plus 56 pixels: text 60
    // pixels wide gives a minimum of 116.
    zoom->setMinimumWidth(zoom->fontMetrics().horizontalAdvance(QStringLiteral("1000.0%")) + 56);
  }
  // The dialog asks for pages from inside its own event handling, where no failure may
  // escape: the first one is kept, the dialog closed, and `preview` raises it.
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [this, dialog, models, page, layout, draft, paper_draft = draft_on_paper.value_or(draft)](
                       QPrinter* device) {
                     // After a failure further paint requests are ignored, which keeps the first
                     // error and avoids repeating a render that has already failed.
                     if (preview_failure_) return;
                     try {
                       // With `draft` true and `draft_on_paper` false, the pages on screen carry
                       // the mark and the printed ones do not.
                       render(*device, models, page, layout, shows_preview(*device) ? draft : paper_draft);
                     } catch (...) {
                       // The exception pointer keeps the error alive beyond this block, until
                       // `preview` can raise it outside the dialog's event handling.
                       preview_failure_ = std::current_exception();
                       qCCritical(library_log) << "NativePrintController::paintRequested: the preview could not be drawn";
                       dialog->reject();
                     }
                   });
  return prepared;
}

NativePrintResult NativePrintController::preview(const std::vector<TimetablePrintViewModel>& models,
                                                 const PageSettings& page, const LayoutSettings& layout, bool draft,
                                                 QWidget* parent, std::optional<bool> draft_on_paper) {
  // Results of an earlier run are cleared first; otherwise a dialog that draws nothing would
  // report the old counts or raise the old failure.
  last_render_stats_.reset();
  preview_failure_ = nullptr;
  PreparedPrintPreview prepared = create_preview_dialog(models, page, layout, draft, parent, draft_on_paper);
  const bool accepted = prepared.dialog->exec() == QDialog::Accepted;
  // The dialog is destroyed before anything is raised or returned, while its printer still exists.
  // The counts survive because they are held in the controller.
  prepared.dialog.reset();
  // The exchange empties the member before the throw, so the controller does not hold on to a
  // failure that was already reported.
  if (preview_failure_) std::rethrow_exception(std::exchange(preview_failure_, nullptr));
  // A dialog that asked for no page leaves no stats, and default ones are reported. A preview
  // closed without printing still returns the counts of its last drawing, with `accepted` false.
  const PrintRenderStats stats = last_render_stats_.value_or(PrintRenderStats{});
  return {.accepted = accepted, .pages = stats.pages, .lessons = stats.lessons};
}

NativePrintResult NativePrintController::print_document(const std::vector<TimetablePrintViewModel>& models,
                                                        const PageSettings& page, const LayoutSettings& layout,
                                                        bool draft, QWidget* parent) {
  last_render_stats_.reset();
  // Declared before the dialog, as the dialog refers to it and the render below still needs it
  // after the dialog is gone.
  const std::unique_ptr<QPrinter> printer = printer_factory_(page);
  std::unique_ptr<QDialog> dialog = print_dialog_factory_(*printer, parent);
  dialog->setWindowTitle(QStringLiteral("ZORVEK – Nyomtatás"));
  dialog->setAccessibleName(QStringLiteral("ZORVEK órarend nyomtatása"));
  dialog->setAccessibleDescription(
      QStringLiteral("Natív nyomtatási párbeszédablak a nyomtató és az oldalak kiválasztásához."));
  const bool accepted = dialog->exec() == QDialog::Accepted;
  // The dialog goes before the drawing starts; the user's choices stay in the printer it was
  // working on.
  dialog.reset();
  if (!accepted) return {.accepted = false};
  const PrintRenderStats stats = render(*printer, models, page, layout, draft);
  return {.accepted = true, .pages = stats.pages, .lessons = stats.lessons};
}

// A local controller is enough because `preview` is modal and destroys its dialog before it
// returns, so the paint handler cannot outlive it. No separate paper setting is passed, so the
// plan's draft mark applies on screen and on paper.
NativePrintResult show_print_preview(QWidget* parent, const std::vector<TimetablePrintViewModel>& models,
                                     const ExportPlan& plan) {
  NativePrintController controller;
  return controller.preview(models, plan.page(), plan.layout(), plan.draft(), parent);
}

// Nothing is caught here: a failed render reaches the caller as an exception, while a cancelled
// dialog returns `accepted` false with zero counts.
NativePrintResult print_document(QWidget* parent, const std::vector<TimetablePrintViewModel>& models,
                                 const ExportPlan& plan) {
  NativePrintController controller;
  return controller.print_document(models, plan.page(), plan.layout(), plan.draft(), parent);
}

}  // namespace zorvek
