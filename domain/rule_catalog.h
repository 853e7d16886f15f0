#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <span>

namespace zorvek {

struct RuleTypeLabel {
  QStringView rule_type;
  QStringView label;  // the Hungarian name under which the editors show the type
};

// The closed catalogue of timetable rule types with their Hungarian labels, in catalogue order.
inline constexpr std::array<RuleTypeLabel, 30> RULE_TYPE_LABELS{{
    {u"teacher_daily_min", u"Tanár napi minimuma"},
    {u"teacher_daily_max", u"Tanár napi maximuma"},
    {u"teacher_weekly_days_max", u"Tanár heti tanítási napjainak maximuma"},
    {u"teacher_consecutive_max", u"Tanár egymást követő óráinak maximuma"},
    {u"teacher_daily_gaps_max", u"Tanár napi lyukasóráinak maximuma"},
    {u"teacher_weekly_gaps_max", u"Tanár heti lyukasóráinak maximuma"},
    {u"teacher_daily_site_transitions_max", u"Tanár napi helyszínváltásainak maximuma"},
    {u"teacher_weekly_site_transitions_max", u"Tanár heti helyszínváltásainak maximuma"},
    {u"class_daily_max", u"Osztály napi maximuma"},
    {u"class_daily_gaps_max", u"Osztály napi lyukasóráinak maximuma"},
    {u"teacher_unavailable_time", u"Nem elérhető időszak"},
    {u"room_unavailable_time", u"Terem nem használható időszaka"},
    {u"parallel_groups_same_time", u"Párhuzamos csoportok"},
    {u"student_conflict_groups_not_same_time", u"Ütközési csoport"},
    {u"subject_time_window", u"Tantárgyi időablak"},
    {u"consecutive_lessons_required", u"Egymást követő órák szükségesek"},
    {u"consecutive_lessons_avoid", u"Egymást követő órák kerülendők"},
    {u"time_window_weekly_max", u"Kijelölt időablak óráinak heti maximuma"},
    {u"teacher_lunch_break_min", u"Ebédszünet biztosítása"},
    {u"afternoon_load_limit", u"Délutáni terhelés maximuma"},
    {u"daily_load_balance", u"Napi terhelés kiegyensúlyozása"},
    {u"isolated_late_lesson", u"Izolált késői foglalkozás kerülése"},
    {u"target_latest_period", u"Legkésőbbi megengedett óra"},
    {u"late_start_days_max", u"Késői kezdések heti maximuma"},
    {u"weekly_distribution", u"Tantárgy heti elosztása"},
    {u"lesson_relation", u"Két foglalkozás időkapcsolata"},
    {u"block_start_window", u"Blokk megengedett kezdési periódusai"},
    {u"block_forbidden_break", u"Blokk ne menjen át kijelölt szüneten"},
    {u"group_placement_policy", u"Csoport automatikus elhelyezése"},
    {u"room_preference_policy", u"Teremigény"},
}};

// The thirty rule types in catalogue order.
inline constexpr std::array<QStringView, RULE_TYPE_LABELS.size()> RULE_TYPES = [] {
  std::array<QStringView, RULE_TYPE_LABELS.size()> types{};
  for (std::size_t index = 0; index < types.size(); ++index) {
    types[index] = RULE_TYPE_LABELS[index].rule_type;
  }
  return types;
}();

inline constexpr std::array<QStringView, 2> REQUIREMENT_LEVELS{u"mandatory", u"recommended"};

inline constexpr std::array<QStringView, 2> GROUP_PLACEMENT_MODES{u"allowed_periods",
                                                                  u"after_source_classes"};
inline constexpr QStringView ROOM_PREFERENCE_RULE_TYPE = u"room_preference_policy";

// The Hungarian label of a rule type; empty for a type outside the catalogue.
QString rule_type_label(QStringView rule_type);

// How one configuration value is checked. Each check reads the key it names, except the two
// cross-checks that look at values already read.
enum class ConfigCheckKind {
  Integer,          // a whole number (not a boolean) from `minimum` to `maximum`
  Time,             // a "HH:MM" clock time
  TimeAfter,        // a clock time later than the one under `other_key`, else `message`
  Boolean,          // a true boolean
  Choice,           // a text among `choices`
  Ids,              // an ascending id list without repeats and with at least `minimum` ids
  PeriodId,         // one non-empty id, checked as a one-element id list named "ids"
  Weekdays,         // a non-empty ascending list of distinct weekdays 1..7, else `message`
  BlockDurations,   // a non-empty ascending list of distinct block lengths 2 and 3
  RoomMinimums,     // a non-empty map of target room ids to whole numbers 1..168
  AlternatingSides,  // an alternating relation names exactly one card on each side
  GroupPlacementMode,  // the period list and buffer suit the placement mode
};

struct ConfigCheck {
  ConfigCheckKind kind;
  QStringView key = {};  // empty for the cross-checks that read no key of their own
  int minimum = 0;
  int maximum = 0;
  std::span<const QStringView> choices = {};
  QStringView message = {};
  QStringView other_key = {};
  // An Integer bound widened to `widened_maximum` while `other_key` holds `other_value`.
  QStringView other_value = {};
  int widened_maximum = 0;
  bool optional = false;  // the key may be left out of the configuration altogether
};

// Kinds of rule target, combinable as a bit set.
enum TargetKind : unsigned {
  TargetTeachers = 1U << 0U,
  TargetClasses = 1U << 1U,
  TargetGroups = 1U << 2U,
  TargetSubjects = 1U << 3U,
  TargetRooms = 1U << 4U,
  TargetScheduleProfiles = 1U << 5U,
};

// The targets a rule type needs. Kinds not mentioned are allowed in addition unless
// `groups_only_message` is set.
struct TargetRequirement {
  unsigned any_of = 0;  // at least one target of one of these kinds (0: no such demand)
  unsigned all_of = 0;  // at least one target of each of these kinds
  int minimum_groups = 0;
  bool single_subject = false;      // exactly one subject
  bool structures_suffice = false;  // a non-empty `lesson_structure_ids` stands in for any_of
  bool mandatory_only = false;      // the rule must be at level "mandatory"
  QStringView groups_only_message = {};  // refusal of any target other than groups
};

struct RuleTypeEntry {
  QStringView rule_type;
  // The configuration keys in the order their values are checked. The room preference type
  // lists its weekly-room-minimum variant; its room-requirement variant takes no keys.
  QList<ConfigCheck> config;
  TargetRequirement targets;
};

// The catalogue entry of a rule type, or nullptr for a type outside the catalogue.
const RuleTypeEntry* rule_type_entry(QStringView rule_type);

}  // namespace zorvek
