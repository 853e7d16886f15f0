#pragma once

#include "exporting/contracts.h"
#include "exporting/excel/workbook_writer.h"
#include "exporting/snapshots.h"

#include <QString>

namespace zorvek {

inline constexpr QStringView KRETA_TIMETABLE_CONTRACT_VERSION = u"KretaTimetableContract/1";

// Writes the timetable as the workbook for import into KRÉTA: the main sheet with one row
// per occupied lesson slot and teacher of the lesson (a group's row also names its class
// when the group belongs to exactly one), the seven lookup sheets with their names and list
// validations, and the classes of each group written without one as custom document
// properties (kreta_group_class_properties), which KRÉTA does not read; all through a hidden
// temporary file published in one step. Runs the preflight and its gate first; raises
// ValidationError for a plan of another kind or version or without validity dates,
// WorkbookExportBlockedError when blocked and ExportCancelledError when cancelled, leaving
// the target untouched. `rows` reports the data rows written.
ExportResult write_kreta_timetable_xlsx(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                        const WorkbookWriteOptions& options = {});

}  // namespace zorvek
