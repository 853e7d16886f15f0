#pragma once

#include "domain/project_aggregate.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// One teaching day as the profile editor lists it; an empty id makes a new day.
struct ProfileDayRow {
  QString id{};
  int weekday_key = 1;
  QString name{};
  bool active = true;

  bool operator==(const ProfileDayRow&) const = default;
};

// One time slot as the profile editor lists it; an empty id makes a new slot.
struct ProfileSlotRow {
  QString id{};
  QString slot_type{};                 // "lesson", "break" or "lunch"
  std::optional<int> lesson_number{};  // lessons only
  QString label{};
  QString start_time{};  // "HH:MM"
  QString end_time{};
  int sort_order = 0;  // orders slot_rows of equal start time during the check
  bool active = true;

  bool operator==(const ProfileSlotRow&) const = default;
};

// The rows that keep a stored day or slot as it is (its id included).
ProfileDayRow kept_day_row(const TeachingDay& day);
ProfileSlotRow kept_slot_row(const BellPeriod& slot);

// Whether the text is a clock time "HH:MM" of hours 00 to 23 and minutes 00 to 59.
bool is_clock_text(const QString& text);

// The profile editor's own check of its rows, before anything is written; raises
// ValidationError at the first failure.
void validate_profile_rows(const QString& week_cycle_mode, const std::optional<QString>& first_week_type,
                           const std::vector<ProfileDayRow>& day_rows, const std::vector<ProfileSlotRow>& slot_rows);

// Every text inside a rule configuration value, maps and lists searched recursively.
QStringList nested_rule_ids(const QJsonValue& value);

// Whether a rule's configuration or a profile's afternoon start names the slot, so that it
// cannot go.
bool is_slot_referenced(const ProjectAggregate& project, const QString& slot_id);

// Replaces the day_rows and slot_rows of the profile in the candidate by the rows, keeping the ids of
// the rows that name the profile's own day_rows and slot_rows. An id of another profile's day or slot,
// or of anything else, makes a new record with a fresh id, so no other record is overwritten.
// Raises ReferentialIntegrityError when a removed slot is referenced or a removed day or slot
// is used by a placement.
void replace_profile_rows(ProjectAggregate& candidate, const QString& profile_id, const std::vector<ProfileDayRow>& day_rows,
                          const std::vector<ProfileSlotRow>& slot_rows, const QString& stamp);

}  // namespace zorvek
