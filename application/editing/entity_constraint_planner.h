#pragma once

#include "application/checks/rule_read_service.h"
#include "application/editing/constraint_plans.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <tuple>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// One time of a weekday at which an entity is not available; the label only names the rule.
struct UnavailableInterval {
  int weekday = 1;  // 1 to 7
  QString start_time{};  // "HH:MM"
  QString end_time{};
  QString label{};

  bool operator==(const UnavailableInterval&) const = default;
  friend bool operator<(const UnavailableInterval& a, const UnavailableInterval& b) {
    return std::tie(a.weekday, a.start_time, a.end_time, a.label) < std::tie(b.weekday, b.start_time, b.end_time, b.label);
  }
};

// Intervals by schedule profile id; both are taken in sorted order.
using UnavailableIntervals = std::map<QString, std::vector<UnavailableInterval>>;

// The settings of the teacher editor; an absent limit means no rule.
struct TeacherConstraintSettings {
  std::optional<int> daily_max{};
  UnavailableIntervals unavailable_intervals{};
  std::optional<int> daily_min{};
  std::optional<int> max_days_per_week{};
  std::optional<int> max_consecutive_lessons{};
  std::optional<int> max_gaps_per_day{};
  std::optional<int> max_gaps_per_week{};
  std::optional<int> max_site_transitions_per_day{};
  std::optional<int> max_site_transitions_per_week{};
};

// The late-start limit of one profile: the earliest ordinary start and the days a week that
// may start later.
struct LateStartLimit {
  QString earliest_period_id{};
  int max_days_per_week = 0;

  bool operator==(const LateStartLimit&) const = default;
};

// The settings of the class and group scheduling editors. Profile maps are keyed by profile
// id; an absent value means no rule for that profile.
struct TargetConstraintSettings {
  UnavailableIntervals unavailable_intervals{};
  // Whether unavailability covers the terminal activities too; unset, the entry point
  // decides (true for plan_target_constraints, false for plan_class_constraints). Group
  // availability always covers them.
  std::optional<bool> availability_includes_terminal_activities{};
  std::optional<int> daily_max{};  // classes only
  QString daily_max_requirement_level = QStringLiteral("mandatory");
  std::map<QString, std::optional<QString>> latest_period_ids{};
  std::map<QString, std::optional<LateStartLimit>> late_start_limits{};
  std::map<QString, std::optional<int>> afternoon_maximums{};
  std::optional<int> daily_balance_max_difference{};
  std::map<QString, std::optional<int>> isolated_late_gaps{};
  QString quality_requirement_level = QStringLiteral("recommended");
};

// The settings of the subject editor.
struct SubjectConstraintSettings {
  QStringList class_ids{};
  QStringList group_ids{};
  std::optional<QString> earliest_time{};
  std::optional<QString> latest_time{};
  QString arrangement = QStringLiteral("none");  // "none", "avoid" or "required"
  int block_size = 2;
  QString requirement_level = QStringLiteral("mandatory");
};

// Reads and plans the rules that the teacher, class, group, subject and room editors own.
// A planner reads the project through the rule reader, writes nothing and returns a plan
// whose before side holds every rule that the editor's predicate claims, active or not; when
// the new rules mean what the old ones meant the plan is unchanged. Refusals are
// ReferentialIntegrityError, except the rule definition checks (ValidationError).
class EntityConstraintPlanner {
 public:
  explicit EntityConstraintPlanner(const RuleReadService& rules) : rules_(rules) {}

  // The active teacher-type rules naming the teacher; with include_shared false only the
  // editor's own.
  QList<TimetableRule> teacher_constraint_rules(const QString& teacher_id, bool include_shared = true) const;
  // The class editor's own daily maximum, inactive or not.
  std::optional<TimetableRule> class_constraint_rule(const QString& class_id) const;
  // Kind "class" or "group": the active scheduling rules naming the entity; with
  // include_shared false only the editor's own.
  QList<TimetableRule> target_constraint_rules(const QString& entity_kind, const QString& entity_id,
                                               bool include_shared = true) const;
  QList<TimetableRule> subject_constraint_rules(const QString& subject_id) const;
  QList<TimetableRule> room_constraint_rules(const QString& room_id, bool include_shared = true) const;

  TeacherConstraintsPlan plan_teacher_constraints(const QStringList& teacher_ids,
                                                  const TeacherConstraintSettings& settings) const;
  EntityConstraintsPlan plan_target_constraints(const QString& entity_kind, const QString& entity_id,
                                                const TargetConstraintSettings& settings) const;
  EntityConstraintsPlan plan_class_constraints(const QString& class_id, const TargetConstraintSettings& settings) const;
  EntityConstraintsPlan plan_subject_constraints(const QString& subject_id,
                                                 const SubjectConstraintSettings& settings) const;
  EntityConstraintsPlan plan_room_constraints(const QString& room_id,
                                              const UnavailableIntervals& unavailable_intervals) const;

 private:
  const ProjectAggregate& project() const { return rules_.projects().project(); }

  const RuleReadService& rules_;
};

}  // namespace zorvek
