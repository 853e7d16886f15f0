/*
 * Checks how a whole timetable is turned into numbers by
 * TimetablePrinciplesEvaluator::plan_quality, and how those numbers are ordered by
 * lexicographic_key. Most tests are tables: each case builds a fresh project, places its cards,
 * takes the quality through quality_of and compares the measures under test. Cards, settings and
 * placements go in before the quality is taken. Counts are kept per week, so a lesson held every
 * week weighs twice as much as one held in week A only. The last test works on hand-filled
 * qualities, where a smaller key means a better plan.
 */
#include "application/checks/timetable_principles_evaluator.h"
#include "tests/application/checks/principles_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zorvek {
namespace {

using testing::PrinciplesProject;
using testing::put;

TimetablePlanQuality quality_of(const ProjectAggregate& project) {
  return TimetablePrinciplesEvaluator(project).plan_quality(project.placements);
}

// The whole-number measures by name, for comparing two qualities field by field.
std::map<std::string, int> measures(const TimetablePlanQuality& quality) {
  // A measure left out of this map is invisible to changed_measures. The plain counts, such as gap
  // days and room changes, the maximum penalty and the per-target lists are not in it, so tests
  // that care about those read the fields directly.
  return {{"principle_mandatory_violations", quality.principle_mandatory_violations},
          {"unplaced_required_lessons", quality.unplaced_required_lessons},
          {"broken_compound_units", quality.broken_compound_units},
          {"class_gaps", quality.class_gaps},
          {"leading_empty_class_periods", quality.leading_empty_class_periods},
          {"overlong_class_days", quality.overlong_class_days},
          {"same_subject_clustering", quality.same_subject_clustering},
          {"weekly_imbalance", quality.weekly_imbalance},
          {"teacher_gaps", quality.teacher_gaps},
          {"student_penalty", quality.student_penalty},
          {"teacher_penalty", quality.teacher_penalty},
          {"room_travel_penalty", quality.room_travel_penalty},
          {"recommended_penalty", quality.recommended_penalty}};
}

std::map<std::string, int> changed_measures(const TimetablePlanQuality& before, const TimetablePlanQuality& after) {
  std::map<std::string, int> changed;
  const auto old_values = measures(before);
  for (const auto& [name, value] : measures(after)) {
    // Stores the difference rather than the new value, so an expected map reads as what was added.
    // Both maps come from the same function and share their keys, so at() finds each name.
    if (value != old_values.at(name)) changed[name] = value - old_values.at(name);
  }
  return changed;
}

TEST(TimetablePlanQuality, OnlyCardsThatTakePartInPlanningAreRequired) {
  PrinciplesProject school;
  school.add_card("c1", {});
  school.add_card("c2", {});
  school.add_card("kept-out", {}).planning_enabled = false;
  put(school.project.bell_periods, BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break",
                                              .label = "Szünet", .start_time = "08:45", .end_time = "08:55"});
  const TimetablePrinciplesEvaluator evaluator(school.project);

  // Three cards exist, but the one with planning switched off isn't required, which leaves 2.
  // Comparing the whole struct also proves that no other measure was charged.
  EXPECT_EQ(evaluator.plan_quality({}), TimetablePlanQuality{.unplaced_required_lessons = 2});
  // A placement on a break is left out of every measure but still counts as placed.
  OrderedMap<QString, Placement> on_break;
  on_break.insert_or_assign("c1", Placement{.id = "x", .lesson_card_id = "c1", .teaching_day_id = "d1",
                                            .bell_period_id = "br"});
  EXPECT_EQ(evaluator.plan_quality(on_break), TimetablePlanQuality{.unplaced_required_lessons = 1});
  // Entries for cards that are not in the project place nothing.
  OrderedMap<QString, Placement> stranger = on_break;
  stranger.insert_or_assign("ghost", Placement{.id = "y", .lesson_card_id = "ghost", .teaching_day_id = "d1",
                                               .bell_period_id = "l1"});
  EXPECT_EQ(evaluator.plan_quality(stranger).unplaced_required_lessons, 1);
}

TEST(TimetablePlanQuality, ClassDayGapsAndLateStarts) {
  struct Case {
    const char* name;
    QString week_mode;
    std::vector<QString> slot_ids;
    QString strength;
    int gap_periods, gap_days, class_gaps, leading, late_starts;
  };
  // With slots l2, l3 and l5, the hole at l4 is one gap and the empty l1 is one late start. Strong
  // multiplies each by 3, normal by 1 and off by 0, while the plain counts stay the same. Lessons
  // held every week double both the counts and the weighted value: 2 gaps * 3 = 6.
  const std::vector<Case> cases = {
      {"gap in week A", "A", {"l1", "l2", "l4"}, "strong", 1, 1, 3, 0, 0},
      {"gap and late start", "A", {"l2", "l3", "l5"}, "strong", 1, 1, 3, 3, 1},
      {"every week counts twice", "every", {"l1", "l2", "l4"}, "strong", 2, 2, 6, 0, 0},
      {"normal strength", "A", {"l2", "l3", "l5"}, "normal", 1, 1, 1, 1, 1},
      {"off keeps the counts", "A", {"l2", "l3", "l5"}, "off", 1, 1, 0, 0, 1},
      {"zero lesson does not make lesson 1 late", "A", {"l1"}, "strong", 0, 0, 0, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PrinciplesProject school;
    // The profile has a lesson 0 in every case, so the last case shows that a day starting with l1
    // is not charged for leaving that slot empty.
    school.add_zero_slot();
    school.project.schedule_profiles.mutable_at("p").student_gap_strength = test.strength;
    for (std::size_t index = 0; index < test.slot_ids.size(); ++index) {
      const QString id = QStringLiteral("c%1").arg(index);
      // A separate subject and teacher for each card keeps subject clustering out of the picture
      // and leaves every teacher with a single lesson, which is why teacher_gaps has to be 0.
      school.add_subject("s" + id);
      school.add_card(id, {.teacher = id, .subject = "s" + id, .week_mode = test.week_mode});
      school.place(id, "d1", test.slot_ids[index]);
    }
    const TimetablePlanQuality quality = quality_of(school.project);
    EXPECT_EQ(quality.class_gap_period_count, test.gap_periods);
    EXPECT_EQ(quality.class_gap_day_count, test.gap_days);
    EXPECT_EQ(quality.class_gaps, test.class_gaps);
    EXPECT_EQ(quality.leading_empty_class_periods, test.leading);
    EXPECT_EQ(quality.late_start_day_count, test.late_starts);
    EXPECT_EQ(quality.teacher_gaps, 0);
  }
}

TEST(TimetablePlanQuality, WeeklyImbalanceOfDailyLoads) {
  struct Case {
    std::vector<int> loads;  // Monday to Friday
    int active_days;
    int imbalance;
  };
  // In the rows with five active days, the difference between the fullest and the emptiest day
  // decides the result: 1 gives 0, 2 gives 10, 3 gives 120 and 4 gives 230. The last row repeats
  // the loads of the second with only Monday active, and a single day has nothing to be uneven
  // against.
  const std::vector<Case> cases = {
      {{6, 6, 4, 5, 6}, 5, 10}, {{7, 4, 6, 6, 6}, 5, 120}, {{5, 5, 4, 5, 5}, 5, 0}, {{7, 3, 6, 6, 6}, 5, 230},
      {{7, 4, 6, 6, 6}, 1, 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.imbalance);
    PrinciplesProject school;
    // The heaviest day holds seven lessons, so the slots up to l7 must exist before cards are
    // placed in them.
    school.add_lessons_up_to(7);
    for (int day = test.active_days + 1; day <= 5; ++day) {
      school.project.teaching_days.mutable_at(QStringLiteral("d%1").arg(day)).active = false;
    }
    // Cards are placed on all five days, including those just switched off, so the one-day case
    // shows that loads on inactive days are ignored.
    for (int day = 1; day <= 5; ++day) {
      for (int lesson = 1; lesson <= test.loads[static_cast<std::size_t>(day - 1)]; ++lesson) {
        const QString id = QStringLiteral("c%1-%2").arg(day).arg(lesson);
        school.add_card(id, {.week_mode = "A"});
        school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
      }
    }
    const TimetablePlanQuality quality = quality_of(school.project);
    EXPECT_EQ(quality.weekly_imbalance, test.imbalance);
  }
}

// Five weekly maths lessons over five days allow one a day: two on Monday crowd the day.
TEST(TimetablePlanQuality, SameSubjectClusteringAboveTheDailyCap) {
  struct Case {
    const char* name;
    QString week_mode;
    QString second_monday_slot;
    QString strength;
    int clustering;
  };
  // The second Monday lesson costs 3 for going over the cap, and sitting right next to the first
  // adds 4, making 7. Strong triples that to 21, off cancels it, and lessons in both weeks double
  // the 3 to 6.
  const std::vector<Case> cases = {
      {"apart", "A", "l3", "normal", 3},
      {"adjacent", "A", "l2", "normal", 7},
      {"adjacent, strong", "A", "l2", "strong", 21},
      {"apart in both weeks", "every", "l3", "normal", 6},
      {"off", "A", "l2", "off", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PrinciplesProject school;
    school.project.schedule_profiles.mutable_at("p").weekly_distribution_strength = test.strength;
    const std::vector<std::pair<QString, QString>> lessons = {
        {"d1", "l1"}, {"d1", test.second_monday_slot}, {"d2", "l1"}, {"d3", "l1"}, {"d4", "l1"}};
    for (std::size_t index = 0; index < lessons.size(); ++index) {
      const QString id = QStringLiteral("m%1").arg(index);
      school.add_card(id, {.week_mode = test.week_mode});
      school.place(id, lessons[index].first, lessons[index].second);
    }
    EXPECT_EQ(quality_of(school.project).same_subject_clustering, test.clustering);
  }
}

TEST(TimetablePlanQuality, SeparatePhysicalEducationLessonsOfADayAreMandatoryViolations) {
  PrinciplesProject separate;
  separate.add_card("pe1", {.subject = "pe"});
  separate.add_card("pe2", {.subject = "pe"});
  separate.place("pe1", "d1", "l1");
  separate.place("pe2", "d1", "l4");
  // Each placement is refused, and the class day counts once in week A and once in week B.
  EXPECT_EQ(quality_of(separate.project).principle_mandatory_violations, 4);

  // Both halves of a parallel pair in the same slot are one lesson for the class, so neither the
  // placements nor the class day is charged.
  PrinciplesProject parallel;
  parallel.add_parallel_pe_pair();
  parallel.place("boys", "d1", "l1");
  parallel.place("girls", "d1", "l1");
  EXPECT_EQ(quality_of(parallel.project).principle_mandatory_violations, 0);
}

TEST(TimetablePlanQuality, RoomChangesBetweenTheLessonsOfAClassDay) {
  struct Case {
    const char* name;
    QString week_mode;
    std::vector<std::pair<QString, std::optional<QString>>> lessons;  // slot, room
    int changes;
  };
  // A change is counted between successive lessons that have a room. A lesson without one is
  // skipped, so r1, none, r1 compares r1 with r1 and gives 0. Two rooms in the same slot still
  // count as one change, and holding the lessons every week turns 2 changes into 4.
  const std::vector<Case> cases = {
      {"R1 R2 R1", "A", {{"l1", "r1"}, {"l2", "r2"}, {"l3", "r1"}}, 2},
      {"a lesson without a room between", "A", {{"l1", "r1"}, {"l2", std::nullopt}, {"l3", "r1"}}, 0},
      {"every week", "every", {{"l1", "r1"}, {"l2", "r2"}, {"l3", "r1"}}, 4},
      {"two rooms at the same time", "A", {{"l1", "r1"}, {"l1", "r2"}}, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PrinciplesProject school;
    for (std::size_t index = 0; index < test.lessons.size(); ++index) {
      const QString id = QStringLiteral("c%1").arg(index);
      // Cards of one case may share a slot, so each gets its own teacher and subject.
      school.add_subject("s" + id);
      school.add_card(id, {.teacher = id, .room = test.lessons[index].second, .subject = "s" + id,
                           .week_mode = test.week_mode});
      school.place(id, "d1", test.lessons[index].first);
    }
    const TimetablePlanQuality quality = quality_of(school.project);
    EXPECT_EQ(quality.room_change_count, test.changes);
    EXPECT_EQ(quality.room_travel_penalty, test.changes);
  }
}

TEST(TimetablePlanQuality, ALessonOfTwoClassesCountsForBoth) {
  PrinciplesProject school;
  school.add_class("k2");
  // The shared lesson opens Monday for both classes, but only k1 has another one at l3. The empty
  // l2 is therefore a gap for k1 alone, which makes its charge the larger of the two.
  school.add_card("shared", {.week_mode = "A"}).set_classes({"k1", "k2"});
  school.add_card("k1-late", {.teacher = "t2", .subject = "art", .week_mode = "A"});
  school.place("shared", "d1", "l1");
  school.place("k1-late", "d1", "l3");
  const TimetablePlanQuality quality = quality_of(school.project);
  EXPECT_EQ(quality.class_gap_day_count, 1);
  const std::vector<std::pair<QString, int>> charges = quality.student_target_penalties;
  ASSERT_EQ(charges.size(), 2u);
  EXPECT_EQ(charges[0].first, "k1");
  EXPECT_EQ(charges[1].first, "k2");
  EXPECT_GT(charges[0].second, charges[1].second);
  EXPECT_EQ(quality.maximum_student_penalty, charges[0].second);
  // The minimax list holds the charges of both classes with the largest first, so its head equals
  // the maximum penalty.
  EXPECT_EQ(quality.student_minimax_penalty, (std::vector<int>{charges[0].second, charges[1].second}));
}

TEST(TimetablePlanQuality, PreviewWarningsJoinTheMeasureTheyAreAbout) {
  PrinciplesProject school;
  school.add_card("c1", {});
  school.place("c1", "d1", "l1");
  const TimetablePrinciplesEvaluator evaluator(school.project);
  const TimetablePlanQuality baseline = evaluator.plan_quality(school.project.placements);

  using Changes = std::map<std::string, int>;
  // Each check type feeds one measure and, where the case lists it, the matching student or
  // teacher total. The room and latest-period warnings reach neither total. Since the whole map is
  // compared, a change in any other listed measure fails the case as well.
  const std::vector<std::pair<QString, Changes>> cases = {
      {"teacher_daily_gaps_max", {{"teacher_gaps", 5}, {"teacher_penalty", 5}}},
      {"daily_load_balance", {{"overlong_class_days", 5}, {"student_penalty", 5}}},
      {"isolated_late_lesson", {{"overlong_class_days", 5}, {"student_penalty", 5}}},
      {"late_start_days_max", {{"leading_empty_class_periods", 5}, {"student_penalty", 5}}},
      {"weekly_distribution", {{"weekly_imbalance", 5}, {"student_penalty", 5}}},
      {"subject_time_window", {{"same_subject_clustering", 5}, {"student_penalty", 5}}},
      {"class_daily_gaps_max", {{"class_gaps", 5}, {"student_penalty", 5}}},
      {"student_gap_limit", {{"class_gaps", 5}, {"student_penalty", 5}}},
      {"room_unavailable_time", {{"room_travel_penalty", 5}}},
      {"target_latest_period", {{"recommended_penalty", 5}}},
  };
  for (const auto& [check_type, expected] : cases) {
    SCOPED_TRACE(qPrintable(check_type));
    // The unknown card "ghost" must neither fail the call nor add a second charge: the measures
    // rise by 5, not by 10.
    const std::vector<CheckIssue> warnings = {
        {.check_type = check_type, .severity = "warning", .lesson_card_ids = {"c1", "ghost"}, .quality_penalty = 5}};
    const TimetablePlanQuality quality = evaluator.plan_quality(school.project.placements, warnings);
    EXPECT_EQ(changed_measures(baseline, quality), expected);
  }

  const std::vector<CheckIssue> teacher_warning = {
      {.check_type = "teacher_daily_gaps_max", .lesson_card_ids = {"c1"}, .quality_penalty = 5}};
  // The same 5 points are also booked to a person or class found through the card: teacher t1 for
  // a teacher warning, class k1 for a student one.
  EXPECT_EQ(evaluator.plan_quality(school.project.placements, teacher_warning).teacher_target_penalties,
            (std::vector<std::pair<QString, int>>{{"t1", 5}}));
  const std::vector<CheckIssue> class_warning = {
      {.check_type = "student_gap_limit", .lesson_card_ids = {"c1"}, .quality_penalty = 5}};
  EXPECT_EQ(evaluator.plan_quality(school.project.placements, class_warning).student_target_penalties,
            (std::vector<std::pair<QString, int>>{{"k1", 5}}));
  // A warning that sets no quality penalty must leave the whole quality untouched, including the
  // per-target lists.
  const std::vector<CheckIssue> without_penalty = {{.check_type = "teacher_daily_gaps_max", .lesson_card_ids = {"c1"}}};
  EXPECT_EQ(evaluator.plan_quality(school.project.placements, without_penalty), baseline);
}

TEST(TimetablePlanQuality, CompoundUnitsPlacedApartOrInPartAreBroken) {
  struct Case {
    const char* name;
    std::optional<std::pair<QString, QString>> first;  // day, slot
    std::optional<std::pair<QString, QString>> second;
    int broken;
  };
  // The second lesson has to start in the slot straight after the first on the same day. Slot l4
  // on d2 fails although its number follows l3. A unit counts once however it is broken, and one
  // with nothing placed is not broken at all.
  const std::vector<Case> cases = {
      {"follower right after", {{"d1", "l3"}}, {{"d1", "l4"}}, 0},
      {"a slot between", {{"d1", "l3"}}, {{"d1", "l5"}}, 1},
      {"another day", {{"d1", "l3"}}, {{"d2", "l4"}}, 1},
      {"only the first placed", {{"d1", "l3"}}, std::nullopt, 1},
      {"none placed", std::nullopt, std::nullopt, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PrinciplesProject school;
    school.add_card("first", {});
    school.add_card("second", {.teacher = "t2", .subject = "art"});
    // The rule is what ties the two cards into a unit; they have different teachers and subjects
    // and share nothing else that this test sets.
    school.add_rule("follows", "lesson_relation", {}, "mandatory",
                    {{"relation", "immediately_follows"}, {"first_card_ids", QJsonArray{"first"}},
                     {"second_card_ids", QJsonArray{"second"}}});
    if (test.first) school.place("first", test.first->first, test.first->second);
    if (test.second) school.place("second", test.second->first, test.second->second);
    EXPECT_EQ(quality_of(school.project).broken_compound_units, test.broken);
  }
}

TEST(TimetablePlanQuality, KeyRanksMandatoryFirstAndImbalanceBeforeOverlongDays) {
  // Imbalance is compared before overlong days, so 50 overlong days with no imbalance still rank
  // ahead of 1 overlong day with an imbalance of 10. Designated initialisers must follow the
  // declaration order of the struct, here and below.
  const TimetablePlanQuality imbalanced{.overlong_class_days = 1, .weekly_imbalance = 10};
  const TimetablePlanQuality overlong{.overlong_class_days = 50, .weekly_imbalance = 0};
  EXPECT_LT(overlong.lexicographic_key(), imbalanced.lexicographic_key());

  // No amount of gaps or room travel outweighs one unplaced lesson, and one mandatory violation
  // reported by the preview outweighs the unplaced lesson in turn.
  const TimetablePlanQuality unplaced{.unplaced_required_lessons = 1};
  const TimetablePlanQuality gappy{.class_gaps = 300, .teacher_gaps = 300, .room_travel_penalty = 300};
  EXPECT_LT(gappy.lexicographic_key(), unplaced.lexicographic_key());
  EXPECT_LT(unplaced.lexicographic_key(), gappy.lexicographic_key({.preview_mandatory_violations = 1}));

  // Totals take no part; the caller's change counts and tie-break decide between equals.
  const TimetablePlanQuality heavy{.student_penalty = 900, .recommended_penalty = 900};
  EXPECT_EQ(heavy.lexicographic_key(), TimetablePlanQuality{}.lexicographic_key());
  EXPECT_LT(heavy.lexicographic_key({.unnecessary_changes = {1}}), heavy.lexicographic_key({.unnecessary_changes = {2}}));
  EXPECT_LT(heavy.lexicographic_key({.stable_tie_break = {"a:d1:l1:"}}),
            heavy.lexicographic_key({.stable_tie_break = {"a:d1:l2:"}}));
  // The preview's violation is added to the plan's own, so the first entry is 2 + 1 = 3. Broken
  // units stand third, leading empty periods fifth and imbalance sixth. Distinct values make a
  // swapped position show up, and reordering the key has to be matched here.
  const PlanQualityKey key = TimetablePlanQuality{.principle_mandatory_violations = 2, .broken_compound_units = 3,
                                                  .leading_empty_class_periods = 4, .weekly_imbalance = 5}
                                 .lexicographic_key({.preview_mandatory_violations = 1});
  EXPECT_EQ(key.measures, (std::array<int, 10>{3, 0, 3, 0, 4, 5, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace zorvek
