/*
 * Compiles small projects into a planning graph and compares the lesson units it forms, and the
 * issues it raises, with short texts. Most tests add groups, lessons and rules to a school,
 * compile once and read relations and issue codes; several run a table of cases, each on a fresh
 * school. Placements matter in two places: they can decide which lessons of parallel groups belong
 * together, and the last test replays recorded pairing decisions over other placements and
 * compares the result with a new compile.
 */
#include "application/checks/compound_planning_graph.h"
#include "tests/application/checks/check_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

// Keeps the order of the issues and does not remove repeats, so a test also notices an issue
// raised twice.
QStringList issue_codes(const CompoundPlanningGraph& graph) {
  QStringList codes;
  for (const CompoundGraphIssue& issue : graph.issues) codes << issue.code;
  return codes;
}

// Flattens the relations of all components into texts such as "parallel:g1,h1", in graph order.
// Which component a relation came from is lost, so tests that care about units check the
// components as well.
QStringList relations(const CompoundPlanningGraph& graph) {
  QStringList found;
  for (const CompoundPlanningComponent& component : graph.components) {
    for (const CompoundRelation& relation : component.relations) found << relation.kind + u':' + relation.card_ids.join(u',');
  }
  return found;
}

// The project's graph holds these relations, in any order, and raises no issue.
void expect_relation_set(const ProjectAggregate& project, const QStringList& expected, const char* name) {
  const CompoundPlanningGraph compiled = compile_compound_planning_graph(project);
  QStringList found = relations(compiled);
  // Only the found texts are sorted, so the expected list must be written in sorted order already.
  found.sort();
  EXPECT_EQ(found, expected) << name;
  EXPECT_TRUE(compiled.issues.isEmpty()) << name;
}

// Two groups "g" and "h" of class k1.
CheckProject two_groups() {
  CheckProject school;
  school.add_group("g", "Angol A");
  school.add_group("h", "Angol B");
  return school;
}

// Numbers the lessons from 1 behind the group id, so group g with a count of 2 gives the cards g1
// and g2. They get no room and no placement, and nothing here gives them an order other than their
// ids.
void add_lessons(CheckProject& school, const QString& group, int count, const QString& week = "every",
                 const QString& teacher = "t1") {
  for (int i = 1; i <= count; ++i) {
    school.add_card(QStringLiteral("%1%2").arg(group).arg(i), {.teacher = teacher, .group = group, .week_mode = week});
  }
}

class CompoundGraphTest : public ::testing::Test {
 protected:
  void lessons(const QString& group, int count, const QString& week = "every", const QString& teacher = "t1") {
    add_lessons(school, group, count, week, teacher);
  }
  // Compiles anew on each call, so a test can change the school in between and see the effect in
  // the next call.
  CompoundPlanningGraph graph() const { return compile_compound_planning_graph(school.project); }
  CheckProject school = two_groups();
};

TEST_F(CompoundGraphTest, MatchingLessonsOfParallelGroupsFormReadyUnitsWithAStableFingerprint) {
  lessons("g", 3);
  lessons("h", 3, "every", "t2");
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  const CompoundPlanningGraph compiled = graph();
  ASSERT_EQ(compiled.components.size(), 3);
  for (const CompoundPlanningComponent& component : compiled.components) {
    EXPECT_TRUE(component.ready());
    // One offset for each of the two cards. Equal offsets mean that the lessons start together,
    // unlike the consecutive blocks below, where they differ.
    EXPECT_EQ(component.start_offsets, (QList<int>{0, 0}));
    EXPECT_EQ(component.relation_kinds, QStringList{"parallel"});
  }
  EXPECT_EQ(relations(compiled), (QStringList{"parallel:g1,h1", "parallel:g2,h2", "parallel:g3,h3"}));
  EXPECT_TRUE(compiled.issues.isEmpty());
  // Nothing changed between the two compiles, so fingerprint and identifiers must come out the
  // same; anything dependent on chance or memory addresses in them would fail here.
  const CompoundPlanningGraph again = graph();
  EXPECT_EQ(again.fingerprint, compiled.fingerprint);
  EXPECT_EQ(again.components[0].identifier, compiled.components[0].identifier);
  EXPECT_EQ(compiled.fingerprint.size(), 64);
  EXPECT_EQ(mandatory_parallel_card_pairs(compiled),
            (CardPairSet{{"g1", "h1"}, {"g2", "h2"}, {"g3", "h3"}}));
}

TEST_F(CompoundGraphTest, ParallelPairingCases) {
  struct Case {
    const char* name;
    int g_count;
    const char* g_week;
    int h_count;
    const char* h_week;
    QStringList relations;
    QStringList issues;
    QStringList pairing_cards;  // whose placements could choose other pairs
  };
  // With three lessons against two, g3 is left over without an issue, since the smaller group is
  // fully matched. All five cards are then listed as pairing cards, because placements could
  // choose another partner; with one lesson on each side there is no choice and the list is empty.
  // Weeks A and B give an "alternating" relation, as the lessons never take place at the same
  // time, while every week against week A gives no pair at all.
  const std::vector<Case> cases{
      {"the smaller group fully matched", 3, "every", 2, "every", {"parallel:g1,h1", "parallel:g2,h2"}, {},
       {"g1", "g2", "g3", "h1", "h2"}},
      {"one lesson each", 1, "every", 1, "every", {"parallel:g1,h1"}, {}, {}},
      {"a group without lessons", 1, "every", 0, "every", {}, {"parallel_unit_incomplete"}, {}},
      {"weeks A and B alternate", 1, "A", 1, "B", {"alternating:g1,h1"}, {}, {}},
      {"every against week A", 1, "every", 1, "A", {}, {"parallel_unit_incomplete"}, {}},
  };
  for (const Case& test : cases) {
    // Each case starts from its own school, not from the member school, so lessons do not pile up
    // from case to case.
    CheckProject fixture = two_groups();
    add_lessons(fixture, "g", test.g_count, test.g_week);
    add_lessons(fixture, "h", test.h_count, test.h_week, "t2");
    fixture.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
    const CompoundPlanningGraph compiled = compile_compound_planning_graph(fixture.project);
    EXPECT_EQ(relations(compiled), test.relations) << test.name;
    EXPECT_EQ(issue_codes(compiled), test.issues) << test.name;
    EXPECT_EQ(compiled.pairing_card_ids, test.pairing_cards) << test.name;
  }
}

TEST_F(CompoundGraphTest, LessonsPairInOccurrenceOrderWhateverTheNumberOfDigits) {
  lessons("g", 2);
  lessons("h", 2, "every", "t2");
  put(school.project.lesson_structures, LessonStructure{.id = "sg"});
  put(school.project.lesson_structures, LessonStructure{.id = "sh"});
  // Ties a card to its place in a structure. The order number, not the card id, then decides where
  // the lesson stands in its group.
  const auto occurrence = [this](const QString& structure, const QString& card, int order) {
    put(school.project.lesson_structure_occurrences,
        LessonStructureOccurrence{.id = "o" + card, .structure_id = structure, .lesson_card_id = card, .sort_order = order});
  };
  occurrence("sg", "g1", 100000000);  // nine digits: after 99999999, though its text sorts first
  occurrence("sg", "g2", 99999999);
  occurrence("sh", "h1", 1);
  occurrence("sh", "h2", 2);
  // In numeric order g2 comes before g1, so g2 meets h1 and g1 meets h2. Compared as plain text,
  // "100000000" would come before "99999999" and the pairs would be g1 with h1 and g2 with h2.
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  EXPECT_EQ(relations(graph()), (QStringList{"parallel:g1,h2", "parallel:g2,h1"}));
}

// The runs of a group are ordered as their identifiers "occurrence:{structure}:{order}:{card}"
// read: a structure id that is a prefix of another sorts after it ("s10:" before "s1:").
TEST_F(CompoundGraphTest, LessonsOfTwoStructuresPairInTheOrderOfTheirStructureIdsText) {
  struct Case {
    const char* name;
    const char* first_structure;  // of g1
    const char* second_structure;  // of g2
    QStringList relations;
  };
  // The third character decides. For "s1:" against "s10:" it is the colon against "0", and the
  // digit has the lower character code, so g2 comes first and takes h1. The dash is also below the
  // colon, while the letter "b" is above it, so in the last case g1 keeps the first place.
  const std::vector<Case> cases{
      {"a prefix sorts after the longer id", "s1", "s10", {"parallel:g1,h2", "parallel:g2,h1"}},
      {"a dash sorts before the colon", "s1", "s1-b", {"parallel:g1,h2", "parallel:g2,h1"}},
      {"a letter sorts after the colon", "s1", "s1b", {"parallel:g1,h1", "parallel:g2,h2"}},
  };
  for (const Case& test : cases) {
    CheckProject fixture = two_groups();
    add_lessons(fixture, "g", 2);
    add_lessons(fixture, "h", 2, "every", "t2");
    for (const char* structure : {test.first_structure, test.second_structure, "sh"}) {
      put(fixture.project.lesson_structures, LessonStructure{.id = structure});
    }
    const auto occurrence = [&fixture](const QString& structure, const QString& card, int order) {
      put(fixture.project.lesson_structure_occurrences,
          LessonStructureOccurrence{.id = "o" + card, .structure_id = structure, .lesson_card_id = card, .sort_order = order});
    };
    occurrence(test.first_structure, "g1", 1);
    occurrence(test.second_structure, "g2", 1);
    // The order of h is the same in every case, so a change in the pairs can come only from the
    // order of g.
    occurrence("sh", "h1", 1);
    occurrence("sh", "h2", 2);
    fixture.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
    EXPECT_EQ(relations(compile_compound_planning_graph(fixture.project)), test.relations) << test.name;
  }
}

TEST_F(CompoundGraphTest, AMissingGroupIsNamedInTheMessage) {
  lessons("g", 1);
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  // Stops the test if there is no issue, because the next line reads the first element.
  ASSERT_EQ(graph().issues.size(), 1);
  // The message names the group that lacks lessons, and by its name "Angol B" instead of its id h.
  EXPECT_TRUE(graph().issues[0].message_hu.startsWith(u"A „Angol B” csoport szerepel a párhuzamos kapcsolatban"));
}

TEST_F(CompoundGraphTest, ALargerGroupIsSharedOutAmongTwoPartnersWithoutReuse) {
  // Group g has six lessons, exactly the four of h plus the two of i. The first rule uses g1 to g4
  // and the second goes on with g5 and g6. If the second rule started at g1 again, g1 and g2 would
  // serve twice and g5 and g6 would have no partner.
  school.add_group("i", "Angol C");
  lessons("g", 6);
  lessons("h", 4, "every", "t2");
  lessons("i", 2, "every", "t2");
  school.add_rule("r1", "parallel_groups_same_time", {.groups = {"g", "h"}});
  school.add_rule("r2", "parallel_groups_same_time", {.groups = {"g", "i"}});
  const CompoundPlanningGraph compiled = graph();
  EXPECT_EQ(relations(compiled), (QStringList{"parallel:g1,h1", "parallel:g2,h2", "parallel:g3,h3", "parallel:g4,h4",
                                              "parallel:g5,i1", "parallel:g6,i2"}));
  EXPECT_TRUE(compiled.issues.isEmpty());
}

// Halves that rotate their subjects, one group per subject and half: "m1" meets "a2" on
// Monday and "m2" on Wednesday, "m2" meets "a1" on Tuesday. Each lesson pairs with the lesson
// beside it only; pairing the halves' other mathematics lessons in order would join Monday's
// with Tuesday's. A lesson moved away from every partner still pairs, and is reported.
TEST_F(CompoundGraphTest, AGroupThatMeetsDifferentPartnersOnDifferentDaysPairsWithTheLessonBesideIt) {
  struct Case {
    const char* name;
    const char* wednesday_m1_day;
    QStringList relations;
  };
  // In the first case the pairs can be read off the days: m1a beside a2a on d1, a1b beside m2b on
  // d2, m1b beside m2c on d3. In the second m1b stands alone on d4, yet it must still be joined to
  // m2c, the one lesson left without a partner, so that the separation can be reported later.
  const std::vector<Case> cases{
      {"as the timetable holds them", "d3",
       {"parallel:a1b,m2b", "parallel:a2a,m1a", "parallel:m1b,m2c"}},
      {"Wednesday's lesson of m1 moved to Thursday", "d4",
       {"parallel:a1b,m2b", "parallel:a2a,m1a", "parallel:m1b,m2c"}},
  };
  for (const Case& test : cases) {
    CheckProject fixture;
    for (const char* group : {"m1", "m2", "a1", "a2"}) fixture.add_group(group, group);
    const auto lesson = [&fixture](const QString& card, const QString& group, const QString& teacher,
                                   const QString& day) {
      // The teacher ids used here have no teacher record in the school. The cards just carry them,
      // and the graph is expected to raise no issue.
      fixture.add_card(card, {.teacher = teacher, .group = group});
      fixture.place(card, day, "l3");
    };
    lesson("m1a", "m1", "matek1", "d1");
    lesson("a2a", "a2", "angol", "d1");
    lesson("a1b", "a1", "angol", "d2");
    lesson("m2b", "m2", "matek2", "d2");
    lesson("m1b", "m1", "matek1", test.wednesday_m1_day);
    lesson("m2c", "m2", "matek2", "d3");
    // Group m1 stands in r1 and r3, and m2 in r2 and r3. Each has two lessons, so every rule can
    // form just one unit, and a lesson taken by the wrong rule would leave another rule short.
    fixture.add_rule("r1", "parallel_groups_same_time", {.groups = {"m1", "a2"}});
    fixture.add_rule("r2", "parallel_groups_same_time", {.groups = {"a1", "m2"}});
    fixture.add_rule("r3", "parallel_groups_same_time", {.groups = {"m1", "m2"}});
    expect_relation_set(fixture.project, test.relations, test.name);
  }
}

// Without placements, as the planner reads the rules of a cleared timetable, a group's
// lessons are shared out among rules whose partners can never meet: two halves of one class
// that no rule joins (rotating halves), or blocks whose rules each make fewer units than the
// group has lessons. Each lesson then serves one rule, in the cards' order, and nothing is
// missing.
TEST_F(CompoundGraphTest, WithoutPlacementsAGroupIsSharedOutAmongPartnersThatNeverMeet) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, QStringList>> rules;  // rule id, groups
    std::vector<std::pair<QString, QString>> cards;      // card, group
    QStringList relations;
  };
  // In the first case r1 takes m1a with a2a, r2 takes a1b with m2b, and r3 gets what is left, m1b
  // with m2c. In the second n1 and n2 have two lessons each but a1 and b1 only one, so r1 makes
  // one unit of three from the first lessons and r2 one from the second.
  const std::vector<Case> cases{
      {"halves that rotate their subjects",
       {{"r1", {"m1", "a2"}}, {"r2", {"a1", "m2"}}, {"r3", {"m1", "m2"}}},
       {{"m1a", "m1"}, {"m1b", "m1"}, {"a2a", "a2"}, {"a1b", "a1"}, {"m2b", "m2"}, {"m2c", "m2"}},
       {"parallel:a1b,m2b", "parallel:a2a,m1a", "parallel:m1b,m2c"}},
      {"a block beside one class's group, then the other's",
       {{"r1", {"a1", "n1", "n2"}}, {"r2", {"b1", "n1", "n2"}}},
       {{"n1a", "n1"}, {"n1b", "n1"}, {"n2a", "n2"}, {"n2b", "n2"}, {"a1a", "a1"}, {"b1b", "b1"}},
       {"parallel:a1a,n1a,n2a", "parallel:b1b,n1b,n2b"}},
  };
  for (const Case& test : cases) {
    CheckProject fixture;
    for (const char* group : {"m1", "m2", "a1", "a2"}) fixture.add_group(group, group);
    // Group b1 draws on k2 alone, while n1 and n2 draw on both classes. Class k2 exists only as an
    // id in these groups and is not added to the school.
    fixture.add_group("b1", "b1", {"k2"});
    fixture.add_group("n1", "n1", {"k1", "k2"});
    fixture.add_group("n2", "n2", {"k1", "k2"});
    // The teacher id is derived from the group, so no two groups share a teacher and no
    // shared-teacher issue can arise.
    for (const auto& [card, group] : test.cards) fixture.add_card(card, {.teacher = "t" + group, .group = group});
    for (const auto& [rule, groups] : test.rules) fixture.add_rule(rule, "parallel_groups_same_time", {.groups = groups});
    expect_relation_set(fixture.project, test.relations, test.name);
  }
}

TEST_F(CompoundGraphTest, ASharedTeacherInTwoRoomsMakesTheUnitNotReady) {
  // Both cards keep the default teacher t1, so one person would have to be in r1 and r2 at the
  // same time.
  school.add_card("g1", {.room = "r1", .group = "g"});
  school.add_card("h1", {.room = "r2", .group = "h"});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  const CompoundPlanningGraph compiled = graph();
  EXPECT_EQ(issue_codes(compiled), QStringList{"parallel_shared_teacher_room_conflict"});
  EXPECT_EQ(compiled.issues[0].message_hu,
            "A párhuzamos órákat T1 tartaná, de az órákhoz eltérő terem tartozik: R1, R2. Állíts be közös termet, vagy "
            "rendelj külön tanárt az egyik foglalkozáshoz.");
  // The unit is still formed, so the planner can see which lessons belong together, but it is
  // marked as not ready.
  ASSERT_EQ(compiled.components.size(), 1);
  EXPECT_FALSE(compiled.components[0].ready());
}

TEST_F(CompoundGraphTest, ConsecutiveBlocksFollowTheStructureOrder) {
  put(school.project.lesson_structures, LessonStructure{.id = "s"});
  // The order runs against the ids: c4 gets 1, c3 gets 2, c2 gets 3 and c1 gets 4. Blocks of two
  // are therefore c4 with c3 and c2 with c1, which grouping by card id would not give.
  for (int i = 1; i <= 4; ++i) {
    const QString id = QStringLiteral("c%1").arg(i);
    school.add_card(id, {});
    put(school.project.lesson_structure_occurrences,
        LessonStructureOccurrence{.id = "o" + id, .structure_id = "s", .lesson_card_id = id, .sort_order = 5 - i});
  }
  school.add_rule("block", "consecutive_lessons_required", {.classes = {"k1"}}, "mandatory", QJsonObject{{"block_size", 2}});
  CompoundPlanningGraph compiled = graph();
  EXPECT_EQ(relations(compiled), (QStringList{"consecutive:c2,c1", "consecutive:c4,c3"}));
  EXPECT_TRUE(compiled.components[0].ready());
  // In this block c2 is taught first. Read in card id order the offsets are therefore 1 for c1 and
  // 0 for c2.
  EXPECT_EQ(compiled.components[0].start_offsets, (QList<int>{1, 0}));
  // Removes the card but leaves its occurrence behind. Three lessons cannot be split into blocks
  // of two, so one block stays incomplete.
  school.project.lesson_cards.erase("c4");
  EXPECT_EQ(issue_codes(graph()), QStringList{"consecutive_unit_incomplete"});
}

TEST_F(CompoundGraphTest, OppositeImmediateFollowsContradictEachOther) {
  school.add_card("a", {});
  school.add_card("b", {});
  // One rule puts b and a one lesson apart in one direction, the other in the opposite direction.
  // No pair of start offsets satisfies both.
  const QJsonObject forward{{"relation", "immediately_follows"}, {"first_card_ids", QJsonArray{"a"}},
                            {"second_card_ids", QJsonArray{"b"}}};
  // A copy, so changing the two card lists below leaves the first rule's config as it was.
  QJsonObject backward = forward;
  backward["first_card_ids"] = QJsonArray{"b"};
  backward["second_card_ids"] = QJsonArray{"a"};
  school.add_rule("r1", "lesson_relation", {}, "mandatory", forward);
  school.add_rule("r2", "lesson_relation", {}, "mandatory", backward);
  EXPECT_EQ(issue_codes(graph()), QStringList{"compound_offset_contradiction"});
  // The first rule stands and the issue names only the second, the one that no longer fits the
  // offsets already fixed.
  EXPECT_EQ(graph().issues[0].rule_ids, QStringList{"r2"});
}

// A relation of two named lessons at one time is a parallel unit of just those two, whatever
// else their groups have, where their weeks meet: a weekly lesson meets one of week B.
TEST_F(CompoundGraphTest, ASameTimeRelationJoinsItsTwoLessonsWhereTheirWeeksMeet) {
  struct Case {
    const char* name;
    const char* g_week;
    const char* h_week;
    QStringList second_cards;
    QStringList relations;
    QStringList issues;
  };
  // Only g1 is named on the first side, so g2 and h2 must stay outside the unit although their
  // groups have them. With h1 and h2 both on the second side there is no telling which of them g1
  // should meet, so no pair is made and the rule is reported as ambiguous.
  const std::vector<Case> cases{
      {"every beside week B", "every", "B", {"h1"}, {"parallel:g1,h1"}, {}},
      {"both every week", "every", "every", {"h1"}, {"parallel:g1,h1"}, {}},
      {"weeks A and B never meet", "A", "B", {"h1"}, {}, {"same_time_relation_mismatch"}},
      {"two lessons on one side", "every", "every", {"h1", "h2"}, {}, {"lesson_relation_pairing_ambiguous"}},
  };
  for (const Case& test : cases) {
    CheckProject fixture = two_groups();
    add_lessons(fixture, "g", 2, test.g_week);
    add_lessons(fixture, "h", 2, test.h_week, "t2");
    QJsonArray second;
    for (const QString& card : test.second_cards) second.append(card);
    // The rule has no targets: the lessons it joins are named in its config alone.
    fixture.add_rule("same", "lesson_relation", {}, "mandatory",
                     {{"relation", "same_time"}, {"first_card_ids", QJsonArray{"g1"}}, {"second_card_ids", second}});
    const CompoundPlanningGraph compiled = compile_compound_planning_graph(fixture.project);
    EXPECT_EQ(relations(compiled), test.relations) << test.name;
    EXPECT_EQ(issue_codes(compiled), test.issues) << test.name;
    // The expected pairs follow from the expected relations, which works because g1 with h1 is the
    // only relation that any case here expects.
    const CardPairSet joined = test.relations.isEmpty() ? CardPairSet{} : CardPairSet{{"g1", "h1"}};
    EXPECT_EQ(mandatory_parallel_card_pairs(compiled), joined) << test.name;
  }
}

TEST_F(CompoundGraphTest, ACardInTwoOccurrencesIsAnIssueButNoComponent) {
  school.add_card("c", {});
  put(school.project.lesson_structures, LessonStructure{.id = "s"});
  // Both occurrences name card c, so its place in the structure is not unique. The card is
  // reported and no unit is built on it.
  for (const char* id : {"o1", "o2"}) {
    put(school.project.lesson_structure_occurrences,
        LessonStructureOccurrence{.id = id, .structure_id = "s", .lesson_card_id = "c"});
  }
  const CompoundPlanningGraph compiled = graph();
  EXPECT_EQ(issue_codes(compiled), QStringList{"compound_occurrence_duplicate"});
  EXPECT_TRUE(compiled.components.isEmpty());
}

TEST_F(CompoundGraphTest, AManagedRuleGivesWayToExplicitPairs) {
  school.add_group("i", "Angol C");
  lessons("g", 1);
  lessons("h", 1, "every", "t2");
  lessons("i", 1, "every", "t2");
  // Rule m covers all three groups, while x1 and x2 name only g with h and g with i. There is no
  // explicit rule for h with i, and still m may not contribute to any component.
  school.add_rule("m", "parallel_groups_same_time", {.groups = {"g", "h", "i"}}).notes = "Csoportpárhuzam-szerkesztő";
  school.add_rule("x1", "parallel_groups_same_time", {.groups = {"g", "h"}});
  school.add_rule("x2", "parallel_groups_same_time", {.groups = {"g", "i"}});
  QStringList rule_ids;
  // The loop binds to a member of the temporary graph, which keeps the whole graph alive until the
  // loop ends.
  for (const CompoundPlanningComponent& component : graph().components) rule_ids += component.rule_ids;
  EXPECT_FALSE(rule_ids.contains("m"));
}

// A compile's pairing decisions, replayed over other placements, hold only where a compile
// there gives the same graph: placing the units the graph already pairs in order keeps it,
// pairing the lessons otherwise does not. A run that the timetable holds beside a partner of
// another rule is a step of its own, and is compiled again even where the pairs come out
// the same.
TEST(CompoundGraphPairingTest, ReplayedDecisionsHoldWhereACompileGivesTheSameGraph) {
  struct Cell {
    const char* card;
    const char* day;
  };
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    bool holds;
  };
  // Rotating halves: m1 meets a2 on one day and m2 on another (see the case above).
  const auto rotating_halves = [] {
    // Nothing is placed here; the cells of a case add the placements later. Without them the rules
    // are served in order: m1a with a2a, a1b with m2b, then m1b with m2c.
    CheckProject school;
    for (const char* group : {"m1", "m2", "a1", "a2"}) school.add_group(group, group);
    school.add_card("m1a", {.teacher = "matek1", .group = "m1"});
    school.add_card("m1b", {.teacher = "matek1", .group = "m1"});
    school.add_card("a2a", {.teacher = "angol", .group = "a2"});
    school.add_card("a1b", {.teacher = "angol", .group = "a1"});
    school.add_card("m2b", {.teacher = "matek2", .group = "m2"});
    school.add_card("m2c", {.teacher = "matek2", .group = "m2"});
    school.add_rule("r1", "parallel_groups_same_time", {.groups = {"m1", "a2"}});
    school.add_rule("r2", "parallel_groups_same_time", {.groups = {"a1", "m2"}});
    school.add_rule("r3", "parallel_groups_same_time", {.groups = {"m1", "m2"}});
    return school;
  };
  const auto two_by_two = [] {
    CheckProject school = two_groups();
    add_lessons(school, "g", 2);
    add_lessons(school, "h", 2, "every", "t2");
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
    return school;
  };
  struct Fixture {
    const char* name;
    std::function<CheckProject()> build;
    std::vector<Case> cases;
  };
  // For two groups of two lessons the graph without placements pairs g1 with h1 and g2 with h2.
  // Placing g1 beside h2, or g2 beside h1, makes a compile choose other pairs, so the replay must
  // refuse. A lesson placed alone stands beside no partner and changes nothing.
  const std::vector<Fixture> fixtures{
      {"two groups of two lessons",
       two_by_two,
       {{"nothing placed", {}, true},
        {"the first unit placed together", {{"g1", "d1"}, {"h1", "d1"}}, true},
        {"both units placed together", {{"g1", "d1"}, {"h1", "d1"}, {"g2", "d2"}, {"h2", "d2"}}, true},
        {"one lesson placed alone", {{"g2", "d3"}}, true},
        {"the lessons paired the other way", {{"g1", "d1"}, {"h2", "d1"}}, false},
        {"the second lesson beside the first", {{"g2", "d1"}, {"h1", "d1"}}, false}}},
      {"rotating halves",
       rotating_halves,
       {{"nothing placed", {}, true},
        {"the units of the first rule placed", {{"m1a", "d1"}, {"a2a", "d1"}}, true},
        {"every lesson beside the one the graph pairs it with",
         {{"m1a", "d1"}, {"a2a", "d1"}, {"a1b", "d2"}, {"m2b", "d2"}, {"m1b", "d3"}, {"m2c", "d3"}},
         false},
        {"m1's first lesson beside m2", {{"m1a", "d2"}, {"m2b", "d2"}}, false}}},
  };
  for (const Fixture& fixture : fixtures) {
    const CheckProject start = fixture.build();
    // Compiled once from the school without placements; all cases of this fixture replay that one
    // result.
    const CompoundGraphCompilation compiled = compile_compound_graph_with_pairing(start.project);
    for (const Case& test : fixture.cases) {
      CheckProject moved = start;
      // Every cell uses lesson l1, so two cards are at the same time exactly when their days are
      // the same.
      for (const Cell& cell : test.cells) moved.place(cell.card, cell.day, "l1");
      const std::string name = std::string(fixture.name) + ": " + test.name;
      // The replay gets nothing but the placements and returns either the pairing cards that hold
      // for them or no value, meaning that the graph has to be compiled again.
      const std::optional<QStringList> read = compiled.pairing.replay(moved.project.placements);
      const CompoundPlanningGraph fresh = compile_compound_planning_graph(moved.project);
      EXPECT_EQ(read.has_value(), test.holds) << name;
      if (read) {
        CompoundPlanningGraph kept = compiled.graph;
        // The list of pairing cards may differ under the new placements even where the pairs stay.
        // It is replaced by the replayed list, and everything else in the old graph must then
        // equal the fresh compile.
        kept.pairing_card_ids = *read;
        EXPECT_EQ(kept, fresh) << name;
      }
    }
  }
}

}  // namespace
}  // namespace zorvek
