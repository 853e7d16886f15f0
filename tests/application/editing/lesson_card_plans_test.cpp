/*
 * Checks the two-step editing of lesson cards: a plan call works out the card before and after
 * without writing, and an apply call publishes it later. Between the two the project may change,
 * so plans can be tested for being current, and the apply calls refuse what no longer fits. The
 * same plans serve undo and redo, by applying the earlier state or by removing and adding a card
 * again. The tests run on the fixture's open project, publish outside edits through its change
 * helper, and compare refusal messages word for word.
 */
#include "application/editing/timetable_service.h"
#include "tests/application/editing/editing_fixture.h"
#include "tests/support/lesson_relation_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using testing::put;

class LessonCardPlansTest : public OpenProjectTest {
 protected:
  const LessonCard& card(const QString& id) const { return project().lesson_cards.at(id); }
  // The grid row of a bell period of profile pr1.
  int row_of(const QString& period_id) const {
    for (int row = 0; row < 12; ++row) {
      // A row without a period of this profile throws, which is expected during the search and
      // just moves on to the next row. If none of the twelve rows matches, the result is -1, which
      // is not a usable grid row.
      try {
        if (timetable.period_for_row(row, QString("pr1")).id == period_id) return row;
      } catch (const ValidationError&) {
      }
    }
    return -1;
  }

  TimetableService timetable{open.writer};
};

TEST_F(LessonCardPlansTest, WeekModePlansKeepThePlacementAndRefuseAPendingPlacedCard) {
  // c4 is already an every-week card, so the plan is empty and the direct setter reports no change
  // and leaves the project unmodified.
  const LessonCardEditPlan same = timetable.plan_lesson_week_mode("c4", "every");
  EXPECT_FALSE(same.changed());
  EXPECT_FALSE(timetable.set_lesson_week_mode("c4", "every"));
  EXPECT_FALSE(open.dirty());

  const LessonCardEditPlan plan = timetable.plan_lesson_week_mode("c4", "A");
  EXPECT_TRUE(plan.changed());
  // The weight counts half units: one slot every week weighs 2, and the same slot in week A alone
  // weighs 1.
  EXPECT_EQ(plan.after.weekly_weight_half_units, 1);
  // The plan records where the card stood, so that a later move of the card can be noticed as well
  // as an edit of it.
  EXPECT_EQ(plan.expected_placement, project().placements.at("c4"));
  EXPECT_TRUE(timetable.edit_plan_is_current(plan));
  EXPECT_TRUE(timetable.apply_lesson_card_snapshot(plan.after));
  EXPECT_EQ(card("c4").week_mode, "A");
  EXPECT_TRUE(project().placements.contains("c4"));
  // The stored card now equals the plan's after state and no longer its before state, so the plan
  // has been used up. Applying the before snapshot is the undo and must give back an equal card.
  EXPECT_FALSE(timetable.edit_plan_is_current(plan));
  EXPECT_TRUE(timetable.apply_lesson_card_snapshot(plan.before));
  EXPECT_EQ(card("c4"), plan.before);

  // c4 is placed, and a placed card needs a definite week. An unknown mode and an unknown card
  // have messages of their own.
  EXPECT_EQ(open.refused([&] { timetable.plan_lesson_week_mode("c4", "pending"); }),
            "Elhelyezett órakártya nem állítható függő hétre.");
  EXPECT_EQ(open.refused([&] { timetable.plan_lesson_week_mode("c4", "C"); }), "Érvénytelen órakártya-hétmód.");
  EXPECT_EQ(open.refused([&] { timetable.plan_lesson_week_mode("ghost", "A"); }), "Az órakártya nem található.");
  // A card of a lesson structure whose occurrence weight would no longer match.
  EXPECT_FALSE(open.refused([&] { timetable.plan_lesson_week_mode("c1", "A"); }).isEmpty());
}

TEST_F(LessonCardPlansTest, ACreationIsAddedRemovedAndAddedAgainUnderOneId) {
  // The plan already fixes the new card's id. That is what allows the same plan to add the card,
  // remove it and add it again without the id changing.
  const LessonCardLifecyclePlan plan = timetable.plan_lesson_creation(
      {.subject = "Fizika", .class_name = "9.B", .room = "Tornaterem", .teacher = "Nagy Béla", .room_id = "r2"});
  EXPECT_EQ(plan.operation, "create");
  EXPECT_EQ(plan.card.room_id, QString("r2"));
  EXPECT_TRUE(timetable.lifecycle_plan_is_current(plan));
  const LessonCard stored = timetable.apply_lesson_card_addition(plan);
  // The card's id is now taken, so a repeated addition is refused instead of overwriting the
  // stored card.
  EXPECT_EQ(open.refused([&] { timetable.apply_lesson_card_addition(plan); }),
            "Az órakártya közben már létrejött. Frissítsd a nézetet.");
  EXPECT_TRUE(timetable.apply_lesson_card_removal(plan));
  EXPECT_FALSE(project().lesson_cards.contains(stored.id));
  EXPECT_EQ(timetable.apply_lesson_card_addition(plan).id, stored.id);

  EXPECT_EQ(open.refused([&] {
              timetable.plan_lesson_creation(
                  {.subject = "Fizika", .class_name = "9.B", .teacher = "Nagy Béla", .room_id = "r4"});
            }),
            "Csak aktív, létező terem választható.");
  // The card gets an unused id because the planned one is in the project again. With the old id
  // the refusal could come from the duplicate check and not from the unknown operation.
  LessonCardLifecyclePlan odd = plan;
  odd.operation = "rename";
  odd.card.id = "user-other";
  EXPECT_EQ(open.refused([&] { timetable.apply_lesson_card_addition(odd); }), "Érvénytelen órakártya-életciklus művelet.");
}

// A plan is mostly applied at once, onto the project that its preview validated; whatever was
// published in between stays, and an addition that the change in between made invalid is
// refused with the project as it was.
TEST_F(LessonCardPlansTest, AnAdditionGoesOntoTheProjectAsItIsWhenApplied) {
  // t7 serves the additions that must succeed. t8 is there to be erased between a plan and its
  // application.
  open.change([](ProjectAggregate& p) {
    put(p.teachers, make_teacher({.id = "t7", .name = "Új Tanár"}));
    put(p.teachers, make_teacher({.id = "t8", .name = "Másik Tanár"}));
  });
  const LessonCardCreation creation{.subject = "Fizika", .class_name = "9.B", .teacher = "Új Tanár"};

  const ProjectAggregate before = project();
  const LessonCardLifecyclePlan first = timetable.plan_lesson_creation(creation);
  timetable.apply_lesson_card_addition(first);
  // The expected project is the old one plus the card, with the modification time taken from the
  // result because applying stamps a new one. Comparing whole projects shows that the addition
  // touched nothing else.
  ProjectAggregate expected = before;
  expected.lesson_cards.insert_or_assign(first.card.id, first.card);
  expected.metadata.updated_at = project().metadata.updated_at;
  EXPECT_TRUE(project() == expected);

  const LessonCardLifecyclePlan second = timetable.plan_lesson_creation(creation);
  // An unrelated edit is published after the plan was made. The addition must go onto that newer
  // project, or the note would be lost.
  open.change([](ProjectAggregate& p) { p.lesson_cards.mutable_at("c2").notes = "közben"; });
  timetable.apply_lesson_card_addition(second);
  EXPECT_EQ(card("c2").notes, "közben");
  EXPECT_EQ(card(second.card.id), second.card);

  // A later preview does not stand in for the plan that is applied.
  const LessonCardLifecyclePlan third = timetable.plan_lesson_creation(creation);
  // This second preview is made while the first is still waiting. Applying the first must store
  // its own card, not the one validated most recently.
  const LessonCardLifecyclePlan copy = timetable.plan_lesson_duplication("c2");
  timetable.apply_lesson_card_addition(third);
  EXPECT_EQ(card(third.card.id), third.card);
  EXPECT_FALSE(project().lesson_cards.contains(copy.card.id));
  timetable.apply_lesson_card_addition(copy);
  EXPECT_EQ(card(copy.card.id), copy.card);

  const LessonCardLifecyclePlan orphan =
      timetable.plan_lesson_creation({.subject = "Fizika", .class_name = "9.B", .teacher = "Másik Tanár"});
  // The planned card now names a teacher who is gone. The addition has to be checked again at this
  // point, and its refusal must not bring the teacher back.
  open.change([](ProjectAggregate& p) { p.teachers.erase("t8"); });
  EXPECT_FALSE(open.refused([&] { timetable.apply_lesson_card_addition(orphan); }).isEmpty());
  EXPECT_FALSE(project().teachers.contains("t8"));
}

TEST_F(LessonCardPlansTest, UndoingADeletionRestoresTheCardAndItsPlacementExactly) {
  // For an unknown card the plan is simply empty, and the direct deletion does nothing: it neither
  // throws nor raises the revision.
  EXPECT_FALSE(timetable.plan_lesson_deletion("ghost"));
  const int revision = open.service.domain_revision();
  timetable.delete_lesson("ghost");
  EXPECT_EQ(open.service.domain_revision(), revision);

  const std::optional<LessonCardLifecyclePlan> plan = timetable.plan_lesson_deletion("c2");
  ASSERT_TRUE(plan);
  // The placement travels with the deletion plan. Removing the card also removes its placement, so
  // the undo has no other place to take it from.
  ASSERT_TRUE(plan->placement);
  EXPECT_TRUE(timetable.apply_lesson_card_removal(*plan));
  EXPECT_FALSE(project().placements.contains("c2"));
  // Another card now starts in the cell the deleted card had.
  ASSERT_TRUE(timetable.move_lesson("c7", GridCell{row_of("l2"), 1}, QString("pr1")));
  // The undo is not refused because the cell is in use again. It restores the saved placement as
  // it was and leaves the overlap in the timetable.
  timetable.apply_lesson_card_addition(*plan);
  EXPECT_EQ(project().placements.at("c2"), *plan->placement);
  EXPECT_EQ(card("c2"), plan->card);

  // An edit after the undo makes the plan stale. Removing the card now would throw away the new
  // note, so the call refuses.
  open.change([](ProjectAggregate& p) { p.lesson_cards.mutable_at("c2").notes = "közben"; });
  EXPECT_FALSE(timetable.lifecycle_plan_is_current(*plan));
  EXPECT_EQ(open.refused([&] { timetable.apply_lesson_card_removal(*plan); }),
            "Az órakártya vagy az elhelyezése közben megváltozott.");
  // c1 belongs to a lesson structure, which would be left incomplete without it.
  EXPECT_EQ(open.refused([&] { timetable.delete_lesson("c1"); }), "Az órastruktúra egyik órakártyája hiányzik.");
}

TEST_F(LessonCardPlansTest, CardEditsByNamesAndByIds) {
  // Without a scope a passed teaching period is ignored.
  const LessonCardEditPlan kept = timetable.plan_lesson_edit(
      "c5", {.notes = "új", .teaching_period_id = "tp1", .use_entity_ids = true, .teacher_ids = {"t1"},
             .subject_id = "sub1", .class_ids = {"k3"}});
  EXPECT_EQ(kept.after.teaching_period_id, QString("tp3"));

  // A teacher named twice is kept once. With several teachers the request order is preserved and
  // the first becomes the main teacher, so t4 leads although t2 sorts before it.
  const LessonCardEditPlan twice = timetable.plan_lesson_edit(
      "c6", {.use_entity_ids = true, .teacher_ids = {"t3", "t3"}, .subject_id = "sub1", .class_ids = {"k2"}});
  EXPECT_EQ(twice.after.teacher_ids, QStringList{"t3"});
  const LessonCardEditPlan team = timetable.plan_lesson_edit(
      "c6", {.use_entity_ids = true, .teacher_ids = {"t4", "t2"}, .subject_id = "sub1", .class_ids = {"k2"}});
  EXPECT_EQ(team.after.teacher_id, "t4");
  EXPECT_EQ(team.after.teacher_ids, (QStringList{"t4", "t2"}));
  EXPECT_TRUE(timetable.edit_lesson("c6", {.use_entity_ids = true, .teacher_ids = {"t4", "t2"}, .subject_id = "sub1",
                                           .class_ids = {"k2"}}));
  EXPECT_EQ(card("c6").teacher_ids, (QStringList{"t4", "t2"}));

  // With ids in use there is no fallback to the card's present teacher: an empty teacher list is
  // refused.
  EXPECT_EQ(open.refused([&] {
              timetable.plan_lesson_edit("c6", {.use_entity_ids = true, .subject_id = "sub1", .class_ids = {"k2"}});
            }),
            "Az órakártya tanár-, tantárgy- és osztályválasztása kötelező.");
  // c4 starts in the last lesson of its day.
  EXPECT_EQ(open.refused([&] {
              timetable.plan_lesson_edit("c4", {.subject = "Testnevelés", .class_name = "9.B", .teacher = "Tóth Dénes",
                                                .duration_units = 2});
            }),
            "Az órakártya teljes hossza nem fér el a kiválasztott kezdő idősávtól.");
  // The weight is raised together with the length, 2 slots * 2 half units = 4, so that the card is
  // consistent in itself and the refusal is about the missing room in the day. It also shows that
  // a snapshot is checked like a planned edit.
  LessonCard longer = card("c4");
  longer.duration_units = 2;
  longer.weekly_weight_half_units = 4;
  EXPECT_EQ(open.refused([&] { timetable.apply_lesson_card_snapshot(longer); }),
            "Az órakártya teljes hossza nem fér el a kiválasztott kezdő idősávtól.");
}

TEST_F(LessonCardPlansTest, BulkEditsPlanEachCardOnceAndTrimNotes) {
  // c4 is named twice but planned once, and the result is ordered c2, c4. The room is marked as
  // set with no id given, which clears it. The note has 2 + 2000 + 1 characters and fits the limit
  // of 2000 because blanks are trimmed before it is measured.
  const BulkLessonCardEditPlan plan = timetable.plan_bulk_lesson_card_edit(
      {"c4", "c2", "c4"}, {.set_room = true, .set_notes = true, .notes = "  " + QString(2000, 'n') + " "});
  ASSERT_EQ(plan.after.size(), 2U);
  EXPECT_EQ(plan.after[0].id, "c2");
  EXPECT_EQ(plan.after[1].id, "c4");
  EXPECT_FALSE(plan.after[0].room_id);
  EXPECT_EQ(plan.after[0].notes, QString(2000, 'n'));
  // The before, after and placement lists run in parallel: index 1 is c4 in each of them.
  EXPECT_EQ(plan.expected_placements[1], project().placements.at("c4"));
  EXPECT_TRUE(timetable.bulk_edit_plan_is_current(plan));
  EXPECT_TRUE(timetable.apply_bulk_lesson_card_snapshots(plan.before, plan.after, plan.expected_placements));
  EXPECT_EQ(card("c2"), plan.after[0]);
  // The cards now hold the after state, so the before list no longer matches and the whole batch
  // is refused.
  EXPECT_EQ(open.refused([&] {
              timetable.apply_bulk_lesson_card_snapshots(plan.before, plan.after, plan.expected_placements);
            }),
            "Az egyik órakártya vagy elhelyezése közben megváltozott.");
  const int revision = open.service.domain_revision();
  // Equal lists that match the project count as no change: false is returned and no revision is
  // published. Swapping the two lists, as below, is the undo.
  EXPECT_FALSE(timetable.apply_bulk_lesson_card_snapshots(plan.after, plan.after, plan.expected_placements));
  EXPECT_EQ(open.service.domain_revision(), revision);
  EXPECT_TRUE(timetable.apply_bulk_lesson_card_snapshots(plan.after, plan.before, plan.expected_placements));
  EXPECT_EQ(card("c2"), plan.before[0]);

  // A field is touched only when its set flag is on, so a request without flags changes nothing.
  const BulkLessonCardEditPlan nothing = timetable.plan_bulk_lesson_card_edit({"c2"}, {});
  EXPECT_FALSE(nothing.changed());
  struct Case {
    std::function<void()> write;
    QString message;
  };
  // The limits are met from just outside: a note of 2001 characters is one too many, and two
  // before cards against one after card is a broken batch. An unknown card refuses the batch even
  // when a valid one stands beside it.
  const std::vector<Case> cases{
      {[&] { timetable.plan_bulk_lesson_card_edit({}, {.set_locked = true}); }, "Nincs kijelölt órakártya."},
      {[&] { timetable.plan_bulk_lesson_card_edit({"c2", "ghost"}, {}); }, "Az egyik kijelölt órakártya nem található."},
      {[&] { timetable.plan_bulk_lesson_card_edit({"c2"}, {.set_room = true, .room_id = "r4"}); },
       "Csak aktív, létező terem választható."},
      {[&] { timetable.plan_bulk_lesson_card_edit({"c2"}, {.set_notes = true, .notes = QString(2001, 'n')}); },
       "A megjegyzés legfeljebb 2000 karakter lehet."},
      {[&] { timetable.apply_bulk_lesson_card_snapshots({}, {}, {}); }, "Érvénytelen tömeges órakártya-módosítás."},
      {[&] { timetable.apply_bulk_lesson_card_snapshots(plan.before, {plan.before[0]}, plan.expected_placements); },
       "Érvénytelen tömeges órakártya-módosítás."},
      {[&] { timetable.plan_bulk_room_assignments({{"", "r1"}, {"c2", ""}}); }, "Nincs alkalmazható teremajánlás."},
      {[&] { timetable.plan_bulk_room_assignments({{"ghost", "r1"}}); }, "Az egyik órakártya nem található."},
      {[&] { timetable.plan_bulk_room_assignments({{"c2", "r4"}}); }, "Csak aktív, létező terem választható."},
  };
  for (const Case& test : cases) EXPECT_EQ(open.refused(test.write), test.message);
}

TEST_F(LessonCardPlansTest, RoomAssignmentsTakeTheLastPairAndKeepUnchangedCards) {
  // c7 appears twice and the later room, r3, wins. The result is ordered by card, c1 first. c1
  // keeps its place in the plan although its room does not change, and it stays equal to its
  // before state, time stamp included.
  const BulkLessonCardEditPlan plan =
      timetable.plan_bulk_room_assignments({{"c7", "r2"}, {"c1", "r1"}, {"c7", "r3"}});
  ASSERT_EQ(plan.after.size(), 2U);
  EXPECT_EQ(plan.after[0], plan.before[0]) << "c1 already had r1";
  EXPECT_EQ(plan.after[1].room_id, QString("r3"));
  EXPECT_NE(plan.after[1].updated_at, QString());
}

TEST_F(LessonCardPlansTest, APlanningFlagChangeTakesInTheWholeLinkedUnit) {
  // Publishes a mandatory relation between c4 and c6, which makes the two cards one unit for
  // planning.
  open.change([](ProjectAggregate& p) {
    put(p.timetable_rules, TimetableRule{.id = "link", .name = "Egymás után", .rule_type = "lesson_relation",
                                         .requirement_level = "mandatory",
                                         .config = testing::immediately_follows_config("c4", "c6")});
  });
  // Only c4 is selected, but switching planning off for one half of a linked unit takes in the
  // other. The rest of the request follows, so c6 gets room r2 as well. A change of the lock alone
  // stays with c4.
  const BulkLessonCardEditPlan plan = timetable.plan_bulk_lesson_card_edit(
      {"c4"}, {.set_room = true, .room_id = "r2", .set_planning_enabled = true, .planning_enabled = false});
  ASSERT_EQ(plan.after.size(), 2U);
  EXPECT_EQ(plan.after[1].id, "c6");
  EXPECT_FALSE(plan.after[1].planning_enabled);
  EXPECT_EQ(plan.after[1].room_id, QString("r2"));
  EXPECT_EQ(timetable.plan_bulk_lesson_card_edit({"c4"}, {.set_locked = true}).after.size(), 1U);
}

TEST_F(LessonCardPlansTest, AnApplyWhoseListenerFailsPutsTheProjectBack) {
  // Planned before the failing listener is registered, so the failure can only come from the apply
  // calls.
  const LessonCardLifecyclePlan copy = timetable.plan_lesson_duplication("c2");
  std::vector<Placement> live;
  std::vector<Placement> without_c1;
  // Collects the present placements and the same list without c1, the two states that the
  // placement snapshot below goes between.
  for (const auto& [id, placement] : project().placements) {
    live.push_back(placement);
    if (id != "c1") without_c1.push_back(placement);
  }
  const ProjectAggregate before = project();
  // The listener throws when told of a domain change, so each apply fails late, during
  // notification and not during its own checks.
  const ListenerHandle failing = open.service.listeners().on_domain_change([] { throw std::runtime_error("view failed"); });
  const std::vector<std::function<void()>> applies{
      [&] { timetable.apply_lesson_card_addition(copy); },
      [&] { timetable.set_lesson_week_mode("c4", "B"); },
      [&] { timetable.apply_placement_snapshot(live, without_c1); },
  };
  // Each apply must let the listener's exception through and still restore the project and its
  // unmodified state. The restore is also what lets the three share one before copy.
  for (std::size_t index = 0; index < applies.size(); ++index) {
    EXPECT_THROW(applies[index](), std::runtime_error) << index;
    EXPECT_TRUE(project() == before) << index;
    EXPECT_FALSE(open.dirty()) << index;
  }
}

}  // namespace
}  // namespace zorvek
