#pragma once

#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zorvek {

// One finding of the output's export preflight, as the full check takes it over.
struct ExportReadinessFinding {
  QString code{};      // the preflight's stable code
  QString severity{};  // "blocker", "warning" or "information"
  QString message{};
  int count = 1;
  QStringList affected_card_ids{};

  bool operator==(const ExportReadinessFinding& other) const = default;
};

// Asks the output core whether the project is ready for the KRÉTA timetable workbook: its
// preflight findings over a fresh snapshot, nothing written. The output core sits above the
// checks, so whoever builds a check service hands it this probe.
using ExportReadinessProbe = std::function<std::vector<ExportReadinessFinding>(const ProjectAggregate& project, bool dirty)>;

// The check findings of the preflight findings whose codes the full check takes over: type
// "kreta_export_{code}", category "KRÉTA-export", "error" for a blocker and "warning" for a
// warning (information is dropped), fingerprinted by the type and the sorted card ids.
std::vector<CheckIssue> kreta_export_issues(const std::vector<ExportReadinessFinding>& findings);

}  // namespace zorvek
