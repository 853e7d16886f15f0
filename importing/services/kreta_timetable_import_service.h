#pragma once

#include "domain/project_aggregate.h"
#include "importing/import_errors.h"
#include "importing/services/kreta_timetable_preview.h"
#include "importing/services/kreta_timetable_project.h"

#include <QString>

namespace zorvek {

// Turns a weekly timetable that KRÉTA's Excel import page exported into a new project in
// which every row is one lesson card with its placement. Keeps nothing between calls. Every
// refusal is a ValidationError with the Hungarian text the user reads; `cancelled` answering
// true at one of the checks raises ImportCancelledError. The two steps live in
// kreta_timetable_preview.h and kreta_timetable_project.h.
class KretaTimetableImportService {
 public:
  // Reads and checks the workbook: safety preflight, the sheet-coordinate check, the
  // description, then the weekly sheet and the class lookup sheet.
  KretaTimetablePreview preview(const QString& path, const CancelPredicate& cancelled = {}) const;

  // A new, validated project that is neither open nor saved: one site, one education branch,
  // provisional bell times and every lesson placed.
  ProjectAggregate build_project(const KretaTimetablePreview& preview, const KretaTimetableProjectDetails& details,
                                 const CancelPredicate& cancelled = {}) const;
};

}  // namespace zorvek
