/*
 * Checks the verdicts TimetablePrinciplesEvaluator gives when one card is tried at one grid cell:
 * allowed or prohibited, the student penalty and the Hungarian reasons. The tests fill a project,
 * build the evaluator on it and ask about a card that is usually not placed itself, so the other
 * placements form the surroundings it is judged against. Further tests cover the facts behind the
 * verdicts, such as activity type, grade and waiting time after the source classes. The last one
 * shows that batch and single calls agree and that placements are read at the time of the call.
 */
#include "application/checks/timetable_principles_evaluator.h"
#include "tests/application/checks/principles_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::PrinciplesProject;
using testing::put;

// These texts are compared word for word with what the evaluator returns, so a change of wording
// there has to be repeated here. In order they say: no three lessons of a subject in a row, one PE
// lesson a day, not a lesson slot, lesson 0 forbidden, lesson 0 allowed.
const QString THREE_IN_A_ROW = QStringLiteral(
    "Három azonos tantárgyi óra nem kerülhet egymás után, kivéve kifejezetten beállított órablokkban.");
const QString SECOND_PE = QStringLiteral(
    "Testnevelésből egy osztálynak alapból naponta legfeljebb egy óra helyezhető el. Több csak kifejezetten "
    "beállított órablokkban készülhet.");
const QString NOT_A_LESSON_ROW = QStringLiteral("A célhely nem használható tanítási óraként.");
const QString ZERO_FORBIDDEN = QStringLiteral("A 0. óra csak külön, erre az órára beállított szabállyal használható.");
const QString ZERO_ALLOWED = QStringLiteral("A beállított szabály kifejezetten engedélyezi a 0. órát.");

// Copies the reasons into a plain vector so that they can be compared with the lists in the case
// tables.
std::vector<QString> reasons(const CandidatePrincipleEvaluation& evaluation) {
  return {evaluation.reasons_hu.begin(), evaluation.reasons_hu.end()};
}

TEST(TimetablePrinciples, ZeroLessonNeedsAnExplicitRuleWhateverTheProfilePolicy) {
  struct Case {
    const char* name;
    QStringList first_rule;   // allowed periods of one matching rule; empty: no rule
    QStringList second_rule;  // a second matching rule; empty: none
    bool allowed;
    std::vector<QString> reasons;
  };
  // Rules that match the same card are intersected: {l0} and {l1} share nothing, so lesson 0 stays
  // forbidden, while {l0, l1} and {l0} still share l0. An empty list here means that no rule is
  // created, not a rule that allows nothing.
  const std::vector<Case> cases = {
      {"no rule", {}, {}, false, {ZERO_FORBIDDEN}},
      {"rule lists the zero lesson", {"l0", "l1"}, {}, true, {ZERO_ALLOWED}},
      {"rule without the zero lesson", {"l1"}, {}, false, {ZERO_FORBIDDEN}},
      {"two rules without a common period", {"l0"}, {"l1"}, false, {ZERO_FORBIDDEN}},
      {"two rules sharing the zero lesson", {"l0", "l1"}, {"l0"}, true, {ZERO_ALLOWED}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PrinciplesProject school;
    school.add_zero_slot();
    // The profile policy is permissive in every case, so the refusals prove that it can't open
    // lesson 0 without a rule.
    school.project.schedule_profiles.mutable_at("p").regular_zero_period_policy = "allowed";
    school.add_group("g1", "Reggeli ügyelet");
    school.add_card("c", {.group = "g1"});
    if (!test.first_rule.isEmpty()) school.allowed_periods_rule("r1", "g1", test.first_rule);
    if (!test.second_rule.isEmpty()) school.allowed_periods_rule("r2", "g1", test.second_rule);
    const TimetablePrinciplesEvaluator evaluator(school.project);

    const CandidatePrincipleEvaluation verdict = evaluator.classify_candidate("c", school.at("d1", "l0"));
    EXPECT_EQ(verdict.allowed, test.allowed);
    EXPECT_EQ(verdict.kind, test.allowed ? "normal" : "prohibited");
    EXPECT_EQ(reasons(verdict), test.reasons);
    EXPECT_EQ(evaluator.explicit_allows_zero("c"), test.allowed);
    EXPECT_EQ(evaluator.zero_period_policy("p"), "allowed");
    // Lesson 1 is accepted even where the rules list only l0. This verdict uses the allowed
    // periods to decide on lesson 0 and does not refuse other lessons because of them.
    EXPECT_TRUE(evaluator.classify_candidate("c", school.at("d1", "l1")).allowed);
  }
}

TEST(TimetablePrinciples, TargetsThatHoldNoLessonAreProhibited) {
  PrinciplesProject school;
  put(school.project.bell_periods, BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break",
                                              .label = "Szünet", .start_time = "08:45", .end_time = "08:55",
                                              .sort_order = 1});
  // The class points to a branch that doesn't exist, so no schedule profile can be found for its
  // card.
  school.add_class("nobranch", "missing-branch");
  school.add_card("c", {});
  school.add_card("orphan", {.class_id = "nobranch"});
  const TimetablePrinciplesEvaluator evaluator(school.project);
  // Rows are counted from 0, so the row count itself is the first index past the end. It is taken
  // from the project, which keeps the case valid if the fixture gains slots.
  const int rows = static_cast<int>(profile_timetable_rows(school.project, "p").value().size());

  struct Case {
    const char* name;
    QString card;
    GridCell target;
    std::optional<QString> profile;
    QString reason;
  };
  // Bad rows, a card without a profile and an unknown profile share one message; only an unknown
  // card has its own.
  const std::vector<Case> cases = {
      {"break row", "c", school.at("d1", "br"), std::nullopt, NOT_A_LESSON_ROW},
      {"negative row", "c", {.row = -1, .column = 0}, std::nullopt, NOT_A_LESSON_ROW},
      {"row past the end", "c", {.row = rows, .column = 0}, std::nullopt, NOT_A_LESSON_ROW},
      {"card without a profile", "orphan", school.at("d1", "l1"), std::nullopt, NOT_A_LESSON_ROW},
      {"unknown profile", "c", school.at("d1", "l1"), QString("nowhere"), NOT_A_LESSON_ROW},
      {"unknown card", "ghost", school.at("d1", "l1"), std::nullopt, "Az órakártya nem található."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const CandidatePrincipleEvaluation verdict = evaluator.classify_candidate(test.card, test.target, test.profile);
    EXPECT_FALSE(verdict.allowed);
    EXPECT_EQ(verdict.kind, "prohibited");
    EXPECT_EQ(verdict.message_hu(), test.reason);
  }
  // The card that was refused for lack of a profile is accepted at the same cell once the caller
  // names one, so the profile argument replaces the lookup through the class.
  EXPECT_TRUE(evaluator.classify_candidate("orphan", school.at("d1", "l1"), QString("p")).allowed);
}

// The class has lessons of one subject on Monday; a further lesson of it is judged.
TEST(TimetablePrinciples, SubjectRunsAndPhysicalEducation) {
  struct Case {
    const char* name;
    QString subject;
    std::vector<QString> placed_slots;  // the other lessons of the subject on Monday
    QString target_slot;
    int duration;
    bool allowed;
    int penalty;
    std::vector<QString> reasons;
  };
  // A third maths lesson in a row is allowed at a cost of 12, while the same run in PE is refused
  // with no penalty. The run is found on either side of the target. One card lasting three slots
  // is no run by itself, but two slots at l1 next to a single lesson at l3 make three. When PE
  // breaks both limits, only the reason about the run is given.
  const std::vector<Case> cases = {
      {"third maths lesson in a row", "math", {"l1", "l2"}, "l3", 1, true, 12, {THREE_IN_A_ROW}},
      {"third maths lesson before two", "math", {"l2", "l3"}, "l1", 1, true, 12, {THREE_IN_A_ROW}},
      {"maths with a gap between", "math", {"l1", "l2"}, "l4", 1, true, 0, {}},
      {"maths double lesson alone", "math", {}, "l1", 3, true, 0, {}},
      {"double lesson next to a single", "math", {"l3"}, "l1", 2, true, 12, {THREE_IN_A_ROW}},
      {"third PE lesson in a row", "pe", {"l1", "l2"}, "l3", 1, false, 0, {THREE_IN_A_ROW}},
      {"second separate PE lesson", "pe", {"l1"}, "l4", 1, false, 0, {SECOND_PE}},
      {"first PE lesson of the day", "pe", {}, "l4", 1, true, 0, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PrinciplesProject school;
    for (std::size_t index = 0; index < test.placed_slots.size(); ++index) {
      const QString id = QStringLiteral("placed%1").arg(index);
      school.add_card(id, {.subject = test.subject});
      school.place(id, "d1", test.placed_slots[index]);
    }
    // This Tuesday lesson must not affect Monday. If it did, the first PE lesson of the day would
    // be refused as the second.
    school.add_card("other-day", {.subject = test.subject});
    school.place("other-day", "d2", "l5");
    school.add_card("candidate", {.subject = test.subject, .duration = test.duration});
    const TimetablePrinciplesEvaluator evaluator(school.project);

    const CandidatePrincipleEvaluation verdict = evaluator.classify_candidate("candidate", school.at("d1", test.target_slot));
    EXPECT_EQ(verdict.allowed, test.allowed);
    EXPECT_EQ(verdict.student_penalty, test.penalty);
    EXPECT_EQ(reasons(verdict), test.reasons);
  }
}

TEST(TimetablePrinciples, ParallelPartnerInTheSameSlotsIsTheSameLessonForTheClass) {
  PrinciplesProject school;
  school.add_parallel_pe_pair();
  school.place("girls", "d1", "l2");
  // A group lesson outside any parallel unit concerns only part of the class.
  school.add_group("g3", "Szakkör");
  // At l3 this card would complete a run with the maths lessons at l4 and l5. It must cost
  // nothing, because a group lesson outside a parallel unit is not a core lesson of the class.
  school.add_card("loose", {.subject = "math", .group = "g3"});
  school.add_card("math1", {.subject = "math"});
  school.add_card("math2", {.subject = "math"});
  school.place("math1", "d1", "l4");
  school.place("math2", "d1", "l5");
  const TimetablePrinciplesEvaluator evaluator(school.project);

  EXPECT_TRUE(evaluator.is_student_core_lesson("boys"));
  EXPECT_FALSE(evaluator.is_student_core_lesson("loose"));
  // The girls' lesson already occupies l2. The boys may join it there, since the class then still
  // has one PE lesson that day, but at l4 theirs would be a second one.
  EXPECT_TRUE(evaluator.classify_candidate("boys", school.at("d1", "l2")).allowed);
  const CandidatePrincipleEvaluation elsewhere = evaluator.classify_candidate("boys", school.at("d1", "l4"));
  EXPECT_FALSE(elsewhere.allowed);
  EXPECT_EQ(elsewhere.message_hu(), SECOND_PE);
  const CandidatePrincipleEvaluation loose = evaluator.classify_candidate("loose", school.at("d1", "l3"));
  EXPECT_TRUE(loose.allowed);
  EXPECT_EQ(loose.student_penalty, 0);
}

TEST(TimetablePrinciples, LatestLessonByGradeAndAfternoonStartOfActivities) {
  PrinciplesProject school;
  // The cases below reach l9 and l10, so those slots must exist first.
  school.add_lessons_up_to(10);
  school.project.schedule_profiles.mutable_at("p").afternoon_start_period_id = "l6";
  // The grade is taken from the class: "5.A" gives 5. For k2 both name and code are set to texts
  // without a grade number, so that neither can supply one.
  school.project.classes.mutable_at("k1").name = "5.A";
  school.add_class("k2");
  school.project.classes.mutable_at("k2").name = "Kis csoport";  // no recognisable grade
  school.project.classes.mutable_at("k2").code = "KCS";
  school.add_card("grade5", {.class_id = "k1"});
  school.add_card("ungraded", {.class_id = "k2"});
  put(school.project.lesson_structures, LessonStructure{.id = "club", .display_name = "Szakkör", .mode = "custom",
                                                        .required_weekly_weight_half_units = 2,
                                                        .template_code = "club"});
  school.add_card("club", {.class_id = "k1"});
  put(school.project.lesson_structure_occurrences,
      LessonStructureOccurrence{.id = "o1", .structure_id = "club", .lesson_card_id = "club", .duration_units = 1,
                                .weekly_weight_half_units = 2});
  const TimetablePrinciplesEvaluator evaluator(school.project);

  struct Case {
    QString card;
    QString slot;
    int penalty;
    QString message;
  };
  // The penalty is the distance past the recommended last lesson. Grade 5 should end by lesson 7,
  // so l9 costs 9 - 7 = 2; without a grade the limit is 9, so l10 costs 1. The club card belongs
  // to the same class but pays nothing at l9. It is measured against the afternoon start at l6
  // instead, so l5 costs 1. All of these stay allowed.
  const std::vector<Case> cases = {
      {"grade5", "l7", 0, ""},
      {"grade5", "l9", 2, "Az óra az ajánlott legkésőbbi 7. óra utánra kerül."},
      {"ungraded", "l9", 0, ""},
      {"ungraded", "l10", 1, "Az óra az ajánlott legkésőbbi 9. óra utánra kerül."},
      {"club", "l9", 0, ""},
      {"club", "l5", 1, "A délutáni foglalkozás a profil délutáni időszaka előtt kezdődne."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(qPrintable(test.card + " " + test.slot));
    const CandidatePrincipleEvaluation verdict = evaluator.classify_candidate(test.card, school.at("d3", test.slot));
    EXPECT_TRUE(verdict.allowed);
    EXPECT_EQ(verdict.student_penalty, test.penalty);
    EXPECT_EQ(verdict.message_hu(), test.message);
  }
  EXPECT_EQ(evaluator.activity_type("club"), "club");
  EXPECT_FALSE(evaluator.is_regular_lesson("club"));
  EXPECT_FALSE(evaluator.is_student_core_lesson("club"));
  EXPECT_EQ(evaluator.card_grade("grade5"), 5);
}

TEST(TimetablePrinciples, ActivityTypesFromStructuresAndStudyHallNames) {
  struct Case {
    const char* name;
    QString group_name;                // empty: a class lesson
    std::vector<QString> templates;    // of its occurrences, in sort order
    QString type;
  };
  // Templates fall into two kinds. Among ordinary ones such as block and parallel the first
  // decides, but a special one such as elective, club or remedial overrides them, and the last
  // special one wins. A study hall recognised by its group name keeps after_school when it meets
  // an ordinary template.
  const std::vector<Case> cases = {
      {"plain lesson", "", {}, "normal"},
      {"first ordinary template decides", "", {"block", "parallel"}, "block"},
      {"special template wins", "", {"block", "elective"}, "elective"},
      {"last special template wins", "", {"club", "remedial"}, "remedial"},
      {"study hall by name", "Napközi", {}, "after_school"},
      {"study hall keeps its type over an ordinary template", "Napközi", {"normal"}, "after_school"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PrinciplesProject school;
    // Stays empty for a class lesson, so the card is created without a group.
    std::optional<QString> group;
    if (!test.group_name.isEmpty()) {
      school.add_group("g", test.group_name);
      group = "g";
    }
    school.add_card("c", {.group = group});
    // The index doubles as the sort order, which is what gives "first" and "last" in the case
    // names their meaning.
    for (std::size_t index = 0; index < test.templates.size(); ++index) {
      const QString structure = QStringLiteral("s%1").arg(index);
      put(school.project.lesson_structures, LessonStructure{.id = structure, .display_name = structure, .mode = "custom",
                                                            .required_weekly_weight_half_units = 2,
                                                            .template_code = test.templates[index]});
      put(school.project.lesson_structure_occurrences,
          LessonStructureOccurrence{.id = "o" + structure, .structure_id = structure, .lesson_card_id = "c",
                                    .sort_order = static_cast<int>(index), .duration_units = 1,
                                    .weekly_weight_half_units = 2});
    }
    const TimetablePrinciplesEvaluator evaluator(school.project);
    EXPECT_EQ(evaluator.activity_type("c"), test.type);
  }
}

// Source-class lessons end at 12:45; the following slots start at 12:50, 13:45 and 14:40.
class AfterSourceWaiting : public ::testing::Test {
 protected:
  AfterSourceWaiting() {
    // The fixture's own periods are dropped, because the waiting time depends on exact clock times
    // and on which slot follows which.
    school.project.bell_periods.clear();
    const std::vector<std::pair<QString, QString>> times = {{"08:00", "08:45"}, {"08:55", "09:40"}, {"09:50", "10:35"},
                                                            {"10:45", "11:30"}, {"11:40", "12:45"}, {"12:50", "13:35"},
                                                            {"13:45", "14:30"}, {"14:40", "15:25"}};
    for (std::size_t index = 0; index < times.size(); ++index) {
      const int number = static_cast<int>(index) + 1;
      put(school.project.bell_periods,
          BellPeriod{.id = QStringLiteral("l%1").arg(number), .schedule_profile_id = "p", .slot_type = "lesson",
                     .lesson_number = number, .timetable_row = number, .label = "óra",
                     .start_time = times[index].first, .end_time = times[index].second, .sort_order = number});
    }
    school.add_class("k2");
    school.add_group("napkozi", "Napközi", {"k1", "k2"});
    school.add_card("study", {.subject = "art", .group = "napkozi"});
    // Both source classes have a lesson at l2, and k1 alone goes on until the end of l5. The later
    // end counts for the whole group, so the study hall can start at l6 at the earliest.
    for (const QString& class_id : {QString("k1"), QString("k2")}) {
      school.add_card("early-" + class_id, {.class_id = class_id});
      school.place("early-" + class_id, "d1", "l2");
    }
    school.add_card("late-k1", {.class_id = "k1", .subject = "art"});
    school.place("late-k1", "d1", "l5");
  }

  PrinciplesProject school;
};

TEST_F(AfterSourceWaiting, CountsTheSlotsAfterTheFirstPermittedOnePlusTheBuffer) {
  school.add_rule("after", "group_placement_policy", {.groups = {"napkozi"}}, "mandatory",
                  {{"mode", "after_source_classes"}, {"buffer_periods", 1}});
  const TimetablePrinciplesEvaluator evaluator(school.project);
  // The first permitted slot is l6, and a buffer of one moves the start of counting to l7. So l8
  // waits 1 and l7 waits 0. A target before that point, such as l3, gives 0 and not a negative
  // number.
  EXPECT_EQ(evaluator.after_source_waiting_slots("study", school.at("d1", "l8")), 1);
  EXPECT_EQ(evaluator.after_source_waiting_slots("study", school.at("d1", "l7")), 0);
  EXPECT_EQ(evaluator.after_source_waiting_slots("study", school.at("d1", "l3")), 0);
  // No source-class lesson on Tuesday: nothing to measure.
  EXPECT_EQ(evaluator.after_source_waiting_slots("study", school.at("d2", "l8")), 0);
  // A card outside the group named in the rule is not measured, however late its target is.
  EXPECT_EQ(evaluator.after_source_waiting_slots("early-k1", school.at("d1", "l8")), 0);
}

TEST_F(AfterSourceWaiting, StudyHallDefaultHasNoBufferAndNeedsEverySourceClass) {
  {
    // No rule is added here, yet the card is still measured because its group is a study hall.
    // Without a buffer counting starts at l6, so l8 waits 2 instead of 1.
    const TimetablePrinciplesEvaluator evaluator(school.project);
    EXPECT_EQ(evaluator.after_source_waiting_slots("study", school.at("d1", "l8")), 2);
  }
  // Placements are keyed by card id. Removing this one leaves k2 without a lesson that day, and
  // although k1 still ends at l5, the wait drops to 0 because every source class needs a lesson.
  school.project.placements.erase("early-k2");
  const TimetablePrinciplesEvaluator evaluator(school.project);
  EXPECT_EQ(evaluator.after_source_waiting_slots("study", school.at("d1", "l8")), 0);
}

TEST(TimetablePrinciples, BatchClassificationMatchesSingleTargetsAndReadsCurrentPlacements) {
  PrinciplesProject school;
  school.add_card("m1", {});
  school.add_card("m2", {});
  school.add_card("candidate", {});
  school.place("m1", "d1", "l1");
  const TimetablePrinciplesEvaluator evaluator(school.project);
  // Placements move after construction, as they do during a planning run.
  school.place("m2", "d1", "l2");

  std::vector<GridCell> targets;
  // Rows start at -1 so that the comparison also covers cells outside the grid, and all five days
  // are included. That makes 5 * 8 = 40 targets.
  for (int column = 0; column < 5; ++column) {
    for (int row = -1; row <= 6; ++row) targets.push_back({.row = row, .column = column});
  }
  const auto verdicts = evaluator.classify_candidates("candidate", targets);
  // The loop below indexes both lists together, so a size mismatch has to stop the test here.
  ASSERT_EQ(verdicts.size(), targets.size());
  for (std::size_t index = 0; index < targets.size(); ++index) {
    // The results keep the order of the targets, so a caller can match them by position as well as
    // by cell.
    EXPECT_EQ(verdicts[index].first, targets[index]);
    EXPECT_EQ(verdicts[index].second, evaluator.classify_candidate("candidate", targets[index]));
  }
  // The 12 appears only if m2 is seen: m1 at l1, m2 at l2 and the candidate at l3 make three in a
  // row. An evaluator that had copied the placements when it was built would know m1 alone and
  // return 0.
  EXPECT_EQ(evaluator.classify_candidate("candidate", school.at("d1", "l3")).student_penalty, 12);
}

}  // namespace
}  // namespace zorvek
