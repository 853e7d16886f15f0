#pragma once

#include "exporting/contracts.h"
#include "exporting/excel/workbook_writer.h"
#include "exporting/snapshots.h"

namespace zorvek {

inline constexpr QStringView HUMAN_TIMETABLE_CONTRACT_VERSION = u"HumanTimetableWorkbook/1";

// The name of the data sheet of a scope: "Aktuális nézet", "Osztályok", "Tanárok", "Termek", "Tantárgyak".
QString human_data_sheet_name(TimetableScope scope);

// Writes the timetable as a workbook for people: the summary "Összesítés" (with the layout's
// metadata), data sheets of sixteen columns (one for the whole scope, or one per chosen
// entity when the layout splits the sheets) and the legend
// "Jelmagyarázat" (with the layout's legend), through a hidden temporary file published in
// one step. Raises ValidationError for a plan of another kind or version or a clock time
// that is no time of day, WorkbookExportBlockedError when blocked and ExportCancelledError
// when cancelled; the target is untouched then.
ExportResult write_human_timetable_xlsx(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                        const WorkbookWriteOptions& options = {});

}  // namespace zorvek
