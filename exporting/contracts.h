#pragma once

// The contract of every output: the plan that describes it (with its enumerations and its
// page and layout settings, shared with the lower layers) and the result that answers it.

#include "domain/export_contracts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The outcome of one file-producing output.
struct ExportResult {
  bool success = false;
  // The file really written: the overwrite policy may have chosen another name than the plan's.
  std::optional<QString> actual_output_path{};
  QString sha256{};  // 64 lower-case hexadecimal digits of the written file
  qint64 bytes_written = 0;
  int pages = 0;   // of a PDF or preview; 0 for workbooks
  int sheets = 0;  // of a workbook; 0 otherwise
  int rows = 0;    // data rows of a workbook, lessons drawn in a PDF or preview
  // The preflight's warnings, or the failure message of an unsuccessful output.
  QStringList warnings{};
  QString preflight_summary{};
  double duration_ms = 0.0;
  QString diagnostic_code{};  // empty on success; the code of the error that stopped the output

  bool operator==(const ExportResult& other) const = default;
};

}  // namespace zorvek
