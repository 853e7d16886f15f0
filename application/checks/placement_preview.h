#pragma once

#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace zorvek {

// What a hypothetical change would do to the check results: the errors and the warnings
// (suggestions included) that it introduces or makes worse. Findings of severity
// "information" never enter it. The empty preview allows the change.
struct PlacementPreview {
  std::vector<CheckIssue> errors{};
  std::vector<CheckIssue> warnings{};

  bool operator==(const PlacementPreview&) const = default;

  bool allowed() const { return errors.empty(); }
  // "blocked" with an error, else "warning" with a warning, else "allowed".
  QString status() const;
  // The first three distinct descriptions of the errors, or of the warnings when there is
  // no error, joined by single blanks; empty without findings.
  QString message() const;
  // The quality penalties of the warnings; errors count nothing.
  int soft_quality_penalty() const;
};

// The daily, weekly and consecutive-lesson check types: a finding of these types that got
// worse (a larger violation) counts as new, a finding of any other type only when new.
inline constexpr std::array<QStringView, 12> AGGREGATE_CHECK_TYPES{
    u"class_daily_max",         u"teacher_daily_max",
    u"teacher_daily_min",       u"class_daily_gaps_max",
    u"teacher_daily_gaps_max",  u"teacher_consecutive_max",
    u"teacher_weekly_days_max", u"teacher_weekly_gaps_max",
    u"consecutive_lessons_avoid", u"consecutive_lessons_required",
    u"teacher_daily_site_transitions_max", u"teacher_weekly_site_transitions_max"};

bool is_aggregate_check_type(QStringView check_type);

// The order of every presentation of findings: severity (error first), check type, fingerprint.
bool issue_sort_less(const CheckIssue& first, const CheckIssue& second);
void sort_issues(std::vector<CheckIssue>& issues);

// What makes two findings "the same" across a change: type, rule, affected ids, weekday (none
// for the weekly types) and the cards involved (none for the aggregate types, whose cards
// change with the placements).
struct PreviewIssueKey {
  QString check_type{};
  QString rule_id{};
  QStringList affected_ids{};
  std::optional<int> weekday_key{};
  QStringList card_scope{};

  bool operator==(const PreviewIssueKey&) const = default;
};
size_t qHash(const PreviewIssueKey& key, size_t seed = 0);
PreviewIssueKey placement_preview_issue_key(const CheckIssue& issue);
// How bad a finding is: its violation value, or the number of its cards when that is 0.
int issue_impact(const CheckIssue& issue);

// Whether a comparison judges the teacher daily minimum: a single move can seldom judge it,
// while a whole plan about to be applied must not break it.
enum class DailyMinimum { Skipped, Judged };

// The candidate findings that are new or worse than the baseline, sorted: suppressed ones
// are left out, and so is the teacher daily minimum unless it is judged.
std::vector<CheckIssue> introduced_or_worsened_issues(const std::vector<CheckIssue>& baseline,
                                                      const std::vector<CheckIssue>& candidate,
                                                      const OrderedMap<QString, IssueSuppression>& suppressions,
                                                      DailyMinimum daily_minimum = DailyMinimum::Skipped);

// Errors into errors, warnings and suggestions into warnings, in the given order.
PlacementPreview preview_of_issues(const std::vector<CheckIssue>& issues);

}  // namespace zorvek
