#include "domain/export_contracts.h"

#include "domain/errors.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

QString value_text(TimetableScope scope) {
  switch (scope) {
    case TimetableScope::CurrentView: return QStringLiteral("current_view");
    case TimetableScope::Classes: return QStringLiteral("classes");
    case TimetableScope::Teachers: return QStringLiteral("teachers");
    case TimetableScope::Rooms: return QStringLiteral("rooms");
    case TimetableScope::Subjects: return QStringLiteral("subjects");
  }
  return {};
}

QString value_text(ExportKind kind) {
  switch (kind) {
    case ExportKind::PrintPreview: return QStringLiteral("print_preview");
    case ExportKind::Print: return QStringLiteral("print");
    case ExportKind::Pdf: return QStringLiteral("pdf");
    case ExportKind::HumanXlsx: return QStringLiteral("human_xlsx");
    case ExportKind::KretaTimetableXlsx: return QStringLiteral("kreta_timetable_xlsx");
  }
  return {};
}

QString value_text(WeekSelection selection) {
  switch (selection) {
    case WeekSelection::Current: return QStringLiteral("current");
    case WeekSelection::A: return QStringLiteral("A");
    case WeekSelection::B: return QStringLiteral("B");
    case WeekSelection::Both: return QStringLiteral("both");
  }
  return {};
}

QString value_text(OverwritePolicy policy) {
  switch (policy) {
    case OverwritePolicy::Fail: return QStringLiteral("fail");
    case OverwritePolicy::Replace: return QStringLiteral("replace");
    case OverwritePolicy::Rename: return QStringLiteral("rename");
  }
  return {};
}

QString value_text(PreflightSeverity severity) {
  switch (severity) {
    case PreflightSeverity::Blocker: return QStringLiteral("blocker");
    case PreflightSeverity::Warning: return QStringLiteral("warning");
    case PreflightSeverity::Information: return QStringLiteral("information");
  }
  return {};
}

ExportPlan::ExportPlan(ExportPlanFields fields) : fields_(std::move(fields)) {
  QStringList& ids = fields_.profile_ids;
  std::sort(ids.begin(), ids.end(), code_point_less);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  if (fields_.validity_start && fields_.validity_end &&
      *fields_.validity_start > *fields_.validity_end) {
    throw ValidationError(QStringLiteral("Az érvényesség kezdete nem lehet a vége után."));
  }
  if (fields_.week_selection == WeekSelection::Current &&
      fields_.current_week != QStringLiteral("A") && fields_.current_week != QStringLiteral("B")) {
    throw ValidationError(QStringLiteral("Az aktuális A/B hét explicit megadása kötelező."));
  }
  const bool writes_file = fields_.kind == ExportKind::Pdf ||
                           fields_.kind == ExportKind::HumanXlsx ||
                           fields_.kind == ExportKind::KretaTimetableXlsx;
  if (writes_file && fields_.output_path.value_or(QString()).trimmed().isEmpty()) {
    throw ValidationError(QStringLiteral("A fájlkimenethez célútvonal szükséges."));
  }
}

}  // namespace zorvek
