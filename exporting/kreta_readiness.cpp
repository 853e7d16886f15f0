/*
 * Runs the export preflight on a trial KRÉTA workbook plan and hands its issues back as readiness
 * findings. The project's school year gives the validity dates and a snapshot gives the profile,
 * revision and fingerprint; the plan made from them then goes through the preflight with that same
 * snapshot.
 */
#include "exporting/kreta_readiness.h"

#include "domain/errors.h"
#include "domain/school_year.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"

#include <QDir>

namespace zorvek {

std::vector<ExportReadinessFinding> kreta_readiness_findings(const ProjectAggregate& project, bool dirty) {
  std::optional<QDate> start;
  std::optional<QDate> end;
  try {
    const auto [first, last] = school_year_period_dates(project.metadata.school_year);
    // Both dates have to parse before either is taken over, so the plan gets a whole period or
    // none, never a start without an end.
    const QDate first_date = QDate::fromString(first, Qt::ISODate);
    const QDate last_date = QDate::fromString(last, Qt::ISODate);
    if (first_date.isValid() && last_date.isValid()) {
      start = first_date;
      end = last_date;
    }
  } catch (const ValidationError&) {
    // A school year that is not two consecutive years leaves the validity open, which the
    // preflight reports as missing.
  }
  const ExportSnapshot snapshot = build_export_snapshot(project, {.dirty = dirty});
  // Revision and fingerprint come from the very snapshot that is checked below, so plan and
  // snapshot describe the same project state.
  const ExportPlan plan({.kind = ExportKind::KretaTimetableXlsx,
                         .scope = TimetableScope::CurrentView,
                         .profile_ids = {snapshot.selected_profile_id},
                         .validity_start = start,
                         .validity_end = end,
                         .week_selection = WeekSelection::Both,
                         .output_path = QDir::temp().filePath(QStringLiteral("zorvek-kreta-check.xlsx")),
                         .overwrite_policy = OverwritePolicy::Replace,
                         .expected_project_revision = snapshot.project_revision,
                         .snapshot_fingerprint = snapshot.fingerprint});
  std::vector<ExportReadinessFinding> findings;
  // Issues of every severity pass through in preflight order; an empty result means that the
  // preflight listed none.
  for (const ExportPreflightIssue& issue : run_export_preflight(snapshot, plan).issues) {
    findings.push_back({.code = issue.code,
                        .severity = value_text(issue.severity),
                        .message = issue.message,
                        .count = issue.count,
                        .affected_card_ids = issue.affected_card_ids});
  }
  return findings;
}

}  // namespace zorvek
