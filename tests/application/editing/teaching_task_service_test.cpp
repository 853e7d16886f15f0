/*
 * Checks how teaching task edits are planned, applied and taken back. A plan carries a before and
 * an after state of the cards, structures, occurrences, placements and rules it concerns. Applying
 * moves the project from the first state to the second, is refused once the project no longer
 * matches the first, and undoes an edit when the two states are passed the other way round. The
 * tests share a fixture with one live project and one service, and write to that project directly
 * to set up placements, groups, rules or a change behind a plan's back.
 */
#include "application/editing/teaching_task_service.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::LiveProject;
using testing::put;
using testing::refusal;

// Weights count half hours, so 2 is one lesson a week and 1 a lesson every other week. A card
// without a weight shows up as -1, which no valid weight can be mistaken for.
QList<int> weights(const QList<LessonCard>& cards) {
  QList<int> found;
  for (const LessonCard& card : cards) found << card.weekly_weight_half_units.value_or(-1);
  return found;
}

// Keeps the order of the cards, which some tests compare and others feed back into the next edit.
QStringList ids_of(const QList<LessonCard>& cards) {
  QStringList ids;
  for (const LessonCard& card : cards) ids << card.id;
  return ids;
}

class TeachingTaskServiceTest : public ::testing::Test {
 protected:
  // Physics for 9.A taught by Nagy Béla.
  static TeachingTaskEditRequest physics(const QString& strategy, int weight) {
    // The smallest request that passes: no group, period, room or lesson structure. Tests add
    // those to the returned copy. The weight is in half hours, so 8 stands for four hours a week.
    return {.teacher_id = "t2", .subject_id = "sub2", .class_id = "k1", .week_strategy = strategy,
            .weekly_weight_half_units = weight};
  }
  // Creates and applies a task, returning its cards.
  QList<LessonCard> create(const TeachingTaskEditRequest& request) {
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. The
    // returned cards come from the plan, so they are the applied ones only if that check held.
    const TeachingTaskEditPlan plan = tasks.plan_teaching_task_creation(request);
    EXPECT_TRUE(tasks.apply_teaching_task_state(plan.before, plan.after));
    return plan.after.cards;
  }
  // Writes into the project directly, past the service's own checks. Placements are keyed by card
  // id, so placing the same card again replaces its former place.
  void place(const QString& card_id, const QString& day, const QString& slot) {
    live.owner.live_project().placements.insert_or_assign(
        card_id, Placement{.id = "p-" + card_id, .lesson_card_id = card_id, .teaching_day_id = day, .bell_period_id = slot});
  }

  // Must stay above tasks: members are initialised in declaration order, and tasks is built from
  // live.owner.
  LiveProject live;
  TeachingTaskService tasks{live.owner};
};

TEST_F(TeachingTaskServiceTest, TheWeekStrategySplitsTheWeightOfANewTask) {
  // Five half units give two full cards, 2 + 2, and one half card for the remainder. That half
  // card comes last and is pending, as it has no A or B week yet.
  const TeachingTaskEditPlan auto_split = tasks.plan_teaching_task_creation(physics("auto", 5));
  EXPECT_EQ(weights(auto_split.after.cards), (QList<int>{2, 2, 1}));
  EXPECT_EQ(auto_split.after.cards.back().week_mode, "pending");
  EXPECT_FALSE(auto_split.before.cards.size());
  for (const LessonCard& card : auto_split.after.cards) {
    EXPECT_TRUE(card.id.startsWith("user-"));
    EXPECT_EQ(card.colour_key, "Fizika");
  }
  // A card held only in A weeks weighs one half unit, so a weight of 3 becomes three cards. Weekly
  // cards weigh two each, which is why the same 3 cannot be split under "every" in the next check.
  EXPECT_EQ(weights(tasks.plan_teaching_task_creation(physics("A", 3)).after.cards), (QList<int>{1, 1, 1}));
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_creation(physics("every", 3)); }),
            "A megadott heti óraszám nem osztható fel a választott hétbeosztással.");
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_creation(physics("preserve", 4)); }),
            "Új tanítási feladatnál nincs megőrizhető hétbeosztás.");
  TeachingTaskEditRequest structured = physics("every", 6);
  // Durations count lessons per occurrence, and each occurrence gets one card. A double weighs 4
  // and a single 2, which together match the requested 6.
  structured.occurrence_durations = {2, 1};
  const TeachingTaskEditPlan plan = tasks.plan_teaching_task_creation(structured);
  EXPECT_EQ(weights(plan.after.cards), (QList<int>{4, 2}));
  ASSERT_EQ(plan.after.structures.size(), 1);
  EXPECT_EQ(plan.after.structures.front().display_name, "Fizika · 9.A");
  EXPECT_EQ(plan.after.structures.front().required_weekly_weight_half_units, 6);
  EXPECT_EQ(plan.after.occurrences.at(0).label, "Dupla");
  EXPECT_EQ(plan.after.occurrences.at(1).label, "Egyszeres");
  // An odd weight cannot be made up of whole lessons, so the durations that fitted 6 are refused
  // with 5.
  structured.weekly_weight_half_units = 5;
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_creation(structured); }),
            "A 0,5-ös heti súly legacy eset marad; standard órastruktúrában nem értelmezhető fizikai félóraként.");
}

TEST_F(TeachingTaskServiceTest, RequestChecksStopAtTheFirstFault) {
  // Starts each time from a valid request and changes one thing, so the expected message can be
  // traced to that change.
  const auto with = [](const std::function<void(TeachingTaskEditRequest&)>& change) {
    TeachingTaskEditRequest request = physics("every", 2);
    change(request);
    return request;
  };
  // The weight case sits just past the upper limit: 80 half units are the allowed 40 hours, and 81
  // would be 40.5.
  const std::vector<std::pair<TeachingTaskEditRequest, const char*>> cases{
      {with([](auto& r) { r.teacher_ids = {"t2", "t5"}; }), "Csak aktív, létező tanár választható."},
      {with([](auto& r) { r.subject_id = "nope"; }), "Csak aktív, létező tantárgy választható."},
      {with([](auto& r) { r.class_ids = {"k1", "k4"}; }), "Csak aktív, létező osztály választható."},
      {with([](auto& r) { r.group_id = "g3"; }), "A kiválasztott osztályok egyike nem forrásosztálya a csoportnak."},
      {with([](auto& r) { r.parallel_group_ids = {"g3"}; }), "Az egyik párhuzamos csoport nem a kiválasztott osztályhoz tartozik."},
      {with([](auto& r) { r.parallel_teacher_ids = {"t5"}; }), "Minden párhuzamos taghoz aktív, létező tanár szükséges."},
      {with([](auto& r) { r.week_strategy = "C"; }), "Érvénytelen hétmód."},
      {with([](auto& r) { r.weekly_weight_half_units = 81; }), "A heti óraszám 0,5 és 40 óra között lehet."},
      {with([](auto& r) { r.room_ids = {"r4"}; }), "Csak aktív, létező tanterem választható."},
      {with([](auto& r) { r.room_id = "r3"; }), "Az egyik kiválasztott terem nem az osztály feladatellátási helyéhez tartozik."},
  };
  for (const auto& [request, message] : cases) EXPECT_EQ(refusal([&] { tasks.validate_teaching_task_request(request); }), message);
}

TEST_F(TeachingTaskServiceTest, AParallelCreationLinksItsGroupsAndItsUndoPutsTheFormerLinksBack) {
  // A third group of the same class, so that g1 can be run in parallel with two others.
  put(live.owner.live_project().groups, Group{.id = "g4", .class_id = "k1", .name = "9.A fizika 3", .code = "9A-F3"});
  // An existing link between g1 and g2, the pair that the new task will link again. The creation
  // has to deal with this rule instead of starting from none.
  const TimetableRule former{.id = "former", .name = "régi kapcsolat", .rule_type = "parallel_groups_same_time",
                             .requirement_level = "mandatory", .targets = {.groups = {"g1", "g2"}}, .priority = 50,
                             .notes = "Csoportpárhuzam-szerkesztő", .created_at = "2025-01-01T00:00:00+00:00",
                             .updated_at = "2025-01-01T00:00:00+00:00"};
  put(live.owner.live_project().timetable_rules, former);
  // A copy, not a reference: it has to keep the state from before the creation while the live
  // project moves on.
  const ProjectAggregate original = live.service.project();
  TeachingTaskEditRequest request = physics("every", 4);
  request.group_id = "g1";
  request.structure_template_code = "parallel";
  // Two single lessons for each of the three groups give the six cards expected below, and 2 + 2
  // half units give each structure its weight of 4.
  request.occurrence_durations = {1, 1};
  request.parallel_group_ids = {"g2", "g4"};
  request.parallel_teacher_ids = {"t3", "t4"};
  request.parallel_rule_enabled = true;
  const TeachingTaskEditPlan plan = tasks.plan_teaching_task_creation(request);
  EXPECT_EQ(plan.after.cards.size(), 6);
  ASSERT_EQ(plan.after.structures.size(), 3);
  for (const LessonStructure& structure : plan.after.structures) EXPECT_EQ(structure.required_weekly_weight_half_units, 4);
  // The former rule belongs to the before state although the request never names it; without it
  // there, the undo could not restore it. Two rules are enough for the three groups.
  ASSERT_EQ(plan.before.rules, QList<TimetableRule>{former});
  ASSERT_EQ(plan.after.rules.size(), 2);

  ASSERT_TRUE(tasks.apply_teaching_task_state(plan.before, plan.after));
  EXPECT_TRUE(live.service.project().timetable_rules.contains("former")) << "the pair keeps its id";
  // Once applied, the project matches the after state, so the same plan cannot be applied a second
  // time.
  EXPECT_FALSE(tasks.teaching_task_plan_is_current(plan));
  // The undo is the same call with the states swapped. The whole collections are then compared
  // with the copy, so leftover cards, structures or rules would show up.
  ASSERT_TRUE(tasks.apply_teaching_task_state(plan.after, plan.before));
  EXPECT_EQ(live.service.project().timetable_rules, original.timetable_rules);
  EXPECT_EQ(live.service.project().lesson_cards, original.lesson_cards);
  EXPECT_EQ(live.service.project().lesson_structures, original.lesson_structures);
}

TEST_F(TeachingTaskServiceTest, AnUnlinkedSplitGroupStructureSaysSoAndAParallelTemplateWithoutGroupsIsRefused) {
  // The request names a group but no parallel partners. The structure is still planned, and both
  // its display name and its preset code record that the link is absent.
  TeachingTaskEditRequest request = physics("every", 2);
  request.group_id = "g1";
  request.structure_template_code = "split_group";
  request.occurrence_durations = {1};
  const TeachingTaskEditPlan plan = tasks.plan_teaching_task_creation(request);
  ASSERT_EQ(plan.after.structures.size(), 1);
  EXPECT_EQ(plan.after.structures.front().display_name, "Fizika · 9.A angol 1 · párhuzamos kapcsolat nélkül");
  EXPECT_EQ(plan.after.structures.front().preset_code, "unlinked:custom");
  // Only the group is removed. The template stays split_group, and that is what makes a group
  // necessary.
  request.group_id.reset();
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_creation(request); }),
            "A párhuzamos vagy csoportbontásos feladathoz válassz csoportot.");
}

TEST_F(TeachingTaskServiceTest, PreserveReducesByTurningTheNewestCardPendingOrRemovingUnplacedCards) {
  // Eight half units become four weekly cards. The edits below are planned but not applied, so
  // each one starts again from these four cards.
  const QList<LessonCard> cards = create(physics("every", 8));
  QStringList ids = ids_of(cards);
  // The largest id, compared as text, is taken to be the newest card.
  const QString newest = *std::max_element(ids.begin(), ids.end());

  // Going from 8 to 7 takes a single half unit away. The newest card drops from 2 to 1 and turns
  // pending, the others stay weekly, and no card is removed.
  const TeachingTaskEditPlan to_seven = tasks.plan_teaching_task_edit(ids, physics("preserve", 7));
  EXPECT_TRUE(to_seven.removed_cards().isEmpty());
  for (const LessonCard& card : to_seven.after.cards) EXPECT_EQ(card.week_mode, card.id == newest ? "pending" : "every");

  // Two half units are exactly one weekly card, so the newest card goes as a whole.
  const TeachingTaskEditPlan to_six = tasks.plan_teaching_task_edit(ids, physics("preserve", 6));
  ASSERT_EQ(to_six.removed_cards().size(), 1);
  EXPECT_EQ(to_six.removed_cards().front().id, newest);

  // Sorting first means the three smallest ids get placed and the newest card is the one left
  // free. Reaching 4 would take two cards away, but only one is unplaced, so the edit is refused.
  std::sort(ids.begin(), ids.end());
  for (int index = 0; index < 3; ++index) place(ids.at(index), QStringLiteral("d%1").arg(index + 1), "l4");
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_edit(ids, physics("preserve", 4)); }),
            "A heti óraszám csökkentéséhez nincs elegendő, biztonságosan eltávolítható órakártya. Előbb helyezd "
            "vissza a felesleges kártyákat.");
  // Growing from 8 to 11 keeps the four cards and adds 3 half units as one full card and one half
  // card. The placements are carried over unchanged.
  const TeachingTaskEditPlan to_eleven = tasks.plan_teaching_task_edit(ids, physics("preserve", 11));
  EXPECT_EQ(weights(to_eleven.after.cards), (QList<int>{2, 2, 2, 2, 2, 1}));
  EXPECT_EQ(to_eleven.placed_count, 3);
  EXPECT_EQ(to_eleven.after.placements, to_eleven.before.placements);
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_edit(ids, physics("every", 7)); }),
            "Minden héten ismétlődő feladatnál a heti óraszám csak egész óra lehet.");
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_edit(ids, physics("pending", 4)); }),
            "Elhelyezett órakártyát tartalmazó feladat nem állítható függő hétre.");
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_edit(ids, physics("auto", 4)); }),
            "Az automatikus felosztás csak új tanítási feladatnál használható.");
}

TEST_F(TeachingTaskServiceTest, AStructureEditKeepsTheDoubleAndDropsTheSecondSingleWithItsPlacement) {
  TeachingTaskEditRequest request = physics("every", 8);
  request.occurrence_durations = {2, 1, 1};
  const QList<LessonCard> cards = create(request);
  // Cards come back in the order of the requested durations, so index 0 is the double and the
  // other two are singles.
  const QString double_card = cards.at(0).id;
  const QString first_single = cards.at(1).id;
  const QString second_single = cards.at(2).id;
  place(second_single, "d4", "l4");

  // Three lessons remain, with the single now ahead of the double. Existing cards are matched by
  // length and not by position: the double keeps its card, the first single fills the other slot,
  // and the second single is dropped even though it is placed. The new order shows in sort_order.
  request.weekly_weight_half_units = 6;
  request.occurrence_durations = {1, 2};
  const TeachingTaskEditPlan plan = tasks.plan_teaching_task_edit(ids_of(cards), request);
  EXPECT_EQ(ids_of(plan.after.cards), (QStringList{first_single, double_card}));
  ASSERT_EQ(plan.removed_placements().size(), 1);
  EXPECT_EQ(plan.removed_placements().front().lesson_card_id, second_single);
  EXPECT_EQ(plan.after.occurrences.at(0).sort_order, 0);
  EXPECT_EQ(plan.after.occurrences.at(0).lesson_card_id, first_single);
  EXPECT_EQ(plan.after.occurrences.at(1).lesson_card_id, double_card);
  EXPECT_EQ(plan.after.structures.front().required_weekly_weight_half_units, 6);
  ASSERT_TRUE(tasks.apply_teaching_task_state(plan.before, plan.after));
  EXPECT_FALSE(live.service.project().lesson_cards.contains(second_single));
  EXPECT_FALSE(live.service.project().placements.contains(second_single));

  // The structure now holds one single and one double, while the request wants three singles of
  // the same total weight. The new teacher must reach each resulting card, whether it was kept or
  // added.
  request.occurrence_durations = {1, 1, 1};
  request.weekly_weight_half_units = 6;
  request.teacher_id = "t4";
  const TeachingTaskEditPlan added = tasks.plan_teaching_task_edit(ids_of(plan.after.cards), request);
  ASSERT_EQ(added.after.cards.size(), 3);
  for (const LessonCard& card : added.after.cards) EXPECT_EQ(card.teacher_id, "t4");
}

TEST_F(TeachingTaskServiceTest, DeletingOneImportedCardTakesItsWholeAssignment) {
  ProjectAggregate& project = live.owner.live_project();
  // A copy of c6 that keeps its import data and differs only in id and unit index, so both cards
  // belong to one imported assignment.
  LessonCard sibling = project.lesson_cards.at("c6");
  sibling.id = "c6b";
  sibling.import_unit_index = 2;
  put(project.lesson_cards, sibling);
  // Only c6b is named, yet the plan's before state also holds c6: an imported assignment is
  // deleted as a whole.
  const TeachingTaskEditPlan plan = tasks.plan_teaching_task_deletion({"c6b"});
  EXPECT_EQ(ids_of(plan.before.cards), (QStringList{"c6", "c6b"}));
  EXPECT_TRUE(plan.import_owned);
  EXPECT_TRUE(plan.before.rules.isEmpty());
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_deletion({"c1", "c2"}); }),
            "Több különböző tanítási feladat nem törölhető egy műveletben.");
  // Unlike c1 and c2 above, these two cards share structure st1, so they may be deleted together.
  // The structure itself goes with them.
  const TeachingTaskEditPlan structure = tasks.plan_teaching_task_deletion({"c7", "c1"});
  EXPECT_EQ(structure.before.structures.size(), 1);
  EXPECT_EQ(structure.placed_count, 1);
  ASSERT_TRUE(tasks.apply_teaching_task_state(structure.before, structure.after));
  EXPECT_FALSE(live.service.project().lesson_structures.contains("st1"));
}

TEST_F(TeachingTaskServiceTest, BindingCardsKeepsTheirOrderAndAnyImportedCardMakesThePlanImported) {
  ProjectAggregate& project = live.owner.live_project();
  LessonCard manual = project.lesson_cards.at("c6");
  // Clearing the import data on the copy makes it a manual card while its subject and target stay
  // those of c6, so the two can still be bound together.
  manual.clear_import_ownership();
  manual.id = "c6m";
  put(project.lesson_cards, manual);
  // c6m is listed twice but counts once, at its first position. The weight shows it: both cards
  // weigh the same, so the total of 4 is 2 + 2.
  const TeachingTaskEditPlan plan = tasks.plan_structure_from_cards({"c6m", "c6", "c6m"});
  EXPECT_EQ(plan.after.occurrences.at(0).lesson_card_id, "c6m");
  EXPECT_EQ(plan.after.occurrences.at(1).lesson_card_id, "c6");
  EXPECT_EQ(plan.after.structures.front().display_name, "Matematika · 9.B");
  EXPECT_EQ(plan.after.structures.front().required_weekly_weight_half_units, 4);
  EXPECT_TRUE(plan.import_owned);
  EXPECT_EQ(refusal([&] { tasks.plan_structure_from_cards({"c1"}); }), "Az egyik kijelölt órakártya már struktúrához tartozik.");
  EXPECT_EQ(refusal([&] { tasks.plan_structure_from_cards({"c6", "c5"}); }),
            "Csak azonos tantárgyhoz és célhoz tartozó kártyákból készíthető órastruktúra.");
}

TEST_F(TeachingTaskServiceTest, AStalePlanIsRefusedAndLeavesTheProjectAsItWas) {
  const TeachingTaskEditPlan plan = tasks.plan_teaching_task_creation(physics("every", 4));
  ASSERT_TRUE(tasks.apply_teaching_task_state(plan.before, plan.after));
  const TeachingTaskEditPlan edit = tasks.plan_teaching_task_edit(ids_of(plan.after.cards), physics("every", 2));
  // Changes a field the planned edit is not about. The plan still becomes stale, because the cards
  // are compared with their before state and not just by id.
  live.owner.live_project().lesson_cards.mutable_at(plan.after.cards.front().id).notes = "közben";
  EXPECT_FALSE(tasks.teaching_task_plan_is_current(edit));
  live.expect_refused([&] { tasks.apply_teaching_task_state(edit.before, edit.after); },
                      "A tanítási feladat egyik órakártyája vagy elhelyezése közben megváltozott.");
  // Passing the same state twice asks for no change, but the comparison with the project still
  // comes first and refuses it.
  live.expect_refused([&] { tasks.apply_teaching_task_state(edit.before, edit.before); },
                      "A tanítási feladat egyik órakártyája vagy elhelyezése közben megváltozott.");
  // Two empty states describe no task at all and get a message of their own, different from the
  // one for a stale plan.
  live.expect_refused([&] { tasks.apply_teaching_task_state({}, {}); }, "Érvénytelen tanítási feladat-módosítás.");
}

// A task of the second term: its cards name that term, an edit carries unplaced cards to
// another term, a request without a period keeps each card's own, and a placed card stays in
// the term its placement names.
TEST_F(TeachingTaskServiceTest, TheTaskPeriodGoesOnItsCardsAndAPlacedCardKeepsItsOwn) {
  TeachingTaskEditRequest second_term = physics("every", 4);
  second_term.period_scope_kind = QStringLiteral("specific_period");
  second_term.teaching_period_id = QStringLiteral("tp2");
  const QList<LessonCard> cards = create(second_term);
  ASSERT_EQ(cards.size(), 2);
  for (const LessonCard& card : cards) {
    EXPECT_EQ(card.period_scope_kind, "specific_period");
    EXPECT_EQ(card.teaching_period_id, "tp2");
  }

  // The weight equals what the cards already carry and no period is given, so the plan has nothing
  // to change.
  const TeachingTaskEditPlan kept = tasks.plan_teaching_task_edit(ids_of(cards), physics("preserve", 4), true);
  EXPECT_FALSE(kept.changed()) << "no period asked for: the cards keep theirs";

  // Neither card is placed yet, so both may move from tp2 to tp1.
  TeachingTaskEditRequest first_term = physics("preserve", 4);
  first_term.period_scope_kind = QStringLiteral("specific_period");
  first_term.teaching_period_id = QStringLiteral("tp1");
  const TeachingTaskEditPlan carried = tasks.plan_teaching_task_edit(ids_of(cards), first_term, true);
  for (const LessonCard& card : carried.after.cards) EXPECT_EQ(card.teaching_period_id, "tp1");

  TeachingTaskEditRequest whole_year = physics("preserve", 4);
  whole_year.period_scope_kind = QStringLiteral("all_periods");
  whole_year.teaching_period_id = QStringLiteral("tp1");  // ignored outside one named period
  for (const LessonCard& card : tasks.plan_teaching_task_edit(ids_of(cards), whole_year, true).after.cards) {
    EXPECT_EQ(card.period_scope_kind, "all_periods");
    EXPECT_FALSE(card.teaching_period_id);
  }

  // Written out here because place() sets no teaching period, and this placement has to name tp2.
  // Only the first card is placed, but that is enough to refuse the move to tp1 for the whole
  // edit.
  live.owner.live_project().placements.insert_or_assign(
      cards.front().id, Placement{.id = "p-first", .lesson_card_id = cards.front().id, .teaching_day_id = "d1",
                                  .bell_period_id = "l1", .teaching_period_id = "tp2"});
  EXPECT_EQ(refusal([&] { tasks.plan_teaching_task_edit(ids_of(cards), first_term, true); }),
            "Elhelyezett órakártya tanítási időszaka nem módosítható. Előbb helyezd vissza a panelre.");
}

}  // namespace
}  // namespace zorvek
