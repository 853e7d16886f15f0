#pragma once

#include "application/checks/compound_planning_graph.h"
#include "domain/rule_records.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace zorvek {

// The notes with which an entity editor marks the timetable rules that it writes and owns.
// A rule is an editor's only while its notes are exactly that marker; a rule made on the
// rules page never carries one unless someone typed it there.
inline constexpr QStringView TEACHER_CONSTRAINT_EDITOR_NOTE = u"Tanári elérhetőség szerkesztő";
inline constexpr QStringView CLASS_CONSTRAINT_EDITOR_NOTE = u"Osztálykorlát-szerkesztő";
inline constexpr QStringView GROUP_SETTINGS_EDITOR_NOTE = u"Csoportórarend-szerkesztő";
inline constexpr QStringView SUBJECT_CONSTRAINT_EDITOR_NOTE = u"Tantárgyi korlát-szerkesztő";
inline constexpr QStringView ROOM_CONSTRAINT_EDITOR_NOTE = u"Teremelérhetőség-szerkesztő";
inline constexpr QStringView ALTERNATING_BUNDLE_EDITOR_NOTE = u"A/B párkapcsolat-szerkesztő";
inline constexpr QStringView GROUP_PLACEMENT_EDITOR_NOTE = u"Csoport-elhelyezés-szerkesztő";
// MANAGED_PARALLEL_RULE_NOTE (the group parallel editor) lives with the compound graph,
// which reads it too.

inline constexpr std::array<QStringView, 9> TEACHER_CONSTRAINT_RULE_TYPES{
    u"teacher_daily_max",       u"teacher_daily_min",       u"teacher_daily_gaps_max",
    u"teacher_consecutive_max", u"teacher_weekly_days_max", u"teacher_weekly_gaps_max",
    u"teacher_unavailable_time", u"teacher_daily_site_transitions_max",
    u"teacher_weekly_site_transitions_max"};
// The availability of a class or group is a teacher_unavailable_time rule that targets it.
inline constexpr std::array<QStringView, 8> TARGET_SCHEDULING_RULE_TYPES{
    u"class_daily_max",    u"daily_load_balance",   u"late_start_days_max",
    u"afternoon_load_limit", u"class_daily_gaps_max", u"isolated_late_lesson",
    u"target_latest_period", u"teacher_unavailable_time"};

// The kinds of entity constraint plan.
inline constexpr std::array<QStringView, 7> ENTITY_CONSTRAINT_KINDS{
    u"class", u"group_settings", u"subject", u"room", u"group", u"group_placement", u"alternating_bundle"};

// Whether an editor owns the rule for entity X. The group-side predicates may be asked
// without an id and then accept any rule of theirs. None looks at the active flag.
bool is_managed_teacher_rule(const TimetableRule& rule, const QString& teacher_id);
bool is_managed_class_rule(const TimetableRule& rule, const QString& class_id);
bool is_managed_group_settings_rule(const TimetableRule& rule, const QString& group_id);
bool is_managed_subject_rule(const TimetableRule& rule, const QString& subject_id);
bool is_managed_room_rule(const TimetableRule& rule, const QString& room_id);
bool is_managed_group_rule(const TimetableRule& rule, const std::optional<QString>& group_id = std::nullopt);
bool is_managed_alternating_bundle_rule(const TimetableRule& rule,
                                        const std::optional<QString>& group_id = std::nullopt);
// A managed parallel link or a managed bundle relation.
bool is_managed_alternating_bundle_scope_rule(const TimetableRule& rule,
                                              const std::optional<QString>& group_id = std::nullopt);
bool is_managed_group_placement_rule(const TimetableRule& rule,
                                     const std::optional<QString>& group_id = std::nullopt);

// The predicate of a plan kind (one of ENTITY_CONSTRAINT_KINDS), asked with an entity id;
// false for any other kind.
bool is_claimed_by_kind(QStringView kind, const TimetableRule& rule, const QString& entity_id);
bool is_entity_constraint_kind(QStringView kind);

}  // namespace zorvek
