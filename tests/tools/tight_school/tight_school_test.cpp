/*
 * Builds whole schools with build_tight_school and checks that the timetable planted in each one
 * passes the application's full check. Most tests go through expect_no_check_error, which runs the
 * check service over a project and fails on its errors. facts_of boils a project down to counts,
 * which are then compared with the shape of a real secondary school or with the effect of a single
 * option. The benchmark schools are built once and shared, so tests must only read them; a test
 * that needs other options builds its own school from a changed spec.
 */
#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "domain/timetable_spans.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace zorvek::tight_school {
namespace {

// Built on the first call and kept until the program ends, so the tests that share it pay for one
// build. The reference is const because a change made by one test would reach the others.
const TightSchool& small_school() {
  static const TightSchool school = build_tight_school(tight_school_small());
  return school;
}

const TightSchool& school_760() {
  static const TightSchool school = build_tight_school(tight_school_760());
  return school;
}

const TightSchool& school_1400() {
  static const TightSchool school = build_tight_school(tight_school_1400());
  return school;
}

// The largest Hungarian schools' sizes, which the generator once refused.
const TightSchool& school_2100() {
  static const TightSchool school = build_tight_school(tight_school_2100());
  return school;
}

const TightSchool& school_2800() {
  static const TightSchool school = build_tight_school(tight_school_2800());
  return school;
}

// Placements are keyed by card id, so equal sizes keep a timetable from passing the check merely
// by leaving cards out. That comparison does not stop the function: the check still runs and
// reports its errors as well.
void expect_no_check_error(const ProjectAggregate& planted) {
  EXPECT_EQ(planted.placements.size(), planted.lesson_cards.size());
  // The service reads through the owner for as long as it lives, so the owner outlives it.
  const DetachedProjectOwner owner(planted, 1);
  CheckService checks(owner);
  std::map<QString, int> errors;
  for (const CheckIssue& issue : checks.run()) {
    // Issues of any other severity are let through; only errors make a timetable invalid here.
    if (issue.severity != u"error") continue;
    // The counter rises for every error, but only the first three of a type are described. Forty
    // errors of one type thus give three descriptions and one closing line with the full count of
    // 40.
    if (++errors[issue.check_type] <= 3) {
      ADD_FAILURE() << qPrintable(issue.check_type) << ": " << qPrintable(issue.description);
    }
  }
  for (const auto& [type, count] : errors) ADD_FAILURE() << count << " × " << qPrintable(type);
}

TEST(TightSchoolTest, TheSmallSchoolsPlantedTimetableHasNoCheckError) {
  // A wrong card count ends the test at once, since a clean check of a school of another size
  // would prove nothing about this one.
  ASSERT_EQ(small_school().planted.lesson_cards.size(), 180U);
  expect_no_check_error(small_school().planted);
}

TEST(TightSchoolTest, TheRealSized760SchoolsPlantedTimetableHasNoCheckError) {
  ASSERT_EQ(school_760().planted.lesson_cards.size(), 760U);
  expect_no_check_error(school_760().planted);
}

TEST(TightSchoolTest, TheLarge1400SchoolsPlantedTimetableHasNoCheckError) {
  ASSERT_EQ(school_1400().planted.lesson_cards.size(), 1400U);
  expect_no_check_error(school_1400().planted);
}

TEST(TightSchoolTest, TheLargestSchoolsPlantedTimetablesHaveNoCheckError) {
  // The pairs hold addresses, so the large schools are not copied. The trace names the card count,
  // which tells the two apart in a failure.
  for (const auto& [school, cards] : {std::pair{&school_2100(), 2100U}, std::pair{&school_2800(), 2800U}}) {
    SCOPED_TRACE(cards);
    ASSERT_EQ(school->planted.lesson_cards.size(), cards);
    expect_no_check_error(school->planted);
  }
}

// A class whose subjects cannot fill the week it drew takes the longest they can, instead of
// refusing the whole school.
TEST(TightSchoolTest, AClassWhoseSubjectsCannotFillItsWeekTakesTheLongestTheyCan) {
  // Both specs share the seed and the lower classes and differ in the upper classes and the cards:
  // 2800 cards over 80 classes is 35 a class, 2400 over 70 is about 34.
  for (const TightSchoolSpec& spec :
       {TightSchoolSpec{.key = "w1", .seed = 0x5ca1e, .lower_classes = 30, .upper_classes = 50, .card_count = 2800},
        TightSchoolSpec{.key = "w2", .seed = 0x5ca1e, .lower_classes = 30, .upper_classes = 40, .card_count = 2400}}) {
    SCOPED_TRACE(spec.card_count);
    const TightSchool school = build_tight_school(spec);
    // A class with a shorter week must not cost the school any cards: the total still has to be
    // exactly what the spec asks for.
    ASSERT_EQ(school.planted.lesson_cards.size(), static_cast<std::size_t>(spec.card_count));
    expect_no_check_error(school.planted);
  }
}

TEST(TightSchoolTest, TheClearedProjectHasEveryCardUnplacedAndNothingElseChanged) {
  const TightSchool& school = small_school();
  EXPECT_TRUE(school.cleared.placements.empty());
  // Emptying only the placements of a copy and comparing the whole aggregates catches a difference
  // in any compared field, not just in the cards or rules.
  ProjectAggregate planted_without_placements = school.planted;
  planted_without_placements.placements = {};
  EXPECT_EQ(school.cleared, planted_without_placements);
}

TEST(TightSchoolTest, TheSameSpecGivesTheSameSchool) {
  // Compares a fresh build with the shared one, so anything that leaks into the result from
  // outside the spec, such as state left by an earlier build, shows up as a difference.
  EXPECT_EQ(build_tight_school(tight_school_small()).planted, small_school().planted);
}

// What a school holds, read from the project alone.
struct SchoolFacts {
  std::map<QString, std::map<int, std::set<int>>> class_lessons;  // class → weekday → lesson numbers
  std::map<QString, int> open_slots;                              // class → lessons 0–9 not closed
  // Holds doubled values while facts_of is still counting, and whole lessons, rounded down, once
  // it returns.
  std::map<QString, int> teacher_lessons;                         // teacher → lesson slots a week
  std::set<QString> rule_types;
  std::map<QString, int> weekly_days_max;  // teacher → days
  int half_days = 0;
  int doubles = 0;
  int co_taught = 0;
  int roomless = 0;
  int one_card_blocks = 0;     // cards of several classes with four or more teachers
  int many_card_blocks = 0;    // parallel rules over 4–12 groups of several classes
  int class_splits = 0;        // parallel rules over 2–3 groups of one class
  std::set<QString> shared_special_rooms;  // special rooms used by two grades or more
};

// Goes through the placements first and the rules second, because open_slots needs both the
// classes seen in the lessons and the hours closed by the rules. Cards without a placement are not
// counted. Ids are looked up with at(), so a reference to something absent from the project throws
// instead of adding an empty entry.
SchoolFacts facts_of(const ProjectAggregate& project) {
  SchoolFacts facts;
  std::map<QString, std::set<QString>> room_grades;
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard& card = project.lesson_cards.at(card_id);
    const int weekday = project.teaching_days.at(placement.teaching_day_id).weekday_key;
    // Every placement must lie in a bell period that has a lesson number, as the optional is
    // dereferenced unchecked.
    const int first = *project.bell_periods.at(placement.bell_period_id).lesson_number;
    for (const QString& class_id : card.all_class_ids()) {
      // A double card that starts in lesson 3 takes lessons 3 and 4. The set merges cards that
      // groups of one class have at the same time, so its size is the number of occupied lessons,
      // not of cards.
      for (int k = 0; k < card.duration_units; ++k) facts.class_lessons[class_id][weekday].insert(first + k);
      if (card.room_id) room_grades[*card.room_id].insert(project.classes.at(class_id).grade_label);
    }
    // Counting in halves keeps the sum in integers: a weekly double adds 4 and a single lesson in
    // alternate weeks adds 1.
    const int weight = card.week_mode == u"every" ? 2 : 1;  // half weeks count half
    for (const QString& teacher : card.all_teacher_ids()) facts.teacher_lessons[teacher] += weight * card.duration_units;
    facts.doubles += card.duration_units == 2;
    facts.roomless += !card.room_id.has_value();
    // Several teachers on a card mean co-teaching only when it has one class. With two or more
    // classes and at least four teachers the card is a block, so no card is counted as both.
    if (card.all_class_ids().size() == 1 && card.all_teacher_ids().size() >= 2) ++facts.co_taught;
    if (card.all_class_ids().size() >= 2 && card.all_teacher_ids().size() >= 4) ++facts.one_card_blocks;
  }
  // Turns the halves back into lessons and drops an odd half: 25 halves become 12 lessons.
  for (auto& [teacher, lessons] : facts.teacher_lessons) lessons /= 2;
  for (const auto& [room_id, grades] : room_grades) {
    // Rooms of the type "Tanterem" are left out however many grades use them; only the other room
    // types count as special.
    if (project.rooms.at(room_id).room_type != u"Tanterem" && grades.size() >= 2) facts.shared_special_rooms.insert(room_id);
  }
  const auto minutes = [](const QJsonObject& config, const char* key) {
    return clock_minute(config.value(QString::fromLatin1(key)).toString()).value();
  };
  std::map<QString, int> closed;  // class → closed lessons a week
  for (const auto& [id, rule] : project.timetable_rules) {
    EXPECT_EQ(rule.requirement_level, u"mandatory") << qPrintable(rule.name);
    facts.rule_types.insert(rule.rule_type);
    if (rule.rule_type == u"teacher_weekly_days_max") {
      // Read as a rule for a single teacher: the target list must not be empty, and only its first
      // entry is recorded.
      facts.weekly_days_max[rule.targets.teachers.front()] = rule.config.value(u"max_days_per_week").toInt();
    }
    if (rule.rule_type == u"teacher_unavailable_time") {
      const int length = minutes(rule.config, "end_time") - minutes(rule.config, "start_time");
      // Four lessons of 45 minutes are 180 minutes without breaks. With 10-minute breaks four
      // lessons span 210 minutes and count as a half day, while three span 155 and do not.
      if (!rule.targets.teachers.isEmpty() && length >= 4 * 45) ++facts.half_days;
      // The same rule type closes hours for classes too. With 45-minute lessons and 10-minute
      // breaks, n lessons span 55n − 10 minutes, so adding the missing break makes the division
      // exact: 155 minutes give 165 / 55 = 3 lessons.
      for (const QString& class_id : rule.targets.classes) closed[class_id] += (length + 10) / 55;
    }
    if (rule.rule_type == u"parallel_groups_same_time") {
      std::set<QString> classes;
      std::set<QString> teachers;
      for (const QString& group_id : rule.targets.groups) {
        for (const QString& class_id : project.groups.at(group_id).class_ids()) classes.insert(class_id);
        teachers.insert(*project.groups.at(group_id).teacher_id);
      }
      const auto groups = static_cast<std::size_t>(rule.targets.groups.size());
      // The groups of such a rule meet at the same time, so a teacher who led two of them would
      // have to be in two places. The set is then smaller than the number of groups.
      EXPECT_EQ(teachers.size(), groups) << "each group has its own teacher: " << qPrintable(rule.name);
      // The two counters exclude each other by the number of classes, and some rules fall into
      // neither, such as three groups drawn from two classes.
      if (classes.size() >= 2 && groups >= 4 && groups <= 12) ++facts.many_card_blocks;
      if (classes.size() == 1 && groups >= 2 && groups <= 3) ++facts.class_splits;
    }
  }
  // Five days of ten lessons, 0 to 9, make 50; a class with 10 closed lessons has 40 open. A class
  // without closures gets 0 from the map's default, and a class without any placed lesson gets no
  // entry at all.
  for (const auto& [class_id, days] : facts.class_lessons) facts.open_slots[class_id] = 5 * 10 - closed[class_id];
  return facts;
}

// Compares the counts of facts_of with ranges and minimums, not exact values, so the same limits
// serve every benchmark size. Only the number of classes has to match exactly.
void expect_real_school_shape(const ProjectAggregate& planted, std::size_t classes) {
  const SchoolFacts facts = facts_of(planted);
  EXPECT_EQ(planted.classes.size(), classes);
  for (const auto& [class_id, days] : facts.class_lessons) {
    int lessons = 0;
    for (const auto& [weekday, periods] : days) {
      lessons += static_cast<int>(periods.size());
      // The set is ordered, so its first element is the day's earliest lesson. It is never empty,
      // because a weekday appears only when a lesson is inserted.
      EXPECT_GE(*periods.begin(), 1) << "the zero lesson is closed: " << qPrintable(class_id);
    }
    EXPECT_GE(lessons, 30) << qPrintable(class_id);
    EXPECT_LE(lessons, 35) << qPrintable(class_id);
    EXPECT_GE(facts.open_slots.at(class_id), 35) << qPrintable(class_id);
    EXPECT_LE(facts.open_slots.at(class_id), 45) << qPrintable(class_id);
    // Tighter than the two ranges above taken together: 43 open slots with 30 lessons satisfy
    // both, yet leave 13 free and fail here.
    EXPECT_LE(facts.open_slots.at(class_id) - lessons, 12) << "few free slots: " << qPrintable(class_id);
  }
  for (const char16_t* type : {u"teacher_unavailable_time", u"teacher_weekly_days_max", u"teacher_daily_max",
                               u"teacher_daily_min", u"teacher_consecutive_max", u"class_daily_max",
                               u"class_daily_gaps_max", u"room_unavailable_time", u"parallel_groups_same_time"}) {
    EXPECT_TRUE(facts.rule_types.contains(QString::fromUtf16(type))) << QString::fromUtf16(type).toStdString();
  }
  const auto gap_rule = std::find_if(planted.timetable_rules.begin(), planted.timetable_rules.end(),
                                     [](const auto& entry) { return entry.second.rule_type == u"class_daily_gaps_max"; });
  // Has to stop the test, since the lines below dereference the iterator.
  ASSERT_NE(gap_rule, planted.timetable_rules.end());
  EXPECT_EQ(gap_rule->second.config.value(u"max_gaps_per_day").toInt(), 0);
  // The rule found must target as many classes as the school has, so the ban on gaps is not
  // limited to a part of them.
  EXPECT_EQ(gap_rule->second.targets.classes.size(), static_cast<qsizetype>(planted.classes.size()));

  EXPECT_GE(facts.many_card_blocks, 10);
  EXPECT_GE(facts.one_card_blocks, 5);
  EXPECT_GE(facts.class_splits, 10);
  EXPECT_GE(facts.co_taught, 5);
  EXPECT_GE(facts.doubles, 25);
  // At least 20 percent of the cards have no room, written with products to avoid a rounded
  // division: 760 cards need 152.
  EXPECT_GE(facts.roomless * 100, static_cast<int>(planted.lesson_cards.size()) * 20);
  EXPECT_GE(facts.shared_special_rooms.size(), 5U);
  EXPECT_GE(facts.half_days, 10);
  int three_or_four_days = 0;
  for (const auto& [teacher, days] : facts.weekly_days_max) three_or_four_days += days == 3 || days == 4;
  EXPECT_GE(three_or_four_days, 5);
  int part_timers = 0;
  // Part-timers are recognised by their load of 6 to 12 lessons a week, not by a rule or a field
  // of the teacher.
  for (const auto& [teacher, lessons] : facts.teacher_lessons) part_timers += lessons >= 6 && lessons <= 12;
  EXPECT_GE(part_timers, 4);
  // A teacher for every 8 to 15 cards (the real school: 80 teachers for 760 lessons).
  EXPECT_GE(planted.teachers.size() * 15, planted.lesson_cards.size());
  // For 760 cards the two bounds together allow 51 to 95 teachers.
  EXPECT_LE(planted.teachers.size() * 8, planted.lesson_cards.size());
}

// The school has what a real secondary school has, as promised by the default options.
TEST(TightSchoolTest, TheBenchmarkSchoolsHaveTheShapeOfARealSecondarySchool) {
  for (const auto& [school, classes] : {std::pair{&school_760(), 25U}, std::pair{&school_1400(), 44U},
                                        std::pair{&school_2100(), 66U}, std::pair{&school_2800(), 90U}}) {
    SCOPED_TRACE(classes);
    expect_real_school_shape(school->planted, classes);
  }
}

// Each option takes away what it promises, and only that.
TEST(TightSchoolTest, EachOptionTurnsOffItsOwnStructure) {
  // One option to test: its name for the trace, the change that switches it off, and the count
  // that must be positive with it and zero without it.
  struct Case {
    const char* option;
    std::function<void(TightSchoolOptions&)> turn_off;
    std::function<int(const SchoolFacts&)> measure;
  };
  // The grade_blocks case must remove both kinds of block, the one_card_block_percent case only
  // the single-card kind. The limited_days_percent case clears two percentages, so its zero holds
  // for the pair. Where a rule type is looked up, the measure is just 0 or 1.
  const std::vector<Case> cases{
      {"grade_blocks", [](TightSchoolOptions& o) { o.grade_blocks = false; },
       [](const SchoolFacts& f) { return f.many_card_blocks + f.one_card_blocks; }},
      {"one_card_block_percent", [](TightSchoolOptions& o) { o.one_card_block_percent = 0; },
       [](const SchoolFacts& f) { return f.one_card_blocks; }},
      {"class_splits", [](TightSchoolOptions& o) { o.class_splits = false; },
       [](const SchoolFacts& f) { return f.class_splits; }},
      {"co_teaching_percent", [](TightSchoolOptions& o) { o.co_teaching_percent = 0; },
       [](const SchoolFacts& f) { return f.co_taught; }},
      {"double_lessons", [](TightSchoolOptions& o) { o.double_lessons = false; },
       [](const SchoolFacts& f) { return f.doubles; }},
      {"half_day_percent", [](TightSchoolOptions& o) { o.half_day_percent = 0; },
       [](const SchoolFacts& f) { return f.half_days; }},
      {"limited_days_percent", [](TightSchoolOptions& o) { o.limited_days_percent = o.part_time_percent = 0; },
       [](const SchoolFacts& f) { return static_cast<int>(f.weekly_days_max.size()); }},
      {"no_class_gaps", [](TightSchoolOptions& o) { o.no_class_gaps = false; },
       [](const SchoolFacts& f) { return static_cast<int>(f.rule_types.contains(QStringLiteral("class_daily_gaps_max"))); }},
      {"room_closures", [](TightSchoolOptions& o) { o.room_closures = false; },
       [](const SchoolFacts& f) { return static_cast<int>(f.rule_types.contains(QStringLiteral("room_unavailable_time"))); }},
  };
  const SchoolFacts with_all = facts_of(small_school().planted);
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.option);
    // Without this, a measure that is zero even in the default school would let the case pass and
    // prove nothing.
    EXPECT_GT(entry.measure(with_all), 0);
    TightSchoolSpec spec = tight_school_small();
    spec.card_count = 195;  // reachable without any of the structures
    entry.turn_off(spec.options);
    const TightSchool school = build_tight_school(spec);
    EXPECT_EQ(entry.measure(facts_of(school.planted)), 0);
    expect_no_check_error(school.planted);
  }
}

// Without closed hours the classes may use every lesson from 0 to 9: no class is closed.
TEST(TightSchoolTest, WithoutClosedHoursNoClassIsClosed) {
  TightSchoolSpec spec = tight_school_small();
  spec.options.closed_hours = false;
  const TightSchool school = build_tight_school(spec);
  for (const auto& [id, rule] : school.planted.timetable_rules) {
    // Teachers may still have unavailable hours, and they use the same rule type, so a closed
    // class is recognised by the rule's class targets.
    EXPECT_TRUE(rule.targets.classes.isEmpty() || rule.rule_type != u"teacher_unavailable_time") << qPrintable(rule.name);
  }
  expect_no_check_error(school.planted);
}

// The teachers' daily gap limit binds the teachers whose planted days keep it, a third of them
// at least, and the planted timetable still passes the full check; by default no school has it.
TEST(TightSchoolTest, TheTeachersGapLimitBindsTheTeachersWhosePlantedDaysKeepIt) {
  // Returns pointers into the project's own rules, so the project must outlive the list.
  const auto gap_limits = [](const ProjectAggregate& project) {
    std::vector<const TimetableRule*> rules;
    for (const auto& [id, rule] : project.timetable_rules) {
      if (rule.rule_type == u"teacher_daily_gaps_max") rules.push_back(&rule);
    }
    return rules;
  };
  EXPECT_TRUE(gap_limits(small_school().planted).empty());
  EXPECT_TRUE(gap_limits(school_760().planted).empty());
  for (TightSchoolSpec spec : {tight_school_small(), tight_school_760()}) {
    SCOPED_TRACE(qPrintable(spec.key));
    spec.options.teacher_daily_gaps_max = 2;
    const TightSchool school = build_tight_school(spec);
    const std::vector<const TimetableRule*> rules = gap_limits(school.planted);
    // Stops the test unless there is exactly one rule, because front() below needs it and the
    // limit has to be the same for all its teachers.
    ASSERT_EQ(rules.size(), 1U);
    EXPECT_EQ(rules.front()->requirement_level, u"mandatory");
    EXPECT_EQ(rules.front()->config.value(QStringLiteral("max_gaps_per_day")).toInt(), 2);
    // A third without division: with 80 teachers the rule must name at least 27, as 26 × 3 = 78
    // falls short.
    EXPECT_GE(rules.front()->targets.teachers.size() * 3, school.planted.teachers.size());
    expect_no_check_error(school.planted);
  }
}

}  // namespace
}  // namespace zorvek::tight_school
