#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace zorvek {

// The entities a rule applies to. A stored rule holds them in normal form: each list sorted
// by code point, without repeats.
struct RuleTargets {
  QStringList teachers{};
  QStringList classes{};
  QStringList groups{};
  QStringList subjects{};
  QStringList rooms{};
  QStringList schedule_profiles{};

  bool operator==(const RuleTargets&) const = default;

  RuleTargets normalized() const;
};

// A timetable rule of one of the catalogue's types.
struct TimetableRule {
  QString id{};
  QString name{};
  QString rule_type{};
  QString requirement_level{};  // "mandatory" or "recommended"
  QJsonObject config{};         // the type's configuration, stored as JSON
  RuleTargets targets{};
  bool active = true;  // an inactive rule stays in the project but is not evaluated
  int priority = 100;  // 0 to 1000; lower weighs more
  int config_version = 1;
  QString notes{};
  QString created_at{};
  QString updated_at{};

  bool operator==(const TimetableRule&) const = default;
};

// Severities from the most to the least serious; findings are presented in this order.
inline constexpr std::array<QStringView, 4> SEVERITIES{u"error", u"warning", u"suggestion",
                                                       u"information"};

// One finding of the checks; never stored in the project.
struct CheckIssue {
  QString fingerprint{};  // 64 lower-case hex digits
  QString check_type{};
  QString severity{};  // one of SEVERITIES
  QString category{};
  QString description{};
  QStringList affected_ids{};
  QStringList placement_ids{};
  QStringList lesson_card_ids{};
  QStringList teaching_day_ids{};
  QStringList bell_period_ids{};
  std::optional<QString> rule_id{};  // null for built-in checks
  QStringList related_rule_ids{};
  std::optional<int> weekday_key{};
  QString start_time{};
  QString end_time{};
  int violation_value = 0;
  int effective_weight = 0;
  int quality_penalty = 0;
  bool suppressed = false;
  QString suppression_reason{};

  bool operator==(const CheckIssue&) const = default;
};

// A suppressed finding, keyed by its fingerprint in the aggregate.
struct IssueSuppression {
  QString fingerprint{};
  QString reason{};  // not blank
  QString created_at{};
  QString updated_at{};

  bool operator==(const IssueSuppression&) const = default;
};

// The summary of the last full check run.
struct ProjectCheckState {
  std::optional<QString> last_run_at{};
  QString last_run_signature{};
  int last_error_count = 0;
  int last_warning_count = 0;
  int last_suggestion_count = 0;

  bool operator==(const ProjectCheckState&) const = default;
};

}  // namespace zorvek
