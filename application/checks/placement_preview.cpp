/*
 * Compares the check findings before and after a card placement and turns those that are new or
 * worse into a verdict. Findings from both states are matched through a key rather than their
 * fingerprint, the remaining ones are sorted, and they are then split into errors and warnings.
 * Status, message and penalty are computed from those two lists on each call, so they follow any
 * later change to them.
 */
#include "application/checks/placement_preview.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

int severity_rank(const QString& severity) {
  // A severity that is not in SEVERITIES gets the list's size as its rank and so sorts after all
  // known ones.
  const auto found = std::find(SEVERITIES.begin(), SEVERITIES.end(), severity);
  return static_cast<int>(found - SEVERITIES.begin());
}

bool weekly_check_type(const QString& check_type) {
  return is_aggregate_check_type(check_type) && check_type.contains(u"_weekly_");
}

}  // namespace

size_t qHash(const PreviewIssueKey& key, size_t seed) {
  // The has_value flag keeps a missing weekday apart from a stored -1, which would otherwise feed
  // the same number into the hash.
  return qHashMulti(seed, key.check_type, key.rule_id, key.affected_ids, key.weekday_key.value_or(-1),
                    key.weekday_key.has_value(), key.card_scope);
}

QString PlacementPreview::status() const {
  if (!errors.empty()) return QStringLiteral("blocked");
  if (!warnings.empty()) return QStringLiteral("warning");
  return QStringLiteral("allowed");
}

QString PlacementPreview::message() const {
  // Warnings are described only when there is no error. The text holds the first three distinct
  // descriptions, so the order of the list decides which ones the user reads.
  const std::vector<CheckIssue>& taken = errors.empty() ? warnings : errors;
  QStringList descriptions;
  for (const CheckIssue& issue : taken) {
    if (descriptions.contains(issue.description)) continue;
    descriptions << issue.description;
    if (descriptions.size() == 3) break;
  }
  return descriptions.join(u' ');
}

int PlacementPreview::soft_quality_penalty() const {
  int total = 0;
  for (const CheckIssue& issue : warnings) total += issue.quality_penalty;
  return total;
}

bool is_aggregate_check_type(QStringView check_type) {
  return std::find(AGGREGATE_CHECK_TYPES.begin(), AGGREGATE_CHECK_TYPES.end(), check_type) !=
         AGGREGATE_CHECK_TYPES.end();
}

bool issue_sort_less(const CheckIssue& first, const CheckIssue& second) {
  const int first_rank = severity_rank(first.severity);
  const int second_rank = severity_rank(second.severity);
  if (first_rank != second_rank) return first_rank < second_rank;
  if (first.check_type != second.check_type) return first.check_type < second.check_type;
  return first.fingerprint < second.fingerprint;
}

void sort_issues(std::vector<CheckIssue>& issues) { std::stable_sort(issues.begin(), issues.end(), issue_sort_less); }

PreviewIssueKey placement_preview_issue_key(const CheckIssue& issue) {
  return {.check_type = issue.check_type,
          .rule_id = issue.rule_id.value_or(QString()),
          .affected_ids = issue.affected_ids,
          // A weekly finding carries the weekday of whichever of its lessons came first, which
          // a move elsewhere in the week can change: it is the same finding on every weekday.
          .weekday_key = weekly_check_type(issue.check_type) ? std::nullopt : issue.weekday_key,
          .card_scope = is_aggregate_check_type(issue.check_type) ? QStringList() : issue.lesson_card_ids};
}

int issue_impact(const CheckIssue& issue) {
  // A finding without a violation value weighs as many points as it has cards: value 0 with three
  // cards gives 3.
  return issue.violation_value != 0 ? issue.violation_value : static_cast<int>(issue.lesson_card_ids.size());
}

std::vector<CheckIssue> introduced_or_worsened_issues(const std::vector<CheckIssue>& baseline,
                                                      const std::vector<CheckIssue>& candidate,
                                                      const OrderedMap<QString, IssueSuppression>& suppressions,
                                                      DailyMinimum daily_minimum) {
  QHash<PreviewIssueKey, int> worst;
  for (const CheckIssue& issue : baseline) {
    // A new key starts at 0, and several baseline findings with one key leave their highest
    // impact.
    int& recorded = worst[placement_preview_issue_key(issue)];
    recorded = std::max(recorded, issue_impact(issue));
  }
  std::vector<CheckIssue> kept;
  for (const CheckIssue& issue : candidate) {
    if (suppressions.contains(issue.fingerprint)) continue;
    if (daily_minimum == DailyMinimum::Skipped && issue.check_type == u"teacher_daily_min") continue;
    const auto recorded = worst.constFind(placement_preview_issue_key(issue));
    // A finding whose key is new is kept. A known one stays only if it is aggregate and its impact
    // rose: with a baseline of 2, a candidate of 3 is kept and one of 2 is dropped. A known
    // non-aggregate finding is dropped whatever its impact.
    if (recorded != worst.constEnd() &&
        !(is_aggregate_check_type(issue.check_type) && issue_impact(issue) > *recorded)) {
      continue;
    }
    kept.push_back(issue);
  }
  sort_issues(kept);
  return kept;
}

PlacementPreview preview_of_issues(const std::vector<CheckIssue>& issues) {
  PlacementPreview preview;
  for (const CheckIssue& issue : issues) {
    if (issue.severity == u"error") {
      preview.errors.push_back(issue);
    } else if (issue.severity == u"warning" || issue.severity == u"suggestion") {
      preview.warnings.push_back(issue);
    }
  }
  return preview;
}

}  // namespace zorvek
