/*
 * Checks how new projects are built: the dates derived from a school year, the records and ids of
 * a blank project, and the time stamps on every record. In a blank project ids form a chain, in
 * which the project id determines the profile id and the profile id determines the ids of days and
 * bell periods. Fixing the project id and the time therefore fixes everything except the import
 * secret, which is new on every call. The sample project is used as a second, much larger input
 * for the time stamp check.
 */
#include "data/project_factory.h"

#include "data/demo_project.h"
#include "domain/ids.h"
#include "domain/school_year.h"
#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Every time stamp that the records of the project carry, from the header on.
QStringList all_stamps(const ProjectAggregate& project) {
  QStringList stamps{project.metadata.created_at, project.metadata.updated_at,
                     project.import_mapping_state.created_at, project.import_mapping_state.updated_at};
  if (project.institution) stamps << project.institution->created_at << project.institution->updated_at;
  // Generic, because the collections hold different record types. Some of these have no
  // updated_at, and the requires test drops that access at compile time for them.
  const auto add = [&](const auto& records) {
    for (const auto& [key, record] : records) {
      stamps << record.created_at;
      if constexpr (requires { record.updated_at; }) stamps << record.updated_at;
    }
  };
  // The collections are listed by hand, so one that is added to the project later goes unchecked
  // until it gets a line here.
  add(project.sites);
  add(project.site_travel_times);
  add(project.education_branches);
  add(project.schedule_profiles);
  add(project.teaching_periods);
  add(project.teachers);
  add(project.classes);
  add(project.groups);
  add(project.subjects);
  add(project.rooms);
  add(project.bell_periods);
  add(project.lesson_cards);
  add(project.placements);
  add(project.lesson_structures);
  add(project.lesson_structure_occurrences);
  add(project.timetable_rules);
  add(project.issue_suppressions);
  add(project.import_mappings);
  return stamps;
}

// Runs the conversion only for the message of its refusal; the dates are of no interest here.
QString refusal(const QString& school_year) {
  return validation_message([&] { school_year_period_dates(school_year); });
}

TEST(SchoolYearPeriodDates, GivesTheFirstAndLastDayOfTheYear) {
  EXPECT_EQ(school_year_period_dates("2026/2027"), std::make_pair(QString("2026-09-01"), QString("2027-06-18")));
  // Blanks are accepted around both years, also next to the slash.
  EXPECT_EQ(school_year_period_dates("  2026 /  2027 "), std::make_pair(QString("2026-09-01"), QString("2027-06-18")));
  // Years below 1000 are padded to four digits, which keeps the dates in ISO form and sortable as
  // text.
  EXPECT_EQ(school_year_period_dates("999/1000").first, "0999-09-01");
  EXPECT_EQ(refusal("2026/2028"), "A tanév két egymást követő évből áll.");
  EXPECT_EQ(refusal("2027/2026"), "A tanév két egymást követő évből áll.");
  // The last two entries show that the range of the years is checked before their sequence: 0 and
  // 1 do follow each other, and 2026 and 10000 do not, yet both get the malformed message and not
  // the one about consecutive years.
  for (const char* malformed : {"2026", "2026-2027", "ab/cd", "2026/", "/2027", "", "0/1", "2026/10000"}) {
    EXPECT_EQ(refusal(malformed), QStringLiteral("Érvénytelen tanév: „%1”.").arg(QString::fromUtf8(malformed)))
        << malformed;
  }
}

TEST(BlankProject, BuildsTheStartingRecordsWithIdsFromTheProjectId) {
  const ProjectAggregate project = blank_project("Iskola", "Órarend", "2026/2027",
                                                 {.project_id = "p-1", .timestamp = "2026-01-02T03:04:05+00:00"});
  project.validate();
  // Worked out first because the ids of days and bell periods below are built from it, as in
  // profile_id + ":3" for Wednesday.
  const QString profile_id = stable_id("schedule-profile", "p-1");
  EXPECT_EQ(project.metadata.id, "p-1");
  EXPECT_EQ(project.metadata.state, "draft");
  EXPECT_EQ(project.institution->id, stable_id("institution", "p-1"));
  EXPECT_EQ(project.institution->name, "Iskola");
  EXPECT_EQ(project.selected_schedule_profile_id, profile_id);
  EXPECT_TRUE(project.sites.contains(stable_id("site", "p-1")));
  EXPECT_EQ(project.sites.nth(0).second.name, QString::fromUtf8("1. feladatellátási hely"));
  EXPECT_EQ(project.schedule_profiles.at(profile_id).short_name, QString::fromUtf8("KÖZÖS"));
  EXPECT_EQ(project.schedule_profiles.at(profile_id).created_at, "2026-01-02T03:04:05+00:00");
  const EducationBranch& branch = project.education_branches.at(stable_id("education-branch", "p-1"));
  EXPECT_EQ(branch.schedule_profile_id, profile_id);
  EXPECT_EQ(branch.branch_type, QString::fromUtf8("Egyéb oktatási egység"));
  ASSERT_EQ(project.education_branch_sites.size(), 1u);
  EXPECT_TRUE(project.education_branch_sites[0].is_primary);
  const TeachingPeriod& year = project.teaching_periods.at(stable_id("teaching-period", "p-1:whole-year"));
  EXPECT_EQ(year.name, QString::fromUtf8("Egész tanév"));
  EXPECT_EQ(year.start_date, "2026-09-01");
  EXPECT_EQ(year.end_date, "2027-06-18");
  EXPECT_EQ(project.teaching_days.at(stable_id("day", profile_id + ":3")).name, "Szerda");

  QList<int> rows;
  for (const auto& [id, period] : project.bell_periods) {
    // Both the row and the lesson number are optional fields and are read without a check, so each
    // bell period of a blank project has to have them.
    rows << *period.timetable_row;
    EXPECT_EQ(id, stable_id("period", profile_id + ":" + QString::number(*period.lesson_number)));
    EXPECT_EQ(period.sort_order, *period.lesson_number);
  }
  // Row 3 is left out, so the fourth period, checked next, sits in row 4.
  EXPECT_EQ(rows, QList<int>({0, 1, 2, 4, 5, 6}));
  EXPECT_EQ(project.bell_periods.nth(3).second.start_time, "10:50");
  EXPECT_TRUE(project.lesson_cards.empty());
}

TEST(NewProjects, CarryTheirCreationTimeOnEveryRecord) {
  const QString time = "2026-01-02T03:04:05+00:00";
  const QStringList blank = all_stamps(blank_project("I", "D", "2026/2027", {.timestamp = time}));
  // The count of the expected time equals the length of the list only if no record has an empty or
  // different stamp. On failure the whole list is printed to show the odd one.
  EXPECT_EQ(blank.count(time), blank.size()) << blank.join(u' ').toStdString();

  const ProjectAggregate demo = demo_project();
  const QStringList stamps = all_stamps(demo);
  // With an empty creation time the final comparison would also succeed for records that were
  // never stamped, so that is ruled out first.
  ASSERT_FALSE(demo.metadata.created_at.isEmpty());
  // Guards against a hollow pass: if the collections were empty, the few header stamps would agree
  // with each other and prove nothing.
  EXPECT_GT(stamps.size(), 200);
  EXPECT_EQ(stamps.count(demo.metadata.created_at), stamps.size());
}

TEST(BlankProject, IsReproducibleOnlyWithItsIdAndTime) {
  const BlankProjectOptions fixed{.project_id = "p", .timestamp = "2026-01-02T03:04:05+00:00"};
  ProjectAggregate first = blank_project("I", "D", "2026/2027", fixed);
  ProjectAggregate second = blank_project("I", "D", "2026/2027", fixed);
  EXPECT_NE(first.import_mapping_state.project_secret, second.import_mapping_state.project_secret);
  // The secret differs even with a fixed id and time, so the import state is copied over before
  // comparing. Any other difference between the two projects still fails the test.
  second.import_mapping_state = first.import_mapping_state;
  EXPECT_EQ(first, second);

  // Without options a new project id is made, and the ids derived from it, such as those of the
  // profile and the days, change along with it.
  const ProjectAggregate fresh = blank_project("I", "D", "2026/2027");
  EXPECT_NE(fresh.metadata.id, first.metadata.id);
  EXPECT_NE(fresh.selected_schedule_profile_id, first.selected_schedule_profile_id);
  EXPECT_NE(fresh.teaching_days.nth(0).first, first.teaching_days.nth(0).first);
}

TEST(BlankProject, ShapesDaysAndPeriods) {
  const ProjectAggregate week = blank_project("I", "D", "2026/2027", {.teaching_day_count = 7, .periods_per_day = 9});
  EXPECT_EQ(week.teaching_days.size(), 7u);
  EXPECT_EQ(week.teaching_days.nth(6).second.name, QString::fromUtf8("Vasárnap"));
  EXPECT_EQ(week.teaching_days.nth(6).second.weekday_key, 7);
  // Nine periods were asked for but only six are made, so a number that is too high is capped
  // without an error. Too many teaching days, in contrast, are refused below.
  EXPECT_EQ(week.bell_periods.size(), 6u);
  EXPECT_TRUE(blank_project("I", "D", "2026/2027", {.periods_per_day = 0}).bell_periods.empty());
  EXPECT_EQ(validation_message([] { blank_project("I", "D", "2026/2027", {.teaching_day_count = 8}); }),
            QStringLiteral("Legfeljebb hét tanítási nap lehet."));
  // The rule about consecutive years holds for project creation too, not just for the date
  // function tested above.
  EXPECT_EQ(validation_message([] { blank_project("I", "D", "2026/2028"); }),
            QStringLiteral("A tanév két egymást követő évből áll."));
}

}  // namespace
}  // namespace zorvek
