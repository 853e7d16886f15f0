/*
 * Runs the check families over one project and condenses the findings into a stored summary. The
 * placement facts are computed once and shared by the families that need them; their findings are
 * gathered in one list, matched with the suppressions and sorted. The summary is then made from
 * that finished list, and its signature depends on the order.
 */
#include "application/checks/full_check_run.h"

#include "application/checks/placement_fact.h"
#include "application/checks/placement_preview.h"
#include "application/checks/structure_checks.h"
#include "application/checks/travel_checks.h"
#include "domain/time_text.h"
#include "fingerprints/sha256.h"

#include <QByteArray>

#include <iterator>

namespace zorvek {
namespace {

// Moves the findings out of the given list, whose elements are left in a moved-from state; here it
// receives temporaries.
template <class Issues>
void append_full_run_issues(std::vector<CheckIssue>& all, Issues&& issues) {
  all.insert(all.end(), std::make_move_iterator(issues.begin()), std::make_move_iterator(issues.end()));
}

}  // namespace

std::vector<CheckIssue> full_check_issues(const ProjectAggregate& project, const CheckFamilies& checks,
                                          const ExportReadinessProbe& export_readiness, bool dirty) {
  // The pointers below refer into this vector, so it has to stay alive and unchanged until the
  // last rule is evaluated.
  const std::vector<PlacementFact> facts = placement_facts(project);
  std::vector<const PlacementFact*> pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);

  std::vector<CheckIssue> issues = checks.builtin.builtins(project, facts);
  append_full_run_issues(issues, travel_issues(project, facts));
  append_full_run_issues(issues, structure_issues(project));
  append_full_run_issues(issues, checks.conflict_checks.student_conflict_group_issues(project, facts));
  for (const TimetableRule& rule : checks.derivations.effective_rules(project)) {
    // The conflict group rules were judged above, together.
    if (rule.rule_type == u"student_conflict_groups_not_same_time") continue;
    append_full_run_issues(issues, checks.rule_checks.evaluate_rule(project, pointers, rule));
  }
  // An empty probe leaves out the export findings altogether.
  if (export_readiness) append_full_run_issues(issues, kreta_export_issues(export_readiness(project, dirty)));

  // Suppressions are matched by fingerprint, so this has to follow the last append. Findings
  // without a match are reset to unsuppressed with an empty reason.
  for (CheckIssue& issue : issues) {
    const IssueSuppression* suppression = project.issue_suppressions.find(issue.fingerprint);
    issue.suppressed = suppression != nullptr;
    issue.suppression_reason = suppression ? suppression->reason : QString();
  }
  sort_issues(issues);
  return issues;
}

// Suppressed findings are counted like the others, and a severity other than these three enters
// the signature but no counter.
ProjectCheckState full_check_state(const std::vector<CheckIssue>& issues) {
  QByteArray fingerprints;
  fingerprints.reserve(static_cast<qsizetype>(issues.size()) * 64);
  ProjectCheckState state{.last_run_at = utc_now()};
  for (const CheckIssue& issue : issues) {
    fingerprints += issue.fingerprint.toLatin1();
    if (issue.severity == u"error") ++state.last_error_count;
    if (issue.severity == u"warning") ++state.last_warning_count;
    if (issue.severity == u"suggestion") ++state.last_suggestion_count;
  }
  // The fingerprints are hashed in list order, so the same findings in another order give another
  // signature.
  state.last_run_signature = sha256_hex(fingerprints);
  return state;
}

}  // namespace zorvek
