/*
 * Builds single findings and answers, from the list of them in a result, whether an export may go
 * ahead. Nothing is cached: the filters walk `issues` on each call, so a finding added later
 * counts at once. Blockers are split by their code alone into those an override can pass and those
 * it cannot, and the verdicts follow from that split.
 */
#include "exporting/preflight_result.h"

#include "domain/sorted_texts.h"

#include <algorithm>

namespace zorvek {

ExportPreflightIssue make_preflight_issue(const QString& code, PreflightSeverity severity, const QString& message,
                                          QStringList card_ids) {
  // The count is taken after duplicates are gone: cards b, a, b give two ids and a count of 2,
  // while no cards give a count of 1.
  QStringList ids = sorted_distinct(std::move(card_ids));
  const int count = ids.isEmpty() ? 1 : static_cast<int>(ids.size());
  return {.code = code, .severity = severity, .message = message, .count = count, .affected_card_ids = std::move(ids)};
}

bool is_overridable_blocker_code(const QString& code) {
  // The prefix covers the rule codes without a list, so any new code starting with it becomes
  // overridable too.
  return code.startsWith(u"rule_") ||
         std::find(OVERRIDABLE_BLOCKER_CODES.begin(), OVERRIDABLE_BLOCKER_CODES.end(), code) !=
             OVERRIDABLE_BLOCKER_CODES.end();
}

namespace {

template <class Keep>
std::vector<ExportPreflightIssue> issues_where(const std::vector<ExportPreflightIssue>& issues, Keep keep) {
  std::vector<ExportPreflightIssue> kept;
  std::copy_if(issues.begin(), issues.end(), std::back_inserter(kept), keep);
  return kept;
}

bool is_blocker(const ExportPreflightIssue& issue) { return issue.severity == PreflightSeverity::Blocker; }

}  // namespace

std::vector<ExportPreflightIssue> ExportPreflightResult::blockers() const { return issues_where(issues, is_blocker); }

std::vector<ExportPreflightIssue> ExportPreflightResult::warnings() const {
  return issues_where(issues, [](const ExportPreflightIssue& issue) { return issue.severity == PreflightSeverity::Warning; });
}

std::vector<ExportPreflightIssue> ExportPreflightResult::overridable_blockers() const {
  return issues_where(issues, [](const ExportPreflightIssue& issue) {
    return is_blocker(issue) && is_overridable_blocker_code(issue.code);
  });
}

std::vector<ExportPreflightIssue> ExportPreflightResult::non_overridable_blockers() const {
  return issues_where(issues, [](const ExportPreflightIssue& issue) {
    return is_blocker(issue) && !is_overridable_blocker_code(issue.code);
  });
}

QStringList ExportPreflightResult::affected_card_ids() const {
  QStringList ids;
  for (const ExportPreflightIssue& issue : issues) {
    if (is_blocker(issue)) ids += issue.affected_card_ids;
  }
  return sorted_distinct(std::move(ids));
}

bool ExportPreflightResult::allowed() const { return std::none_of(issues.begin(), issues.end(), is_blocker); }

bool ExportPreflightResult::export_allowed_after_explicit_override() const {
  // False when there are no blockers at all, since there is then nothing to override; `allows`
  // therefore asks for the plain permission first. One blocker outside the list outweighs any
  // number of overridable ones.
  return !overridable_blockers().empty() && non_overridable_blockers().empty();
}

bool ExportPreflightResult::export_forbidden() const { return !non_overridable_blockers().empty(); }

QString ExportPreflightResult::summary() const {
  // The first three numbers are derived from `issues`, the last is the stored `placed_rows`.
  // Blockers and warnings are counted as findings, not as cards.
  return QStringLiteral("%1 érintett órakártya, %2 blokkoló ok, %3 figyelmeztetés, %4 exportálható óra")
      .arg(QString::number(affected_card_ids().size()), QString::number(blockers().size()),
           QString::number(warnings().size()), QString::number(placed_rows));
}

bool ExportPreflightResult::allows(bool critical_override) const {
  return export_allowed_without_override() || (critical_override && export_allowed_after_explicit_override());
}

}  // namespace zorvek
