#pragma once

#include "domain/project_aggregate.h"
#include "domain/student_conflict_pairs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace zorvek {

// How a teaching group can be timetabled, decided from evidence only (never from its
// declared type): the checks, previews, principles and the automatic planner share it.
inline constexpr std::array<QStringView, 7> AUTOMATION_CLASSES{
    u"invalid", u"compound", u"after_source", u"fixed_window", u"regular_safe", u"manual_unknown",
    u"parallel_partition"};
// Lesson-structure templates that need an explicit time policy, an explicit parallel rule, or
// can be planned as ordinary lessons; together they hold every template code.
inline constexpr std::array<QStringView, 4> SPECIAL_INTENT_TEMPLATES{u"club", u"elective", u"remedial",
                                                                     u"after_school"};
inline constexpr std::array<QStringView, 2> EXPLICIT_PARALLEL_TEMPLATES{u"split_group", u"parallel"};
inline constexpr std::array<QStringView, 2> SAFE_REGULAR_TEMPLATES{u"normal", u"block"};
// Normalised words that name an end-of-day study hall, and a remainder activity (the choir).
inline constexpr std::array<QStringView, 2> DEFAULT_AFTER_SOURCE_WORDS{u"napkozi", u"tanuloszoba"};
inline constexpr std::array<QStringView, 1> DEFAULT_REMAINDER_ACTIVITY_WORDS{u"enekkar"};
// The id of a run-time default rule is this prefix and the group id; such rules are never stored.
inline constexpr QStringView DEFAULT_AFTER_SOURCE_RULE_PREFIX = u"zorvek-default-after-source:";

struct GroupSchedulingEvidence {
  QString kind{};
  QString source_id{};  // the group, lesson structure or rule the evidence comes from
  QString detail_hu{};

  bool operator==(const GroupSchedulingEvidence&) const = default;
};

struct GroupSchedulingReason {
  QString code{};
  QString message_hu{};
  QStringList related_ids{};

  bool operator==(const GroupSchedulingReason&) const = default;
};

// The classification of one group. Make it with make_group_scheduling_intent.
struct GroupSchedulingIntent {
  QString group_id{};
  QString declared_type{};        // empty when the group does not exist
  QStringList source_class_ids{};  // without repeats, in their order
  QStringList card_ids{};          // sorted
  QStringList profile_ids{};       // of the existing source classes, sorted
  QStringList template_codes{};    // distinct, sorted
  QString automation_class{};      // one of AUTOMATION_CLASSES
  QStringList mandatory_policy_rule_ids{};
  QStringList recommended_policy_rule_ids{};
  QStringList parallel_rule_ids{};
  QStringList conflict_rule_ids{};
  QStringList consecutive_rule_ids{};
  QList<GroupSchedulingEvidence> evidence{};  // by kind, source id and text
  QList<GroupSchedulingReason> reasons{};     // in the order found

  bool operator==(const GroupSchedulingIntent&) const = default;

  bool automatic_allowed() const;
  // The first reason, or null.
  const GroupSchedulingReason* primary_reason() const;
};

// Raises ValidationError "Ismeretlen csoportütemezési osztály: {class}." for an automation
// class outside AUTOMATION_CLASSES.
GroupSchedulingIntent make_group_scheduling_intent(GroupSchedulingIntent fields);

// Where rules are given only their active members count; without them the project's active
// rules do. The automatic planner passes its explicit rules; the checks pass none.
GroupSchedulingIntent compile_group_scheduling_intent(const ProjectAggregate& project,
                                                      const QString& group_id,
                                                      const std::optional<RuleSequence>& rules = std::nullopt);

// The active given rules plus the run-time default rule of every active study-hall group
// without an explicit placement policy, sorted by id.
QList<TimetableRule> effective_planning_rules(const ProjectAggregate& project,
                                              const std::optional<RuleSequence>& rules = std::nullopt);

// The default "after the lessons of the source classes" rule of the group, or null when the
// group does not use the default placement.
std::optional<TimetableRule> implicit_after_source_rule(const ProjectAggregate& project,
                                                        const QString& group_id,
                                                        const std::optional<RuleSequence>& rules = std::nullopt);

// No active placement policy (of any level or mode) targets the group, and it is a study hall.
bool group_uses_default_after_source(const ProjectAggregate& project, const QString& group_id,
                                     const std::optional<RuleSequence>& rules = std::nullopt);

// The group exists, is active and its activity words name a study hall.
bool group_is_terminal_activity(const ProjectAggregate& project, const QString& group_id);

// Whether the card must come last in its classes' day: for a group with active placement
// policies, exactly when one of them is mandatory "after_source_classes"; otherwise by the
// card's activity words. A null card is not terminal.
bool card_is_terminal_activity(const ProjectAggregate& project, const LessonCard* card);

// The group exists, is active and its activity words name a remainder activity (the choir).
bool group_is_remainder_activity(const ProjectAggregate& project, const QString& group_id);

}  // namespace zorvek
