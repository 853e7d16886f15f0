#pragma once

#include "exporting/contracts.h"
#include "exporting/excel/workbook_writer.h"
#include "exporting/snapshots.h"

#include <QString>

namespace zorvek {

inline constexpr QStringView KRETA_TIMETABLE_CONTRACT_VERSION = u"KretaTimetableContract/1";

struct WorkbookWriteOptions {
  QString current_fingerprint{};  // of the live project, to refuse a stale snapshot
  CancelPredicate cancelled{};
  OutputFileOperations* files = nullptr;  // the standard file steps when none
};

// The in-memory KRÉTA workbook of the plan's lessons: the main sheet with one row per
// occupied lesson slot and the seven lookup sheets with their names and list validations.
// Runs the preflight and its gate first; raises ValidationError for a plan of another kind
// or version or without validity dates, WorkbookExportBlockedError when blocked and
// ExportCancelledError when cancelled. `data_rows` receives the number of data rows.
WorkbookDocument build_kreta_timetable_workbook(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                                const WorkbookWriteOptions& options, int& data_rows,
                                                ExportPreflightResult& preflight);

// Writes the timetable as the workbook for import into KRÉTA, through a hidden temporary
// file published in one step, and reports what was written.
ExportResult write_kreta_timetable_xlsx(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                        const WorkbookWriteOptions& options = {});

}  // namespace zorvek
