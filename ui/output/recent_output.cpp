/*
 * Turns a finished export's result into a list record, and throws unless the result reports
 * success and names an output path.
 */
#include "ui/output/recent_output.h"

#include "domain/errors.h"

namespace zorvek {
namespace {

// Fixes the offset in the value itself: 14:30 at two hours ahead of UTC stays 14:30 with that
// offset, whatever zone the process later runs in.
QDateTime local_now_with_offset() {
  const QDateTime now = QDateTime::currentDateTime();
  return now.toOffsetFromUtc(now.offsetFromUtc());
}

}  // namespace

RecentOutput recent_output_from_result(const ExportResult& result, ExportKind kind,
                                       std::optional<QDateTime> completed_at, std::optional<QDate> validity_start,
                                       std::optional<QDate> validity_end) {
  // The path is tested for presence before it is dereferenced. A path of blanks counts as none.
  if (!result.success || !result.actual_output_path || result.actual_output_path->trimmed().isEmpty()) {
    throw ValidationError(QStringLiteral("Csak sikeres, tényleges fájlkimenet vehető fel."));
  }
  return {.path = *result.actual_output_path,
          .kind = kind,
          .completed_at = completed_at ? *completed_at : local_now_with_offset(),
          .size_bytes = result.bytes_written,
          .sha256 = result.sha256,
          .pages = result.pages,
          .sheets = result.sheets,
          .rows = result.rows,
          .validity_start = validity_start,
          .validity_end = validity_end};
}

}  // namespace zorvek
