/*
 * Builds a table that describes, for each timetable rule type, which configuration values it takes
 * and which targets it needs, and looks types up in it. The small constexpr helpers produce
 * ConfigCheck values, and the TargetRequirement constants name target demands shared by several
 * types. build_catalogue combines both into the list that rule_type_entry creates on first use and
 * keeps. Nothing here examines a rule: the table is data, and the order of the checks within an
 * entry is the order in which its values are to be tested.
 */
#include "domain/rule_catalog.h"

#include <algorithm>

namespace zorvek {

namespace {

using Kind = ConfigCheckKind;

// The choice arrays live at namespace scope because a ConfigCheck keeps a span over them, not a
// copy. They must exist as long as the catalogue does.
constexpr std::array<QStringView, 3> RULE_WEEK_MODES{u"A", u"B", u"every"};
constexpr std::array<QStringView, 2> APPLIES_TO{u"ordinary_lessons", u"all_activities"};
constexpr std::array<QStringView, 2> COUNT_MODES{u"occurrence", u"period"};
constexpr std::array<QStringView, 3> AFTERNOON_METRICS{u"weekly_days", u"daily_periods",
                                                       u"weekly_periods"};
constexpr std::array<QStringView, 2> LIMIT_MODES{u"start", u"finish"};
constexpr std::array<QStringView, 3> DISTRIBUTION_METRICS{u"min_day_gap", u"min_distinct_days",
                                                          u"daily_occurrence_max"};
constexpr std::array<QStringView, 5> RELATIONS{u"minimum_gap", u"not_adjacent",
                                               u"immediately_follows", u"alternating_same_time",
                                               u"same_time"};

// Both bounds are inclusive, so integer(key, 0, 24) lets 0 and 24 through and turns away 25.
constexpr ConfigCheck integer(QStringView key, int minimum, int maximum) {
  return {.kind = Kind::Integer, .key = key, .minimum = minimum, .maximum = maximum};
}

constexpr ConfigCheck clock_time(QStringView key) { return {.kind = Kind::Time, .key = key}; }

// The message covers a wrong order of the two times. List the check of earlier_key before this one
// in an entry, so that its format has been tested by the time the two are compared.
constexpr ConfigCheck clock_time_after(QStringView key, QStringView earlier_key,
                                       QStringView message) {
  return {.kind = Kind::TimeAfter, .key = key, .message = message, .other_key = earlier_key};
}

constexpr ConfigCheck boolean(QStringView key) { return {.kind = Kind::Boolean, .key = key}; }

// The text must equal one of the choices exactly, including upper and lower case: week mode "A" is
// accepted, "a" is not.
constexpr ConfigCheck choice(QStringView key, std::span<const QStringView> choices) {
  return {.kind = Kind::Choice, .key = key, .choices = choices};
}

// No week mode check is optional, so a configuration that leaves the key out is incomplete even
// when the rule is meant for every week.
constexpr ConfigCheck week_mode() { return choice(u"week_mode", RULE_WEEK_MODES); }

// A minimum of 0 permits an empty list, but the key itself must still be present in the
// configuration.
constexpr ConfigCheck ids(QStringView key, int minimum) {
  return {.kind = Kind::Ids, .key = key, .minimum = minimum};
}

constexpr ConfigCheck period_id(QStringView key) { return {.kind = Kind::PeriodId, .key = key}; }

// The range 1 to 7 belongs to the Weekdays kind, so each caller supplies just the message, which
// is used for every failure: no list, an empty one, a wrong order, a repeat or a day out of range.
constexpr ConfigCheck weekdays(QStringView message) {
  return {.kind = Kind::Weekdays, .key = u"weekdays", .message = message};
}

// With the lengths limited to 2 and 3 and repeats refused, the accepted lists are [2], [3] and [2,
// 3].
constexpr ConfigCheck block_durations() {
  return {.kind = Kind::BlockDurations,
          .key = u"durations",
          .message = u"A blokkhossz csak rendezett 2/3 érték lehet."};
}

// Shared by the teacher and the room unavailability types. Both list start_time just before it,
// which this check needs for its comparison.
constexpr ConfigCheck unavailable_end() {
  return clock_time_after(u"end_time", u"start_time",
                          u"A tiltott időszak kezdete előzze meg a végét.");
}

// Target kinds are single bits, so sets are joined with |. Classes (2) and groups (4) give 6, and
// adding teachers (1) gives 7.
constexpr unsigned TEACHERS = TargetTeachers;
constexpr unsigned CLASSES_OR_GROUPS = TargetClasses | TargetGroups;
constexpr unsigned TEACHERS_CLASSES_OR_GROUPS = TargetTeachers | CLASSES_OR_GROUPS;

// all_of demands each kind in its mask, while any_of is met by one of them. For a mask with a
// single bit the two mean the same.
constexpr TargetRequirement A_TEACHER{.all_of = TEACHERS};
constexpr TargetRequirement A_CLASS_OR_GROUP{.any_of = CLASSES_OR_GROUPS};
// The subject is demanded by count and not through a mask: none or two subjects fail, even when a
// class is named.
constexpr TargetRequirement ONE_SUBJECT_AND_CLASS_OR_GROUP{.any_of = CLASSES_OR_GROUPS,
                                                           .single_subject = true};
// Needs a schedule profile together with a teacher, class or group. A teacher alone fails, and so
// does a profile alone.
constexpr TargetRequirement PERSON_AND_PROFILE{.any_of = TEACHERS_CLASSES_OR_GROUPS,
                                               .all_of = TargetScheduleProfiles};
// Makes no demand, which is not a ban: a rule that names targets anyway still meets it.
constexpr TargetRequirement NO_TARGETS{};

// A new type needs an entry here and one in RULE_TYPE_LABELS. With the label alone rule_type_entry
// returns nullptr for it; with the entry alone its label comes back empty. Lookup goes by name, so
// the order of the entries is free, but the order of checks inside an entry decides which mistake
// is reported first. Designated initialisers must follow the field order of the struct they fill.
QList<RuleTypeEntry> build_catalogue() {
  // The teacher limits differ in their key and range alone: each takes one whole number and needs
  // at least one teacher. Gap and site transition limits start at 0, so they can forbid gaps or
  // transitions entirely.
  const auto teacher_limit = [](QStringView type, QStringView key, int minimum, int maximum) {
    return RuleTypeEntry{type, {integer(key, minimum, maximum)}, A_TEACHER};
  };
  // An entry with empty braces for its checks, such as parallel_groups_same_time, takes no
  // configuration keys. Checks that compare values stand after the checks of those values:
  // AlternatingSides follows the relation and both card lists, and GroupPlacementMode comes last.
  // The weekly_distribution value normally ends at 7 and reaches 24 while metric is
  // daily_occurrence_max, so 10 fits that metric and no other.
  return {
      teacher_limit(u"teacher_daily_min", u"min_lessons_per_day", 1, 24),
      teacher_limit(u"teacher_daily_max", u"max_lessons_per_day", 1, 24),
      teacher_limit(u"teacher_weekly_days_max", u"max_days_per_week", 1, 7),
      teacher_limit(u"teacher_consecutive_max", u"max_consecutive_lessons", 1, 24),
      teacher_limit(u"teacher_daily_gaps_max", u"max_gaps_per_day", 0, 24),
      teacher_limit(u"teacher_weekly_gaps_max", u"max_gaps_per_week", 0, 120),
      teacher_limit(u"teacher_daily_site_transitions_max", u"max_site_transitions_per_day", 0, 24),
      teacher_limit(u"teacher_weekly_site_transitions_max", u"max_site_transitions_per_week", 0,
                    120),
      {u"class_daily_max", {integer(u"max_lessons_per_day", 1, 24)}, {.all_of = TargetClasses}},
      {u"class_daily_gaps_max", {integer(u"max_gaps_per_day", 0, 24)}, A_CLASS_OR_GROUP},
      {u"teacher_unavailable_time",
       {integer(u"weekday", 1, 7), clock_time(u"start_time"), unavailable_end(),
        {.kind = Kind::Choice, .key = u"applies_to", .choices = APPLIES_TO, .optional = true}},
       PERSON_AND_PROFILE},
      {u"room_unavailable_time",
       {integer(u"weekday", 1, 7), clock_time(u"start_time"), unavailable_end()},
       {.all_of = TargetRooms | TargetScheduleProfiles}},
      {u"parallel_groups_same_time", {}, {.minimum_groups = 2}},
      {u"student_conflict_groups_not_same_time",
       {},
       {.minimum_groups = 2,
        .mandatory_only = true,
        .groups_only_message = u"Az ütközési csoport kizárólag ZORVEK-csoportokra hivatkozhat."}},
      {u"subject_time_window",
       {clock_time(u"earliest_time"),
        clock_time_after(u"latest_time", u"earliest_time",
                         u"A tantárgyi időablak kezdete előzze meg a végét.")},
       ONE_SUBJECT_AND_CLASS_OR_GROUP},
      {u"consecutive_lessons_required", {integer(u"block_size", 2, 6)},
       ONE_SUBJECT_AND_CLASS_OR_GROUP},
      {u"consecutive_lessons_avoid",
       {integer(u"block_size", 2, 6)},
       {.any_of = TEACHERS_CLASSES_OR_GROUPS | TargetSubjects}},
      {u"time_window_weekly_max",
       {ids(u"period_ids", 1), integer(u"max_per_week", 0, 168), week_mode(),
        choice(u"count_mode", COUNT_MODES)},
       {.all_of = TEACHERS | TargetScheduleProfiles}},
      {u"teacher_lunch_break_min",
       {clock_time(u"start_time"),
        clock_time_after(u"end_time", u"start_time", u"Az ebédablak kezdete előzze meg a végét."),
        integer(u"min_free_minutes", 1, 240),
        weekdays(u"Az ebédszünet napjai legyenek egyedi 1–7 értékek."),
        boolean(u"only_if_before_and_after")},
       A_TEACHER},
      {u"afternoon_load_limit",
       {choice(u"metric", AFTERNOON_METRICS), integer(u"maximum", 0, 168), week_mode()},
       PERSON_AND_PROFILE},
      {u"daily_load_balance",
       {integer(u"max_difference", 0, 24), boolean(u"include_empty_days"),
        weekdays(u"A terhelésvizsgálat napjai legyenek egyedi 1–7 értékek."), week_mode()},
       {.any_of = TEACHERS_CLASSES_OR_GROUPS}},
      {u"isolated_late_lesson", {integer(u"min_gap_periods", 1, 24), week_mode()},
       PERSON_AND_PROFILE},
      {u"target_latest_period",
       {period_id(u"period_id"), choice(u"limit_mode", LIMIT_MODES), week_mode()},
       A_CLASS_OR_GROUP},
      {u"late_start_days_max",
       {period_id(u"earliest_period_id"), integer(u"max_days_per_week", 0, 7), week_mode()},
       A_CLASS_OR_GROUP},
      {u"weekly_distribution",
       {choice(u"metric", DISTRIBUTION_METRICS),
        {.kind = Kind::Integer,
         .key = u"value",
         .minimum = 1,
         .maximum = 7,
         .other_key = u"metric",
         .other_value = u"daily_occurrence_max",
         .widened_maximum = 24},
        ids(u"lesson_structure_ids", 0), week_mode()},
       {.any_of = CLASSES_OR_GROUPS | TargetSubjects, .structures_suffice = true}},
      {u"lesson_relation",
       {choice(u"relation", RELATIONS), ids(u"first_card_ids", 1), ids(u"second_card_ids", 1),
        {.kind = Kind::AlternatingSides,
         .message = u"A váltott A/B időkapcsolathoz oldalanként pontosan egy órakártyát kell "
                    u"kiválasztani."},
        integer(u"minimum_periods", 0, 24), integer(u"minimum_minutes", 0, 1440),
        boolean(u"directed"), boolean(u"same_day"), ids(u"allowed_break_ids", 0), week_mode()},
       NO_TARGETS},
      {u"block_start_window",
       {ids(u"lesson_structure_ids", 1), block_durations(), week_mode(),
        ids(u"allowed_period_ids", 1)},
       NO_TARGETS},
      {u"block_forbidden_break",
       {ids(u"lesson_structure_ids", 1), block_durations(), week_mode(), ids(u"break_ids", 1)},
       NO_TARGETS},
      {u"group_placement_policy",
       {choice(u"mode", GROUP_PLACEMENT_MODES), ids(u"allowed_period_ids", 0),
        weekdays(u"A csoport elhelyezési napjai legyenek egyedi 1–7 értékek."), week_mode(),
        integer(u"buffer_periods", 0, 4), {.kind = Kind::GroupPlacementMode}},
       {.minimum_groups = 1,
        .groups_only_message =
            u"A csoport automatikus elhelyezési szabálya csak csoportokra hivatkozhat."}},
      // Its targets depend on the variant and are checked together with the configuration.
      {u"room_preference_policy",
       {{.kind = Kind::RoomMinimums,
         .key = u"minimums_by_room",
         .message = u"A heti teremminimumok 1 és 168 közötti értékek legyenek a kiválasztott "
                    u"termekhez."},
        week_mode()},
       NO_TARGETS},
  };
}

}  // namespace

// Compares the whole name, case included. An unknown type gives a null QString and no error, so
// callers must handle an empty label themselves.
QString rule_type_label(QStringView rule_type) {
  const auto* entry = std::find_if(RULE_TYPE_LABELS.begin(), RULE_TYPE_LABELS.end(),
                                   [rule_type](const auto& e) { return e.rule_type == rule_type; });
  return entry == RULE_TYPE_LABELS.end() ? QString() : entry->label.toString();
}

// The list is built once, on the first call, and C++ makes that initialisation thread-safe. Being
// const and static it never reallocates, so the returned pointer stays valid until the program's
// static objects are destroyed, and callers must not delete it.
const RuleTypeEntry* rule_type_entry(QStringView rule_type) {
  static const QList<RuleTypeEntry> catalogue = build_catalogue();
  const auto entry =
      std::find_if(catalogue.begin(), catalogue.end(),
                   [rule_type](const RuleTypeEntry& known) { return known.rule_type == rule_type; });
  return entry == catalogue.end() ? nullptr : &*entry;
}

}  // namespace zorvek
