/*
 * Turns the export preflight's findings into check issues in one pass, keeping their order. A
 * finding has to pass two filters, first its code and then its severity, before it becomes an
 * issue. One list of card ids feeds the fingerprint and both id fields, so the three agree.
 */
#include "application/checks/export_readiness.h"

#include "application/checks/check_type_labels.h"
#include "application/checks/issue_fingerprint.h"
#include "domain/sorted_texts.h"

#include <algorithm>

namespace zorvek {

std::vector<CheckIssue> kreta_export_issues(const std::vector<ExportReadinessFinding>& findings) {
  std::vector<CheckIssue> issues;
  for (const ExportReadinessFinding& finding : findings) {
    if (std::find(KRETA_CHECK_ISSUE_CODES.begin(), KRETA_CHECK_ISSUE_CODES.end(), finding.code) ==
        KRETA_CHECK_ISSUE_CODES.end()) {
      continue;
    }
    if (finding.severity != u"blocker" && finding.severity != u"warning") continue;
    const QString check_type = QStringLiteral("kreta_export_") + finding.code;
    // Sorted and without repeats, so the same cards reported in another order give the same
    // fingerprint.
    const QStringList cards = sorted_distinct(finding.affected_card_ids);
    // Message and count stay out of the fingerprint, so it survives a change in either.
    issues.push_back({.fingerprint = issue_fingerprint(check_type, {{QStringLiteral("affected_ids"), CanonicalData(cards)}}),
                      .check_type = check_type,
                      .severity = finding.severity == u"blocker" ? QStringLiteral("error") : QStringLiteral("warning"),
                      .category = QStringLiteral("KRÉTA-export"),
                      .description = finding.message,
                      .affected_ids = cards,
                      .lesson_card_ids = cards,
                      .violation_value = finding.count});
  }
  return issues;
}

}  // namespace zorvek
