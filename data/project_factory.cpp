/*
 * Builds the minimal connected project: an institution with one site, a schedule profile, and a
 * branch and teaching period tied to that profile. Days and lesson slots are then added under the
 * same profile, which ends up selected. Ids are derived in a chain, from the project id to the
 * profile id and from there to the days and periods, so a given project id reproduces them all.
 * One timestamp is shared by the records that carry one.
 */
#include "data/project_factory.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/school_year.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {

ProjectAggregate blank_project(const QString& institution_name, const QString& display_name,
                               const QString& school_year, const BlankProjectOptions& options) {
  // Checked before anything is built, because the count later indexes the weekday names. Zero or a
  // negative count passes and gives a project without teaching days.
  if (options.teaching_day_count > static_cast<int>(WEEKDAY_NAMES.size())) {
    throw ValidationError(QStringLiteral("Legfeljebb hét tanítási nap lehet."));
  }
  // The school year is turned into dates up front, so a malformed one throws before any record
  // exists.
  const auto [period_start, period_end] = school_year_period_dates(school_year);
  // Read once, so the created and updated times of all records agree even when the clock moves on
  // during the call.
  const QString stamp = options.timestamp.value_or(utc_now());
  const QString project_id = options.project_id.value_or(new_id());
  // The kind is part of each derived id, which keeps records made from the same project id apart.
  const QString institution_id = stable_id(QStringLiteral("institution"), project_id);
  const QString site_id = stable_id(QStringLiteral("site"), project_id);
  const QString profile_id = stable_id(QStringLiteral("schedule-profile"), project_id);
  const QString branch_id = stable_id(QStringLiteral("education-branch"), project_id);
  const QString period_id = stable_id(QStringLiteral("teaching-period"), project_id + QStringLiteral(":whole-year"));

  ProjectAggregate project;
  project.metadata = {.id = project_id, .institution_name = institution_name,
                      .display_name = display_name, .school_year = school_year,
                      .created_at = stamp, .updated_at = stamp};
  project.institution = Institution{.id = institution_id, .name = institution_name,
                                    .created_at = stamp, .updated_at = stamp};
  project.import_mapping_state.created_at = stamp;
  project.import_mapping_state.updated_at = stamp;
  project.sites.insert_or_assign(
      site_id, Site{.id = site_id, .institution_id = institution_id,
                    .name = QStringLiteral("1. feladatellátási hely"), .short_name = QStringLiteral("ALAP"),
                    .created_at = stamp, .updated_at = stamp});
  project.schedule_profiles.insert_or_assign(
      profile_id, ScheduleProfile{.id = profile_id, .institution_id = institution_id,
                                  .name = QStringLiteral("Közös órarendi profil"),
                                  .short_name = QStringLiteral("KÖZÖS"), .created_at = stamp,
                                  .updated_at = stamp});
  project.education_branches.insert_or_assign(
      branch_id, EducationBranch{.id = branch_id, .institution_id = institution_id,
                                 .name = QStringLiteral("1. Intézmény"), .short_name = QStringLiteral("ALAP"),
                                 .schedule_profile_id = profile_id, .created_at = stamp,
                                 .updated_at = stamp});
  // The branch and the site are joined only by this link; neither record names the other.
  project.education_branch_sites.push_back(
      {.education_branch_id = branch_id, .site_id = site_id, .is_primary = true});
  project.teaching_periods.insert_or_assign(
      period_id, TeachingPeriod{.id = period_id, .name = QStringLiteral("Egész tanév"),
                                .schedule_profile_id = profile_id, .short_name = QStringLiteral("YR"),
                                .start_date = period_start, .end_date = period_end,
                                .created_at = stamp, .updated_at = stamp});
  for (int i = 0; i < options.teaching_day_count; ++i) {
    // The id uses the 1-based weekday number, as the weekday key does, while the sort order and
    // the name index count from 0. The first day thus has key 1 and sort order 0.
    const QString day_id = stable_id(QStringLiteral("day"), profile_id + u':' + QString::number(i + 1));
    project.teaching_days.insert_or_assign(
        day_id, TeachingDay{.id = day_id, .schedule_profile_id = profile_id, .weekday_key = i + 1,
                            .name = QString::fromUtf8(WEEKDAY_NAMES[static_cast<std::size_t>(i)]),
                            .sort_order = i});
  }
  // Unlike the day count, an out-of-range period count is corrected rather than refused: 8 gives 6
  // and -1 gives 0.
  const int period_count = std::clamp(options.periods_per_day, 0, static_cast<int>(PERIODS.size()));
  for (int i = 0; i < period_count; ++i) {
    const DefaultPeriod& slot = PERIODS[static_cast<std::size_t>(i)];
    // Built from the lesson number and not the row, so moving a slot to another timetable row
    // would keep its id.
    const QString id = stable_id(QStringLiteral("period"), profile_id + u':' + QString::number(slot.lesson_number));
    // Lesson number, period index and sort order are the same value; only the timetable row
    // differs, as it skips the break. Lesson 3 sits in row 2 and lesson 4 in row 4.
    project.bell_periods.insert_or_assign(
        id, BellPeriod{.id = id, .schedule_profile_id = profile_id, .slot_type = QStringLiteral("lesson"),
                       .lesson_number = slot.lesson_number, .period_index = slot.lesson_number,
                       .timetable_row = slot.timetable_row, .label = QString::fromLatin1(slot.label),
                       .start_time = QString::fromLatin1(slot.start_time),
                       .end_time = QString::fromLatin1(slot.end_time), .sort_order = slot.lesson_number,
                       .created_at = stamp, .updated_at = stamp});
  }
  // The only profile is selected, so the new project opens with a grid to refer to.
  project.selected_schedule_profile_id = profile_id;
  return project;
}

}  // namespace zorvek
