#pragma once

#include "exporting/contracts.h"
#include "exporting/layouts/print_view_models.h"
#include "exporting/rendering/qt_timetable_renderer.h"

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace zorvek {

// The outcome of a preview or a print: whether the user printed, and what the last render drew.
struct NativePrintResult {
  bool accepted = false;
  int pages = 0;
  int lessons = 0;

  bool operator==(const NativePrintResult& other) const = default;
};

// A printer in high resolution whose page layout follows the settings: A3 or A4, orientation
// and the same margin on all four sides.
std::unique_ptr<QPrinter> create_configured_printer(const PageSettings& page);

// A preview dialog with the printer it paints on; the dialog goes first, as it refers to the
// printer to its end.
struct PreparedPrintPreview {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPrintPreviewDialog> dialog;
};

// Makes the printer, the preview dialog and the print dialog of a controller; each one left
// empty is the production one. Tests give fakes where there is no display or printer.
struct NativePrintFactories {
  using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const PageSettings& page)>;
  using PreviewDialogFactory =
      std::function<std::unique_ptr<QPrintPreviewDialog>(QPrinter& printer, QWidget* parent)>;
  using PrintDialogFactory = std::function<std::unique_ptr<QDialog>(QPrinter& printer, QWidget* parent)>;

  std::optional<QtTimetableRenderer> renderer{};
  QString logo_path{};  // the headers' logo; the program's own when empty
  PrinterFactory printer_factory{};
  PreviewDialogFactory preview_dialog_factory{};
  PrintDialogFactory print_dialog_factory{};
};

// Shows print documents in Qt's print preview and sends them to a printer chosen in Qt's print
// dialog, both drawn by the same renderer as the PDF files, so every path shows the same pages.
// One controller serves one preview or one print, on the GUI thread.
class NativePrintController {
 public:
  explicit NativePrintController(NativePrintFactories factories = {});

  // The configured preview dialog, not yet shown: Hungarian title and toolbar, and a paint
  // handler that draws every document with these settings on whatever device the dialog
  // asks for (its pages, or the printer when the user prints from it). `draft` marks the
  // pages on screen; the paper the user prints from the preview carries the mark only when
  // `draft_on_paper` is set (the same as `draft` when not given): a preview that is marked
  // only for being a preview prints clean pages. The handler belongs to this controller,
  // which must outlive the dialog.
  PreparedPrintPreview create_preview_dialog(const std::vector<TimetablePrintViewModel>& models,
                                             const PageSettings& page, const LayoutSettings& layout,
                                             bool draft = false, QWidget* parent = nullptr,
                                             std::optional<bool> draft_on_paper = std::nullopt);

  // Shows the preview modally. A render that fails inside the dialog closes it; the failure is
  // then raised here, to the caller that reports outputs.
  NativePrintResult preview(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                            const LayoutSettings& layout, bool draft = false, QWidget* parent = nullptr,
                            std::optional<bool> draft_on_paper = std::nullopt);

  // Shows the print dialog modally and prints every document when it is accepted; a cancelled
  // dialog draws nothing. Render failures are raised.
  NativePrintResult print_document(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                                   const LayoutSettings& layout, bool draft = false, QWidget* parent = nullptr);

  const std::optional<PrintRenderStats>& last_render_stats() const { return last_render_stats_; }

 private:
  PrintRenderStats render(QPrinter& printer, const std::vector<TimetablePrintViewModel>& models,
                          const PageSettings& page, const LayoutSettings& layout, bool draft);

  QtTimetableRenderer renderer_;
  QString logo_path_;
  NativePrintFactories::PrinterFactory printer_factory_;
  NativePrintFactories::PreviewDialogFactory preview_dialog_factory_;
  NativePrintFactories::PrintDialogFactory print_dialog_factory_;
  std::optional<PrintRenderStats> last_render_stats_;
  std::exception_ptr preview_failure_;
};

// The preview of a plan's documents with its page and layout settings and draft mark.
NativePrintResult show_print_preview(QWidget* parent, const std::vector<TimetablePrintViewModel>& models,
                                     const ExportPlan& plan);
// The print of a plan's documents after the print dialog.
NativePrintResult print_document(QWidget* parent, const std::vector<TimetablePrintViewModel>& models,
                                 const ExportPlan& plan);

}  // namespace zorvek
