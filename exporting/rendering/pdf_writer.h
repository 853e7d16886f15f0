#pragma once

// Timetables as vector PDF files: drawn by the timetable renderer on a QPdfWriter at 300 dpi
// into a hidden temporary file beside the target, read back with Qt's PDF module and its page
// count compared with the pages drawn, and only then published under the plan's overwrite
// policy. The document carries its title, the program as its creator and the institution as
// its author. A failed or cancelled write leaves the target as it was. Runs on the output
// worker.

#include "exporting/contracts.h"
#include "exporting/layouts/print_view_models.h"
#include "exporting/rendering/qt_timetable_renderer.h"
#include "exporting/snapshots.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

class FileOperations;

struct PdfExportOptions {
  // Ready print documents; built from the snapshot and plan when empty.
  std::vector<TimetablePrintViewModel> models{};
  std::function<bool()> cancelled{};
  QString preflight_summary{};
  QString logo_path{};
  FileOperations* files = nullptr;  // the standard file steps when none
};

// The document title of the PDF: "TERVEZET · " for a draft, then the layout's title and the
// project name, the first timetable's title for entity pages, or "{project} – órarend" when
// there is no timetable at all.
QString pdf_document_title(const ExportSnapshot& snapshot, const ExportPlan& plan,
                           const std::vector<TimetablePrintViewModel>& models);

class QtPdfExporter {
 public:
  explicit QtPdfExporter(QtTimetableRenderer renderer = {}) : renderer_(renderer) {}

  // Raises ValidationError for a plan of another kind, without a target, or with nothing to
  // draw (no printable timetable); the errors of the output files; ExportError when the
  // written file cannot be read back or its page count differs; PrintRenderCancelled.
  ExportResult export_pdf(const ExportSnapshot& snapshot, const ExportPlan& plan,
                          const PdfExportOptions& options = {}) const;

 private:
  QtTimetableRenderer renderer_;
};

// `logo_path`: the image of the headers that show the logo (the program's own logo, given by
// the program's callers); none when empty.
ExportResult write_pdf(const ExportSnapshot& snapshot, const ExportPlan& plan,
                       const std::function<bool()>& cancelled = {}, const QString& logo_path = {});

}  // namespace zorvek
