#include "application/checks/timetable_principles_indexes.h"
#include "application/timetable/profile_days.h"
#include "application/timetable/profile_grid.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Two ids that UTF-16 code units and code points order differently: U+FF21 comes before
// U+1F600 by code point, after it by code unit (its high surrogate is 0xD83D).
const QString FULLWIDTH_A = QString::fromUcs4(U"\uFF21");
const QString EMOJI = QString::fromUcs4(U"\U0001F600");

ProjectAggregate profile_with_days(std::initializer_list<TeachingDay> days) {
  ProjectAggregate project;
  project.schedule_profiles.insert_or_assign(QStringLiteral("p"), ScheduleProfile{.id = QStringLiteral("p")});
  for (const TeachingDay& day : days) project.teaching_days.insert_or_assign(day.id, day);
  return project;
}

TeachingDay day(const QString& id, int weekday, int sort_order, bool active = true) {
  return {.id = id, .schedule_profile_id = QStringLiteral("p"), .weekday_key = weekday, .active = active,
          .sort_order = sort_order};
}

QStringList ids_of(const std::vector<const TeachingDay*>& days) {
  QStringList ids;
  for (const TeachingDay* entry : days) ids.append(entry->id);
  return ids;
}

const ProjectAggregate& mixed_week() {
  static const ProjectAggregate project = profile_with_days({
      day(EMOJI, 2, 0), day(FULLWIDTH_A, 2, 0), day(QStringLiteral("tue-late"), 2, -1),
      day(QStringLiteral("mon"), 1, 9), day(QStringLiteral("off"), 1, 0, false),
      TeachingDay{.id = QStringLiteral("other"), .schedule_profile_id = QStringLiteral("q"), .weekday_key = 1},
  });
  return project;
}

const QStringList EXPECTED_COLUMNS{QStringLiteral("mon"), QStringLiteral("tue-late"), FULLWIDTH_A, EMOJI};

TEST(ProfileDayOrder, ActiveDaysOfTheProfileByWeekdaySortOrderAndCodePointId) {
  EXPECT_EQ(ids_of(profile_active_days(mixed_week(), QStringLiteral("p"))), EXPECTED_COLUMNS);
}

// Every grid of a profile numbers its columns alike: the principle checks, the planner's grid
// and the shared day order agree even where code units and code points disagree.
TEST(ProfileDayOrder, ThePrincipleIndexesAndThePlannersGridNumberColumnsAlike) {
  const PrincipleIndexes indexes(mixed_week());
  const PrincipleProfile* principles = indexes.profile(QStringLiteral("p"));
  ASSERT_NE(principles, nullptr);
  EXPECT_EQ(QStringList(principles->day_ids.begin(), principles->day_ids.end()), EXPECTED_COLUMNS);

  const ProfileGrid grid(mixed_week(), QStringLiteral("p"));
  EXPECT_EQ(ids_of(grid.days()), EXPECTED_COLUMNS);
  for (int column = 0; column < EXPECTED_COLUMNS.size(); ++column) {
    EXPECT_EQ(grid.column_of_day(EXPECTED_COLUMNS[column]), column);
  }
}

}  // namespace
}  // namespace zorvek
