#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "domain/timetable_spans.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zorvek::tight_school {
namespace {

// Small enough to build and check in a moment, with every kind of lesson of the big ones.
TightSchoolSpec small_spec() {
  return {.key = QStringLiteral("tight-test"), .seed = 17, .lower_classes = 2, .upper_classes = 3, .card_count = 190};
}

const TightSchool& small_school() {
  static const TightSchool school = build_tight_school(small_spec());
  return school;
}

TEST(TightSchoolTest, ThePlantedTimetableHasNoCheckError) {
  const ProjectAggregate& planted = small_school().planted;
  ASSERT_EQ(planted.lesson_cards.size(), 190U);
  EXPECT_EQ(planted.placements.size(), planted.lesson_cards.size());
  CheckService checks(DetachedProjectOwner(planted, 1));
  for (const CheckIssue& issue : checks.run()) {
    EXPECT_NE(issue.severity, u"error") << qPrintable(issue.check_type) << ": " << qPrintable(issue.description);
  }
}

TEST(TightSchoolTest, TheClearedProjectHasEveryCardUnplacedAndNothingElseChanged) {
  const TightSchool& school = small_school();
  EXPECT_TRUE(school.cleared.placements.empty());
  ProjectAggregate planted_without_placements = school.planted;
  planted_without_placements.placements = {};
  EXPECT_EQ(school.cleared, planted_without_placements);
}

TEST(TightSchoolTest, TheSameSpecGivesTheSameSchool) {
  EXPECT_EQ(build_tight_school(small_spec()).planted, small_school().planted);
}

// The school is as tight as promised: class weeks 80–95 % full without gaps, double lessons,
// parallel pairs, A/B pairs, and every teacher away for 10–25 % of the week.
TEST(TightSchoolTest, TheSchoolHasTheShapeOfATightRealWeek) {
  const ProjectAggregate& planted = small_school().planted;
  std::map<QString, std::map<int, std::set<int>>> class_periods;  // class → weekday → lesson numbers
  int doubles = 0;
  int half_weeks = 0;
  for (const auto& [card_id, placement] : planted.placements) {
    const LessonCard& card = planted.lesson_cards.at(card_id);
    doubles += card.duration_units == 2;
    half_weeks += card.week_mode != u"every";
    const int weekday = planted.teaching_days.at(placement.teaching_day_id).weekday_key;
    const int first = *planted.bell_periods.at(placement.bell_period_id).lesson_number;
    for (int k = 0; k < card.duration_units; ++k) class_periods[card.class_id][weekday].insert(first + k);
  }
  EXPECT_GT(doubles, 0);
  EXPECT_GT(half_weeks, 0);
  for (const auto& [class_id, days] : class_periods) {
    int lessons = 0;
    for (const auto& [weekday, periods] : days) {
      lessons += static_cast<int>(periods.size());
      EXPECT_EQ(*periods.begin(), 1) << qPrintable(class_id);
      EXPECT_EQ(*periods.rbegin(), static_cast<int>(periods.size())) << "a gap in " << qPrintable(class_id);
    }
    const int week = planted.classes.at(class_id).grade_label.toInt() <= 8 ? 35 : 40;
    EXPECT_GE(lessons * 100, week * 75) << qPrintable(class_id);  // trimmed to the card count
    EXPECT_LE(lessons * 100, week * 95) << qPrintable(class_id);
  }
  std::map<QString, int> away;
  int parallel = 0;
  for (const auto& [id, rule] : planted.timetable_rules) {
    parallel += rule.rule_type == u"parallel_groups_same_time";
    if (rule.rule_type != u"teacher_unavailable_time") continue;
    const int minutes = clock_minute(rule.config.value(u"end_time").toString()).value() -
                        clock_minute(rule.config.value(u"start_time").toString()).value();
    away[rule.targets.teachers.front()] += (minutes + 10) / 55;
  }
  EXPECT_GT(parallel, 0);
  EXPECT_EQ(away.size(), planted.teachers.size());
  for (const auto& [teacher, hours] : away) {
    EXPECT_GE(hours, 4) << qPrintable(teacher);
    EXPECT_LE(hours, 10) << qPrintable(teacher);
  }
}

}  // namespace
}  // namespace zorvek::tight_school
