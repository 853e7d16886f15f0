/*
 * Turns the export enumerations into short text values and checks a plan's fields while the plan
 * is being built. The value_text overloads are plain lookups that take no part in the checks. The
 * ExportPlan constructor takes over its fields, puts the profile ids in order and then tests
 * validity, week and target path in turn; the first broken rule throws, so construction ends
 * without a plan.
 */
#include "exporting/export_contracts.h"

#include "domain/errors.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

QString value_text(TimetableScope scope) {
  switch (scope) {
    case TimetableScope::CURRENT_VIEW: return QStringLiteral("current_view");
    case TimetableScope::CLASSES: return QStringLiteral("classes");
    case TimetableScope::TEACHERS: return QStringLiteral("teachers");
    case TimetableScope::ROOMS: return QStringLiteral("rooms");
    case TimetableScope::SUBJECTS: return QStringLiteral("subjects");
  }
  // Reached just for a number outside the enumerators; the result is then a null QString. Without
  // a default label in the switch, compilers can warn when a new enumerator is left out.
  return {};
}

QString value_text(ExportKind kind) {
  switch (kind) {
    case ExportKind::PRINT_PREVIEW: return QStringLiteral("print_preview");
    case ExportKind::PRINT: return QStringLiteral("print");
    case ExportKind::PDF: return QStringLiteral("pdf");
    case ExportKind::HUMAN_XLSX: return QStringLiteral("human_xlsx");
    case ExportKind::KRETA_TIMETABLE_XLSX: return QStringLiteral("kreta_timetable_xlsx");
  }
  return {};
}

QString value_text(WeekSelection selection) {
  switch (selection) {
    case WeekSelection::CURRENT: return QStringLiteral("current");
    case WeekSelection::A: return QStringLiteral("A");
    case WeekSelection::B: return QStringLiteral("B");
    case WeekSelection::BOTH: return QStringLiteral("both");
  }
  return {};
}

QString value_text(OverwritePolicy policy) {
  switch (policy) {
    case OverwritePolicy::FAIL: return QStringLiteral("fail");
    case OverwritePolicy::REPLACE: return QStringLiteral("replace");
    case OverwritePolicy::RENAME: return QStringLiteral("rename");
  }
  return {};
}

QString value_text(PreflightSeverity severity) {
  switch (severity) {
    case PreflightSeverity::BLOCKER: return QStringLiteral("blocker");
    case PreflightSeverity::WARNING: return QStringLiteral("warning");
    case PreflightSeverity::INFORMATION: return QStringLiteral("information");
  }
  return {};
}

ExportPlan::ExportPlan(ExportPlanFields fields) : fields_(std::move(fields)) {
  // The order of these steps matters: std::unique drops only neighbouring repeats, so the list
  // must be sorted first. {"b", "a", "b"} becomes {"a", "b"}, and the caller's order is lost.
  QStringList& ids = fields_.profile_ids;
  std::sort(ids.begin(), ids.end(), code_point_less);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  // An open end on either side passes, and so does a validity of a single day, where start equals
  // end.
  if (fields_.validity_start && fields_.validity_end &&
      *fields_.validity_start > *fields_.validity_end) {
    throw ValidationError(QStringLiteral("Az érvényesség kezdete nem lehet a vége után."));
  }
  if (fields_.week_selection == WeekSelection::CURRENT &&
      fields_.current_week != QStringLiteral("A") && fields_.current_week != QStringLiteral("B")) {
    throw ValidationError(QStringLiteral("Az aktuális A/B hét explicit megadása kötelező."));
  }
  const bool writes_file = fields_.kind == ExportKind::PDF ||
                           fields_.kind == ExportKind::HUMAN_XLSX ||
                           fields_.kind == ExportKind::KRETA_TIMETABLE_XLSX;
  // A missing path and one made only of blanks are refused alike. Trimming serves this test alone;
  // the stored path keeps its blanks.
  if (writes_file && fields_.output_path.value_or(QString()).trimmed().isEmpty()) {
    throw ValidationError(QStringLiteral("A fájlkimenethez célútvonal szükséges."));
  }
}

}  // namespace zorvek
