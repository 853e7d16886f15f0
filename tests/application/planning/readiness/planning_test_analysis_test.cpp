/*
 * Checks analyze_planning_test, the test run before planning that sorts what it finds into levels
 * from green to red. The helpers build schools in which exactly one thing is scarce: the slots of
 * a teacher, the places for certain lessons, or a room. The tests then check which of the stages
 * reports it: capacity, matching, rooms, locks or the optional exact resource test. Findings are
 * looked up by their Hungarian title or category, so changing a text in the analysis also affects
 * how these tests find their results. Texts, levels, order and card ids are all part of what is
 * checked.
 */
#include "application/planning/readiness/planning_test_analysis.h"

#include "application/planning/workspace/batch_records.h"

#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using testing::CheckProject;

// Returns copies of the findings, not pointers, so it can be called on a temporary report and the
// result used afterwards. An empty result means that no finding has the title.
std::vector<PlanningTestFinding> titled(const PlanningTestReport& report, const QString& title) {
  std::vector<PlanningTestFinding> found;
  for (const PlanningTestFinding& finding : report.findings) {
    if (finding.title_hu == title) found.push_back(finding);
  }
  return found;
}

// The check school reduced to Monday with the given number of 20-minute lessons every 25
// minutes from 06:00, so that a teacher's weekly capacity is exactly that number.
void monday_with_slots(CheckProject& school, int slot_count) {
  for (int day = 2; day <= 5; ++day) school.project.teaching_days.mutable_at(QStringLiteral("d%1").arg(day)).active = false;
  for (int lesson = 1; lesson <= 6; ++lesson) school.project.bell_periods.erase(QStringLiteral("l%1").arg(lesson));
  for (int lesson = 1; lesson <= slot_count; ++lesson) {
    // Lesson 1 starts at minute 360 and ends at 380, that is 06:00 to 06:20, and lesson 2 starts
    // at 06:25. Even the 39 slots of the largest case fit into the day: the last one starts at 360
    // + 38 * 25 = 1310, which is 21:50, and ends at 22:10.
    const int start = 6 * 60 + (lesson - 1) * 25;
    school.add_lesson_slot(QStringLiteral("s%1").arg(lesson, 2, 10, QChar(u'0')), lesson, start, start + 20);
  }
}

// Monday's only slot, and two lessons of other classes and teachers that both need room r1.
void two_lessons_sharing_a_room_in_the_only_slot(CheckProject& school) {
  // With one slot, each teacher and each class has exactly one lesson to place, which fits. Only
  // the common room r1 keeps the two lessons from being held at the same time, so no check that
  // looks at one teacher or class alone can find the conflict.
  monday_with_slots(school, 1);
  school.add_class("k2");
  school.add_card("first", {.teacher = "t1", .class_id = "k1", .room = "r1"});
  school.add_card("second", {.teacher = "t2", .class_id = "k2", .room = "r1"});
}

// Lessons of teacher t1 that add up to `required` slots a week, each in a class of its own so
// that no class is tight; one of them is a double lesson, which the matching test leaves to
// the capacity test. Each has the teacher's room, so that only the time is tight.
void teacher_load(CheckProject& school, int required) {
  school.add_class("dbl");
  school.add_card("double", {.class_id = "dbl", .room = "r1", .duration = 2});
  // The double lesson already takes two slots, so required - 2 single ones are added. For 12 slots
  // that makes 10 single cards and the double one: 11 cards, one fewer than the slots. The count
  // must be at least 2, since the double lesson is added in any case.
  for (int index = 0; index < required - 2; ++index) {
    const QString id = QStringLiteral("c%1").arg(index, 2, 10, QChar(u'0'));
    school.add_class("k" + id);
    school.add_card(id, {.class_id = "k" + id, .room = "r1"});
  }
}

TEST(PlanningTestAnalysisTest, TheSlackOfATeachersWeekDecidesBetweenNothingAYellowAndARedFinding) {
  struct Case {
    int required;
    int available;
    PlanningTestLevel level;
    const char* title;  // of the teacher's capacity finding; null for none
    const char* detail_end;
  };
  // The slack that still counts as tight grows with the load: 3 spare slots are enough for 20
  // lessons but not for 35, which need 4. No slack at all is still yellow, with a text of its own,
  // since the lessons just fit. Red begins where there are fewer slots than lessons.
  const std::vector<Case> cases{
      {19, 20, PlanningTestLevel::Yellow, "Különösen szűk időbeli kapacitás", " Mindössze 1 időpontnyi tartalék marad."},
      {20, 22, PlanningTestLevel::Yellow, "Különösen szűk időbeli kapacitás", " Mindössze 2 időpontnyi tartalék marad."},
      {20, 23, PlanningTestLevel::Green, nullptr, nullptr},
      {35, 38, PlanningTestLevel::Yellow, "Különösen szűk időbeli kapacitás", " Mindössze 3 időpontnyi tartalék marad."},
      {35, 39, PlanningTestLevel::Green, nullptr, nullptr},
      {12, 12, PlanningTestLevel::Yellow, "Különösen szűk időbeli kapacitás",
       " Minden engedélyezett időpontot fel kell használni."},
      {12, 11, PlanningTestLevel::Red, "A kötelező órák nem férnek el az engedélyezett időben",
       "csak 11 engedélyezett heti időpont jut."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.required << " in " << c.available);
    CheckProject school;
    monday_with_slots(school, c.available);
    teacher_load(school, c.required);
    const PlanningTestReport report = analyze_planning_test(school.project);

    EXPECT_EQ(report.level(), c.level);
    std::vector<PlanningTestFinding> teacher;
    // The category can hold findings about other targets, so only those aimed at a teacher are
    // counted.
    for (const PlanningTestFinding& finding : report.by_category("Tanárok")) {
      if (finding.target_kind == "teacher") teacher.push_back(finding);
    }
    // A green case must have no teacher finding, and the summary must still say that this is no
    // guarantee of a solution. Then the loop goes on, because the checks below read the one
    // finding.
    if (!c.title) {
      EXPECT_TRUE(teacher.empty());
      EXPECT_EQ(report.summary_hu(),
                "A gyors teszt nem talált bizonyított akadályt. Ez nem teljes megoldási garancia; a tervező a teljes "
                "kombinációt futás közben ellenőrzi.");
      continue;
    }
    // The school has one week: one finding, which names no week.
    ASSERT_EQ(teacher.size(), 1u);
    EXPECT_EQ(teacher[0].title_hu, c.title);
    EXPECT_TRUE(teacher[0].detail_hu.startsWith(
        QStringLiteral("T1 %1 elhelyezendő órájára").arg(c.required)))
        << teacher[0].detail_hu.toStdString();
    EXPECT_FALSE(teacher[0].detail_hu.contains(" hét)")) << teacher[0].detail_hu.toStdString();
    EXPECT_TRUE(teacher[0].detail_hu.endsWith(c.detail_end)) << teacher[0].detail_hu.toStdString();
    EXPECT_EQ(teacher[0].target_id, "t1");
    // The double lesson is one card for two slots, hence one card fewer than the required slots.
    EXPECT_EQ(teacher[0].card_ids.size(), c.required - 1);
    if (c.level == PlanningTestLevel::Red) {
      EXPECT_EQ(teacher[0].guidance_hu, "Legalább 1 további heti időpontot kell engedélyezni, vagy ugyanennyi órányi "
                                        "kötelező terhelést kell csökkenteni.");
    }
  }
}

// Three lessons for two slots could be reported by the capacity test as well. With single lessons
// only, the matching test reports the shortage, and the capacity finding is left out so that the
// same fault is not shown twice. Each lesson has a class of its own, so the teacher alone is short
// of time.
TEST(PlanningTestAnalysisTest, ThreeSingleLessonsOfATeacherInTwoSlotsFailTheMatchingInsteadOfTheCapacityTest) {
  CheckProject school;
  monday_with_slots(school, 2);
  for (const char* id : {"a", "b", "c"}) {
    school.add_class(QStringLiteral("k") + id);
    school.add_card(id, {.class_id = QStringLiteral("k") + id});
  }
  const PlanningTestReport report = analyze_planning_test(school.project);

  EXPECT_EQ(report.level(), PlanningTestLevel::Red);
  const std::vector<PlanningTestFinding> matching =
      titled(report, "A konkrét órák nem párosíthatók a rendelkezésre álló időpontokkal");
  ASSERT_EQ(matching.size(), 1u);  // the school's one week
  EXPECT_EQ(matching[0].category, "Tanárok");
  // At most 2 of the 3 lessons can be given different slots, so 3 - 2 = 1 is missing.
  EXPECT_EQ(matching[0].detail_hu, "T1: 3 érintett órarendi egységhez csak 2 egymással összeillő időpont használható. "
                                   "A hiány legalább 1 időpont.");
  EXPECT_EQ(matching[0].guidance_hu, "Bővítsd az érintett órák valamelyikének engedélyezett időpontjait.");
  EXPECT_EQ(matching[0].card_ids, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(matching[0].target_id, "t1");
  EXPECT_TRUE(titled(report, "A kötelező órák nem férnek el az engedélyezett időben").empty());
}

TEST(PlanningTestAnalysisTest, ALockedLessonThatTakesTheOnlyFreeSlotOfATimeWindowIsNamedByTheMatchingTest) {
  // Drawing lessons may only be first lessons: five slots a week for five lessons, until a
  // locked mathematics lesson of the same teacher sits in Monday's first slot.
  CheckProject school;
  // The window admits the first lesson only, so each weekday offers one slot and the five lessons
  // use up all five. One slot lost is enough to make the matching fail.
  school.add_rule("window", "subject_time_window", {.subjects = {"art"}}, "mandatory",
                  QJsonObject{{"earliest_time", "08:00"}, {"latest_time", "08:45"}});
  for (int index = 1; index <= 5; ++index) {
    const QString id = QStringLiteral("art%1").arg(index);
    school.add_class("k" + id);
    school.add_card(id, {.class_id = "k" + id, .subject = "art"});
  }
  school.add_card("math", {});
  school.place("math", "d1", "l1");

  const QString title = "A konkrét órák nem párosíthatók a rendelkezésre álló időpontokkal";
  // The mathematics lesson is already in the Monday slot, but without a lock the planner may move
  // it elsewhere, so it takes no slot away from the drawing lessons.
  EXPECT_TRUE(titled(analyze_planning_test(school.project), title).empty()) << "an unlocked lesson may move";

  school.project.lesson_cards.mutable_at("math").is_locked = true;
  const std::vector<PlanningTestFinding> matching = titled(analyze_planning_test(school.project), title);
  ASSERT_EQ(matching.size(), 1u);
  // The locked lesson holds Monday's first slot for the same teacher, so 4 of the 5 remain. It is
  // not one of the lessons short of a place, which is why the guidance names it and the card ids
  // do not.
  EXPECT_EQ(matching[0].detail_hu, "T1: 5 érintett órarendi egységhez csak 4 egymással összeillő időpont használható. "
                                   "A hiány legalább 1 időpont.");
  EXPECT_EQ(matching[0].guidance_hu, "A teljes órarendhez legalább az alábbi feltételek egyikét kell enyhíteni: "
                                     "legalább 1 érintett zárolt óra áthelyezése: Matematika.");
  EXPECT_EQ(matching[0].card_ids, (QStringList{"art1", "art2", "art3", "art4", "art5"}));
}

TEST(PlanningTestAnalysisTest, TwoLessonsSharingARoomInTheirOnlySlotAreProvenIncompatibleByTheExactTest) {
  CheckProject school;
  two_lessons_sharing_a_room_in_the_only_slot(school);

  const PlanningTestReport quick = analyze_planning_test(school.project);
  // Each teacher and class uses its one slot fully, which is tight but possible when looked at
  // alone. The clash over the room appears only when the two lessons are considered together, so
  // the quick test stays at yellow.
  EXPECT_EQ(quick.level(), PlanningTestLevel::Yellow) << "every capacity is used up, but nothing is proven";
  EXPECT_FALSE(quick.exact_resource_test_performed);

  // The missing selection stands for the whole project. The exact test runs only when asked for,
  // and here it turns the yellow result into a proven red one.
  const PlanningTestReport report = analyze_planning_test(school.project, std::nullopt, {.include_exact_resource_test = true});
  EXPECT_TRUE(report.exact_resource_test_performed);
  EXPECT_EQ(report.level(), PlanningTestLevel::Red);
  const std::vector<PlanningTestFinding> core = titled(report, "Az órák közös erőforrásai nem ütemezhetők egyszerre");
  ASSERT_EQ(core.size(), 1u);
  EXPECT_EQ(core[0].category, "Általános");
  EXPECT_EQ(core[0].detail_hu, "A részletes egzakt erőforráspróba bizonyítottan ellentmondó részhalmazt talált: 2 "
                               "együtt kezelendő órarendi egység, összesen 2 órakártya.");
  EXPECT_EQ(core[0].guidance_hu, "A teljes órarendhez legalább az alábbi lehetőségek egyikét szükséges megvizsgálni: "
                                 "az érintett tanárok, osztályok vagy csoportok egyikének további időpont "
                                 "engedélyezése.");
  EXPECT_EQ(core[0].card_ids, (QStringList{"first", "second"}));
  EXPECT_EQ(core[0].target_id, "first");
  // The proven blocker comes first, the tight capacities after it.
  EXPECT_EQ(report.findings.front().title_hu, core[0].title_hu);
  EXPECT_EQ(report.summary_hu(), QStringLiteral("1 bizonyított akadály és %1 szűk keresési feltétel található.")
                                     .arg(report.yellow_count()));

  // With a RED finding already there the exact test is not run.
  school.add_card("third", {.teacher = "t1", .class_id = "k1"});
  // The added lesson gives t1 and k1 two lessons for one slot, which the quick checks already
  // prove impossible. The exact test is skipped although it was asked for, so the room conflict is
  // no longer reported.
  const PlanningTestReport blocked = analyze_planning_test(school.project, std::nullopt, {.include_exact_resource_test = true});
  EXPECT_FALSE(blocked.exact_resource_test_performed);
  EXPECT_TRUE(titled(blocked, core[0].title_hu).empty());
}

TEST(PlanningTestAnalysisTest, OnlyErrorsOnLockedSelectedCardsBecomeLockFindingsAndEachOnlyOnce) {
  CheckProject school;
  school.add_card("locked", {});
  school.add_card("free", {.teacher = "t2"});
  school.project.lesson_cards.mutable_at("locked").is_locked = true;
  school.place("locked", "d1", "l1");
  // The error names two cards, and only one of them is locked. The finding takes over the locked
  // card and leaves "free" out, because the message is about the lock.
  const CheckIssue error{.check_type = "rule_violation", .severity = "error", .description = "Hétfőn nem taníthat.",
                         .lesson_card_ids = {"free", "locked"}, .rule_id = QString("u1")};
  CheckIssue warning = error;
  warning.severity = "warning";
  // Differs from the first error in its text only. It is merged with that one, and the text that
  // comes first in the list is kept.
  CheckIssue same_type = error;
  same_type.description = "Más leírás.";
  // An error without any locked card gives no finding, since the planner can still move that
  // lesson.
  const CheckIssue unlocked{.check_type = "room", .severity = "error", .lesson_card_ids = {"free"}};
  const CheckIssue other{.check_type = "overlap", .severity = "error", .lesson_card_ids = {"locked"}};

  const PlanningTestReport report =
      analyze_planning_test(school.project, std::nullopt,
                            {.placement_issues = {warning, error, error, same_type, unlocked, other}});
  const std::vector<PlanningTestFinding> locks = report.by_category("Zárolások");
  // Of the six issues two remain: the warning and the unlocked error fall out, and the two repeats
  // merge into the first error.
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_EQ(locks[0].title_hu, "Zárolt óra kötelező szabályt sért");
  EXPECT_EQ(locks[0].detail_hu, "Hétfőn nem taníthat.");
  EXPECT_EQ(locks[0].card_ids, QStringList{"locked"});
  EXPECT_EQ(locks[0].rule_ids, QStringList{"u1"});
  EXPECT_EQ(locks[0].target_kind, "card");
  // The overlap issue has no description, so a standard sentence stands in for it. Without a rule
  // id the list of rules is empty, not a list with an empty id.
  EXPECT_EQ(locks[1].detail_hu, "A zárolt óra nem szabályos.");
  EXPECT_TRUE(locks[1].rule_ids.isEmpty());
}

TEST(PlanningTestAnalysisTest, TheSelectionKeepsExistingPlanningCardsAndAnEmptyOneIsGreen) {
  CheckProject school;
  school.add_card("b", {});
  school.add_card("a", {});
  school.add_card("off", {});
  school.project.lesson_cards.mutable_at("off").planning_enabled = false;

  // "off" is excluded from planning, "ghost" does not exist and "b" is given twice. What remains
  // is sorted, and the preflight kept in the report was made for the same cards.
  const PlanningTestReport report = analyze_planning_test(school.project, QStringList{"off", "b", "ghost", "a", "b"});
  EXPECT_EQ(report.selected_card_ids, (QStringList{"a", "b"}));
  ASSERT_TRUE(report.prepared_preflight.has_value());
  EXPECT_EQ(report.prepared_preflight->selected_card_ids, report.selected_card_ids);
  EXPECT_FALSE(report.project_fingerprint.isEmpty());

  // The only card asked for is excluded from planning, so nothing is left to test. That gives a
  // green report without findings, not an error.
  const PlanningTestReport empty = analyze_planning_test(school.project, QStringList{"off"});
  EXPECT_TRUE(empty.selected_card_ids.isEmpty());
  EXPECT_EQ(empty.level(), PlanningTestLevel::Green);
  EXPECT_TRUE(empty.findings.empty());
}

// Cards without a room are planned all the same, so they are a warning, never a blocker: it
// counts the tested cards only and says where rooms are given.
TEST(PlanningTestAnalysisTest, TestedCardsWithoutARoomAreOneWarningThatCountsThemAndSaysWhereToGiveRooms) {
  CheckProject school;
  school.add_class("k2");
  school.add_card("b", {});
  school.add_card("a", {.class_id = "k2"});
  school.add_card("c", {.teacher = "t2", .room = "r1"});
  school.add_card("d", {.teacher = "t2", .class_id = "k2", .room = "r2"});
  school.add_card("off", {.teacher = "t2"});
  school.project.lesson_cards.mutable_at("off").planning_enabled = false;

  struct Case {
    std::optional<QStringList> selection;
    QStringList roomless;  // empty for no finding
  };
  // "off" has no room either, but it is not planned and so does not count in any of the cases. In
  // the last one it is even selected, and there is still no finding, since c and d have rooms. The
  // second case shows that a roomless card outside the selection, here "a", is not counted.
  const std::vector<Case> cases{
      {std::nullopt, {"a", "b"}},
      {QStringList{"b", "c"}, {"b"}},
      {QStringList{"c", "d", "off"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection ? c.selection->join(u',').toStdString() : std::string("whole project"));
    const PlanningTestReport report = analyze_planning_test(school.project, c.selection);
    const std::vector<PlanningTestFinding> found = titled(report, "Helyiség nélküli órák");
    if (c.roomless.isEmpty()) {
      EXPECT_TRUE(found.empty());
      EXPECT_EQ(report.level(), PlanningTestLevel::Green);
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].category, "Termek");
    // A lesson without a room is placed without one: a warning, never a tight condition.
    EXPECT_EQ(found[0].level, PlanningTestLevel::Warning);
    EXPECT_EQ(found[0].detail_hu, QStringLiteral("%1 órának nincs helyisége.").arg(c.roomless.size()));
    EXPECT_EQ(found[0].guidance_hu, "Helyiséget az Adatok · Órakártyák lapon adhatsz nekik: szűrd a kártyákat, majd "
                                    "„Szűrt kártyák módosítása” · „Terem módosítása”.");
    EXPECT_EQ(found[0].card_ids, c.roomless);
    EXPECT_EQ(found[0].target_kind, "card");
    EXPECT_EQ(found[0].target_id, c.roomless.front());
    EXPECT_EQ(report.level(), PlanningTestLevel::Warning) << "a roomless school stays plannable";
    EXPECT_FALSE(report.stops_at_gate()) << "nothing tight: the run starts without the gate";
  }
}

TEST(PlanningTestAnalysisTest, PreflightIssuesBecomeRedFindingsInTheirCategoryAndSortBeforeYellowOnes) {
  CheckProject school;
  monday_with_slots(school, 1);
  // The two cards fail for different reasons, an undecided week and a missing subject, so their
  // findings land in two categories and the order between categories can be checked.
  school.add_card("pending", {.week_mode = "pending"});
  school.add_card("nosubject", {.teacher = "t2", .subject = "gone"});

  const PlanningTestReport report = analyze_planning_test(school.project);
  ASSERT_GE(report.findings.size(), 2u);
  const std::vector<PlanningTestFinding> relations = report.by_category("Kapcsolatok");
  ASSERT_EQ(relations.size(), 1u);
  EXPECT_EQ(relations[0].detail_hu, "Az A/B hét még nincs eldöntve.");
  const std::vector<PlanningTestFinding> subjects = report.by_category("Tantárgyak");
  ASSERT_EQ(subjects.size(), 1u);
  EXPECT_EQ(subjects[0].card_ids, QStringList{"nosubject"});
  // RED before YELLOW; among the RED ones the category's tab order.
  for (std::size_t index = 1; index < report.findings.size(); ++index) {
    const PlanningTestFinding& before = report.findings[index - 1];
    const PlanningTestFinding& after = report.findings[index];
    // Levels are compared as numbers, so the enumeration has to rank red above yellow. Comparing
    // each finding with the one before it is enough to prove the order of the whole list.
    EXPECT_GE(before.level, after.level);
    if (before.level == after.level) {
      EXPECT_LE(planning_test_category_position(before.category), planning_test_category_position(after.category));
    }
  }
  EXPECT_EQ(report.red_count(), 2);
}

TEST(PlanningTestAnalysisTest, TwoMandatoryRoomListsWithoutAUsableCommonRoomGiveOneFindingForAlikeCards) {
  CheckProject school;
  testing::put(school.project.rooms, Room{.id = "r3", .name = "R3", .active = false});
  testing::put(school.project.rooms, Room{.id = "small", .name = "Kicsi", .capacity = 10});
  school.project.classes.mutable_at("k1").student_count = 28;
  // The lists have r3 and "small" in common, but r3 is inactive and "small" seats 10 for a class
  // of 28. So the lists do overlap, and the finding depends on whether a common room can be used.
  school.add_rule("by-subject", "room_preference_policy", {.subjects = {"math"}, .rooms = {"r1", "r3", "small"}});
  school.add_rule("by-teacher", "room_preference_policy", {.teachers = {"t1"}, .rooms = {"r2", "r3", "small"}});
  school.add_card("m1", {});
  school.add_card("m2", {});
  // Taught by t2, so only the rule for the subject applies to it. With a single list there is
  // nothing to conflict, and the card must not appear in the finding.
  school.add_card("other", {.teacher = "t2"});

  const std::vector<PlanningTestFinding> rooms =
      titled(analyze_planning_test(school.project), "Nincs közös kötelező terem");
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].category, "Termek");
  EXPECT_EQ(rooms[0].detail_hu, "A Matematika – T1 órára vonatkozó kötelező teremlisták metszete üres, nincs aktív "
                                "közös terem, vagy egyik közös terem férőhelye sem elegendő.");
  EXPECT_EQ(rooms[0].card_ids, (QStringList{"m1", "m2"}));
  EXPECT_EQ(rooms[0].rule_ids, (QStringList{"by-subject", "by-teacher"}));
  EXPECT_EQ(rooms[0].target_id, "m1");

  // A common room big enough for the class ends it.
  school.project.rooms.mutable_at("small").capacity = 30;
  // With 30 seats for 28 pupils "small" is now usable, and one usable common room is enough,
  // although r3 is still inactive.
  EXPECT_TRUE(titled(analyze_planning_test(school.project), "Nincs közös kötelező terem").empty());
}

TEST(PlanningTestAnalysisTest, WeeklyRoomMinimumsThatUseUpOrExceedTheLessonsAreTightOrProvenBlockers) {
  CheckProject school;
  school.add_card("m1", {});
  school.add_card("m2", {.week_mode = "A"});
  // The two minimums together claim 2 lessons a week. m1 runs in both weeks and m2 only in A, so
  // the same rule is just met in week A and cannot be met in week B.
  school.add_rule("min", "room_preference_policy", {.classes = {"k1"}, .subjects = {"math"}, .rooms = {"r1", "r2"}},
                  "mandatory", QJsonObject{{"minimums_by_room", QJsonObject{{"r1", 1}, {"r2", 1}}}});

  // Week A has two lessons for two minimums, week B one.
  const PlanningTestReport report = analyze_planning_test(school.project);
  const std::vector<PlanningTestFinding> tight = titled(report, "A teremelosztás minden érintett órát leköt");
  ASSERT_EQ(tight.size(), 1u);
  EXPECT_EQ(tight[0].level, PlanningTestLevel::Yellow);
  EXPECT_EQ(tight[0].detail_hu, "K1 A heti mind a 2 órájának terme előre meghatározott minimumhoz szükséges.");
  EXPECT_EQ(tight[0].card_ids, (QStringList{"m1", "m2"}));
  const std::vector<PlanningTestFinding> over = titled(report, "A heti teremminimumok meghaladják az óraszámot");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0].detail_hu, "K1 B hetén 1 érintett óra van, miközben a teremminimumok összege 2.");
  // One lesson is there for minimums of 2, so they have to fall by 2 - 1 = 1, or one more lesson
  // is needed.
  EXPECT_EQ(over[0].guidance_hu,
            "Csökkentsd a minimumokat legalább 1 órával, vagy adj további órakártyát ehhez a tantárgyhoz.");
  EXPECT_EQ(over[0].target_kind, "class");

  // A rule whose cards are not all selected is not judged.
  EXPECT_TRUE(titled(analyze_planning_test(school.project, QStringList{"m1"}), over[0].title_hu).empty());

  // An inactive room with a minimum gets a finding of its own, aimed at the room and not at the
  // class.
  school.project.rooms.mutable_at("r2").active = false;
  const std::vector<PlanningTestFinding> inactive =
      titled(analyze_planning_test(school.project), "A heti minimumhoz inaktív terem tartozik");
  ASSERT_EQ(inactive.size(), 1u);
  EXPECT_EQ(inactive[0].detail_hu, "Az R2 terem nem használható, pedig heti minimum tartozik hozzá.");
  EXPECT_EQ(inactive[0].target_id, "r2");
}

TEST(PlanningTestAnalysisTest, CapacityFindingsThatDifferOnlyInTheirNumbersKeepTheWorseWeek) {
  // Week A asks 12 of 11 slots, week B 13 (a card of its own): the same cards, rules and
  // title, so one finding remains, and it names the tighter week whichever week that is.
  for (const char* extra_week : {"B", "A"}) {
    // Both weeks are tried as the worse one, so an analysis that simply kept the first or the last
    // week would fail in one of the two rounds.
    SCOPED_TRACE(extra_week);
    CheckProject school;
    monday_with_slots(school, 11);
    teacher_load(school, 12);
    // A class of its own, so the additional lesson weighs on the teacher only: 12 + 1 = 13 in its
    // week, while the other week stays at 12.
    school.add_class("kb");
    school.add_card("extra", {.class_id = "kb", .week_mode = extra_week});
    const std::vector<PlanningTestFinding> red =
        titled(analyze_planning_test(school.project), "A kötelező órák nem férnek el az engedélyezett időben");
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].detail_hu, QStringLiteral("T1 13 elhelyezendő órájára csak 11 engedélyezett heti időpont jut "
                                               "(%1 hét).")
                                    .arg(extra_week));
    EXPECT_TRUE(red[0].card_ids.contains("extra"));
  }
}

TEST(PlanningTestAnalysisTest, ACoTeacherOfTheSameCardsKeepsACapacityFindingOfTheirOwn) {
  CheckProject school;
  monday_with_slots(school, 11);
  teacher_load(school, 12);
  // Every card gets both teachers, so t1 and t2 have the same load and the same cards. Their
  // findings differ only in whom they concern, and merging must not drop one of them.
  for (const QString& id : school.project.lesson_cards.keys()) {
    school.project.lesson_cards.mutable_at(id).set_teachers({"t1", "t2"});
  }
  const std::vector<PlanningTestFinding> red =
      titled(analyze_planning_test(school.project), "A kötelező órák nem férnek el az engedélyezett időben");
  ASSERT_EQ(red.size(), 2u);
  // With equal card lists the teacher's id decides the order, t1 before t2.
  EXPECT_EQ(red[0].card_ids, red[1].card_ids);
  EXPECT_EQ(QStringList({red[0].target_id, red[1].target_id}), QStringList({"t1", "t2"}));
}

TEST(PlanningTestAnalysisTest, ProgressNamesEachCheckAndACancellationEndsTheTest) {
  CheckProject school;
  two_lessons_sharing_a_room_in_the_only_slot(school);

  std::vector<std::pair<int, QString>> reports;
  const PlanningTestReport report = analyze_planning_test(
      school.project, std::nullopt,
      {.include_exact_resource_test = true,
       .progress = [&](int done, int total, const QString& stage) {
         // The total must be the same in each call, or a progress bar fed from it would jump.
         EXPECT_EQ(total, 6);
         reports.emplace_back(done, stage);
       }});
  // Six steps give seven reports: one as each step begins, with 0 to 5 done, and a last one with
  // 6. The exact test is the sixth step, so it is announced with 5 done.
  ASSERT_EQ(reports.size(), 7u);
  EXPECT_EQ(reports.front(), (std::pair<int, QString>{0, "Előzetes ellenőrzés"}));
  EXPECT_EQ(reports[5], (std::pair<int, QString>{5, "Egzakt erőforráspróba"}));
  EXPECT_EQ(reports.back().first, 6);
  EXPECT_TRUE(report.exact_resource_test_performed);

  // The first three questions are answered with no and the fourth with yes. The analysis therefore
  // has to ask at least four times on its way, and it ends with an exception, not with a
  // half-finished report.
  int asked = 0;
  EXPECT_THROW(analyze_planning_test(school.project, std::nullopt,
                                     {.include_exact_resource_test = true, .is_cancelled = [&] { return ++asked > 3; }}),
               BatchPlanningCancelled);
}

}  // namespace
}  // namespace zorvek
