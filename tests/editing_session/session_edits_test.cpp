/*
 * Runs the session's card, rule and placement edits and checks what each leaves in the project, on
 * the undo stack and in the signals. A test completes the school, opens the session, makes an edit
 * and often undoes it to see that exactly that edit is taken back. Edits report in three ways that
 * callers must keep apart: false without a message for nothing to do, false with a blocked signal
 * for a refusal, and an exception for some invalid requests. Later tests change the project
 * between an edit and its undo, to fix what an undo may overwrite.
 */
#include "application/editing/schedule_profile_service.h"
#include "application/project/project_owner_access.h"
#include "domain/errors.h"
#include "editing_session/card_commands.h"
#include "editing_session/model_values.h"
#include "editing_session/rule_commands.h"
#include "tests/editing_session/session_fixture.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace zorvek {
namespace {

using testing::cell;
using testing::SessionSchool;

// The profile's own rows under another name: an edit that keeps every day and slot.
ScheduleProfileEdit renamed_profile(const ProjectAggregate& project, const QString& profile_id, const QString& name) {
  ScheduleProfileEdit edit{.name = name, .short_name = "N"};
  testing::add_stored_rows(edit, project, profile_id);
  return edit;
}

class SessionEditsTest : public ::testing::Test {
 protected:
  // Leaves one placed card, "c" at d1, l1 in room r1, and two unplaced ones of teacher t2, of
  // which "locked" is locked from the start. The tests count on this when they expect numbers of
  // cards or conflicts.
  void SetUp() override {
    school.add_card("c", {.room = "r1"});
    school.place("c", "d1", "l1");
    school.add_card("u", {.teacher = "t2"});
    school.add_card("locked", {.teacher = "t2", .subject = "art"}).is_locked = true;
  }

  // The school is completed here and not in SetUp, so a test can add its own cards and rules
  // before this call.
  EditingSession& open() {
    fixture.complete();
    return fixture.open();
  }
  // Valid only after open(), since it dereferences the session that the fixture holds.
  EditingSession& session() { return *fixture.session; }
  // Looks the card up in the session's project on every call, so it shows the state after the
  // latest edit or undo.
  const LessonCard& card(const QString& id) { return session().commands().project().lesson_cards.at(id); }
  // The last entry has the index count - 1, so three entries give text(2). An undone entry still
  // counts until a new push drops it, so after an undo this names the entry that was taken back.
  QString top_text() { return session().commands().undo_stack().text(session().commands().undo_stack().count() - 1); }

  SessionSchool fixture;
  // Declared after fixture because it binds to a member of it, and members are initialised in the
  // order of declaration.
  testing::CheckProject& school = fixture.school;
};

TEST_F(SessionEditsTest, LockingSkipsCardsAlreadyLockedAndUndoUnlocksExactlyTheRest) {
  open();
  QSignalSpy domain(&session().events(), &SessionEvents::domainEdited);
  // Four ids, but "locked" needs no change and "c" is named twice, so two cards remain. That is
  // the number in the entry's text, and both changes arrive as one domainEdited signal.
  ASSERT_TRUE(session().card_edits().set_lesson_cards_locked({"c", "locked", "u", "c"}, true));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_EQ(top_text(), QStringLiteral("2 órakártya zárolása"));
  EXPECT_TRUE(card("c").is_locked);
  EXPECT_TRUE(session().grid().lessons().at("u").is_locked);
  EXPECT_EQ(domain.count(), 1);
  session().commands().undo_stack().undo();
  EXPECT_FALSE(card("c").is_locked);
  EXPECT_FALSE(card("u").is_locked);
  EXPECT_TRUE(card("locked").is_locked);
  // Nothing left to change pushes nothing.
  EXPECT_FALSE(session().card_edits().set_lesson_cards_locked({"locked", "gone"}, true));
  ASSERT_TRUE(session().card_edits().set_lesson_card_planning_enabled("u", false));
  EXPECT_EQ(top_text(), QStringLiteral("1 órakártya tervezési kizárása"));
  EXPECT_FALSE(card("u").planning_enabled);
}

// A view that fails after the session has seen the new flags: the flags go back and the
// session is told again, so the refused step leaves no trace in the project or the session.
TEST_F(SessionEditsTest, AFlagStepThatALaterListenerRefusesPutsTheFlagsBack) {
  open();
  const int revision = session().commands().projects().domain_revision();
  const bool dirty = session().commands().projects().dirty();
  const QString stamp = session().commands().project().metadata.updated_at;
  QStringList told;
  // Registered before the failing listener, so it also notes the state that the other one then
  // refuses.
  const ListenerHandle recorder = session().commands().projects().listeners().on_domain_change([&] {
    told << QStringLiteral("%1 %2@%3")
                .arg(card("c").is_locked ? "locked" : "free", card("u").planning_enabled ? "planned" : "excluded")
                .arg(session().commands().projects().domain_revision());
  });
  // Throws only while a flag differs from its starting value. The notification that follows the
  // restoring write therefore passes, and the session can settle on the old state.
  const ListenerHandle failing = session().commands().projects().listeners().on_domain_change([&] {
    if (card("c").is_locked || !card("u").planning_enabled) throw std::runtime_error("view failed");
  });
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  EXPECT_FALSE(session().card_edits().set_lesson_cards_locked({"c"}, true));
  EXPECT_FALSE(session().card_edits().set_lesson_card_planning_enabled("u", false));

  EXPECT_EQ(blocked.count(), 2);
  EXPECT_FALSE(card("c").is_locked);
  EXPECT_TRUE(card("u").planning_enabled);
  EXPECT_FALSE(session().grid().lessons().at("c").is_locked);
  EXPECT_EQ(session().commands().projects().dirty(), dirty);
  EXPECT_EQ(session().commands().project().metadata.updated_at, stamp);
  // Each refused step raises the revision twice, once for the change and once for putting it back,
  // so two steps give + 4. The dirty flag and the time stamp return to their old values, but the
  // revision never goes back, so listeners can tell that something happened.
  EXPECT_EQ(session().commands().projects().domain_revision(), revision + 4);
  EXPECT_EQ(told, (QStringList{QStringLiteral("locked planned@%1").arg(revision + 1),
                               QStringLiteral("free planned@%1").arg(revision + 2),
                               QStringLiteral("free excluded@%1").arg(revision + 3),
                               QStringLiteral("free planned@%1").arg(revision + 4)}));
}

TEST_F(SessionEditsTest, AStaleCardEditIsRefusedAndAnEditIntoThePresentStateDoesNothing) {
  open();
  QSignalSpy blocked(&session().events(), &SessionEvents::lessonEditBlocked);
  // The plan records the card as it is now. Locking "u" on the next line makes it stale, although
  // the lock and the week mode are different fields.
  const LessonCardEditPlan plan = session().commands().timetable_service().plan_lesson_week_mode("u", "A");
  ASSERT_TRUE(session().card_edits().set_lesson_card_locked("u", true));
  EXPECT_FALSE(session().card_edits().apply_lesson_edit_plan(plan));
  ASSERT_EQ(blocked.count(), 1);
  EXPECT_EQ(blocked.front().front().toString(),
            QStringLiteral("Az órakártya vagy az elhelyezése közben megváltozott. Nyisd meg újra a szerkesztőt."));
  EXPECT_EQ(session().card_edits().last_lesson_edit_feedback, blocked.front().front().toString());
  EXPECT_EQ(session().commands().undo_stack().count(), 1);

  // "u" already has the week mode "every". The call answers false without a signal and clears the
  // stale-plan message left by the refusal above.
  EXPECT_FALSE(session().card_edits().set_lesson_week_mode("u", "every"));
  EXPECT_TRUE(session().card_edits().last_lesson_edit_feedback.isEmpty());
  EXPECT_EQ(blocked.count(), 1);

  // "u" is still locked at this point: the lock does not stop an edit of the week mode.
  ASSERT_TRUE(session().card_edits().set_lesson_week_mode("u", "A"));
  EXPECT_EQ(top_text(), QStringLiteral("Matematika órakártya szerkesztése"));
  EXPECT_EQ(card("u").week_mode, "A");
  session().commands().undo_stack().undo();
  EXPECT_EQ(card("u").week_mode, "every");
}

TEST_F(SessionEditsTest, ABulkRoomChangeMayLetOnlyRoomOverlapsThrough) {
  school.add_class("k2");
  // A teacher and a class of its own keep this card from clashing with "c" in the same period.
  // Once both are in r1, the room is the one thing they share.
  school.add_card("other", {.teacher = "t2", .class_id = "k2"});
  school.place("other", "d1", "l1");
  open();
  QSignalSpy blocked(&session().events(), &SessionEvents::lessonEditBlocked);
  QSignalSpy advisory(&session().events(), &SessionEvents::lessonEditAdvisory);
  const BulkLessonCardChanges to_r1{.set_room = true, .room_id = QStringLiteral("r1")};
  // "c" already uses r1 at d1, l1, so without the extra permission the change is refused.
  EXPECT_FALSE(session().card_edits().bulk_edit_lesson_cards({"other"}, to_r1));
  EXPECT_EQ(blocked.count(), 1);
  // The permission lets the change through but does not hide the overlap: the edit is stored as a
  // normal undo entry and an advisory says that the finding remains.
  ASSERT_TRUE(session().card_edits().bulk_edit_lesson_cards({"other"}, to_r1, /*allow_room_conflicts=*/true));
  EXPECT_EQ(top_text(), QStringLiteral("1 órakártya tömeges módosítása"));
  ASSERT_EQ(advisory.count(), 1);
  EXPECT_EQ(advisory.front().front().toString(),
            QStringLiteral("Teremütközés figyelmen kívül hagyva; az ellenőrzések között továbbra is megjelenik."));
  EXPECT_EQ(card("other").room_id, "r1");
}

TEST_F(SessionEditsTest, StackOrderOfALockedCardIsRefusedAsAPlacement) {
  // Puts the locked card into the same cell as "c", so that there is an order within the cell to
  // change.
  school.place("locked", "d1", "l1");
  open();
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  EXPECT_FALSE(session().manual_placement().change_stack_order("locked", 0));
  ASSERT_EQ(blocked.count(), 1);
  EXPECT_EQ(blocked.front().front().toString(), QStringLiteral("A zárolt órakártya csak feloldás után mozgatható."));
  // "u" has no placement and so no place in a stack. That is an invalid request and throws,
  // whereas the locked card above gives false and a message.
  EXPECT_THROW(session().manual_placement().change_stack_order("u", 0), ValidationError);
  // Positions count from zero, so 1 makes "c" the second card. The locked card comes first as a
  // result, although a direct request to move it is refused.
  ASSERT_TRUE(session().manual_placement().change_stack_order("c", 1));
  EXPECT_EQ(top_text(), QStringLiteral("Matematika cellán belüli sorrendje"));
  EXPECT_EQ(session().grid().stack_order_ids("c"), (QStringList{"locked", "c"}));
}

TEST_F(SessionEditsTest, CardsAreCreatedCopiedAndDeletedAsUndoableSteps) {
  open();
  // The creation data holds display names such as "K1" and "T1", not the ids that the school
  // set-up uses.
  const LessonDisplay made = session().card_edits().add_unplaced(
      LessonCardCreation{.subject = "Rajz", .class_name = "K1", .room = "R2", .teacher = "T1"});
  EXPECT_EQ(top_text(), QStringLiteral("Új órakártya létrehozása"));
  EXPECT_TRUE(session().grid().unplaced().contains(made.id));
  // The source card is placed, but its copy gets a new id and starts on the shelf, so copying
  // cannot create an overlap.
  const LessonDisplay copy = session().card_edits().duplicate_lesson("c");
  EXPECT_EQ(top_text(), QStringLiteral("Matematika órakártya másolása"));
  EXPECT_NE(copy.id, "c");
  EXPECT_TRUE(session().grid().unplaced().contains(copy.id));
  EXPECT_THROW(session().card_edits().duplicate_lesson("gone"), ValidationError);

  // Taken before the deletion, because the placement has to go together with its card; the undo
  // must then bring both back to the old cell.
  const std::size_t placed = session().commands().project().placements.size();
  ASSERT_TRUE(session().card_edits().delete_lesson("c"));
  EXPECT_EQ(top_text(), QStringLiteral("Matematika órakártya törlése"));
  EXPECT_FALSE(session().commands().project().lesson_cards.contains("c"));
  EXPECT_EQ(session().commands().project().placements.size(), placed - 1);
  session().commands().undo_stack().undo();
  EXPECT_TRUE(session().commands().project().placements.contains("c"));
  EXPECT_EQ(session().grid().location_of("c"), cell(0, 0));

  QSignalSpy blocked(&session().events(), &SessionEvents::lessonLifecycleBlocked);
  // Deleting an unknown card is quietly nothing to do: false, no text, no signal. Copying an
  // unknown card throws instead, as checked above.
  EXPECT_FALSE(session().card_edits().delete_lesson("gone"));
  EXPECT_TRUE(session().card_edits().last_lesson_lifecycle_feedback.isEmpty());
  EXPECT_EQ(blocked.count(), 0);
}

TEST_F(SessionEditsTest, ADeletionTheProjectRefusesAnswersFalseAndKeepsTheCard) {
  // An occurrence of a lesson structure that names "c": deleting the card alone would leave
  // it dangling, so the write is refused after the command was pushed.
  school.project.lesson_structures.insert_or_assign(
      "s", LessonStructure{.id = "s", .display_name = "Heti óra", .mode = "custom", .required_weekly_weight_half_units = 2});
  // The occurrence's 2 half units match the 2 that the structure requires, so the structure is
  // complete for as long as "c" exists.
  school.project.lesson_structure_occurrences.insert_or_assign(
      "o", LessonStructureOccurrence{.id = "o", .structure_id = "s", .lesson_card_id = "c", .duration_units = 1,
                                     .weekly_weight_half_units = 2, .label = "1. alkalom"});
  open();
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  EXPECT_FALSE(session().card_edits().delete_lesson("c"));
  // This refusal comes through placementBlocked, not through the lifecycle signal that the
  // previous test watches.
  EXPECT_EQ(blocked.count(), 1);
  EXPECT_TRUE(session().commands().project().lesson_cards.contains("c"));
  EXPECT_TRUE(session().commands().project().placements.contains("c"));
}

TEST_F(SessionEditsTest, AnAutomaticPlanIsOneEntryThatUndoTakesBackWhole) {
  open();
  BatchPlacementPlan plan;
  // The plan holds the full set of placements before and after, not only the new one, so the old
  // list is copied first and then extended by one.
  for (const auto& [id, placement] : session().commands().project().placements)
    plan.before_placements.push_back(placement);
  plan.after_placements = plan.before_placements;
  plan.after_placements.push_back(Placement{.id = "p-u", .lesson_card_id = "u", .teaching_day_id = "d2",
                                            .bell_period_id = "l2"});
  // The new placement was appended at the end, so the list is put back in order by card id. With
  // only "c" and "u" it already is in order; the sort matters once more cards are added.
  std::sort(plan.after_placements.begin(), plan.after_placements.end(),
            [](const Placement& a, const Placement& b) { return a.lesson_card_id < b.lesson_card_id; });
  // The item's target has to name the same spot as the placement above: row 2, day 1 is d2 at l2.
  plan.items = {{.lesson_id = "u", .target = {2, 1}}};
  // push() takes ownership of the command and runs its redo at once, so there is no delete here
  // and the grid shows "u" right away.
  session().commands().undo_stack().push(new BatchPlacementCommand(session().commands(), plan));
  EXPECT_EQ(top_text(), QStringLiteral("1 órakártya automatikus elhelyezése"));
  EXPECT_EQ(session().grid().location_of("u"), cell(2, 1));
  session().commands().undo_stack().undo();
  // Placements are looked up by card id, "u", and not by the placement's own id "p-u".
  EXPECT_FALSE(session().commands().project().placements.contains("u"));
}

TEST_F(SessionEditsTest, PlanningFlagsTakeInTheWholeLinkedUnitWhileLocksDoNot) {
  school.add_card("a", {});
  school.add_card("b", {});
  school.add_rule("follows", "lesson_relation", {}, "mandatory",
                  QJsonObject{{"relation", "immediately_follows"}, {"first_card_ids", QJsonArray{"a"}},
                              {"second_card_ids", QJsonArray{"b"}}});
  open();
  // Only "a" is named, but "b" is linked to it by the mandatory rule, so the entry counts 2 cards.
  // The lock below counts 1, because a lock belongs to the single card.
  ASSERT_TRUE(session().card_edits().set_lesson_card_planning_enabled("a", false));
  EXPECT_EQ(top_text(), QStringLiteral("2 órakártya tervezési kizárása"));
  EXPECT_FALSE(card("b").planning_enabled);
  ASSERT_TRUE(session().card_edits().set_lesson_card_locked("a", true));
  EXPECT_EQ(top_text(), QStringLiteral("1 órakártya zárolása"));
  EXPECT_FALSE(card("b").is_locked);
}

TEST_F(SessionEditsTest, CommandTextsNameTheirEdit) {
  open();
  struct Case {
    const char* kind;
    const char* text;
  };
  // Each kind has a text of its own except the last one, which gets the general wording for a
  // timetable limit.
  for (const Case& item : std::vector<Case>{{"class", "Osztály órarendi korlátainak módosítása"},
                                            {"subject", "Tantárgy órarendi korlátainak módosítása"},
                                            {"group", "Párhuzamos csoportok módosítása"},
                                            {"group_placement", "Csoport automatikus elhelyezésének módosítása"},
                                            {"alternating_bundle", "Váltott A/B óracsoportok összekapcsolása"},
                                            {"room", "Terem elérhetőségének módosítása"},
                                            {"group_settings", "Órarendi korlát módosítása"}}) {
    // The command is built but never pushed. Its text is ready after construction, so a plan with
    // nothing but a kind is enough and the project stays unchanged.
    const EditEntityConstraintsCommand command(session().commands(), EntityConstraintsPlan{.entity_kind = item.kind});
    EXPECT_EQ(command.text(), QString::fromUtf8(item.text)) << item.kind;
  }
  const TeachingTaskState one_card{.cards = {card("u")}};
  // The filled sides of the plan decide the wording: only after is a creation, only before a
  // deletion, and both together an edit. The subject name comes from the card in the filled state.
  EXPECT_EQ(EditTeachingTaskCommand(session().commands(), TeachingTaskEditPlan{.after = one_card}).text(),
            QStringLiteral("Matematika tanítási feladat létrehozása"));
  EXPECT_EQ(EditTeachingTaskCommand(session().commands(), TeachingTaskEditPlan{.before = one_card}).text(),
            QStringLiteral("Matematika tanítási feladat törlése"));
  EXPECT_EQ(
      EditTeachingTaskCommand(session().commands(), TeachingTaskEditPlan{.before = one_card, .after = one_card}).text(),
      QStringLiteral("Matematika tanítási feladat szerkesztése"));
}

TEST_F(SessionEditsTest, AnActiveConflictGroupThatAParallelRuleContradictsIsRefused) {
  school.add_group("g1", "Angol A");
  school.add_group("g2", "Angol B");
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g1", "g2"}});
  open();
  // Planning succeeds even though g1 and g2 must run in parallel; the contradiction is found only
  // when the plan is applied.
  const ConflictGroupPlan active =
      session().commands().conflict_group_service().plan_create("Közös diákok", {"g1", "g2"});
  // Written as try and catch because the message is checked too. Without the failure in the try
  // block, an accepted plan would pass unnoticed.
  try {
    session().rule_edits().apply_conflict_group_plan(active);
    ADD_FAILURE() << "accepted";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Ez a beállítás ellentmond egy meglévő párhuzamos szabálynak."));
  }
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  // The same two groups are accepted when the conflict group is inactive, so it is the active
  // state that clashes with the parallel rule.
  const ConflictGroupPlan inactive =
      session().commands().conflict_group_service().plan_create("Közös diákok", {"g1", "g2"}, {}, /*active=*/false);
  ASSERT_TRUE(session().rule_edits().apply_conflict_group_plan(inactive));
  EXPECT_EQ(top_text(), QStringLiteral("Ütközési csoport módosítása"));
}

TEST_F(SessionEditsTest, TeacherConstraintTextsCountTheTeachers) {
  testing::put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
  open();
  // Three teachers put their number into the text, while a single teacher below gets the wording
  // without a number.
  ASSERT_TRUE(
      session().rule_edits().set_teacher_constraints({"t1", "t2", "t3"}, TeacherConstraintSettings{.daily_max = 4}));
  EXPECT_EQ(top_text(), QStringLiteral("3 tanár elérhetőségének módosítása"));
  ASSERT_TRUE(session().rule_edits().set_teacher_constraints({"t1"}, TeacherConstraintSettings{.daily_max = 3}));
  EXPECT_EQ(top_text(), QStringLiteral("Tanári elérhetőség módosítása"));
  // Repeating the same settings changes nothing, so the answer is false.
  EXPECT_FALSE(session().rule_edits().set_teacher_constraints({"t1"}, TeacherConstraintSettings{.daily_max = 3}));
  // No placed lesson breaks a daily maximum: nothing is published as an impact.
  EXPECT_EQ(session().rule_edits().last_rule_change_impact, std::nullopt);
}

TEST_F(SessionEditsTest, TheRuleChangeImpactArrivesOnceTheEntryIsOnTheStack) {
  open();
  // Starts at -1, a count that the stack can never have, so a signal that never came is told apart
  // from one that came too early with 0.
  int count_at_signal = -1;
  QString message;
  // The count is read inside the handler, because after the call it would be 1 whether the signal
  // came before or after the push.
  QObject::connect(&session().events(), &SessionEvents::ruleChangeImpact, [&](const RuleChangeImpact& impact) {
    count_at_signal = session().commands().undo_stack().count();
    message = impact.message_hu();
  });
  // The interval applies to profile "p" on weekday 1 and covers the lesson of "c", which t1
  // teaches at d1, l1. That makes the one affected lesson in the message.
  const UnavailableIntervals monday_morning{
      {"p", {UnavailableInterval{.weekday = 1, .start_time = "08:00", .end_time = "08:45"}}}};
  ASSERT_TRUE(session().rule_edits().set_teacher_constraints(
      {"t1"}, TeacherConstraintSettings{.unavailable_intervals = monday_morning}));
  EXPECT_EQ(count_at_signal, 1);
  EXPECT_EQ(message, QStringLiteral("A módosítás 1 már elhelyezett órát érint.\nSzeretnéd megtekinteni az érintett órákat?"));
  ASSERT_TRUE(session().rule_edits().last_rule_change_impact);
  EXPECT_EQ(session().rule_edits().last_rule_change_impact->affected_card_ids, QStringList{"c"});
  // The restriction was stored as a timetable rule, and there was none before, so the undo has to
  // leave the rule map empty.
  session().commands().undo_stack().undo();
  EXPECT_TRUE(session().commands().project().timetable_rules.empty());
}

TEST_F(SessionEditsTest, PlainRuleEditsReplayTheirRuleMapOnly) {
  open();
  const std::optional<TimetableRule> rule = session().rule_edits().add_timetable_rule(
      RuleDraft{.name = "Napi maximum", .rule_type = "teacher_daily_max", .requirement_level = "mandatory",
                .config = QJsonObject{{"max_lessons_per_day", 5}}, .targets = RuleTargets{.teachers = {"t1"}}});
  ASSERT_TRUE(rule);
  EXPECT_EQ(top_text(), QStringLiteral("Szabály létrehozása"));
  EXPECT_TRUE(session().commands().project().timetable_rules.contains(rule->id));
  // A new rule is already active, so this request changes nothing and the stack keeps its single
  // entry.
  EXPECT_FALSE(session().rule_edits().set_timetable_rule_active(rule->id, true));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_THROW(session().rule_edits().delete_timetable_rule("gone"), ReferentialIntegrityError);
  ASSERT_TRUE(session().rule_edits().delete_timetable_rule(rule->id));
  EXPECT_EQ(top_text(), QStringLiteral("Szabály törlése"));
  // The deleted rule must return under its old id, or anything that refers to it would no longer
  // find it.
  session().commands().undo_stack().undo();
  EXPECT_TRUE(session().commands().project().timetable_rules.contains(rule->id));
}

// Hiding a finding keeps the history, and the profile edit's undo and redo keep it too:
// they put back only what the edit changed.
TEST_F(SessionEditsTest, AWholeProjectUndoKeepsASuppressionMadeInBetween) {
  open();
  // A full copy, not a reference, so it keeps the old profile while the live project changes.
  const ProjectAggregate before = session().commands().project();
  ASSERT_TRUE(session().rule_edits().edit_schedule_profile_undoable(
      "p", renamed_profile(session().commands().project(), "p", "Nappali tagozat")));
  const CheckIssue warning{.fingerprint = QString(64, u'a'), .check_type = "teacher_gap", .severity = "warning"};
  const CheckIssue* hidden = &warning;
  session().commands().check_service().suppress(warning, "ismert");
  // Hiding the finding adds no undo entry and does not clear the stack, so the next undo still
  // belongs to the profile edit.
  ASSERT_EQ(session().commands().undo_stack().count(), 1);

  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  session().commands().undo_stack().undo();
  EXPECT_EQ(blocked.count(), 0);
  // Only the profile is compared with the old copy. The whole project would differ, because the
  // suppression made after the copy has to survive.
  EXPECT_EQ(session().commands().project().schedule_profiles.at("p"), before.schedule_profiles.at("p"));
  EXPECT_TRUE(session().commands().project().issue_suppressions.contains(hidden->fingerprint));
  session().commands().undo_stack().redo();
  EXPECT_EQ(session().commands().project().schedule_profiles.at("p").name, "Nappali tagozat");
  EXPECT_TRUE(session().commands().project().issue_suppressions.contains(hidden->fingerprint));
  // Showing the finding again between the steps is kept alike.
  session().commands().check_service().restore(hidden->fingerprint);
  // The suppression existed at the last redo but has been lifted since. The undo must not bring it
  // back from an earlier state.
  session().commands().undo_stack().undo();
  EXPECT_EQ(blocked.count(), 0);
  EXPECT_EQ(session().commands().project().schedule_profiles.at("p"), before.schedule_profiles.at("p"));
  EXPECT_FALSE(session().commands().project().issue_suppressions.contains(hidden->fingerprint));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

// A write that kept the history but changed the very record the step replaces would be wiped
// by the undo: the step is refused and the project stays as it is.
TEST_F(SessionEditsTest, AWholeProjectUndoRefusesWhenItsOwnRecordChangedInBetween) {
  open();
  ASSERT_TRUE(session().rule_edits().edit_schedule_profile_undoable(
      "p", renamed_profile(session().commands().project(), "p", "Nappali tagozat")));
  {
    // The braces end the writer's life before the undo below runs.
    ProjectServiceWriter writer(session().commands().projects());
    writer.live_project().schedule_profiles.mutable_at("p").notes = "Közben írt megjegyzés";
    // Passing false keeps the undo stack although the project changed behind it. That is what
    // leaves an outdated step to be undone, and the count below confirms that it is still there.
    session().commands().projects().mark_domain_changed(/*invalidates_editor_history=*/false);
  }
  ASSERT_EQ(session().commands().undo_stack().count(), 1);
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  session().commands().undo_stack().undo();
  // Undoing would put back the whole old record of "p" and lose the new note. The step is refused
  // as a whole, so both the note and the edited name stay.
  ASSERT_EQ(blocked.count(), 1);
  EXPECT_EQ(blocked.front().front().toString(), STALE_PROJECT_SNAPSHOT_MESSAGE);
  EXPECT_EQ(session().commands().project().schedule_profiles.at("p").notes, "Közben írt megjegyzés");
  EXPECT_EQ(session().commands().project().schedule_profiles.at("p").name, "Nappali tagozat");
}

// The plain case with no other write in between: undo restores the old profile record, and redo
// applies the new name again.
TEST_F(SessionEditsTest, AWholeProjectUndoPutsBackTheEarlierAggregate) {
  open();
  const ProjectAggregate before = session().commands().project();
  ASSERT_TRUE(session().rule_edits().edit_schedule_profile_undoable(
      "p", renamed_profile(session().commands().project(), "p", "Nappali tagozat")));
  session().commands().undo_stack().undo();
  EXPECT_EQ(session().commands().project().schedule_profiles.at("p"), before.schedule_profiles.at("p"));
  session().commands().undo_stack().redo();
  EXPECT_EQ(session().commands().project().schedule_profiles.at("p").name, "Nappali tagozat");
}

}  // namespace
}  // namespace zorvek
