/*
 * Checks how placed cards become timetable rows: which cards a plan admits, which slots they
 * occupy, which names they show and in what order they come. Each test starts from the same small
 * school, adds cards at a day and slot, and passes the snapshot with a plan to
 * build_timetable_rows(). Most results are compared as lists of card ids, so both the selection
 * and the order count.
 */
#include "exporting/datasets/timetable.h"

#include "tests/exporting/snapshot_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// Keeps the order of the rows and any repeats, so a comparison notices both.
QStringList card_ids(const std::vector<TimetableLessonRow>& rows) {
  QStringList ids;
  for (const TimetableLessonRow& row : rows) ids << row.card_id;
  return ids;
}

TEST(TimetableRows, TheWeekSelectionAdmitsEveryWeekAndTheChosenOneButNeverPending) {
  ExportSnapshot snapshot = small_school();
  add(snapshot, card("every", {.week_mode = "every"}), "d1", "l1");
  add(snapshot, card("a", {.week_mode = "A"}), "d1", "l2");
  add(snapshot, card("b", {.week_mode = "B"}), "d1", "l3");
  add(snapshot, card("pending", {.week_mode = "pending"}), "d1", "l4");
  // The snapshot is captured by reference and the cards are already in it. The current week is
  // optional because only the Current selection is tested with one.
  const auto rows_of = [&snapshot](WeekSelection weeks, std::optional<QString> current = {}) {
    return card_ids(build_timetable_rows(
        snapshot, plan_of({.kind = ExportKind::Print, .week_selection = weeks, .current_week = current})));
  };
  EXPECT_EQ(rows_of(WeekSelection::Current, "A"), QStringList({"every", "a"}));
  EXPECT_EQ(rows_of(WeekSelection::B), QStringList({"every", "b"}));
  EXPECT_EQ(rows_of(WeekSelection::Both), QStringList({"every", "a", "b"}));
}

TEST(TimetableRows, ASpanCountsOnlyLessonSlotsAndIsInvalidWhenItRunsPastTheLastOne) {
  ExportSnapshot snapshot = small_school();
  // Two units from "l3" take "l3" and "l4", so the row ends when "l4" does, at 11:50. From "l8" no
  // second lesson slot follows, and "br" is not a lesson slot to start from.
  add(snapshot, card("over-break", {.duration_units = 2}), "d1", "l3");
  add(snapshot, card("last", {.duration_units = 2}), "d2", "l8");
  add(snapshot, card("on-break", {.duration_units = 2}), "d3", "br");
  const auto rows = build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].occupied_slot_ids, QStringList({"l3", "l4"}));
  EXPECT_FALSE(rows[0].invalid_span);
  EXPECT_EQ(rows[0].end_time, "11:50");
  // An invalid span keeps its row but lists no slots at all, not even the starting one.
  EXPECT_TRUE(rows[1].invalid_span);
  EXPECT_TRUE(rows[1].occupied_slot_ids.isEmpty());
  EXPECT_EQ(rows[1].end_time, "15:30");  // the starting slot's own end
  EXPECT_TRUE(rows[2].invalid_span);
}

TEST(TimetableRows, ClassScopesFollowGroupSourceClassesAndRoomScopesSkipInactiveRooms) {
  ExportSnapshot snapshot = small_school();
  snapshot.groups.push_back({.id = "g", .name = "9.AB angol", .source_class_ids = {"k1", "k2"}});
  snapshot.rooms[2].active = false;
  add(snapshot, card("group", {.class_id = "k1", .group_id = QStringLiteral("g")}), "d1", "l1");
  add(snapshot, card("no-room", {.class_id = "k3", .room_ids = {}}), "d1", "l2");
  // Both the single room and the room list are emptied, so the card has no room left. This works
  // on the card added last and must come before the next add().
  snapshot.cards.back().room_id.reset();
  snapshot.cards.back().room_ids.clear();
  add(snapshot, card("inactive-room", {.class_id = "k3", .room_id = QStringLiteral("r3")}), "d1", "l3");

  // The card itself belongs to "k1"; it is found under "k2" only through the source classes of its
  // group.
  const auto classes = build_timetable_rows(
      snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Classes, .selected_entity_ids = {"k2"}}));
  EXPECT_EQ(card_ids(classes), QStringList({"group"}));
  EXPECT_EQ(classes[0].group_source_class_ids, QStringList({"k1", "k2"}));
  EXPECT_EQ(classes[0].target_name(), "9.AB angol");

  // With no room selected, the card without a room and the one in the inactive room are both left
  // out. Selecting "r3" by its id brings the latter back.
  const auto rooms = build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Rooms}));
  EXPECT_EQ(card_ids(rooms), QStringList({"group"}));
  const auto chosen = build_timetable_rows(
      snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Rooms, .selected_entity_ids = {"r3"}}));
  EXPECT_EQ(card_ids(chosen), QStringList({"inactive-room"}));
}

TEST(TimetableRows, ACardWithoutItsClassStaysOutOfBranchAndSiteFiltersButNotOutOfItsTeachersTimetable) {
  ExportSnapshot snapshot = small_school();
  // No class has the id "gone", so this card cannot be traced to a branch or a site.
  add(snapshot, card("orphan", {.teacher_id = "t2", .class_id = "gone"}), "d1", "l1");
  add(snapshot, card("kept", {.teacher_id = "t1"}), "d1", "l2");
  EXPECT_EQ(card_ids(build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print, .branch_ids = {"b1"}}))),
            QStringList({"kept"}));
  EXPECT_EQ(card_ids(build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print, .site_ids = {"s1"}}))),
            QStringList({"kept"}));
  EXPECT_EQ(card_ids(build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print,
                                                             .scope = TimetableScope::Teachers,
                                                             .selected_entity_ids = {"t1"}}))),
            QStringList({"kept"}));
  // Without a filter the card does get a row, with empty names in place of those that cannot be
  // found.
  const auto all = build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print}));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].class_name, "");
  EXPECT_EQ(all[0].branch_name, "");
}

TEST(TimetableRows, TheCurrentViewShowsTheSelectedProfileAndRowsSortByCellThenStackThenTeacher) {
  ExportSnapshot snapshot = small_school();
  snapshot.profiles.push_back({.id = "p2", .name = "Általános"});
  snapshot.days.push_back({.id = "e1", .profile_id = "p2", .weekday_key = 1, .name = "Hétfő"});
  // This day belongs to the second profile, which the plan does not select, so the card is missing
  // from the result.
  add(snapshot, card("other-profile"), "e1", "l1");
  // The cards are added in the reverse of the expected order, so the result cannot come from
  // insertion order. Stack 0 precedes stack 1, and within stack 0 the teacher decides.
  add(snapshot, card("second", {.teacher_id = "t1"}), "d1", "l1", 1);
  add(snapshot, card("z-teacher-b", {.teacher_id = "t2"}), "d1", "l1", 0);
  add(snapshot, card("z-teacher-a", {.teacher_id = "t1"}), "d1", "l1", 0);
  EXPECT_EQ(card_ids(build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print}))),
            QStringList({"z-teacher-a", "z-teacher-b", "second"}));
}

TEST(TimetableRows, NamesResolveWithCoTeachersAndTheKretaPlanUsesTheRoomsExportName) {
  ExportSnapshot snapshot = small_school();
  snapshot.rooms[0].export_name = "A12";
  // The unknown teacher id stays in the id list but adds nothing to the joined name. Three half
  // units are 1.5 lessons, written with a decimal comma as "1,5".
  add(snapshot, card("c", {.teacher_id = "t1", .weekly_weight_half_units = 3, .teacher_ids = {"t1", "missing", "t2"}}),
      "d1", "l1");
  const auto pdf = build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Pdf, .output_path = "/tmp/x.pdf"}));
  // The same snapshot serves both plans, so only the export kind decides between the room's own
  // name and its export name.
  const auto kreta = build_timetable_rows(
      snapshot, plan_of({.kind = ExportKind::KretaTimetableXlsx, .output_path = "/tmp/x.xlsx"}));
  EXPECT_EQ(pdf[0].teacher_name, "Tanár 1 + Tanár 2");
  EXPECT_EQ(pdf[0].teacher_ids, QStringList({"t1", "missing", "t2"}));
  EXPECT_EQ(pdf[0].room_name, "Terem 1");
  EXPECT_EQ(kreta[0].room_name, "A12");
  EXPECT_EQ(pdf[0].weekly_weight_text(), "1,5");
  EXPECT_EQ(pdf[0].title, "Tantárgy 1");
}

}  // namespace
}  // namespace zorvek
