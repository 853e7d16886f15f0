/*
 * Checks a profile's edited days and time slots and writes them into a candidate project.
 * validate_profile_rows looks at the rows alone, while replace_profile_rows looks at what refers
 * to the records that would go, so a caller runs the first before the second. Slot references are
 * found by gathering the texts inside rule configurations and by comparing afternoon starts.
 * Nothing is published here: the caller owns the candidate and commits it.
 */
#include "application/editing/schedule_profile_rows.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <set>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// The size test comes first so that the indexing stays in range. isDigit also accepts the digits
// of other scripts, hence the limit to code units below 128. With a maximum of 23, "23" passes
// while "24" and "7" do not.
bool two_digits_up_to(QStringView digits, int maximum) {
  return digits.size() == 2 && digits[0].isDigit() && digits[1].isDigit() && digits[0].unicode() < 128 &&
         digits[1].unicode() < 128 && digits.toInt() <= maximum;
}

// Walks depth first and appends to the one shared list. Object keys are not collected, and
// numbers, booleans and nulls add nothing: {"a": ["x", 3]} gives just "x".
void collect_texts(const QJsonValue& value, QStringList& texts) {
  if (value.isString()) {
    texts.push_back(value.toString());
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) collect_texts(item, texts);
  } else if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) collect_texts(it.value(), texts);
  }
}

}  // namespace

// The day's sort order is not carried over, because replace_profile_rows sets it from the row's
// place in the list.
ProfileDayRow kept_day_row(const TeachingDay& day) {
  return {.id = day.id, .weekday_key = day.weekday_key, .name = day.name, .active = day.active};
}

// Leaves out period_index and timetable_row, which replace_profile_rows derives again from the
// lesson number and the order of the rows.
ProfileSlotRow kept_slot_row(const BellPeriod& slot) {
  return {.id = slot.id, .slot_type = slot.slot_type, .lesson_number = slot.lesson_number,
          .label = slot.label, .start_time = slot.start_time, .end_time = slot.end_time,
          .sort_order = slot.sort_order, .active = slot.active};
}

// The length test guards text[2] and leaves exactly two characters on each side of the colon, so
// "08:05" passes and "8:05" fails. This fixed width is what lets times be compared as text.
bool is_clock_text(const QString& text) {
  return text.size() == 5 && text[2] == u':' && two_digits_up_to(QStringView(text).left(2), 23) &&
         two_digits_up_to(QStringView(text).mid(3), 59);
}

void validate_profile_rows(const QString& week_cycle_mode, const std::optional<QString>& first_week_type,
                           const std::vector<ProfileDayRow>& day_rows, const std::vector<ProfileSlotRow>& slot_rows) {
  if (week_cycle_mode != u"AB"_s && week_cycle_mode != u"single"_s) throw ValidationError(u"Érvénytelen hétciklus."_s);
  if (week_cycle_mode == u"AB"_s && first_week_type != u"A"_s && first_week_type != u"B"_s) {
    throw ValidationError(u"Az A/B hét első típusa kötelező."_s);
  }
  if (week_cycle_mode == u"single"_s && first_week_type) {
    throw ValidationError(u"Egyhetes rendhez nem tartozhat A/B kezdőtípus."_s);
  }
  // Inactive rows are left out, so they may repeat a weekday. Active weekdays 1, 2, 2 shrink to
  // two distinct values against three listed and are refused.
  std::vector<int> weekdays;
  for (const ProfileDayRow& day : day_rows) {
    if (day.active) weekdays.push_back(day.weekday_key);
  }
  std::vector<int> distinct = weekdays;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (weekdays.empty() || distinct.size() != weekdays.size()) {
    throw ValidationError(u"Legalább egy, ismétlődésmentes tanítási nap szükséges."_s);
  }
  // front() and back() need the non-empty list that the check above ensures; after the sort they
  // are the smallest and largest key.
  if (distinct.front() < 1 || distinct.back() > 7) throw ValidationError(u"A tanítási nap kulcsa 1 és 7 közé essen."_s);

  std::vector<const ProfileSlotRow*> ordered;
  for (const ProfileSlotRow& slot : slot_rows) ordered.push_back(&slot);
  // Sorts pointers, so the caller's row order, which replace_profile_rows stores, is untouched.
  // The times may still be malformed at this point; the loop below checks their format before it
  // relies on them.
  std::stable_sort(ordered.begin(), ordered.end(), [](const ProfileSlotRow* a, const ProfileSlotRow* b) {
    if (a->start_time != b->start_time) return code_point_less(a->start_time, b->start_time);
    return a->sort_order < b->sort_order;
  });
  if (std::none_of(ordered.begin(), ordered.end(),
                   [](const ProfileSlotRow* slot) { return slot->slot_type == u"lesson"_s; })) {
    throw ValidationError(u"Legalább egy tanóra szükséges."_s);
  }
  QString previous_end;
  std::set<int> lesson_numbers;
  for (const ProfileSlotRow* slot : ordered) {
    const bool lesson = slot->slot_type == u"lesson"_s;
    if (!lesson && slot->slot_type != u"break"_s && slot->slot_type != u"lunch"_s) {
      throw ValidationError(u"Érvénytelen idősávtípus."_s);
    }
    if (!is_clock_text(slot->start_time) || !is_clock_text(slot->end_time)) {
      throw ValidationError(u"Az idősávoknál valós, ÓÓ:PP formátumú időpont szükséges."_s);
    }
    if (!code_point_less(slot->start_time, slot->end_time)) throw ValidationError(u"Az idősáv kezdete előzze meg a végét."_s);
    // Starts are in order and each slot ends after it starts, so comparing with the slot before is
    // enough. After an end of 08:45 a start of 08:45 is accepted and 08:40 is refused.
    // previous_end is empty only for the first slot.
    if (!previous_end.isEmpty() && code_point_less(slot->start_time, previous_end)) {
      throw ValidationError(u"Az órarendi idősávok nem fedhetik át egymást."_s);
    }
    previous_end = slot->end_time;
    if (lesson) {
      // The missing number is tested first, since an empty optional must not be dereferenced;
      // insert reports false for a number already seen.
      if (!slot->lesson_number || !lesson_numbers.insert(*slot->lesson_number).second) {
        throw ValidationError(u"A tanórák sorszáma profilon belül egyedi."_s);
      }
    } else if (slot->lesson_number) {
      throw ValidationError(u"Szünethez vagy ebédhez nem tartozhat óraszám."_s);
    }
  }
}

// The list can hold other texts besides ids and may repeat them, so it serves to look up a known
// id, not to list the ids in use.
QStringList nested_rule_ids(const QJsonValue& value) {
  QStringList texts;
  collect_texts(value, texts);
  return texts;
}

bool is_slot_referenced(const ProjectAggregate& project, const QString& slot_id) {
  // Inactive rules hold on to their slots too, as the active flag is not consulted.
  for (const auto& entry : project.timetable_rules) {
    if (nested_rule_ids(entry.second.config).contains(slot_id)) return true;
  }
  return std::any_of(project.schedule_profiles.begin(), project.schedule_profiles.end(),
                     [&](const auto& entry) { return entry.second.afternoon_start_period_id == slot_id; });
}

// Both reference checks run before the first erase, so a refusal leaves the candidate as it came
// in.
void replace_profile_rows(ProjectAggregate& candidate, const QString& profile_id, const std::vector<ProfileDayRow>& day_rows,
                          const std::vector<ProfileSlotRow>& slot_rows, const QString& stamp) {
  QSet<QString> kept_days;
  for (const ProfileDayRow& row : day_rows) {
    if (!row.id.isEmpty()) kept_days.insert(row.id);
  }
  QSet<QString> kept_slots;
  for (const ProfileSlotRow& row : slot_rows) {
    if (!row.id.isEmpty()) kept_slots.insert(row.id);
  }
  QStringList removed_days;
  for (const auto& [id, day] : candidate.teaching_days) {
    if (day.schedule_profile_id == profile_id && !kept_days.contains(id)) removed_days.push_back(id);
  }
  QStringList removed_slots;
  for (const auto& [id, slot] : candidate.bell_periods) {
    if (slot.schedule_profile_id == profile_id && !kept_slots.contains(id)) removed_slots.push_back(id);
  }
  // References are read from the candidate, so an afternoon start that the caller has already
  // changed there counts with its new value.
  for (const QString& slot_id : removed_slots) {
    if (is_slot_referenced(candidate, slot_id)) {
      throw ReferentialIntegrityError(u"F5 szabály vagy délutáni profilküszöb által hivatkozott idősáv nem törölhető."_s);
    }
  }
  for (const auto& entry : candidate.placements) {
    if (removed_days.contains(entry.second.teaching_day_id) || removed_slots.contains(entry.second.bell_period_id)) {
      throw ReferentialIntegrityError(u"Elhelyezett órához tartozó tanítási nap vagy idősáv nem törölhető."_s);
    }
  }
  for (const QString& id : removed_days) candidate.teaching_days.erase(id);
  for (const QString& id : removed_slots) candidate.bell_periods.erase(id);

  for (std::size_t index = 0; index < day_rows.size(); ++index) {
    const ProfileDayRow& row = day_rows[index];
    const TeachingDay* existing = row.id.isEmpty() ? nullptr : candidate.teaching_days.find(row.id);
    const bool own = existing && existing->schedule_profile_id == profile_id;
    // Starting from a copy of the stored day keeps the fields that a row does not carry.
    TeachingDay day = own ? *existing : TeachingDay{.id = new_id(), .schedule_profile_id = profile_id};
    day.weekday_key = row.weekday_key;
    day.name = row.name.trimmed();
    day.active = row.active;
    day.sort_order = static_cast<int>(index);
    candidate.teaching_days.insert_or_assign(day.id, day);
  }
  int lesson_row = 0;
  for (std::size_t index = 0; index < slot_rows.size(); ++index) {
    const ProfileSlotRow& row = slot_rows[index];
    const BellPeriod* existing = row.id.isEmpty() ? nullptr : candidate.bell_periods.find(row.id);
    const bool own = existing && existing->schedule_profile_id == profile_id;
    BellPeriod slot = own ? *existing
                          : BellPeriod{.id = new_id(), .schedule_profile_id = profile_id, .created_at = stamp};
    const bool lesson = row.slot_type == u"lesson"_s;
    slot.slot_type = row.slot_type;
    slot.lesson_number = row.lesson_number;
    slot.period_index = row.lesson_number;
    // Lessons get consecutive rows from 0 in list order and other slots none: lesson, break,
    // lesson gives 0, nothing, 1, while sort_order runs 0, 1, 2.
    slot.timetable_row = lesson ? std::optional<int>(lesson_row++) : std::nullopt;
    slot.label = row.label.trimmed();
    slot.start_time = row.start_time;
    slot.end_time = row.end_time;
    slot.sort_order = static_cast<int>(index);
    slot.active = row.active;
    slot.updated_at = stamp;
    candidate.bell_periods.insert_or_assign(slot.id, slot);
  }
}

}  // namespace zorvek
