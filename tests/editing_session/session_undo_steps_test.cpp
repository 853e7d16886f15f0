/*
 * Runs rule edits and card edits through an opened session and checks what each leaves in the
 * project, the undo stack and the dirty flag. Tables of named lambdas let one loop put many edits
 * through the same sequence: copy the project, edit, compare, and for accepted edits undo and
 * redo. Every table entry gets a school and session of its own, so a count of one step can only
 * come from the edit under test. Refusals arrive either as a thrown ZorvekError or as a signal
 * with a false result, and the tests accept both.
 */
#include "application/checks/check_service.h"
#include "application/checks/lesson_card_dependencies.h"
#include "application/editing/teaching_task_records.h"
#include "application/planning/readiness/planning_repairs.h"
#include "domain/errors.h"
#include "tests/editing_session/session_fixture.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace zorvek {
namespace {

using testing::SessionSchool;

// The project as the person sees it: the stamp of the last save plays no part.
ProjectAggregate content(ProjectAggregate project) {
  // The parameter is a copy, so clearing the stamp here never touches the session's project.
  project.metadata.updated_at.clear();
  return project;
}

const UnavailableIntervals MONDAY_MORNING{
    {"p", {UnavailableInterval{.weekday = 1, .start_time = "08:00", .end_time = "08:45"}}}};

// Two groups of class k1, a second site with a one-way trip, the placed card "c", the
// unplaced card "u", and a recommended-to-be rule "cap" for the planning repairs.
struct UndoSchool {
  // Everything is added before open(). "c" is placed in room r1 and "u" stays unplaced, so the
  // edits can be tried on a card of each kind.
  UndoSchool() {
    school.add_group("g1", "Angol A");
    school.add_group("g2", "Angol B");
    testing::put(school.project.sites, Site{.id = "site2", .institution_id = "institution", .name = "Telephely"});
    // Only the way from "site" to "site2" exists. The missing way back is what the reverse-filling
    // tests need, and it makes clearing that direction an edit with nothing to change.
    testing::put(school.project.site_travel_times,
                 SiteTravelTime{.id = "tt", .from_site_id = "site", .to_site_id = "site2", .travel_minutes = 15});
    school.add_card("c", {.room = "r1"});
    school.place("c", "d1", "l1");
    school.add_card("u", {.teacher = "t2"});
    // The rule has to start as mandatory, since the downgrade action would otherwise have nothing
    // to lower. With a maximum of 6 the single placed lesson of t1 does not break it.
    school.add_rule("cap", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory",
                    QJsonObject{{"max_lessons_per_day", 6}});
  }
  EditingSession& open() { return fixture.open(); }

  // Must stay declared before the reference below: members are initialised in order of
  // declaration, and the reference binds to a part of this one.
  SessionSchool fixture;
  testing::CheckProject& school = fixture.school;
};

// Builds a fixed report instead of running the planner. "soften" and "exclude" can be chosen;
// "shown" is not selectable and names the placed card "c", so a test can tell from that card
// whether the action was wrongly carried out.
PlanningRepairReport repair_report() {
  return {.actions = {{.id = "soften", .action_kind = "downgrade_rules", .selectable = true, .rule_ids = {"cap"}},
                      {.id = "exclude", .action_kind = "disable_cards", .selectable = true, .card_ids = {"u"}},
                      {.id = "shown", .action_kind = "disable_cards", .selectable = false, .card_ids = {"c"}}}};
}

// The weight is counted in half lessons, so 4 means two lessons a week. Tests that need a faulty
// request spoil one field of this valid one.
TeachingTaskEditRequest new_task() {
  return {.teacher_id = "t2", .subject_id = "art", .class_id = "k1", .weekly_weight_half_units = 4};
}

// One row of a table: edit must return true when it has made its step, and text is the UTF-8 undo
// text expected for it.
struct Step {
  const char* name;
  std::function<bool(EditingSession&)> edit;
  const char* text;
};

// The placed card "c" deleted with its direct relations: a step over the whole project.
const Step DELETE_WITH_RELATIONS{"delete with relations",
                                 [](EditingSession& s) {
                                   // The dependency report is drawn up from the project as it is
                                   // at the moment of deletion. A report for a card that no longer
                                   // exists is refused.
                                   return s.card_edits().delete_lesson_with_direct_relations(
                                       analyze_lesson_card_dependencies(s.commands().project(), "c"));
                                 },
                                 "Órakártya és közvetlen kapcsolatainak törlése"};

// Each edit is one undo step with its own text; undo brings back the project as it was and
// redo the edited one.
TEST(SessionUndoStepsTest, EachEditIsOneStepThatUndoAndRedoReplayWhole) {
  // The entries cover single-target edits as well as edits that write several records at once.
  // Setting the travel time both ways changes the existing 15 minutes to 25 and creates the way
  // back, yet it may count as one step only.
  const std::vector<Step> steps{
      {"class", [](EditingSession& s) { return s.rule_edits().set_class_constraints("k1", {.daily_max = 5}); },
       "Osztály órarendi korlátainak módosítása"},
      {"subject",
       [](EditingSession& s) {
         return s.rule_edits().set_subject_constraints("math", {.class_ids = {"k1"}, .arrangement = "avoid"});
       },
       "Tantárgy órarendi korlátainak módosítása"},
      {"room", [](EditingSession& s) { return s.rule_edits().set_room_constraints("r1", MONDAY_MORNING); },
       "Terem elérhetőségének módosítása"},
      {"parallel", [](EditingSession& s) { return s.rule_edits().set_group_parallel_constraints("g1", {"g2"}); },
       "Párhuzamos csoportok módosítása"},
      {"link", [](EditingSession& s) { return s.rule_edits().link_parallel_groups({"g1", "g2"}); },
       "Párhuzamos csoportok módosítása"},
      {"placement",
       [](EditingSession& s) {
         return s.rule_edits().set_group_placement_policy("g1", {.mode = QStringLiteral("allowed_periods"),
                                                    .allowed_period_ids = {"l1", "l2", "l3"}});
       },
       "Csoport automatikus elhelyezésének módosítása"},
      {"scheduling",
       [](EditingSession& s) {
         // Partners and unavailable times go in with a single call, and the loop's count of 1
         // proves that they do not become separate steps.
         return s.rule_edits().set_group_scheduling_constraints("g1", {}, {"g2"},
                                                   TargetConstraintSettings{.unavailable_intervals = MONDAY_MORNING});
       },
       "Csoport órarendi beállításainak módosítása"},
      {"travel", [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site2", "site", 20); },
       "Utazási idő szerkesztése"},
      {"travel both ways",
       [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site", "site2", 25, true); },
       "Oda- és visszaút utazási ideje"},
      {"travel cleared",
       [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site", "site2", std::nullopt); },
       "Utazási idő szerkesztése"},
      {"reverse", [](EditingSession& s) { return s.rule_edits().fill_missing_reverse_travel_times(); },
       "Hiányzó visszautak kitöltése"},
      {"repairs",
       [](EditingSession& s) {
         // "soften" is given twice on purpose: a repeated action id is neither refused nor turned
         // into a second step.
         return s.rule_edits().apply_planning_repair_actions(repair_report(), {"soften", "exclude", "soften"});
       },
       "Tervezési beállítások javítása"},
      DELETE_WITH_RELATIONS,
      {"add task", [](EditingSession& s) { return s.card_edits().add_teaching_task(new_task()); },
       "Rajz tanítási feladat létrehozása"},
      {"edit task",
       [](EditingSession& s) {
         return s.card_edits().edit_teaching_task({"u"}, {.teacher_id = "t2", .subject_id = "math", .class_id = "k1",
                                            .weekly_weight_half_units = 4, .room_id = QStringLiteral("r2")});
       },
       "Matematika tanítási feladat szerkesztése"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    UndoSchool school;
    EditingSession& session = school.open();
    // Has to be a copy. A reference into the session would follow the edit, and the comparison
    // after undo would then compare the project with itself.
    const ProjectAggregate before = content(session.commands().project());
    ASSERT_TRUE(step.edit(session));
    ASSERT_EQ(session.commands().undo_stack().count(), 1);
    EXPECT_EQ(session.commands().undo_stack().text(0), QString::fromUtf8(step.text));
    EXPECT_TRUE(session.commands().projects().dirty());
    const ProjectAggregate after = content(session.commands().project());
    // Guards the checks that follow: if an edit reported success without changing anything, undo
    // and redo would match their expected projects trivially.
    EXPECT_FALSE(after == before);
    session.commands().undo_stack().undo();
    EXPECT_TRUE(content(session.commands().project()) == before);
    session.commands().undo_stack().redo();
    EXPECT_TRUE(content(session.commands().project()) == after);
    // Undo and redo only move the position within the stack. A command that pushed another step
    // while being replayed would show up here as a higher count.
    EXPECT_EQ(session.commands().undo_stack().count(), 1);
  }
}

// The whole-project steps put back only what they changed: a finding hidden between the
// step and its undo stays hidden through undo and redo, and nothing else differs.
TEST(SessionUndoStepsTest, AWholeProjectStepKeepsASuppressionMadeAfterIt) {
  // Only the edits that work on the whole project are listed, because a plain swap of whole
  // projects would lose whatever was changed after the step.
  const std::vector<Step> steps{
      {"repairs",
       [](EditingSession& s) {
         return s.rule_edits().apply_planning_repair_actions(repair_report(), {"soften", "exclude"});
       },
       "Tervezési beállítások javítása"},
      DELETE_WITH_RELATIONS,
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    UndoSchool school;
    EditingSession& session = school.open();
    ProjectAggregate before = content(session.commands().project());
    ASSERT_TRUE(step.edit(session));
    ProjectAggregate after = content(session.commands().project());
    const CheckIssue warning{.fingerprint = QString(64, u'a'), .check_type = "teacher_gap", .severity = "warning"};
    const CheckIssue* hidden = &warning;
    // Suppressing changes the project without adding an undo step, so the undo() below still
    // reaches the edit and not the suppression.
    session.commands().check_service().suppress(warning, "ismert");
    // The record is read back from the project rather than built by hand, so both expected
    // projects hold exactly what the service stored.
    const IssueSuppression suppression = session.commands().project().issue_suppressions.at(hidden->fingerprint);
    // Both expected sides receive the suppression: undo has to arrive at the old project plus this
    // record, and redo at the edited project plus this record.
    before.issue_suppressions.insert_or_assign(hidden->fingerprint, suppression);
    after.issue_suppressions.insert_or_assign(hidden->fingerprint, suppression);

    // A step that finds the project changed in a conflicting way reports it through this signal,
    // as the stale placement snapshot does. An unrelated suppression must not count as such a
    // conflict, so the count stays 0 both ways.
    QSignalSpy blocked(&session.events(), &SessionEvents::placementBlocked);
    session.commands().undo_stack().undo();
    EXPECT_EQ(blocked.count(), 0);
    EXPECT_TRUE(content(session.commands().project()) == before);
    session.commands().undo_stack().redo();
    EXPECT_EQ(blocked.count(), 0);
    EXPECT_TRUE(content(session.commands().project()) == after);
    EXPECT_EQ(session.commands().undo_stack().count(), 1);
  }
}

// What each edit changes, seen in the records it touches.
TEST(SessionUndoStepsTest, EditsChangeTheRecordsTheyName) {
  // The edits build on one another in a single session, so each check sees the project with the
  // earlier edits still in force.
  UndoSchool school;
  EditingSession& session = school.open();
  ASSERT_TRUE(session.rule_edits().set_site_travel_time("site", "site2", 25, true));
  // Keyed by the pair of sites because the way back is a new record whose id the test does not
  // know. Both directions must end at 25, although one of them began at 15.
  std::map<std::pair<QString, QString>, int> trips;
  for (const auto& [id, travel] : session.commands().project().site_travel_times) {
    trips[{travel.from_site_id, travel.to_site_id}] = travel.travel_minutes;
  }
  EXPECT_EQ(trips, (std::map<std::pair<QString, QString>, int>{{{"site", "site2"}, 25}, {{"site2", "site"}, 25}}));

  // The actions are named in the opposite order to the report and to the other tests; both are
  // still carried out.
  ASSERT_TRUE(session.rule_edits().apply_planning_repair_actions(repair_report(), {"exclude", "soften"}));
  EXPECT_EQ(session.commands().project().timetable_rules.at("cap").requirement_level, "recommended");
  EXPECT_FALSE(session.commands().project().lesson_cards.at("u").planning_enabled);
  // The action that is only shown was not carried out.
  EXPECT_TRUE(session.commands().project().lesson_cards.at("c").planning_enabled);

  // The analysis is made anew here, after the repairs, so the report describes the project from
  // which the card is really deleted.
  ASSERT_TRUE(session.card_edits().delete_lesson_with_direct_relations(
      analyze_lesson_card_dependencies(session.commands().project(), "c")));
  EXPECT_FALSE(session.commands().project().lesson_cards.contains("c"));
  EXPECT_FALSE(session.commands().project().placements.contains("c"));
  // After a successful deletion the feedback is empty; a refused one leaves its reasons in this
  // same field.
  EXPECT_TRUE(session.card_edits().last_lesson_lifecycle_feedback.isEmpty());
}

TEST(SessionUndoStepsTest, FillingTheMissingWayBackCopiesTheMinutesOfTheWayThere) {
  UndoSchool school;
  EditingSession& session = school.open();
  // The preview names the missing direction by site names, not ids: from "site2" back to "site",
  // with the 15 minutes of the existing way.
  const std::vector<RuleEdits::MissingReverseTravel> missing{{"Telephely", "Székhely", 15}};
  EXPECT_EQ(session.rule_edits().missing_reverse_travel_time_preview(), missing);
  ASSERT_TRUE(session.rule_edits().fill_missing_reverse_travel_times());
  EXPECT_TRUE(session.rule_edits().missing_reverse_travel_time_preview().empty());
  // Once the way back exists there is nothing left to fill, so the second call returns false and
  // pushes no step.
  EXPECT_FALSE(session.rule_edits().fill_missing_reverse_travel_times());
  EXPECT_EQ(session.commands().undo_stack().count(), 1);
}

// Removing a card that a weekly room minimum counts on is refused with the descriptions of
// the errors it would leave, the project, history and dirty flag untouched.
TEST(SessionUndoStepsTest, ADeletionThatLeavesAnErrorIsRefusedWithItsDescriptions) {
  UndoSchool school;
  testing::CheckProject& project = school.school;
  project.add_class("k2");
  project.project.classes.mutable_at("k2").name = "9.B";
  testing::put(project.project.subjects, NamedEntity{.id = "phys", .name = "Fizika", .code = "FIZ"});
  testing::put(project.project.rooms, Room{.id = "lab", .name = "Labor", .code = "lab"});
  // The rule asks for two physics lessons a week in the lab, and the two cards placed below meet
  // it exactly. Deleting either one leaves 1 of 2, so there is no slack that could hide the error.
  project.add_rule("lab", "room_preference_policy", {.classes = {"k2"}, .subjects = {"phys"}, .rooms = {"lab"}},
                   "mandatory", {{"minimums_by_room", QJsonObject{{"lab", 2}}}, {"week_mode", "every"}});
  for (const auto& [id, day] : {std::pair{"b1", "d1"}, std::pair{"b2", "d2"}}) {
    project.add_card(id, {.class_id = "k2", .room = "lab", .subject = "phys"});
    project.place(id, day, "l3");
  }
  EditingSession& session = school.open();
  // Compared as it is, without content(): a refused deletion must not even touch the time stamp.
  const ProjectAggregate before = session.commands().project();
  QSignalSpy blocked(&session.events(), &SessionEvents::lessonLifecycleBlocked);
  EXPECT_FALSE(session.card_edits().delete_lesson_with_direct_relations(
      analyze_lesson_card_dependencies(session.commands().project(), "b1")));
  ASSERT_EQ(blocked.count(), 1);
  // The first argument of the first emission carries the same text that the session keeps, so a
  // listener to the signal and a later reader of the field see the same reasons.
  EXPECT_EQ(blocked.front().front().toString(), session.card_edits().last_lesson_lifecycle_feedback);
  // The rule holds for every week, so the shortage is reported for the A week and for the B week.
  // The two descriptions are joined by a space into one text.
  EXPECT_EQ(session.card_edits().last_lesson_lifecycle_feedback,
            QStringLiteral("9.B A heti órái közül a Labor teremben legalább 2 óra szükséges, jelenleg 1 van. "
                           "9.B B heti órái közül a Labor teremben legalább 2 óra szükséges, jelenleg 1 van."));
  EXPECT_TRUE(session.commands().project() == before);
  EXPECT_EQ(session.commands().undo_stack().count(), 0);
  EXPECT_FALSE(session.commands().projects().dirty());
}

// The card leaves every lesson relation that names it; a relation left with an empty side goes.
TEST(SessionUndoStepsTest, DeletingACardTakesItOutOfItsLessonRelations) {
  UndoSchool school;
  school.school.add_card("v", {.teacher = "t2"});
  // Adds a relation with a variable first side and always "u" on the second. Deleting "c" can
  // therefore empty only the first side, which is what the two relations below differ in.
  const auto relation = [&school](const QString& id, const QStringList& first) {
    school.school.add_rule(id, "lesson_relation", {}, "recommended",
                           {{"relation", "not_adjacent"}, {"first_card_ids", QJsonArray::fromStringList(first)},
                            {"second_card_ids", QJsonArray{"u"}}, {"minimum_periods", 0}, {"minimum_minutes", 0},
                            {"directed", false}, {"same_day", false}, {"allowed_break_ids", QJsonArray{}},
                            {"week_mode", "every"}});
  };
  // "c" is the only card on its side here, so deleting it removes the whole rule. In "triple" the
  // card "v" remains, and the rule survives with the shortened list.
  relation("pair", {"c"});
  relation("triple", {"c", "v"});
  EditingSession& session = school.open();
  const ProjectAggregate before = content(session.commands().project());
  ASSERT_TRUE(session.card_edits().delete_lesson_with_direct_relations(
      analyze_lesson_card_dependencies(session.commands().project(), "c")));
  EXPECT_FALSE(session.commands().project().timetable_rules.contains("pair"));
  EXPECT_EQ(session.commands().project().timetable_rules.at("triple").config.value("first_card_ids").toArray(),
            QJsonArray{"v"});
  // The one undo has to bring back the card, its placement, the removed rule and the shortened
  // list together.
  session.commands().undo_stack().undo();
  EXPECT_TRUE(content(session.commands().project()) == before);
}

// A refused edit names its reason in Hungarian and leaves the project, the history and the
// dirty flag as they were.
TEST(SessionUndoStepsTest, ARefusedEditLeavesProjectHistoryAndDirtyFlagAlone) {
  struct Refusal {
    const char* name;
    std::function<bool(EditingSession&)> edit;
    const char* message;
  };
  // The travel times 481 and -1 lie just outside the permitted 0 to 480 minutes, so a limit moved
  // by one minute would be noticed. The closing entries change nothing: they return false like a
  // refusal and must leave the same state behind.
  const std::vector<Refusal> refusals{
      {"unknown class",
       [](EditingSession& s) { return s.rule_edits().set_class_constraints("gone", {.daily_max = 5}); },
       "A kiválasztott órarendi célpont nem található."},
      {"unknown group", [](EditingSession& s) { return s.rule_edits().set_group_parallel_constraints("gone", {"g2"}); },
       "A kiválasztott csoport nem található."},
      {"one group linked", [](EditingSession& s) { return s.rule_edits().link_parallel_groups({"g1"}); },
       "Legalább két csoportot ki kell jelölni."},
      // The placement tab plans a change, the partner tab refuses: nothing of the save goes in.
      {"scheduling with an unknown partner",
       [](EditingSession& s) {
         return s.rule_edits().set_group_scheduling_constraints(
             "g1", {.mode = QStringLiteral("allowed_periods"), .allowed_period_ids = {"l1"}}, {"gone"}, std::nullopt);
       },
       "Az egyik kiválasztott csoport nem található."},
      {"group daily maximum",
       [](EditingSession& s) {
         // A daily maximum is refused for a group, although the same setting is accepted for a
         // class, because a group's maximum follows from the load of its source classes.
         return s.rule_edits().set_group_scheduling_constraints("g1", {}, {"g2"},
                                                                TargetConstraintSettings{.daily_max = 3});
       },
       "A csoport napi maximuma a forrásosztályok terheléséből adódik."},
      {"same site", [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site", "site", 5); },
       "Azonos helyszínhez nem kell utazási időt megadni."},
      {"unknown site", [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site", "gone", 5); },
       "A kiválasztott helyszín nem található."},
      {"too long a trip", [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site", "site2", 481); },
       "Az utazási idő 0 és 480 perc közötti egész szám legyen."},
      {"negative trip", [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site", "site2", -1); },
       "Az utazási idő 0 és 480 perc közötti egész szám legyen."},
      {"repair only shown",
       [](EditingSession& s) {
         // "soften" alone would be accepted. Together with an action that cannot be chosen the
         // whole call is refused, and the rule must not be left softened.
         return s.rule_edits().apply_planning_repair_actions(repair_report(), {"soften", "shown"});
       },
       "Ismeretlen vagy nem alkalmazható tervezési javítás."},
      {"repair of a gone rule",
       [](EditingSession& s) {
         // Imitates a report that has gone stale: the action can still be chosen, but the rule it
         // names is no longer in the project.
         PlanningRepairReport report = repair_report();
         report.actions[0].rule_ids = {"gone"};
         return s.rule_edits().apply_planning_repair_actions(report, {"soften"});
       },
       "A javítandó szabály időközben megváltozott."},
      {"delete of a gone card",
       [](EditingSession& s) {
         // The report is written by hand, since the card it names is not in the project.
         return s.card_edits().delete_lesson_with_direct_relations(LessonCardDependencyReport{.card_id = "gone"});
       },
       "Az órakártya időközben megváltozott."},
      {"task without a teacher",
       [](EditingSession& s) {
         TeachingTaskEditRequest request = new_task();
         request.teacher_id.clear();
         return s.card_edits().add_teaching_task(request);
       },
       "Csak aktív, létező tanár választható."},
      {"task with a bad weight",
       [](EditingSession& s) {
         TeachingTaskEditRequest request = new_task();
         // One half unit, or half a lesson, is the smallest permitted weight, so 0 is the first
         // value below the range.
         request.weekly_weight_half_units = 0;
         return s.card_edits().add_teaching_task(request);
       },
       "A heti óraszám 0,5 és 40 óra között lehet."},
      {"edit of a gone card", [](EditingSession& s) { return s.card_edits().edit_teaching_task({"gone"}, new_task()); },
       "A tanítási feladat egyik órakártyája nem található."},
      // Nothing to change is no refusal, but pushes nothing either.
      {"no repair chosen",
       [](EditingSession& s) { return s.rule_edits().apply_planning_repair_actions(repair_report(), {}); }, ""},
      {"same trip",
       [](EditingSession& s) { return s.rule_edits().set_site_travel_time("site2", "site", std::nullopt); }, ""},
      {"scheduling as it is",
       [](EditingSession& s) { return s.rule_edits().set_group_scheduling_constraints("g1", {}, {}, {}); }, ""},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    UndoSchool school;
    EditingSession& session = school.open();
    const ProjectAggregate before = session.commands().project();
    // Dirty flag and revision are read after opening, so the later comparison measures the edit
    // alone and not what opening did.
    const bool dirty = session.commands().projects().dirty();
    const int revision = session.commands().projects().domain_revision();
    QString message;
    // One receiver serves both signals, because rule edits and card edits may report a refusal
    // through different ones. The text is kept for comparison after the edit.
    const auto keep = [&message](const QString& text) { message = text; };
    QObject::connect(&session.events(), &SessionEvents::lessonEditBlocked, keep);
    QObject::connect(&session.events(), &SessionEvents::lessonLifecycleBlocked, keep);
    // When the edit throws, the check for false is never reached and the message comes from the
    // exception; otherwise it comes from a signal. Either way it ends up in the same variable.
    try {
      EXPECT_FALSE(refusal.edit(session));
    } catch (const ZorvekError& error) {
      message = error.message();
    }
    EXPECT_EQ(message, QString::fromUtf8(refusal.message));
    EXPECT_TRUE(session.commands().project() == before);
    // A refused edit must not push even a step without effect, since the user would then have an
    // undo that does nothing.
    EXPECT_EQ(session.commands().undo_stack().count(), 0);
    EXPECT_EQ(session.commands().projects().dirty(), dirty);
    EXPECT_EQ(session.commands().projects().domain_revision(), revision);
  }
}

}  // namespace
}  // namespace zorvek
