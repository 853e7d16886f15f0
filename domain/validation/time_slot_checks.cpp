// Stage 10: teaching days and time slots.
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"
#include "domain/validation/stages.h"
#include "domain/validation/validation_support.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace zorvek::validation {
namespace {

// Works in two passes. The first checks each day and notes which profiles have an active one; the
// second goes over the profiles, because a profile without any day never turns up in the first
// pass.
void check_days(const ProjectAggregate& project) {
  TextSet weekdays;  // profile id, NUL, weekday key
  TextSet profiles_with_active_day;
  for (const auto& [key, day] : project.teaching_days) {
    if (key != day.id) fail("A tanítási nap azonosítója sérült.");
    if (!project.schedule_profiles.contains(day.schedule_profile_id)) {
      fail("A tanítási nap órarendi profilja hiányzik.");
    }
    if (day.weekday_key < 1 || day.weekday_key > 7) {
      fail("A hét napjának kulcsa 1 és 7 közé kell essen.");
    }
    // The profile id is part of the key, so Monday in profile "p1" ("p1", NUL, "1") does not clash
    // with Monday in "p2".
    const QString weekday = joined_key({day.schedule_profile_id, QString::number(day.weekday_key)});
    // Inactive days take part here too: an active and an inactive Monday in one profile are
    // refused.
    if (!weekdays.insert(weekday).second) fail("Egy profilon belül a tanítási napok nem ismétlődhetnek.");
    if (day.active) profiles_with_active_day.insert(day.schedule_profile_id);
  }
  for (const auto& entry : project.schedule_profiles) {
    if (!profiles_with_active_day.contains(entry.first)) {
      fail("Minden profilhoz legalább egy aktív tanítási nap szükséges.");
    }
  }
}

// Takes the list by value because it sorts it; the slots themselves stay in the project and are
// only pointed to.
void check_profile_slots(std::vector<const BellPeriod*> profile_slots) {
  // none_of is true for an empty list, so a profile without any slot is refused here.
  if (std::none_of(profile_slots.begin(), profile_slots.end(),
                   [](const BellPeriod* slot) { return slot->slot_type == u"lesson"; })) {
    fail("Minden profilhoz legalább egy tanóra szükséges.");
  }
  // Times compare as the project file compares them: by code point, the order of their
  // UTF-8 bytes, which differs from UTF-16 order only beyond the basic plane.
  std::stable_sort(profile_slots.begin(), profile_slots.end(), [](const BellPeriod* a, const BellPeriod* b) {
    if (a->start_time != b->start_time) return code_point_less(a->start_time, b->start_time);
    // Only decides which of two slots with the same start is visited first; such a pair is refused
    // below as overlapping, since each slot must end after it starts.
    return a->sort_order < b->sort_order;
  });
  std::unordered_set<int> lesson_numbers;
  std::unordered_set<int> timetable_rows;
  const BellPeriod* previous = nullptr;
  for (const BellPeriod* slot : profile_slots) {
    const bool lesson = slot->slot_type == u"lesson";
    if (!lesson && !one_of(slot->slot_type, {u"break", u"lunch"})) fail("Érvénytelen idősor-típus.");
    if (!code_point_less(slot->start_time, slot->end_time)) fail("Az idősáv kezdete előzze meg a végét.");
    // Comparing neighbours is enough, as the slots are sorted by start and each ends after its
    // start. Touching slots pass: one starting at 08:45 may follow one ending at 08:45.
    if (previous && code_point_less(slot->start_time, previous->end_time)) {
      fail("Az órarendi idősorok nem fedhetik át egymást.");
    }
    previous = slot;
    if (lesson) {
      // The test for a value comes first, so the number is dereferenced only when it is set.
      if (!slot->lesson_number || lesson_numbers.contains(*slot->lesson_number)) {
        fail("A tanórák sorszáma profilon belül egyedi.");
      }
      lesson_numbers.insert(*slot->lesson_number);
      // The project file keys a lesson's grid row and period index to its number.
      if (slot->period_index != slot->lesson_number) {
        fail("A tanóra periódusindexe egyezzen az óraszámával.");
      }
      if (!slot->timetable_row) fail("Minden tanórához órarendi sor szükséges.");
      if (!timetable_rows.insert(*slot->timetable_row).second) {
        fail("Egy profilon belül az órarendi sorok nem ismétlődhetnek.");
      }
    } else {
      if (slot->lesson_number) fail("A szünetekhez nem tartozhat óraszám.");
      if (slot->period_index || slot->timetable_row) {
        fail("A szünetekhez nem tartozhat periódusindex vagy órarendi sor.");
      }
    }
  }
}

}  // namespace

void check_days_and_slots(const ProjectAggregate& project) {
  check_days(project);

  TextMap<std::vector<const BellPeriod*>> slots_by_profile;
  for (const auto& [key, slot] : project.bell_periods) {
    if (key != slot.id) fail("Az idősor azonosítója sérült.");
    if (!project.schedule_profiles.contains(slot.schedule_profile_id)) {
      fail("Az idősor órarendi profilja hiányzik.");
    }
    // The pointers stay valid because the project is const here and outlives this map.
    slots_by_profile[slot.schedule_profile_id].push_back(&slot);
  }
  for (const auto& entry : project.schedule_profiles) {
    // A profile without slots gets an empty list instead of being passed over, so the demand for a
    // lesson reaches it as well.
    check_profile_slots(value_or(slots_by_profile, entry.first, {}));
  }
}

}  // namespace zorvek::validation
