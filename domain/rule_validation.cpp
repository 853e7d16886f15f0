/*
 * Decides whether a timetable rule is well formed and throws a ValidationError with a Hungarian
 * message at the first mistake found. validate_rule_definition fetches the catalogue entry of the
 * rule's type, tests the general fields, then the configuration keys, then each value through
 * check_value, and finally the targets. The order matters, because later steps read values whose
 * presence or form earlier steps have established. Nothing is corrected or stored: a rule that
 * passes is left exactly as it was.
 */
#include "domain/rule_validation.h"

#include "domain/errors.h"
#include "domain/rule_catalog.h"
#include "domain/text_rules.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace zorvek {

namespace {

// Never returns, so code after a failed condition can rely on that condition, as
// validate_rule_definition does when it uses the entry after its null check.
[[noreturn]] void refuse(QStringView message) { throw ValidationError(message.toString()); }

[[noreturn]] void refuse_parameter(QStringView key) {
  throw ValidationError(QStringLiteral("Érvénytelen szabályparaméter: %1.").arg(key));
}

[[noreturn]] void refuse_ids(QStringView key) {
  throw ValidationError(
      QStringLiteral("A(z) %1 stabil azonosítói legyenek rendezettek és egyediek.").arg(key));
}

// A JSON number with a whole value (JSON keeps 3.0 as 3); booleans are not numbers.
std::optional<qint64> whole_number(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  // Qt turns a whole JSON number into a LongLong variant and a fractional one into a double, so 3
  // is accepted and 3.5 gives nullopt.
  const QVariant number = value.toVariant();
  if (number.typeId() != QMetaType::LongLong) return std::nullopt;
  return number.toLongLong();
}

// The text must hold at least two characters, which is_clock_time ensures by testing the length
// first. Only ASCII digits count.
bool is_two_digits(QStringView text, int maximum) {
  const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  if (!digit(text[0]) || !digit(text[1])) return false;
  return (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0') <= maximum;
}

// "HH:MM" with an hour 00..23 and a minute 00..59.
bool is_clock_time(const QJsonValue& value) {
  if (!value.isString()) return false;
  const QString text = value.toString();
  // The length test comes first because the later tests index into the text. "9:05" fails on its
  // length, "24:00" on the hour limit of 23.
  return text.size() == 5 && text[2] == u':' && is_two_digits(QStringView(text).left(2), 23) &&
         is_two_digits(QStringView(text).mid(3), 59);
}

// A list of whole numbers from minimum to maximum, ascending without repeats; empty fails.
bool is_ascending_number_list(const QJsonValue& value, int minimum, int maximum) {
  if (!value.isArray() || value.toArray().isEmpty()) return false;
  std::optional<qint64> previous;
  for (const QJsonValue item : value.toArray()) {
    const auto number = whole_number(item);
    if (!number || *number < minimum || *number > maximum) return false;
    // Using <= refuses repeats as well as descending values: [1, 3, 3] stops at the second 3.
    if (previous && *number <= *previous) return false;
    previous = number;
  }
  return true;
}

// A list of non-empty texts in ascending code point order without repeats.
bool is_id_list(const QJsonValue& value, int minimum) {
  // A missing key arrives as an undefined value and fails here like any other value that is not an
  // array.
  if (!value.isArray()) return false;
  const QJsonArray items = value.toArray();
  if (items.size() < minimum) return false;
  QString previous;
  for (qsizetype index = 0; index < items.size(); ++index) {
    if (!items[index].isString()) return false;
    QString id = items[index].toString();
    // The first id has no predecessor, so it is tested for being empty alone. The strict
    // comparison also catches repeats, since no id is less than itself. Plain QString comparison
    // would not do: it goes by UTF-16 unit and puts characters above U+FFFF before those from
    // U+E000 to U+FFFF.
    if (id.isEmpty() || (index > 0 && !code_point_less(previous, id))) return false;
    previous = std::move(id);
  }
  return true;
}

// Gives one bit for each kind with at least one target, however many there are: two teachers and a
// profile give 1 | 32 = 33.
unsigned named_kinds(const RuleTargets& targets) {
  unsigned kinds = 0;
  if (!targets.teachers.isEmpty()) kinds |= TargetTeachers;
  if (!targets.classes.isEmpty()) kinds |= TargetClasses;
  if (!targets.groups.isEmpty()) kinds |= TargetGroups;
  if (!targets.subjects.isEmpty()) kinds |= TargetSubjects;
  if (!targets.rooms.isEmpty()) kinds |= TargetRooms;
  if (!targets.schedule_profiles.isEmpty()) kinds |= TargetScheduleProfiles;
  return kinds;
}

// Runs after the checks of mode, list and buffer, so the else branch can only mean the second
// placement mode. Fixed periods need a non-empty list and a buffer of 0; the other mode needs an
// empty list and may have a buffer.
void check_group_placement_mode(const QJsonObject& config) {
  const bool no_periods = config.value(u"allowed_period_ids").toArray().isEmpty();
  if (config.value(u"mode").toString() == GROUP_PLACEMENT_MODES[0]) {
    if (no_periods) {
      refuse(u"A kijelölt periódusos elhelyezéshez legalább egy periódus szükséges.");
    }
    if (whole_number(config.value(u"buffer_periods")) != 0) {
      refuse(u"A perióduspuffer csak a tanórák utáni elhelyezésnél használható.");
    }
  } else if (!no_periods) {
    refuse(u"A tanórák utáni elhelyezéshez nem tartozhat fix perióduslista.");
  }
}

// Returns silently when the value passes and throws otherwise. The whole configuration and the
// targets are passed in because some kinds compare the value with another key or with the target
// rooms.
void check_value(const ConfigCheck& check, const QJsonObject& config, const RuleTargets& targets) {
  // Absence is forgiven for optional keys alone. A missing required key has already been refused
  // by has_expected_keys.
  if (check.optional && !config.contains(check.key)) return;
  const QJsonValue value = config.value(check.key);
  switch (check.kind) {
    case ConfigCheckKind::Integer: {
      // The wider limit depends on a second key. For weekly_distribution, a value of 10 passes
      // when metric is daily_occurrence_max; with min_day_gap the limit stays 7.
      const bool widened = !check.other_key.isEmpty() &&
                           config.value(check.other_key).toString() == check.other_value;
      const int maximum = widened ? check.widened_maximum : check.maximum;
      const auto number = whole_number(value);
      if (!number || *number < check.minimum || *number > maximum) refuse_parameter(check.key);
      return;
    }
    case ConfigCheckKind::Time:
    case ConfigCheckKind::TimeAfter:
      if (!is_clock_time(value)) {
        throw ValidationError(QStringLiteral("Érvénytelen időpont: %1.").arg(check.key));
      }
      // Comparing as text is enough because both times are zero-padded to five characters: "09:30"
      // sorts before "10:00". Equal times are refused too.
      if (check.kind == ConfigCheckKind::TimeAfter &&
          !(config.value(check.other_key).toString() < value.toString())) {
        refuse(check.message);
      }
      return;
    case ConfigCheckKind::Boolean:
      if (!value.isBool()) {
        throw ValidationError(
            QStringLiteral("Érvénytelen logikai szabályparaméter: %1.").arg(check.key));
      }
      return;
    case ConfigCheckKind::Choice:
      if (!value.isString() ||
          std::find(check.choices.begin(), check.choices.end(), value.toString()) ==
              check.choices.end()) {
        refuse_parameter(check.key);
      }
      return;
    case ConfigCheckKind::Ids:
      if (!is_id_list(value, check.minimum)) refuse_ids(check.key);
      return;
    case ConfigCheckKind::PeriodId:
      // The message names "ids" and not the key of the check, so it does not tell which period was
      // wrong.
      if (!value.isString() || value.toString().isEmpty()) refuse_ids(u"ids");
      return;
    case ConfigCheckKind::Weekdays:
      if (!is_ascending_number_list(value, 1, 7)) refuse(check.message);
      return;
    case ConfigCheckKind::BlockDurations:
      if (!is_ascending_number_list(value, 2, 3)) refuse(check.message);
      return;
    case ConfigCheckKind::RoomMinimums: {
      const QJsonObject minimums = value.toObject();
      bool valid = value.isObject() && !minimums.isEmpty();
      // The loop stops at the first bad entry. Each key must be a target room, but a target room
      // may go without a minimum: {"r1": 3} passes for rooms r1 and r2, while {"r3": 3} fails.
      for (auto entry = minimums.begin(); valid && entry != minimums.end(); ++entry) {
        const auto number = whole_number(entry.value());
        valid = targets.rooms.contains(entry.key()) && number && *number >= 1 && *number <= 168;
      }
      if (!valid) refuse(check.message);
      return;
    }
    case ConfigCheckKind::AlternatingSides:
      // Other relations may name several cards on each side, so the count matters just for the
      // alternating one.
      if (config.value(u"relation").toString() == u"alternating_same_time" &&
          (config.value(u"first_card_ids").toArray().size() != 1 ||
           config.value(u"second_card_ids").toArray().size() != 1)) {
        refuse(check.message);
      }
      return;
    case ConfigCheckKind::GroupPlacementMode:
      check_group_placement_mode(config);
      return;
  }
}

// The configuration holds exactly the keys of its type (an optional key may be left out).
bool has_expected_keys(const RuleTypeEntry& entry, const QJsonObject& config) {
  // Two passes are needed: this one finds required keys that are absent, the one below compares
  // the keys present with those of the checks. Cross-checks have an empty key and are skipped
  // here.
  for (const ConfigCheck& check : entry.config) {
    if (!check.key.isEmpty() && !check.optional && !config.contains(check.key)) return false;
  }
  const auto known = [&entry](const QString& key) {
    return std::any_of(entry.config.begin(), entry.config.end(),
                       [&key](const ConfigCheck& check) { return check.key == key; });
  };
  const QStringList keys = config.keys();
  return std::all_of(keys.begin(), keys.end(), known);
}

// A room preference with no configuration is a room requirement; with its two keys, a weekly
// room minimum. Each variant has its own targets.
void check_room_preference_targets(const QJsonObject& config, const RuleTargets& targets) {
  const unsigned kinds = named_kinds(targets);
  if (config.isEmpty()) {
    // Each flag demands that the other kind be absent, so a subject together with a teacher
    // satisfies neither and is refused.
    const bool one_subject = targets.subjects.size() == 1 && targets.teachers.isEmpty();
    const bool one_teacher = targets.teachers.size() == 1 && targets.subjects.isEmpty();
    if (!(one_subject || one_teacher) || targets.rooms.isEmpty()) {
      refuse(u"A teremigényhez egy tantárgy vagy tanár és legalább egy terem szükséges.");
    }
    if (kinds & (TargetClasses | TargetGroups | TargetScheduleProfiles)) {
      refuse(u"A teremigény csak egy tantárgyhoz vagy egy tanárhoz tartozhat.");
    }
    return;
  }
  // The two flags differ when exactly one list is filled. With both empty or both filled they are
  // equal, and the targets are refused.
  const bool classes_or_groups =
      targets.classes.isEmpty() != targets.groups.isEmpty();  // one kind, not both
  if (targets.subjects.size() != 1 || !classes_or_groups || targets.rooms.isEmpty() ||
      (kinds & (TargetTeachers | TargetScheduleProfiles))) {
    refuse(u"A heti teremminimumhoz egy tantárgy, osztályok vagy csoportok, valamint legalább "
           u"egy terem szükséges.");
  }
}

bool meets(const TargetRequirement& requirement, const TimetableRule& rule) {
  const RuleTargets& targets = rule.targets;
  const unsigned kinds = named_kinds(targets);
  // For types that allow it, named lesson structures replace the any_of demand alone; the other
  // demands still apply.
  const bool structures_named = requirement.structures_suffice &&
                                !rule.config.value(u"lesson_structure_ids").toArray().isEmpty();
  // A field left at its default imposes nothing. With any_of 6 (classes or groups), a rule that
  // names just teachers has kinds 1, and 1 & 6 is 0, so it fails. With all_of 33 (teachers and
  // profiles), the same rule gives 1, which is not 33, and fails as well.
  return (requirement.any_of == 0 || (kinds & requirement.any_of) != 0 || structures_named) &&
         (kinds & requirement.all_of) == requirement.all_of &&
         targets.groups.size() >= requirement.minimum_groups &&
         (!requirement.single_subject || targets.subjects.size() == 1) &&
         (!requirement.mandatory_only || rule.requirement_level == REQUIREMENT_LEVELS[0]);
}

}  // namespace

// The type is looked up first because the configuration and target checks depend on its entry.
void validate_rule_definition(const TimetableRule& rule) {
  const RuleTypeEntry* entry = rule_type_entry(rule.rule_type);
  if (!entry) refuse(u"Nem támogatott órarendi szabálytípus.");
  if (std::find(REQUIREMENT_LEVELS.begin(), REQUIREMENT_LEVELS.end(), rule.requirement_level) ==
      REQUIREMENT_LEVELS.end()) {
    refuse(u"A szabály szintje kötelező vagy ajánlott lehet.");
  }
  if (rule.config_version != 1) refuse(u"Nem támogatott szabálykonfiguráció.");
  if (rule.priority < 0 || rule.priority > 1000) refuse(u"A prioritás 0 és 1000 közé essen.");
  if (rule.name.trimmed().isEmpty()) refuse(u"A szabály neve nem lehet üres.");
  // Unsorted or repeated targets are refused, not repaired, so callers must normalise them
  // beforehand: ["b", "a"] fails even though its content is valid.
  if (rule.targets != rule.targets.normalized()) {
    refuse(u"A szabály célpontjai legyenek rendezettek és egyediek.");
  }

  const bool room_preference = entry->rule_type == ROOM_PREFERENCE_RULE_TYPE;
  // This variant has an empty configuration, while its entry lists the keys of the other variant.
  // The key and value checks are therefore skipped for it.
  const bool room_requirement = room_preference && rule.config.isEmpty();
  if (!room_requirement && !has_expected_keys(*entry, rule.config)) {
    refuse(u"A szabály konfigurációja ismeretlen vagy hiányos mezőt tartalmaz.");
  }
  // Placed before the value checks so that a missing target room is reported as a target mistake,
  // not as a wrong room minimum.
  if (room_preference) check_room_preference_targets(rule.config, rule.targets);
  if (!room_requirement) {
    for (const ConfigCheck& check : entry->config) {
      check_value(check, rule.config, rule.targets);
    }
  }

  // For room preferences this passes, as their entry makes no demand and their targets were
  // checked above.
  if (!meets(entry->targets, rule)) refuse(u"A szabályhoz nem megfelelő célpontok tartoznak.");
  // meets tolerates extra kinds, so types limited to groups need this second test. Two groups and
  // a teacher give kinds 5; with the group bit (4) masked out, 1 remains and the rule is refused.
  if (!entry->targets.groups_only_message.isEmpty() &&
      (named_kinds(rule.targets) & ~unsigned{TargetGroups}) != 0) {
    refuse(entry->targets.groups_only_message);
  }
}

}  // namespace zorvek
