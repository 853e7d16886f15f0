/*
 * Checks how mandatory room rules and sites decide which rooms a teaching task is offered.
 * mandatory_room_ids turns a task context into a pool of room ids, and that optional pool is then
 * passed to room_requirement_hint for the text and to task_room_entries for the list. An absent
 * pool means no restriction, while a present but empty one means the rules contradict each other.
 * Each test builds its own RoomSchool and edits its project in place between calls, so later
 * expectations depend on the earlier edits.
 */
#include "domain/rule_catalog.h"
#include "tests/application/checks/check_fixture.h"
#include "ui/lesson_cards/task_room_choice.h"

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

const QString ROOM_RULE = ROOM_PREFERENCE_RULE_TYPE.toString();

// Rooms R1..R4 at the site "s" (R4 inactive), class k1 at "s" with R2 as home room.
struct RoomSchool {
  RoomSchool() {
    put(school.project.rooms, Room{.id = "r3", .name = "R3", .code = "r3"});
    put(school.project.rooms, Room{.id = "r4", .name = "R4", .code = "r4", .active = false});
    // This has to follow the two puts, since it reaches only rooms already in the project.
    for (const auto& [id, room] : school.project.rooms) school.project.rooms.mutable_at(id).site_id = "s";
    school.project.classes.mutable_at("k1").site_id = "s";
    school.project.rooms.mutable_at("r2").home_class_id = "k1";
  }
  const ProjectAggregate& project() const { return school.project; }

  CheckProject school;
};

// Keeps the order of the entries, so the comparisons check the order of the list as well as its
// content.
QStringList ids(const QList<TaskRoomEntry>& entries) {
  QStringList result;
  for (const TaskRoomEntry& entry : entries) result << entry.room_id;
  return result;
}

TEST(TaskRoomChoice, MandatoryPoolsIntersect) {
  RoomSchool rooms;
  const TaskRoomContext context{.teacher_id = "t1", .class_ids = {"k1"}, .subject_id = "math"};
  EXPECT_FALSE(mandatory_room_ids(rooms.project(), context).has_value()) << "no rule, no requirement";

  // The context matches rule "a" by teacher and rule "b" by subject, so {r1, r2} and {r2, r3}
  // leave only r2.
  rooms.school.add_rule("a", ROOM_RULE, RuleTargets{.teachers = {"t1"}, .rooms = {"r1", "r2"}});
  rooms.school.add_rule("b", ROOM_RULE, RuleTargets{.subjects = {"math"}, .rooms = {"r2", "r3"}});
  EXPECT_EQ(mandatory_room_ids(rooms.project(), context), (QSet<QString>{"r2"}));
  EXPECT_EQ(room_requirement_hint(rooms.project(), mandatory_room_ids(rooms.project(), context)),
            "Kötelező teremigény miatt csak ez választható: R2.");
  EXPECT_EQ(ids(task_room_entries(rooms.project(), "s", std::nullopt, mandatory_room_ids(rooms.project(), context))),
            (QStringList{"r2"}));

  // Now {r1, r2} meets {r3}. The result must be an engaged empty set, because nullopt would lift
  // the restriction.
  rooms.school.project.timetable_rules.mutable_at("b").targets.rooms = {"r3"};
  const std::optional<QSet<QString>> none = mandatory_room_ids(rooms.project(), context);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->isEmpty());
  EXPECT_EQ(room_requirement_hint(rooms.project(), none),
            "A kiválasztott tanárok, tantárgy vagy cél kötelező teremigényeinek nincs közös aktív terme.");
  // The room of the task as it was stays offered, marked.
  const QList<TaskRoomEntry> kept = task_room_entries(rooms.project(), "s", QString("r1"), none);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept.first().text, "R1 (nem felel meg a kötelező teremigénynek)");
}

TEST(TaskRoomChoice, RulesApplyOnlyToWhatTheyName) {
  RoomSchool rooms;
  // Of these five rules only "evening" may count at first. If one of the others applied too, its
  // {r1} would intersect with {r3} to nothing.
  rooms.school.add_rule("other-teacher", ROOM_RULE, RuleTargets{.teachers = {"t2"}, .rooms = {"r1"}});
  rooms.school.add_rule("group", ROOM_RULE, RuleTargets{.groups = {"g"}, .rooms = {"r1"}});
  rooms.school.add_rule("evening", ROOM_RULE, RuleTargets{.rooms = {"r3"}, .schedule_profiles = {"q"}});
  rooms.school.add_rule("advice", ROOM_RULE, RuleTargets{.rooms = {"r1"}}, "recommended");
  rooms.school.add_rule("off", ROOM_RULE, RuleTargets{.rooms = {"r1"}}).active = false;
  TaskRoomContext context{.teacher_id = "t1", .class_ids = {"k1"}, .subject_id = "math"};
  // The profile rule applies to a new task whatever its profiles.
  EXPECT_EQ(mandatory_room_ids(rooms.project(), context), (QSet<QString>{"r3"}));
  rooms.school.add_card("c", {});
  rooms.school.place("c", "d1", "l1");
  // Naming a placed card ties the context to the card's profile, so the rule for profile "q" drops
  // out and no pool remains.
  context.card_ids = {"c"};
  EXPECT_FALSE(mandatory_room_ids(rooms.project(), context).has_value()) << "placed in profile p only";
  context.co_teacher_ids = {"t2"};
  EXPECT_EQ(mandatory_room_ids(rooms.project(), context), (QSet<QString>{"r1"})) << "a co-teacher counts";
}

TEST(TaskRoomChoice, RoomsFollowTheClassSiteAndTheHomeRoom) {
  RoomSchool rooms;
  // The explicit assignment to no site outweighs the site_id "s" that the constructor gave r3.
  rooms.school.project.room_site_assignments.insert_or_assign("r3", std::nullopt);
  EXPECT_EQ(ids(task_room_entries(rooms.project(), "s", std::nullopt, std::nullopt)), (QStringList{"r1", "r2"}));
  EXPECT_EQ(ids(task_room_entries(rooms.project(), "", std::nullopt, std::nullopt)), (QStringList{"r3"}))
      << "a room assigned to no site is only for classes without one";
  // r4 is left out of the normal list as inactive and appears here only because it is passed as
  // the current room.
  const QList<TaskRoomEntry> inactive = task_room_entries(rooms.project(), "s", QString("r4"), std::nullopt);
  EXPECT_EQ(inactive.last().text, "R4 (inaktív)");
  EXPECT_EQ(home_room_for_class(rooms.project(), QString("k1")), "r2");
  rooms.school.project.rooms.mutable_at("r2").active = false;
  EXPECT_FALSE(home_room_for_class(rooms.project(), QString("k1")).has_value());
}

}  // namespace
}  // namespace zorvek::testing
