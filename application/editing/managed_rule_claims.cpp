/*
 * Decides from a rule's own fields whether an editor owns it for a given entity. An ownership test
 * compares the notes with the editor's marker, then the rule type, then the targets, and the rule
 * has to pass them all. is_claimed_by_kind picks the test that belongs to a plan kind. Nothing
 * here reads the project or changes a rule.
 */
#include "application/editing/managed_rule_claims.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

template <std::size_t N>
bool among(const std::array<QStringView, N>& types, const QString& type) {
  return std::find(types.begin(), types.end(), QStringView(type)) != types.end();
}

// A rule that targets two entities belongs to neither: the ids {a, b} fail for a and for b, and an
// empty list fails for every id.
bool exactly(const QStringList& ids, const QString& id) { return ids.size() == 1 && ids.front() == id; }

// Membership is enough here, unlike in exactly: a rule with the groups {a, b} is claimed for a,
// for b and when no id is given.
bool names_group(const TimetableRule& rule, const std::optional<QString>& group_id) {
  return !group_id || rule.targets.groups.contains(*group_id);
}

}  // namespace

bool is_managed_teacher_rule(const TimetableRule& rule, const QString& teacher_id) {
  if (rule.notes != TEACHER_CONSTRAINT_EDITOR_NOTE || !among(TEACHER_CONSTRAINT_RULE_TYPES, rule.rule_type)) {
    return false;
  }
  // An unavailable time must be tied to exactly one schedule profile; with none or two the rule is
  // not the editor's.
  if (rule.rule_type == u"teacher_unavailable_time"_s && rule.targets.schedule_profiles.size() != 1) return false;
  return exactly(rule.targets.teachers, teacher_id);
}

bool is_managed_class_rule(const TimetableRule& rule, const QString& class_id) {
  return rule.notes == CLASS_CONSTRAINT_EDITOR_NOTE && among(TARGET_SCHEDULING_RULE_TYPES, rule.rule_type) &&
         exactly(rule.targets.classes, class_id);
}

bool is_managed_group_settings_rule(const TimetableRule& rule, const QString& group_id) {
  // The shared type list contains class_daily_max, so it is excluded by name: such a rule stays
  // unclaimed even with the group marker.
  return rule.notes == GROUP_SETTINGS_EDITOR_NOTE && among(TARGET_SCHEDULING_RULE_TYPES, rule.rule_type) &&
         rule.rule_type != u"class_daily_max"_s && exactly(rule.targets.groups, group_id);
}

bool is_managed_subject_rule(const TimetableRule& rule, const QString& subject_id) {
  static constexpr std::array<QStringView, 3> types{u"subject_time_window", u"consecutive_lessons_avoid",
                                                    u"consecutive_lessons_required"};
  return rule.notes == SUBJECT_CONSTRAINT_EDITOR_NOTE && among(types, rule.rule_type) &&
         exactly(rule.targets.subjects, subject_id);
}

bool is_managed_room_rule(const TimetableRule& rule, const QString& room_id) {
  return rule.notes == ROOM_CONSTRAINT_EDITOR_NOTE && rule.rule_type == u"room_unavailable_time"_s &&
         exactly(rule.targets.rooms, room_id) && rule.targets.schedule_profiles.size() == 1;
}

bool is_managed_group_rule(const TimetableRule& rule, const std::optional<QString>& group_id) {
  return rule.notes == MANAGED_PARALLEL_RULE_NOTE && rule.rule_type == u"parallel_groups_same_time"_s &&
         names_group(rule, group_id);
}

bool is_managed_alternating_bundle_rule(const TimetableRule& rule, const std::optional<QString>& group_id) {
  // The type alone does not settle it, so the relation in the config decides; a missing one reads
  // as an empty string and fails.
  return rule.notes == ALTERNATING_BUNDLE_EDITOR_NOTE && rule.rule_type == u"lesson_relation"_s &&
         rule.config.value(u"relation"_s).toString() == u"alternating_same_time"_s && names_group(rule, group_id);
}

bool is_managed_alternating_bundle_scope_rule(const TimetableRule& rule, const std::optional<QString>& group_id) {
  return is_managed_group_rule(rule, group_id) || is_managed_alternating_bundle_rule(rule, group_id);
}

bool is_managed_group_placement_rule(const TimetableRule& rule, const std::optional<QString>& group_id) {
  // With an id the group must be the sole target; without one the targets are not looked at.
  return rule.notes == GROUP_PLACEMENT_EDITOR_NOTE && rule.rule_type == u"group_placement_policy"_s &&
         (!group_id || exactly(rule.targets.groups, *group_id));
}

bool is_claimed_by_kind(QStringView kind, const TimetableRule& rule, const QString& entity_id) {
  if (kind == u"class") return is_managed_class_rule(rule, entity_id);
  if (kind == u"group_settings") return is_managed_group_settings_rule(rule, entity_id);
  if (kind == u"subject") return is_managed_subject_rule(rule, entity_id);
  if (kind == u"room") return is_managed_room_rule(rule, entity_id);
  if (kind == u"group") return is_managed_group_rule(rule, entity_id);
  if (kind == u"group_placement") return is_managed_group_placement_rule(rule, entity_id);
  // This kind takes in the parallel links too, so one managed parallel rule answers to both
  // "group" and "alternating_bundle".
  if (kind == u"alternating_bundle") return is_managed_alternating_bundle_scope_rule(rule, entity_id);
  return false;
}

bool is_entity_constraint_kind(QStringView kind) {
  return std::find(ENTITY_CONSTRAINT_KINDS.begin(), ENTITY_CONSTRAINT_KINDS.end(), kind) !=
         ENTITY_CONSTRAINT_KINDS.end();
}

}  // namespace zorvek
