/*
 * Checks the recommender of rooms for placed lessons, on small hand-built timetables and on one
 * whole demonstration school. A test puts rooms, cards, placements and rules into the fixture's
 * project, asks for a list of card ids, and compares the assignments, the skip reasons and the
 * counts that come back. The answer is a proposal that is not written into the cards, so a test
 * can change the project and ask about the same cards again. Expected rooms depend on the sort
 * order, on the rules, and on which lessons overlap in time.
 */
#include "application/planning/rooms/room_assignment.h"

#include "application/planning/rooms/room_assignment_texts.h"
#include "domain/rule_catalog.h"
#include "tests/application/checks/check_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>

namespace zorvek {
namespace {

using testing::CheckProject;
namespace texts = room_assignment_texts;

class RoomAssignmentTest : public ::testing::Test, public CheckProject {
 protected:
  // Without a capacity the room fits a group of any size; a lower sort_order makes it the earlier
  // choice between otherwise equal rooms.
  void add_room(const QString& id, int sort_order = 0, std::optional<int> capacity = std::nullopt) {
    testing::put(project.rooms, Room{.id = id, .name = id.toUpper(), .code = id, .capacity = capacity,
                                     .sort_order = sort_order});
  }
  // Returns the rule stored in the project, so a test can narrow the pool or set its config after
  // adding it.
  TimetableRule& room_pool(const QString& id, const RuleTargets& targets, const QString& level = "mandatory") {
    return add_rule(id, ROOM_PREFERENCE_RULE_TYPE.toString(), targets, level);
  }
  RoomAssignmentRecommendation recommend(const QStringList& ids,
                                         const AutomaticRoomAssignmentService::RecommendOptions& options = {}) {
    // A new service for each call, so every answer is asked of the project as the test has just
    // left it.
    return AutomaticRoomAssignmentService(project).recommend(ids, options);
  }
  // Gives the reason of the first skip for this card, or a null string when the card was not
  // skipped, so comparing with an expected text also fails for a card that did get a room.
  static QString skip_reason(const RoomAssignmentRecommendation& result, const QString& id) {
    for (const RoomAssignmentSkip& skip : result.skipped) {
      if (skip.lesson_card_id == id) return skip.reason;
    }
    return {};
  }
};

TEST_F(RoomAssignmentTest, MandatoryPoolsIntersectOrExplainWhyNoRoomIsLeft) {
  add_room("r3");
  add_card("c", {});
  place("c", "d1", "l1");
  room_pool("subject", {.subjects = {"math"}, .rooms = {"r1", "r2"}});
  // The default card is a math lesson of t1, so both pools bind it: {r1, r2} and {r2, r3} leave
  // only r2. The reason reported is the subject's, although the teacher's rule narrowed the choice
  // too.
  TimetableRule& teacher = room_pool("teacher", {.teachers = {"t1"}, .rooms = {"r2", "r3"}});
  RoomAssignmentRecommendation result = recommend({"c"});
  ASSERT_EQ(result.assignments.size(), 1u);
  EXPECT_EQ(result.assignments[0].room_id, "r2");
  EXPECT_EQ(result.assignments[0].reason, texts::SUBJECT_PREFERENCE);

  // Now the pools are {r3} and {r1}. Each names an existing room, but they share none, so the card
  // is skipped with the text about the rules and not the one about taken rooms.
  teacher.targets.rooms = {"r3"};
  project.timetable_rules.mutable_at("subject").targets.rooms = {"r1"};
  result = recommend({"c"});
  EXPECT_TRUE(result.assignments.empty());
  EXPECT_EQ(skip_reason(result, "c"), texts::NO_COMMON_MANDATORY_ROOM);
}

TEST_F(RoomAssignmentTest, CapacityIsTestedOnlyWhenEveryStudentIsCounted) {
  project.rooms.mutable_at("r1").capacity = 28;
  project.rooms.mutable_at("r1").sort_order = 0;
  project.rooms.mutable_at("r2").sort_order = 1;
  add_group("g", "Csoport");
  project.groups.mutable_at("g").student_count = 30;
  add_card("c", {.group = QString("g")});
  place("c", "d1", "l1");
  // The group of 30 skips the room of 28 and takes the one without a capacity.
  EXPECT_EQ(recommend({"c"}).assignment_map().value("c"), "r2");

  // Both rooms are now too small for 30, with 28 and 20 places. Nothing else is placed, so the
  // reason is unsuitable rooms, not occupied ones.
  project.rooms.mutable_at("r2").capacity = 20;
  EXPECT_EQ(skip_reason(recommend({"c"}), "c"), texts::NO_SUITABLE_ROOM);

  // A two-class card with one class uncounted is not tested against capacities at all.
  add_class("k2");
  // k1 alone would already overfill the 28 places of r1. Getting r1, the first in sort order,
  // therefore shows that the capacity was left out of the decision.
  project.classes.mutable_at("k1").student_count = 30;
  LessonCard& two_classes = add_card("d", {});
  two_classes.set_classes({"k1", "k2"});
  place("d", "d2", "l1");
  EXPECT_EQ(recommend({"d"}).assignment_map().value("d"), "r1");
}

TEST_F(RoomAssignmentTest, LessonsThatDoNotMeetShareTheOnlyRoom) {
  // With r2 inactive, r1 is the only candidate, so four assignments mean that r1 was really
  // shared: by two lessons that touch at 08:45, and by an A-week and a B-week lesson in the same
  // slot.
  project.rooms.mutable_at("r2").active = false;
  add_lesson_slot("late", 7, 8 * 60 + 45, 9 * 60 + 30);  // starts when l1 ends
  add_card("end", {});
  add_card("start", {.teacher = "t2"});
  add_card("a", {.week_mode = "A"});
  add_card("b", {.teacher = "t2", .week_mode = "B"});
  place("end", "d1", "l1");
  place("start", "d1", "late");
  place("a", "d2", "l1");
  place("b", "d2", "l1");
  const RoomAssignmentRecommendation result = recommend({"end", "start", "a", "b"});
  EXPECT_TRUE(result.skipped.empty());
  for (const char* id : {"end", "start", "a", "b"}) EXPECT_EQ(result.assignment_map().value(id), "r1") << id;

  // An every-week lesson meets both weeks: it takes the room, A and B find it taken.
  add_card("every", {.teacher = "t2", .room = QString("r1")});
  // This card is not in the request below, yet the room it already has still counts as occupied.
  place("every", "d2", "l1");
  const RoomAssignmentRecommendation blocked = recommend({"a", "b"});
  EXPECT_EQ(skip_reason(blocked, "a"), texts::ALL_ROOMS_TAKEN);
  EXPECT_EQ(skip_reason(blocked, "b"), texts::ALL_ROOMS_TAKEN);
}

TEST_F(RoomAssignmentTest, ExistingRoomsAndLocksAreKeptAndBlockOverlappingTargets) {
  add_card("kept", {.room = QString("r1")});
  LessonCard& locked = add_card("locked", {.teacher = "t2", .room = QString("r2")});
  locked.is_locked = true;
  add_card("target", {.class_id = "k1", .subject = "art"});
  for (const char* id : {"kept", "locked", "target"}) place(id, "d1", "l1");
  // The two rooms are held at d1, l1 by a card that keeps its room and by a locked one, which
  // counts as locked and not as preserved. The repeated id and the unknown one leave both counts
  // at 1.
  RoomAssignmentRecommendation result = recommend({"kept", "locked", "target", "target", "missing"});
  EXPECT_EQ(result.preserved_count, 1);
  EXPECT_EQ(result.locked_count, 1);
  EXPECT_TRUE(result.assignments.empty());
  EXPECT_EQ(skip_reason(result, "target"), texts::ALL_ROOMS_TAKEN);

  // Overwriting frees the targets' own rooms; ignoring locks makes the locked card a target.
  // Two rooms for three lessons at one time: the whole group is explained, none half-served.
  result = recommend({"kept", "locked", "target"}, {.overwrite_existing = true, .respect_locks = false});
  EXPECT_EQ(result.locked_count, 0);
  EXPECT_EQ(result.preserved_count, 0);
  ASSERT_EQ(result.skipped.size(), 3u);
  for (const RoomAssignmentSkip& skip : result.skipped) EXPECT_EQ(skip.reason, texts::COMPONENT_FAILED);
  // Moving one lesson to another day leaves two lessons for two rooms at d1, l1 and one alone on
  // d2, so all three can be served.
  project.placements.mutable_at("target").teaching_day_id = "d2";
  result = recommend({"kept", "locked", "target"}, {.overwrite_existing = true, .respect_locks = false});
  EXPECT_TRUE(result.skipped.empty());
  EXPECT_EQ(result.assignments.size(), 3u);
}

TEST_F(RoomAssignmentTest, TheMostConstrainedCardChoosesFirstWhateverTheIds) {
  // "z" may use r1 only; "a" prefers r1 but can move to r2.
  room_pool("art_room", {.subjects = {"art"}, .rooms = {"r1"}});
  add_card("z", {.subject = "art"});
  add_card("a", {.teacher = "t2"});
  place("z", "d1", "l1");
  place("a", "d1", "l1");
  // At the shared time z has one possible room and a has two. If a were served first by id or by
  // preference, it would take r1 and leave z with nothing.
  const RoomAssignmentRecommendation result = recommend({"z", "a"});
  ASSERT_EQ(result.assignments.size(), 2u);
  EXPECT_EQ(result.assignments[0].lesson_card_id, "a");  // ascending ids whatever the request order
  EXPECT_EQ(result.assignment_map().value("z"), "r1");
  EXPECT_EQ(result.assignment_map().value("a"), "r2");
}

TEST_F(RoomAssignmentTest, MandatoryUnavailabilityExcludesAndRecommendedOneDemotesARoom) {
  project.rooms.mutable_at("r1").sort_order = 0;
  project.rooms.mutable_at("r2").sort_order = 1;
  add_card("c", {});
  place("c", "d1", "l1");
  // The window starts at 08:30 and l1 ends at 08:45, so they overlap for 15 minutes. At the
  // recommended level this only ranks r1 behind r2: once r2 is inactive, r1 is still given. At the
  // mandatory level r1 is no candidate at all.
  TimetableRule& closed = add_rule("closed", "room_unavailable_time", {.rooms = {"r1"}, .schedule_profiles = {"p"}},
                                   "recommended", QJsonObject{{"weekday", 1}, {"start_time", "08:30"}, {"end_time", "10:00"}});
  EXPECT_EQ(recommend({"c"}).assignment_map().value("c"), "r2");
  project.rooms.mutable_at("r2").active = false;
  EXPECT_EQ(recommend({"c"}).assignment_map().value("c"), "r1");
  closed.requirement_level = "mandatory";
  EXPECT_EQ(skip_reason(recommend({"c"}), "c"), texts::NO_SUITABLE_ROOM);
  // Closing exactly when the lesson ends does not touch it.
  closed.config = QJsonObject{{"weekday", 1}, {"start_time", "08:45"}, {"end_time", "10:00"}};
  EXPECT_EQ(recommend({"c"}).assignment_map().value("c"), "r1");
}

TEST_F(RoomAssignmentTest, TooManyOverlappingLessonsFailFastWithTheComponentText) {
  project.rooms = {};
  // Ids are padded to two digits, r00 to r38, so their text order is also their numeric order.
  for (int room = 0; room < 39; ++room) add_room(QStringLiteral("r%1").arg(room, 2, 10, QChar(u'0')), room);
  QStringList ids;
  for (int card = 0; card < 40; ++card) {
    const QString id = QStringLiteral("c%1").arg(card, 2, 10, QChar(u'0'));
    add_card(id, {});
    place(id, "d1", "l1");
    ids.push_back(id);
  }
  const auto started = std::chrono::steady_clock::now();
  const RoomAssignmentRecommendation result = recommend(ids);
  // Forty lessons at one time cannot fit into 39 rooms, but trying the combinations one after
  // another would grow factorially. The limit holds the recommender to giving up early on such a
  // group.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_TRUE(result.assignments.empty());
  ASSERT_EQ(result.skipped.size(), 40u);
  for (const RoomAssignmentSkip& skip : result.skipped) EXPECT_EQ(skip.reason, texts::COMPONENT_FAILED);
}

// Three math lessons of k1 on three different days never compete for a room. With m ranked before
// l, each would take m, so any lesson found in l was moved there by the weekly minimum.
class WeeklyMinimumTest : public RoomAssignmentTest {
 protected:
  WeeklyMinimumTest() {
    project.rooms = {};
    add_room("m", 0);  // ranked first
    add_room("l", 1);
    for (const char* id : {"c1", "c2", "c3"}) add_card(id, {});
    place("c1", "d1", "l1");
    place("c2", "d2", "l1");
    place("c3", "d3", "l1");
  }
  // Requires at least this many lessons a week in l. The pool itself allows both rooms, so the
  // minimum alone decides how many lessons must leave m.
  TimetableRule& minimum(int lessons) {
    TimetableRule& rule = room_pool("lab", {.classes = {"k1"}, .subjects = {"math"}, .rooms = {"l", "m"}});
    rule.config = QJsonObject{{"minimums_by_room", QJsonObject{{"l", lessons}}}};
    return rule;
  }
};

TEST_F(WeeklyMinimumTest, AMandatoryMinimumOverridesTheRanking) {
  minimum(2);
  const RoomAssignmentRecommendation result = recommend({"c1", "c2", "c3"});
  ASSERT_TRUE(result.skipped.empty());
  int in_lab = 0;
  for (const RoomAssignment& assignment : result.assignments) in_lab += assignment.room_id == "l" ? 1 : 0;
  // Exactly two, not three: the minimum is met and the remaining lesson keeps the better ranked
  // room.
  EXPECT_EQ(in_lab, 2);
  // The cheapest way to meet it is reproducible.
  EXPECT_EQ(recommend({"c1", "c2", "c3"}), result);
}

TEST_F(WeeklyMinimumTest, AnUnreachableMinimumSkipsOnlyItsCards) {
  // Only three cards fall under the rule, so four lessons in l cannot be reached even if all of
  // them go there. The art lesson is outside its subjects and gets its room as usual.
  minimum(4);
  add_card("other", {.subject = "art"});
  place("other", "d4", "l1");
  const RoomAssignmentRecommendation result = recommend({"c1", "c2", "c3", "other"});
  ASSERT_EQ(result.skipped.size(), 3u);
  for (const RoomAssignmentSkip& skip : result.skipped) EXPECT_EQ(skip.reason, texts::WEEKLY_MINIMUM_FAILED);
  EXPECT_EQ(result.assignment_map().value("other"), "m");
}

TEST_F(WeeklyMinimumTest, AMinimumWithAnOpenScopeIsNotEnforced) {
  minimum(4);
  // This fourth math card of k1 is in the rule's scope, so the minimum of four could still be
  // reached once it is placed. Until then the three placed lessons are given rooms instead of
  // being skipped.
  add_card("unplaced", {});  // still to be placed: the rule cannot be judged yet
  EXPECT_TRUE(recommend({"c1", "c2", "c3"}).skipped.empty());
}

TEST_F(RoomAssignmentTest, RelatedCardsWidenOnlyThroughOverlappingRoomlessLessons) {
  add_card("seed", {.room = QString("r1")});
  add_card("same_time", {.teacher = "t2"});
  add_card("other_day", {});
  add_card("unplaced", {});
  place("seed", "d1", "l1");
  place("same_time", "d1", "l1");
  place("other_day", "d2", "l1");
  const AutomaticRoomAssignmentService service(project);
  // The seed has a room and is not assigned again; it only leads to the roomless lesson at its own
  // time, which gets r2 because the seed holds r1. The lesson on d2 does not overlap and is left
  // out.
  const RoomAssignmentRecommendation result = service.recommend_related({"seed"});
  ASSERT_EQ(result.assignments.size(), 1u);
  EXPECT_EQ(result.assignments[0].lesson_card_id, "same_time");
  EXPECT_EQ(result.assignments[0].room_id, "r2");
  // A seed without a placement has no time to overlap with, and an unknown id has no card: both
  // give an empty result, without a skip entry.
  EXPECT_EQ(service.recommend_related({"unplaced", "missing"}), RoomAssignmentRecommendation{});
}

TEST(RoomAssignmentDemoTest, EveryRoomlessLessonOfADemonstrationSchoolIsAnsweredTheSameWayTwice) {
  ProjectAggregate project = demo::build_catalogue_demo(QStringLiteral("expert_multisite"));
  QStringList ids;
  for (auto& [id, placement] : project.placements) {
    // Only the cards change while the placements are being walked, so the loop stays valid. With
    // every placed card roomless there is no room to preserve.
    project.lesson_cards.mutable_at(id).set_rooms({});
    ids.push_back(id);
  }
  const AutomaticRoomAssignmentService service(project);
  const RoomAssignmentRecommendation first = service.recommend(ids);
  // Each requested lesson must end up either assigned or skipped with a reason; none may drop out
  // silently.
  EXPECT_EQ(first.assignments.size() + first.skipped.size(), static_cast<std::size_t>(ids.size()));
  EXPECT_FALSE(first.assignments.empty());
  EXPECT_EQ(service.recommend(ids), first);
  // No room is given twice at overlapping times.
  for (const RoomAssignment& a : first.assignments) {
    for (const RoomAssignment& b : first.assignments) {
      // Comparing the ids takes each pair once and never a lesson with itself; pairs in different
      // rooms cannot clash.
      if (a.lesson_card_id >= b.lesson_card_id || a.room_id != b.room_id) continue;
      const PlacementFact fa = placement_fact(project, a.lesson_card_id, project.placements.at(a.lesson_card_id));
      const PlacementFact fb = placement_fact(project, b.lesson_card_id, project.placements.at(b.lesson_card_id));
      EXPECT_FALSE(room_time_conflicts(fa, fb)) << a.lesson_card_id.toStdString() << " " << b.lesson_card_id.toStdString();
    }
  }
}

}  // namespace
}  // namespace zorvek
