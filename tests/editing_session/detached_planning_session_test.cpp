/*
 * Plans on detached copies of a project and on an open one. Four tests build a
 * DetachedPlanningSession from a project and a context, directly or through
 * build_planning_preview_session, and check what view, placements and rooms the copy ends up with
 * while the caller's project stays as it was. Two more follow a batch plan: a snapshot is taken of
 * the open project, FeasibilityService searches on it and hands back a witness plan, and the live
 * session applies that plan as one undo step. The project's fingerprint is taken before the search
 * and compared after it, so a search that wrote to the open project would fail the test.
 */
#include "editing_session/detached_planning_session.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/project/demo_catalog.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/school_year.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zorvek {
namespace {

using testing::BatchSchool;
using testing::OpenProject;

TEST(DetachedPlanningSessionTest, TheContextSetsTheViewAndAnUnknownProfileLeavesTheSelectedOne) {
  BatchSchool school;
  const ProjectAggregate project = school.valid_project();
  // Profile "nope" is not in the project, so the view stays on "p". The teacher filter passed
  // along does not arrive either, and with no week in the context the view starts at the school
  // year's first Monday. Only assign_rooms is taken over.
  DetachedPlanningSession unknown(project, {.profile_id = "nope", .filters = {.teacher_id = "t1"}, .assign_rooms = true});
  EXPECT_EQ(unknown.session().grid().view().schedule_profile_id, "p");
  EXPECT_EQ(unknown.session().grid().view().week_start, school_year_first_monday(project.metadata.school_year));
  EXPECT_EQ(unknown.session().grid().view().filters, TimetableViewFilters{});
  EXPECT_TRUE(unknown.planning_assign_rooms);
  // Building the copy must count as neither an edit nor a reason to start background previews: its
  // project is not dirty and its preview workers are off.
  EXPECT_FALSE(unknown.session().previews().preview_workers_enabled());
  EXPECT_FALSE(unknown.session().commands().projects().dirty());

  // With a known profile the context's scope and week are taken as given. The teaching period is
  // not part of this context; "qyear" follows from choosing profile "q".
  DetachedPlanningSession other(project, {.profile_id = "q", .week_scope = "A", .week_start = QDate(2025, 9, 8)});
  EXPECT_EQ(other.session().grid().view().schedule_profile_id, "q");
  EXPECT_EQ(other.session().grid().view().teaching_period_id, "qyear");
  EXPECT_EQ(other.session().grid().view().week_scope, "A");
  EXPECT_EQ(other.session().grid().view().week_start, QDate(2025, 9, 8));
  EXPECT_FALSE(other.planning_assign_rooms);
}

TEST(DetachedPlanningSessionTest, TheSessionsCopyAndTheCallersProjectNeverMeet) {
  BatchSchool school;
  school.add_card("a", {.teacher = "t1"});
  // Not const, unlike in the other tests, because the caller's side is changed further down too.
  ProjectAggregate project = school.valid_project();
  DetachedPlanningSession detached(project, {});
  detached.session().commands().apply_move("a", GridCell{.row = 0, .column = 0}, std::nullopt, "p");
  EXPECT_TRUE(detached.project().placements.contains("a"));
  EXPECT_TRUE(project.placements.empty());
  // The reverse direction: erasing from the caller's project after construction must not reach the
  // copy, which therefore cannot hold a reference to it.
  project.lesson_cards.erase("a");
  EXPECT_TRUE(detached.project().lesson_cards.contains("a"));
}

TEST(DetachedPlanningSessionTest, APreviewHoldsExactlyTheGivenPlacementsTheLaterOneWinning) {
  BatchSchool school;
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t2"});
  // "b" is placed in the project but is not in the list given to the preview, so it has to be gone
  // from the preview's placements and still present in the project.
  school.place("b", "d3", "l3");
  const ProjectAggregate project = school.valid_project();
  const Placement first{.id = "p1", .lesson_card_id = "a", .teaching_day_id = "d1", .bell_period_id = "l1"};
  // Same card as the first but another id, day and period. Placements are keyed by card, so the
  // two cannot coexist: the map ends with one entry, "p2" on d2.
  const Placement second{.id = "p2", .lesson_card_id = "a", .teaching_day_id = "d2", .bell_period_id = "l2"};
  const std::unique_ptr<DetachedPlanningSession> preview =
      build_planning_preview_session(project, {first, second}, {.profile_id = "p"});
  // An assertion, not an expectation: if the count is wrong there is no point in looking up "a" in
  // the next line.
  ASSERT_EQ(preview->project().placements.size(), 1);
  EXPECT_EQ(preview->project().placements.at("a"), second);
  EXPECT_TRUE(project.placements.contains("b"));
}

// Monday's first lesson holds three roomless lessons for the two rooms, so none of them gets
// one; elsewhere a roomless lesson (a locked one too) gets a room, a lesson with its own room
// keeps it and a lesson left out of planning is not given one.
TEST(DetachedPlanningSessionTest, APreviewAssignsRoomsToItsRoomlessPlannedLessonsOnlyWhenAsked) {
  BatchSchool school;
  for (const char* id : {"k3", "k4"}) {
    school.add_class(id);
    school.project.classes.mutable_at(id).site_id = "s1";
  }
  school.add_card("free", {.teacher = "t1"});
  // add_card hands back a reference to the stored card, so the flag is set on the card in the
  // school and not on a copy.
  school.add_card("locked", {.teacher = "t2"}).is_locked = true;
  school.add_card("own", {.teacher = "t1", .class_id = "k3", .room = QString("r2")});
  school.add_card("off", {.teacher = "t2", .class_id = "k3"}).planning_enabled = false;
  school.add_card("crowd1", {.teacher = "t1", .class_id = "k1"});
  school.add_card("crowd2", {.teacher = "t2", .class_id = "k3"});
  school.add_card("crowd3", {.teacher = "t2", .class_id = "k4"});
  const ProjectAggregate project = school.valid_project();
  std::vector<Placement> proposed;
  // Every proposed lesson stands in period l1, so two of them compete for a room only when they
  // share a day: "free" and "own" on d2, the three crowd cards on d1. Ids are built from the card,
  // such as "p-free".
  const auto at = [&](const QString& card, const QString& day) {
    proposed.push_back({.id = "p-" + card, .lesson_card_id = card, .teaching_day_id = day, .bell_period_id = "l1"});
  };
  at("free", "d2");
  at("locked", "d3");
  at("own", "d2");
  at("off", "d4");
  for (const char* card : {"crowd1", "crowd2", "crowd3"}) at(card, "d1");

  // The context's own flag marks the session for planning but assigns nothing.
  const std::unique_ptr<DetachedPlanningSession> plain =
      build_planning_preview_session(project, proposed, {.profile_id = "p", .assign_rooms = true});
  EXPECT_TRUE(plain->planning_assign_rooms);
  EXPECT_TRUE(plain->planning_room_assignment_skips.empty());
  EXPECT_TRUE(plain->project().lesson_cards.at("free").all_room_ids().isEmpty());

  // The mirror image of the session above: the function's argument is true while the context
  // leaves its flag unset. Rooms are assigned, yet planning_assign_rooms stays false, so neither
  // setting may be derived from the other.
  const std::unique_ptr<DetachedPlanningSession> roomed =
      build_planning_preview_session(project, proposed, {.profile_id = "p"}, /*assign_rooms=*/true);
  const ProjectAggregate& copy = roomed->project();
  EXPECT_FALSE(roomed->planning_assign_rooms);
  EXPECT_EQ(copy.lesson_cards.at("free").all_room_ids().size(), 1);
  EXPECT_EQ(copy.lesson_cards.at("locked").all_room_ids().size(), 1);
  // "own" holds r2 in the same slot as "free", so r2 is already taken there when a room is sought
  // for "free".
  EXPECT_EQ(copy.lesson_cards.at("own").all_room_ids(), QStringList{"r2"});
  // "off" is alone on d4, so a lack of rooms cannot be why it stays empty; its planning_enabled
  // flag is.
  EXPECT_TRUE(copy.lesson_cards.at("off").all_room_ids().isEmpty());
  QStringList skipped;
  for (const RoomAssignmentSkip& skip : roomed->planning_room_assignment_skips) {
    skipped.push_back(skip.lesson_card_id);
    EXPECT_FALSE(skip.reason.isEmpty());
    EXPECT_TRUE(copy.lesson_cards.at(skip.lesson_card_id).all_room_ids().isEmpty());
  }
  // Comparing the whole list fixes the order of the skips and shows that "off" is not reported as
  // one: a card outside planning is passed over silently, with no reason given.
  EXPECT_EQ(skipped, (QStringList{"crowd1", "crowd2", "crowd3"}));
  // The session shows the rooms: its facts were rebuilt over the roomed cards.
  const std::vector<PlacementFact>& facts = roomed->session().previews().placement_facts();
  // A fact's card pointer may be null, so it is tested before the id is read.
  const auto fact = std::find_if(facts.begin(), facts.end(), [](const PlacementFact& entry) {
    return entry.card != nullptr && entry.card->id == "free";
  });
  // Has to stop the test on failure, since the next line dereferences the iterator.
  ASSERT_NE(fact, facts.end());
  EXPECT_EQ(fact->card->all_room_ids(), copy.lesson_cards.at("free").all_room_ids());
  // The caller's project is not touched.
  EXPECT_TRUE(project.lesson_cards.at("free").all_room_ids().isEmpty());

  // Without an active room nothing is assigned and nothing is skipped.
  ProjectAggregate roomless = project;
  // Both rooms are switched off but stay in the project. The three crowd cards, which were skips
  // above, are now not reported either, so an empty skip list does not mean that each lesson has a
  // room.
  for (const char* room : {"r1", "r2"}) roomless.rooms.mutable_at(room).active = false;
  const std::unique_ptr<DetachedPlanningSession> none =
      build_planning_preview_session(roomless, proposed, {.profile_id = "p"}, /*assign_rooms=*/true);
  EXPECT_TRUE(none->planning_room_assignment_skips.empty());
  EXPECT_TRUE(none->project().lesson_cards.at("free").all_room_ids().isEmpty());
}

TEST(DetachedPlanningSessionTest, TenFreeCardsArePlannedAndTheirPlanAppliesAsOneUndoStep) {
  BatchSchool school;
  // Cards c0 to c9, five for each teacher: odd indexes go to t1, even ones to t2.
  for (int index = 0; index < 10; ++index) school.add_card(QStringLiteral("c%1").arg(index), {.teacher = index % 2 ? "t1" : "t2"});
  OpenProject live(school.valid_project());
  const QString fingerprint = semantic_project_fingerprint(live.session->commands().project());
  const PlanningSnapshot snapshot = build_planning_snapshot(
      live.session->commands().project(), make_planning_scope({.whole_project = true}), {.profile_id = "p"});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::quick()});
  // The search must leave the open project alone; the plan reaches it only through the apply call
  // below.
  EXPECT_EQ(semantic_project_fingerprint(live.session->commands().project()), fingerprint);
  ASSERT_EQ(result.status, FeasibilityStatus::Feasible);
  ASSERT_TRUE(result.witness_plan.has_value());

  ASSERT_TRUE(live.session->batch_plans().apply_batch_placement_plan(*result.witness_plan));
  // The undo text starts with the number of lessons placed, here all ten, which also tells that
  // none was left out of the plan.
  EXPECT_EQ(live.session->commands().undo_stack().undoText(), "10 órakártya automatikus elhelyezése");
  // after_placements is compared with the whole project's ordered placements, so it describes the
  // complete state after applying and not just the added lessons.
  EXPECT_EQ(ordered_placements(live.session->commands().project()), result.witness_plan->after_placements);
  // A single undo must take back all ten placements; one undo entry per card would leave nine
  // behind.
  live.session->commands().undo_stack().undo();
  EXPECT_TRUE(live.session->commands().project().placements.empty());
}

// The first demonstration school with the unlocked placements of one class taken off: the
// service plans that class again on a copy, and its witness plan applies to the open project.
TEST(DetachedPlanningSessionTest, AClassClearedInADemonstrationSchoolIsPlannedAgainAndApplies) {
  ProjectAggregate demo = demo::build_catalogue_demo(DEMO_CATALOG.front().key);
  QString class_id;
  // Takes the class of the first placed card that is neither locked nor taught to a group, so at
  // least one card is certain to be cleared below.
  for (const auto& [card_id, placement] : demo.placements) {
    const LessonCard& card = demo.lesson_cards.at(card_id);
    if (!card.is_locked && !card.group_id) {
      class_id = card.class_id;
      break;
    }
  }
  ASSERT_FALSE(class_id.isEmpty());
  QStringList cleared;
  // The class's locked cards and group cards keep their placements, so the plan is made with them
  // still in the timetable.
  for (const auto& [card_id, card] : demo.lesson_cards) {
    if (card.class_id == class_id && !card.is_locked && !card.group_id && demo.placements.contains(card_id)) {
      cleared.push_back(card_id);
    }
  }
  for (const QString& id : cleared) demo.placements.erase(id);
  // The same profile is used for the live view and for the snapshot's context.
  const QString profile = class_profile_id(demo, class_id);
  OpenProject live(demo);
  ASSERT_TRUE(live.session->grid().set_view_profile(profile));
  const QString fingerprint = semantic_project_fingerprint(live.session->commands().project());

  const PlanningSnapshot snapshot = build_planning_snapshot(
      live.session->commands().project(), make_planning_scope({.class_ids = {class_id}}), {.profile_id = profile});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::quick()});
  EXPECT_EQ(semantic_project_fingerprint(live.session->commands().project()), fingerprint);
  // The result carries the fingerprint of the project it was computed on, which ties it to that
  // state.
  EXPECT_EQ(result.snapshot_fingerprint, fingerprint);
  const FeasibilityBreakdown& counts = result.breakdown;
  // The counts have to add up without gaps or overlaps. With 20 eligible and 18 planned, 2 remain,
  // and the five causes in the next check must sum to exactly 2.
  EXPECT_EQ(counts.eligible_total, counts.planned_now + counts.remaining_after_apply);
  EXPECT_EQ(counts.remaining_after_apply, counts.manual_decision_required + counts.configuration_required +
                                              counts.dependency_waiting + counts.no_target_found +
                                              counts.search_unresolved);
  // At least, not equal: the class may have had unplaced cards before the clearing, and those are
  // eligible as well.
  EXPECT_GE(counts.eligible_total, static_cast<int>(cleared.size()));
  // The search runs on the quick budget, so a partial plan is accepted here; the breakdown
  // accounts for whatever was left over.
  ASSERT_TRUE(result.status == FeasibilityStatus::Feasible || result.status == FeasibilityStatus::PartiallyFeasible)
      << result.message_hu.toStdString();
  ASSERT_TRUE(result.witness_plan.has_value());
  const BatchPlacementPlan& plan = *result.witness_plan;
  EXPECT_EQ(static_cast<int>(plan.items.size()), counts.planned_now);
  for (const BatchPlacementItem& item : plan.items) {
    // The plan may only place cards the snapshot saw as unplaced; it must not move a lesson that
    // already had its slot.
    EXPECT_TRUE(snapshot.scope.unplaced_card_ids.contains(item.lesson_id)) << item.lesson_id.toStdString();
  }
  // Issues of other severities are allowed in the plan; only errors are ruled out.
  EXPECT_TRUE(std::none_of(plan.issues.begin(), plan.issues.end(),
                           [](const CheckIssue& issue) { return issue.severity == "error"; }));
  EXPECT_EQ(result.evidence.size(), result.advisor.size());

  ASSERT_TRUE(live.session->batch_plans().apply_batch_placement_plan(plan));
  // How many lessons get planned is not fixed in advance, so the expected text is built from the
  // plan's own item count.
  EXPECT_EQ(live.session->commands().undo_stack().undoText(),
            QStringLiteral("%1 órakártya automatikus elhelyezése").arg(plan.items.size()));
  EXPECT_EQ(ordered_placements(live.session->commands().project()), plan.after_placements);
}

}  // namespace
}  // namespace zorvek
