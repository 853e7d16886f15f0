/*
 * Turns one set of combined settings into a changed copy of the project, limited to the selected
 * profile and the project's names. The checks on placements, slot references and texts read the
 * live project and throw before the copy exists; the edits then run on the copy alone. The lessons
 * of the profile, sorted by period index, are the backbone: their order decides which are cut,
 * where new ones continue and which bell time belongs to which lesson. The live project is left as
 * it was, and storing the result is up to the caller.
 */
#include "application/editing/combined_settings_update.h"

#include "application/editing/schedule_profile_rows.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/weekday_names.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

struct DefaultBell {
  const char16_t* start;
  const char16_t* end;
};

// The clock times of new lesson slots by lesson number; numbers above 9 take the last.
constexpr std::array<DefaultBell, 9> DEFAULT_BELLS{{{u"08:00", u"08:45"},
                                                    {u"08:55", u"09:40"},
                                                    {u"09:50", u"10:35"},
                                                    {u"10:50", u"11:35"},
                                                    {u"11:45", u"12:30"},
                                                    {u"12:40", u"13:25"},
                                                    {u"13:35", u"14:20"},
                                                    {u"14:30", u"15:15"},
                                                    {u"15:25", u"16:10"}}};

// The pointers lead into the given project's own records, so use them only while its bell periods
// stay unchanged. Inactive lessons are included. A lesson without a period index sorts as 0, and
// equal indexes keep the order of the map.
std::vector<const BellPeriod*> lessons_by_period_index(const ProjectAggregate& project, const QString& profile_id) {
  std::vector<const BellPeriod*> lessons;
  for (const auto& entry : project.bell_periods) {
    if (entry.second.schedule_profile_id == profile_id && entry.second.slot_type == u"lesson"_s) {
      lessons.push_back(&entry.second);
    }
  }
  std::stable_sort(lessons.begin(), lessons.end(), [](const BellPeriod* a, const BellPeriod* b) {
    return a->period_index.value_or(0) < b->period_index.value_or(0);
  });
  return lessons;
}

}  // namespace

ProjectAggregate combined_settings_candidate(const ProjectAggregate& live, const ProjectSettingsUpdate& settings) {
  const QString profile_id = live.selected_schedule_profile_id;
  live.schedule_profiles.at(profile_id);

  // A day count of N leaves exactly the weekdays 1 to N active; no placement may lie on a day
  // above N, switched off already or not, since the week would then hide it.
  QSet<QString> dropped_days;
  QSet<QString> days_above;
  for (const auto& [id, day] : live.teaching_days) {
    if (day.schedule_profile_id != profile_id || day.weekday_key <= settings.teaching_days) continue;
    days_above.insert(id);
    // Only days that are active now need switching off later. Days already off still take part in
    // the placement check through days_above.
    if (day.active) dropped_days.insert(id);
  }
  for (const auto& entry : live.placements) {
    if (days_above.contains(entry.second.teaching_day_id)) {
      throw ValidationError(
          u"A tanítási napok csökkentése elhelyezett órákat érintene. Ebben a fejlesztési körben előbb helyezd "
          u"vissza ezeket az Órakártyák panelre."_s);
    }
  }
  const std::vector<const BellPeriod*> lessons = lessons_by_period_index(live, profile_id);
  QSet<QString> dropped_lessons;
  // With 8 lessons and a count of 6, the lessons at positions 6 and 7 are dropped. A negative
  // count is raised to 0 first, because it would wrap to a huge value in std::size_t and drop
  // nothing.
  for (std::size_t index = std::max(settings.periods_per_day, 0); index < lessons.size(); ++index) {
    dropped_lessons.insert(lessons[index]->id);
  }
  for (const auto& entry : live.placements) {
    if (dropped_lessons.contains(entry.second.bell_period_id)) {
      throw ValidationError(u"A napi óraszám csökkentése elhelyezett órákat érintene, ezért most nem alkalmazható."_s);
    }
  }
  // A slot can be free of placements and still be named by a rule or a profile threshold, so this
  // check is separate from the one above.
  for (const QString& slot_id : dropped_lessons) {
    if (is_slot_referenced(live, slot_id)) {
      throw ReferentialIntegrityError(u"F5 szabály vagy délutáni profilküszöb által hivatkozott idősáv nem törölhető."_s);
    }
  }
  // Only the switch from on to off is refused, and only for placements on days of this profile;
  // placements of other profiles do not block it.
  if (live.metadata.ab_week_enabled && !settings.ab_week_enabled) {
    for (const auto& entry : live.placements) {
      const TeachingDay* day = live.teaching_days.find(entry.second.teaching_day_id);
      if (day && day->schedule_profile_id == profile_id) {
        throw ValidationError(u"Az A/B hét nem kapcsolható ki, amíg a profil órarendjén elhelyezett órák vannak."_s);
      }
    }
  }
  const QString institution_name = required_text(settings.institution_name, u"Intézmény neve"_s);
  const QString display_name = required_text(settings.display_name, u"Projekt neve"_s);
  const QString school_year = required_text(settings.school_year, u"Tanév"_s, 20);
  // This is the number of lessons that will exist at the end. With 4 lessons and a count of 6,
  // nothing is dropped and 6 get times; with 8 lessons and a count of 6, two are dropped and 6
  // stay.
  const std::size_t kept_lessons = lessons.size() - static_cast<std::size_t>(dropped_lessons.size());
  const std::size_t timed_lessons = std::max<std::size_t>(kept_lessons, std::max(settings.periods_per_day, 0));
  std::vector<std::pair<QString, QString>> bells;
  if (settings.bell_schedule) {
    // Bell rows beyond the final lesson count are ignored without being checked. A list that is
    // too short leaves the remaining lessons with the times they have.
    const std::size_t used = std::min(timed_lessons, settings.bell_schedule->size());
    for (std::size_t index = 0; index < used; ++index) {
      const auto& [start, end] = settings.bell_schedule->at(index);
      bells.emplace_back(required_text(start, u"Kezdés"_s, 8), required_text(end, u"Befejezés"_s, 8));
      // The checks read the stored texts that required_text returned, not the raw input. These
      // references are valid only until the next emplace_back, hence only within this round.
      const auto& [bell_start, bell_end] = bells.back();
      if (!is_clock_text(bell_start) || !is_clock_text(bell_end)) {
        throw ValidationError(u"Az idősávoknál valós, ÓÓ:PP formátumú időpont szükséges."_s);
      }
      // Two-digit clock texts order as their times do.
      if (!(bell_start < bell_end)) throw ValidationError(u"Az idősáv kezdete előzze meg a végét."_s);
      // Touching is allowed: a lesson may start at 08:45 when the one before ends at 08:45.
      // Comparing neighbours is enough, since each start was already found to precede its own end.
      if (index > 0 && bell_start < bells[index - 1].second) {
        throw ValidationError(u"Az órarendi idősávok nem fedhetik át egymást."_s);
      }
    }
  }

  ProjectAggregate candidate = live;
  const QString stamp = utc_now();
  candidate.metadata.institution_name = institution_name;
  if (candidate.institution) {
    candidate.institution->name = institution_name;
    candidate.institution->updated_at = stamp;
  }
  candidate.metadata.display_name = display_name;
  candidate.metadata.school_year = school_year;
  candidate.metadata.ab_week_enabled = settings.ab_week_enabled;
  ScheduleProfile& profile = candidate.schedule_profiles.mutable_at(profile_id);
  // The cycle mode and first week of the profile follow the same flag as the metadata and must
  // change together with it; a single-week profile has no first week type.
  profile.week_cycle_mode = settings.ab_week_enabled ? u"AB"_s : u"single"_s;
  profile.first_week_type = settings.ab_week_enabled ? std::optional<QString>(u"A"_s) : std::nullopt;
  profile.updated_at = stamp;

  // Days are switched off and not erased, so their ids remain and a later, higher count can switch
  // the same days on again.
  for (const QString& id : dropped_days) candidate.teaching_days.mutable_at(id).active = false;
  // A weekday that the profile already has is reused with its id. With Monday to Friday present
  // and a count of 6, only weekday 6 is added, with sort order 5.
  for (int weekday = 1; weekday <= settings.teaching_days; ++weekday) {
    const auto existing = std::find_if(candidate.teaching_days.begin(), candidate.teaching_days.end(), [&](const auto& e) {
      return e.second.schedule_profile_id == profile_id && e.second.weekday_key == weekday;
    });
    if (existing != candidate.teaching_days.end()) {
      candidate.teaching_days.mutable_at(existing->first).active = true;
      continue;
    }
    const TeachingDay day{.id = new_id(),
                          .schedule_profile_id = profile_id,
                          .weekday_key = weekday,
                          .name = weekday_name(weekday),
                          .active = true,
                          .sort_order = weekday - 1};
    candidate.teaching_days.insert_or_assign(day.id, day);
  }

  for (const QString& id : dropped_lessons) candidate.bell_periods.erase(id);
  std::vector<const BellPeriod*> remaining = lessons_by_period_index(candidate, profile_id);
  // Ids are kept instead of the pointers, so the steps below do not depend on where the map holds
  // its records once lessons are inserted.
  QStringList ordered_ids;
  int highest = 0;
  for (const BellPeriod* lesson : remaining) {
    ordered_ids.push_back(lesson->id);
    highest = std::max(highest, lesson->lesson_number.value_or(0));
  }
  // New lessons continue after the highest number in use and do not fill gaps: with numbers 1, 2
  // and 4 and a count of 5, lessons 5 and 6 are added. A lesson without a number counts as 0, so
  // the first number is at least 1 and the bell index below never goes under 0.
  while (ordered_ids.size() < settings.periods_per_day) {
    const int number = ++highest;
    const DefaultBell& bell = DEFAULT_BELLS.at(static_cast<std::size_t>(std::min(number, 9) - 1));
    const BellPeriod lesson{.id = new_id(),
                            .schedule_profile_id = profile_id,
                            .slot_type = u"lesson"_s,
                            .lesson_number = number,
                            .period_index = number,
                            // Grid row 3 stays free between the third and the fourth lesson.
                            .timetable_row = number <= 3 ? number - 1 : number,
                            .label = u"%1."_s.arg(number),
                            .start_time = QString::fromUtf16(bell.start),
                            .end_time = QString::fromUtf16(bell.end),
                            .sort_order = number,
                            .active = true,
                            .created_at = stamp,
                            .updated_at = stamp};
    candidate.bell_periods.insert_or_assign(lesson.id, lesson);
    ordered_ids.push_back(lesson.id);
  }
  // Runs after the new lessons are appended, so given times also replace their default ones. A
  // lesson whose times already match is skipped and keeps its update time.
  for (std::size_t index = 0; index < bells.size() && index < static_cast<std::size_t>(ordered_ids.size()); ++index) {
    BellPeriod& lesson = candidate.bell_periods.mutable_at(ordered_ids.at(static_cast<qsizetype>(index)));
    if (lesson.start_time == bells[index].first && lesson.end_time == bells[index].second) continue;
    lesson.start_time = bells[index].first;
    lesson.end_time = bells[index].second;
    lesson.updated_at = stamp;
  }
  return candidate;
}

}  // namespace zorvek
