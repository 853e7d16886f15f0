/*
 * Builds print view models from small fixture schools and compares their documents, cells and
 * texts with what should be printed. The plan's scope, selected entities and week selection decide
 * which documents come out, and the snapshot's cards and placements fill their cells.
 * lesson_outline and titles turn models into short lines, so the tests compare the order as well
 * as the content. Edge cases such as an overrunning lesson, a school without placements and an
 * unknown profile should still give a defined result.
 */
#include "exporting/layouts/print_view_models.h"

#include "tests/exporting/snapshot_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// Each lesson of a document as "day/slot:card:week label", in print order.
QStringList lesson_outline(const TimetablePrintViewModel& model) {
  QStringList lines;
  for (const PrintCell& cell : model.cells) {
    for (const PrintLesson& lesson : cell.lessons) {
      lines << QStringLiteral("%1/%2:%3:%4").arg(cell.day_id, cell.slot_id, lesson.card_id, lesson.week_label);
    }
  }
  return lines;
}

// The profile id is appended because one entity can have several documents that differ by profile.
QStringList titles(const std::vector<TimetablePrintViewModel>& models) {
  QStringList lines;
  for (const TimetablePrintViewModel& model : models) lines << model.title + u'@' + model.profile_id;
  return lines;
}

// The second profile brings its own branch, day and slot. A card belongs to it through the day and
// slot where it is placed, which is how one teacher comes to have lessons in both.
ExportSnapshot two_profile_school() {
  ExportSnapshot snapshot = small_school();
  snapshot.profiles.push_back({.id = "p2", .name = "Esti", .sort_order = 2});
  snapshot.branches.push_back({.id = "b2", .name = "Esti tagozat", .profile_id = "p2"});
  snapshot.days.push_back({.id = "e1", .profile_id = "p2", .weekday_key = 1, .name = "Hétfő"});
  snapshot.time_slots.push_back({.id = "el1", .profile_id = "p2", .slot_type = "lesson", .lesson_number = 1,
                                 .start_time = "17:00", .end_time = "17:45"});
  return snapshot;
}

TEST(PrintViewModels, TheDocumentsOfEachScopeAndWeekSelection) {
  struct Case {
    const char* name;
    TimetableScope scope;
    WeekSelection weeks;
    QStringList selected;
    QStringList expected_titles;
    QStringList expected_first_lessons;
  };
  ExportSnapshot snapshot = two_profile_school();
  // "every" and "evening" share the default teacher t1, one in each profile, so t1 is the teacher
  // with two documents. t2 and t3 teach in the first profile only and take turns in one slot by
  // week.
  add(snapshot, card("every"), "d1", "l1");
  add(snapshot, card("week-a", {.teacher_id = "t2", .week_mode = "A"}), "d1", "l2");
  add(snapshot, card("week-b", {.teacher_id = "t3", .week_mode = "B"}), "d1", "l2");
  add(snapshot, card("evening", {.class_id = "k3"}), "e1", "el1");
  const std::vector<Case> cases = {
      {"A and B weeks share one cell", TimetableScope::Classes, WeekSelection::Both, {"k1"},
       {"Osztály órarendje · 9.A@p1"},
       {"d1/l1:every:Minden hét", "d1/l2:week-a:A hét", "d1/l2:week-b:B hét"}},
      {"week A drops week B", TimetableScope::Classes, WeekSelection::A, {"k1"},
       {"Osztály órarendje · 9.A@p1"}, {"d1/l1:every:Minden hét", "d1/l2:week-a:A hét"}},
      {"a class without lessons takes its branch's profile", TimetableScope::Classes, WeekSelection::Both, {"k2"},
       {"Osztály órarendje · 9.B@p1"}, {}},
      {"a teacher in two profiles has two documents", TimetableScope::Teachers, WeekSelection::Both, {"t1"},
       {"Tanári órarend · Tanár 1 · Gimnázium@p1", "Tanári órarend · Tanár 1 · Esti@p2"}, {"d1/l1:every:Minden hét"}},
      {"a teacher in one profile needs no schedule name", TimetableScope::Teachers, WeekSelection::Both, {"t2"},
       {"Tanári órarend · Tanár 2@p1"}, {"d1/l2:week-a:A hét"}},
      {"the current view is one document", TimetableScope::CurrentView, WeekSelection::Both, {},
       {"Aktuális órarend@p1"}, {"d1/l1:every:Minden hét", "d1/l2:week-a:A hét", "d1/l2:week-b:B hét"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto models = build_timetable_print_view_models(
        snapshot, plan_of({.kind = ExportKind::Print, .scope = test.scope, .selected_entity_ids = test.selected,
                           .week_selection = test.weeks}));
    EXPECT_EQ(titles(models), test.expected_titles);
    ASSERT_FALSE(models.empty());
    // Only the first document's lessons are compared. For t1 that is the one of p1, so the evening
    // lesson does not show up here.
    EXPECT_EQ(lesson_outline(models.front()), test.expected_first_lessons);
    // The warning about an empty range must be there exactly when no lesson is expected, which
    // among these cases is true for class k2.
    EXPECT_EQ(models.front().warnings.contains("A kiválasztott tartományban nincs elhelyezett óra."),
              test.expected_first_lessons.isEmpty());
  }
}

TEST(PrintViewModels, ALessonOfThreeSlotsStandsOnlyInItsStartingCell) {
  ExportSnapshot snapshot = small_school();
  add(snapshot, card("triple", {.duration_units = 3}), "d2", "l4");
  // This lesson needs two slots but starts in the last of the eight, so its time span is invalid.
  // It still counts as a lesson, hence the count of 2, and it causes the single warning.
  add(snapshot, card("overrun", {.duration_units = 2}), "d3", "l8");
  const auto models = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Classes, .selected_entity_ids = {"k1"}}));
  ASSERT_EQ(models.size(), 1u);
  const TimetablePrintViewModel& model = models.front();
  const PrintCell starting = model.cell("d2", "l4");
  ASSERT_EQ(starting.lessons.size(), 1u);
  const PrintLesson& lesson = starting.lessons.front();
  EXPECT_EQ(lesson.occupied_slot_ids, QStringList({"l4", "l5", "l6"}));
  // The span runs from the start of l4 to the end of l6, with the breaks in between included.
  EXPECT_EQ(lesson.time_span_text(), "11:05–13:40 · 3 idősáv");
  EXPECT_TRUE(model.cell("d2", "l5").lessons.empty());
  // cell() returns a cell with its ids filled in even where no lesson starts, so a caller needs no
  // separate check for an empty slot.
  EXPECT_EQ(model.cell("d2", "l5").slot_id, "l5");
  // A page reads every slot it covers through `covering`: the later slots are not free.
  for (const char* slot : {"l4", "l5", "l6"}) {
    ASSERT_EQ(model.covering("d2", slot).size(), 1u) << slot;
    EXPECT_EQ(model.covering("d2", slot).front().card_id, "triple");
    // continues_into is false for the starting slot and true for the later ones. The std::string
    // makes this a comparison of text; two plain char pointers would be compared by address.
    EXPECT_EQ(model.covering("d2", slot).front().continues_into(slot), std::string(slot) != "l4");
  }
  EXPECT_TRUE(model.covering("d2", "l7").empty());
  EXPECT_EQ(model.lesson_count(), 2);
  EXPECT_EQ(model.warnings, QStringList({"1 óra fizikai idősávja érvénytelen."}));
  // Break slots are never printed.
  ASSERT_EQ(model.lesson_slots.size(), 8u);
  EXPECT_EQ(model.lesson_slots[3].id, "l4");
}

TEST(PrintViewModels, LessonsOfOneCellOrderByStackTeacherSubjectAndCard) {
  ExportSnapshot snapshot = small_school();
  snapshot.teachers[0].name = "Béla";
  snapshot.teachers[1].name = "anna";  // before "Béla" only when case is ignored
  // The cards are added in nearly the reverse of the expected order, so insertion order cannot
  // pass for sorting. "first" leads through its stack position of -1, then the teacher anna comes
  // before Béla, and x and y, equal up to there, are ordered by card id.
  add(snapshot, card("z", {.teacher_id = "t1"}), "d1", "l1", 0);
  add(snapshot, card("y", {.teacher_id = "t2"}), "d1", "l1", 0);
  add(snapshot, card("x", {.teacher_id = "t2"}), "d1", "l1", 0);
  add(snapshot, card("first", {.teacher_id = "t1"}), "d1", "l1", -1);
  const auto models = build_timetable_print_view_models(snapshot, plan_of({.kind = ExportKind::Print}));
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(lesson_outline(models.front()),
            QStringList({"d1/l1:first:Minden hét", "d1/l1:x:Minden hét", "d1/l1:y:Minden hét", "d1/l1:z:Minden hét"}));
}

TEST(PrintViewModels, TheTextsOfADocument) {
  ExportSnapshot snapshot = small_school();
  snapshot.dirty = true;
  // A fingerprint of one repeated letter makes it easy to see that the footer shows its first
  // twelve characters.
  snapshot.fingerprint = QString(64, u'a');
  add(snapshot, card("c", {.notes = "  hozza a füzetet "}), "d1", "l1");
  // A card keeps its room both as a single id and as a list, so both are cleared to get a lesson
  // without a room. add() puts the card last, which is why back() finds it.
  snapshot.cards.back().room_id.reset();
  snapshot.cards.back().room_ids.clear();
  const auto models = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Classes, .selected_entity_ids = {"k1"},
                         .validity_start = QDate(2025, 9, 1), .validity_end = QDate(2026, 6, 19), .draft = true}));
  ASSERT_EQ(models.size(), 1u);
  const TimetablePrintViewModel& model = models.front();
  EXPECT_EQ(model.subtitle, "Árpád Gimnázium · 2025/2026 · Gimnázium · A és B hét · 2025-09-01 – 2026-06-19");
  // The full list is compared, so the missing room must not add a warning of its own; it shows
  // only as a dash in the lesson.
  EXPECT_EQ(model.warnings, QStringList({"A kimenet a még nem mentett aktuális állapotból készült."}));
  EXPECT_EQ(model.legend,
            QStringList({"Minden hét", "A hét", "B hét", "↕ több fizikai idősáv", "* megjegyzés"}));
  EXPECT_EQ(model.footer_metadata, QStringList({"Projekt: Órarend 2025/2026", "Pillanatkép: aaaaaaaaaaaa",
                                                "Készült: 2025-09-01T07:30:00+00:00"}));
  EXPECT_EQ(model.print_group_key, "p1|b1|s1");
  EXPECT_EQ(model.print_group_label, "Gimnázium · Székhely");  // the profile's name repeats the branch's
  EXPECT_TRUE(model.draft);
  const PrintCell first = model.cell("d1", "l1");
  ASSERT_FALSE(first.lessons.empty());
  const PrintLesson& lesson = first.lessons.front();
  EXPECT_EQ(lesson.room, "—");
  EXPECT_TRUE(lesson.has_notes);
  EXPECT_EQ(lesson.color_source, "subject");
}

TEST(PrintViewModels, GroupedAggregatesKeepLessonlessClassesAndFallBackToOnePlaceholder) {
  ExportSnapshot snapshot = small_school();
  // Only 9.B has a lesson, but the matrix is expected to list the other two classes as well.
  add(snapshot, card("c", {.class_id = "k2"}), "d1", "l1");
  const auto classes = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Classes,
                         .layout = {.aggregate_mode = "matrix"}}));
  EXPECT_EQ(titles(classes), QStringList({"Osztály órarendje · 9.A@p1", "Osztály órarendje · 9.B@p1",
                                          "Osztály órarendje · 9.C@p1"}));

  // The card stays in the snapshot without a place, so no teacher has a lesson to show. The result
  // is one document with the bare title, no entity id and an empty last part in its group key.
  snapshot.placements.clear();
  const auto teachers = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Teachers,
                         .layout = {.aggregate_mode = "week_overview"}}));
  ASSERT_EQ(teachers.size(), 1u);
  EXPECT_EQ(teachers.front().title, "Tanári órarend");
  EXPECT_TRUE(teachers.front().entity_id.isEmpty());
  EXPECT_EQ(teachers.front().print_group_key, "p1|b1|");
}

TEST(PrintViewModels, AnUnknownProfileAndNoActiveProfile) {
  ExportSnapshot snapshot = small_school();
  snapshot.selected_profile_id = "missing";
  const auto current = build_timetable_print_view_models(snapshot, plan_of({.kind = ExportKind::Print}));
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(current.front().profile_name, "Ismeretlen profil");
  EXPECT_TRUE(current.front().days.empty());
  EXPECT_TRUE(current.front().lesson_slots.empty());

  // With no active profile the teacher scope gives an empty list, not a placeholder document.
  snapshot.profiles.front().active = false;
  EXPECT_TRUE(build_timetable_print_view_models(
                  snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Teachers}))
                  .empty());
}

}  // namespace
}  // namespace zorvek
