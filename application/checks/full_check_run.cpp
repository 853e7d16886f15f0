// The full check of the open project, as the checks page asks for it.

#include "application/checks/check_service.h"
#include "application/checks/placement_preview.h"
#include "application/checks/structure_checks.h"
#include "application/checks/travel_checks.h"
#include "application/project/project_service.h"
#include "domain/time_text.h"
#include "fingerprints/sha256.h"

#include <algorithm>

namespace zorvek {
namespace {

template <class Issues>
void append(std::vector<CheckIssue>& all, Issues&& issues) {
  all.insert(all.end(), std::make_move_iterator(issues.begin()), std::make_move_iterator(issues.end()));
}

}  // namespace

std::vector<CheckIssue> CheckService::run() {
  const ProjectAggregate& project = reader_->project();
  const std::vector<PlacementFact> facts = placement_facts(project);
  std::vector<const PlacementFact*> pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);

  std::vector<CheckIssue> issues = builtin_.builtins(project, facts);
  append(issues, travel_issues(project, facts));
  append(issues, structure_issues(project));
  append(issues, conflict_checks_.student_conflict_group_issues(project, facts));
  for (const TimetableRule& rule : effective_rules(project)) {
    // The conflict group rules were judged above, together.
    if (rule.rule_type == u"student_conflict_groups_not_same_time") continue;
    append(issues, rule_checks_.evaluate_rule(project, pointers, rule));
  }
  if (export_readiness_) {
    append(issues, kreta_export_issues(export_readiness_(project, writer_ != nullptr && writer_->dirty())));
  }

  for (CheckIssue& issue : issues) {
    const IssueSuppression* suppression = project.issue_suppressions.find(issue.fingerprint);
    issue.suppressed = suppression != nullptr;
    issue.suppression_reason = suppression ? suppression->reason : QString();
  }
  sort_issues(issues);

  QByteArray fingerprints;
  fingerprints.reserve(static_cast<qsizetype>(issues.size()) * 64);
  ProjectCheckState state{.last_run_at = utc_now()};
  for (const CheckIssue& issue : issues) {
    fingerprints += issue.fingerprint.toLatin1();
    if (issue.severity == u"error") ++state.last_error_count;
    if (issue.severity == u"warning") ++state.last_warning_count;
    if (issue.severity == u"suggestion") ++state.last_suggestion_count;
  }
  state.last_run_signature = sha256_hex(fingerprints);
  check_state_ = std::move(state);
  last_issues_ = issues;
  return issues;
}

}  // namespace zorvek
