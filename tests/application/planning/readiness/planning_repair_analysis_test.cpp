/*
 * Checks which repairs analyze_planning_repairs proposes for a project, and that a proposed one
 * can be carried out. An action is either applicable, such as softening rules or taking cards out
 * of planning, or only for review, and both kinds share one list with the applicable ones in
 * front. Each test builds a project, runs the analysis and looks an action up by its code. The
 * last test passes the report on to apply_planning_repairs, which finds the actions by their ids,
 * so the way an id is formed is tested as well.
 */
#include "application/planning/readiness/planning_repair_analysis.h"

#include "domain/errors.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/support/aggregate_fixture.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::CheckProject;

// Returns the first action with the code, or null. It points into the report's list, which is why
// the tests store each report in a variable before they read an action from it.
const PlanningRepairAction* action_coded(const PlanningRepairReport& report, const QString& code) {
  const auto found = std::find_if(report.actions.begin(), report.actions.end(),
                                  [&](const PlanningRepairAction& action) { return action.code == code; });
  return found == report.actions.end() ? nullptr : &*found;
}

TEST(PlanningRepairAnalysisTest, AnActionIdHashesTheCodeAndTheDistinctSortedValues) {
  // The expected hash input is built by hand: the code and then each value, with a zero byte in
  // front of each. The zero is appended as a character because a C string "\0" counts as empty and
  // would add nothing. The id keeps the first 16 hex digits of the SHA-256.
  const QByteArray text = QByteArray("downgrade_daily_minimums") + '\0' + "r1" + '\0' + "r2";
  const QString expected = "downgrade_daily_minimums:" +
                           QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16));
  EXPECT_EQ(planning_repair_action_id("downgrade_daily_minimums", {"r2", "r1", "r2"}), expected);
  EXPECT_EQ(planning_repair_action_id("downgrade_daily_minimums", {"r1", "r2"}), expected);
  // Cutting off everything up to the colon leaves the bare hashes. They differ although the values
  // are the same, so the code is part of the hashed text and not just a prefix of the id.
  EXPECT_NE(planning_repair_action_id("downgrade_named_preferences", {"r1", "r2"}).section(':', 1),
            expected.section(':', 1));
}

TEST(PlanningRepairAnalysisTest, MandatoryTeacherDailyMinimumsOfTwoOrMoreAreOneActionRecommendedFromFour) {
  CheckProject school;
  // add_rule gives access to the stored rule, and the lambda then overwrites its name. The names
  // matter here because the rule ids are expected in the order of the names, not of the ids.
  const auto minimum = [&](const QString& id, const QString& name, int lessons) {
    school.add_rule(id, "teacher_daily_min", {.teachers = {"t1"}}, "mandatory",
                    QJsonObject{{"min_lessons_per_day", lessons}})
        .name = name;
  };
  minimum("m2", "Béla", 2);
  minimum("m3", "anna", 3);
  minimum("m1", "Cecil", 1);
  // This rule asks for 6 lessons, enough to make the action recommended if it counted. It is not
  // mandatory, so it neither appears among the rules nor raises the highest minimum, which is
  // still 3 in the first report.
  school.add_rule("soft", "teacher_daily_min", {.teachers = {"t2"}}, "recommended",
                  QJsonObject{{"min_lessons_per_day", 6}});

  const PlanningRepairReport low_report = analyze_planning_repairs(school.project);
  const PlanningRepairAction* low = action_coded(low_report, "mandatory_teacher_daily_minimum");
  ASSERT_NE(low, nullptr);
  // m1 asks for a single lesson and is left out. "anna" precedes "Béla" because case is ignored;
  // by plain character codes the capital B would come first.
  EXPECT_EQ(low->rule_ids, (QStringList{"m3", "m2"}));  // by folded name
  EXPECT_FALSE(low->recommended);
  EXPECT_TRUE(low->selectable);
  EXPECT_EQ(low->action_kind, "downgrade_rules");

  minimum("m5", "Dénes", 5);
  const PlanningRepairReport high_report = analyze_planning_repairs(school.project);
  const PlanningRepairAction* high = action_coded(high_report, "mandatory_teacher_daily_minimum");
  ASSERT_NE(high, nullptr);
  EXPECT_TRUE(high->recommended);
  // The numbers come from the rules that count: m2, m3 and m5 with 2, 3 and 5 lessons, so three
  // rules between 2 and 5. The 5 of m5 is also what turns the recommendation on.
  EXPECT_EQ(high->reason_hu, "3 aktív szabály legalább 2, legfeljebb 5 órát követel meg minden olyan napon, amikor a "
                             "tanár tanít. Ez részleges terv készítésekor sok lehetséges elhelyezést kizárhat.");
  // The id is hashed from "downgrade_daily_minimums", which is not the action's code. It also
  // depends on the rule ids, so adding m5 has changed it since the first report.
  EXPECT_EQ(high->id, planning_repair_action_id("downgrade_daily_minimums", {"m2", "m3", "m5"}));
}

TEST(PlanningRepairAnalysisTest, MandatoryTimeWindowsNamedAsPreferencesAreFoundWhateverTheirAccentsAndCase) {
  CheckProject school;
  // Five names contain the word in some form: in capitals, without the accent, with an ending, or
  // as the second word. "Előadás" shares only the beginning and must not match. The position in
  // the list gives the rule its id, w0 to w5, and the expected order below relies on that.
  const QStringList names{"ELŐNY – reggel", "Előny 2", "előnyös délután", "Elony 4", "Reggeli előny", "Előadás"};
  for (qsizetype index = 0; index < names.size(); ++index) {
    school.add_rule(QStringLiteral("w%1").arg(index), "subject_time_window", {.subjects = {"math"}}, "mandatory",
                    QJsonObject{{"earliest_time", "08:00"}, {"latest_time", "12:00"}})
        .name = names[index];
  }
  const PlanningRepairReport action_report = analyze_planning_repairs(school.project);
  const PlanningRepairAction* action = action_coded(action_report, "mandatory_named_preference");
  ASSERT_NE(action, nullptr);
  // Accents are ignored for finding the word but not for sorting: "Elony 4" stands before "Előny
  // 2" because o sorts before ő, although 4 is greater than 2. Case is ignored, so the capitals of
  // w0 do not move it to the front. The text names the first three rules and counts the other 5 -
  // 3 = 2.
  EXPECT_EQ(action->rule_ids, (QStringList{"w3", "w1", "w0", "w2", "w4"}));
  EXPECT_EQ(action->reason_hu, "Az elnevezésük alapján előnynek szánt szabályok kötelezőek: „Elony 4”, „Előny 2”, "
                               "„ELŐNY – reggel” és további 2.");
  EXPECT_TRUE(action->recommended);
}

TEST(PlanningRepairAnalysisTest, AfternoonCardsLeavePlanningOnlyWithTheirWholeUnitAndMixedUnitsAreForReview) {
  CheckProject school;
  for (const char* id : {"g", "h", "i", "j"}) school.add_group(id, QString(id).toUpper());
  // Clearing this flag is what makes a card an afternoon card for the analysis. The reference from
  // add_card is used at once to change the stored card.
  school.add_card("g1", {.group = "g"}).counts_towards_class_daily_max = false;
  school.add_card("h1", {.teacher = "t2", .group = "h"}).counts_towards_class_daily_max = false;
  school.add_rule("par-gh", "parallel_groups_same_time", {.groups = {"g", "h"}});
  school.add_card("i1", {.group = "i", .week_mode = "A"}).counts_towards_class_daily_max = false;
  school.add_card("j1", {.teacher = "t2", .group = "j", .week_mode = "A"});
  school.add_rule("par-ij", "parallel_groups_same_time", {.groups = {"i", "j"}});
  school.add_card("alone", {.week_mode = "B"}).counts_towards_class_daily_max = false;

  const PlanningRepairReport report = analyze_planning_repairs(school.project);
  const PlanningRepairAction* disable = action_coded(report, "afternoon_cards_in_automatic_planning");
  ASSERT_NE(disable, nullptr);
  EXPECT_EQ(disable->card_ids, (QStringList{"alone", "g1", "h1"}));
  EXPECT_EQ(disable->reason_hu, "3 kártya továbbra is elhelyezendőként szerepel, noha végponti vagy a napi tanórai "
                                "maximumon kívüli foglalkozásként van beállítva.");
  const PlanningRepairAction* mixed = action_coded(report, "mixed_afternoon_component");
  ASSERT_NE(mixed, nullptr);
  // i1 is an afternoon card and j1 is not, but the rule ties them together. Taking out i1 alone
  // would tear the unit apart, and taking out both would remove an ordinary lesson, so both are
  // shown with the rule and neither is offered for change.
  EXPECT_EQ(mixed->card_ids, (QStringList{"i1", "j1"}));
  EXPECT_EQ(mixed->rule_ids, QStringList{"par-ij"});
  EXPECT_FALSE(mixed->selectable);
  EXPECT_EQ(report.review_actions().front().code, "mixed_afternoon_component");

  // With h1 outside the selection the unit of g1 is only partly chosen: a review, not a change.
  const PlanningRepairReport partial = analyze_planning_repairs(school.project, QStringList{"g1", "alone"});
  ASSERT_NE(action_coded(partial, "afternoon_cards_in_automatic_planning"), nullptr);
  ASSERT_NE(action_coded(partial, "mixed_afternoon_component"), nullptr);
  EXPECT_EQ(action_coded(partial, "afternoon_cards_in_automatic_planning")->card_ids, QStringList{"alone"});
  // The review names g1 only: h1 belongs to the same unit but was not selected, so it is not
  // listed. "alone" has no partner and can still be taken out.
  EXPECT_EQ(action_coded(partial, "mixed_afternoon_component")->card_ids, QStringList{"g1"});
  // An empty selection has no afternoon cards.
  const PlanningRepairReport empty = analyze_planning_repairs(school.project, QStringList{});
  // An empty list differs from no list: the first call passed no selection and covered the whole
  // project, while this one selects nothing.
  EXPECT_EQ(action_coded(empty, "afternoon_cards_in_automatic_planning"), nullptr);
}

TEST(PlanningRepairAnalysisTest, AClassDailyMaximumBeyondTheProfilesLatestLessonForItsGradeIsForReview) {
  CheckProject school;
  // The list is counted from zero, so index 8 holds the value for grade 9. Both limits are set
  // here so that the test does not depend on the fixture's profile.
  school.project.schedule_profiles.mutable_at("p").latest_periods_by_grade[8] = 7;  // grade 9
  school.project.schedule_profiles.mutable_at("p").latest_period_unknown = 8;
  school.project.classes.mutable_at("k1").grade_label = "9.A";
  school.add_class("k14");
  school.project.classes.mutable_at("k14").grade_label = "14.A";
  school.project.classes.mutable_at("k14").name = "14.A";
  school.add_class("orphan", "no-branch");
  // Without a scope the rule covers every class. For k1 it allows 8 lessons against 7 in the
  // profile, a conflict; for k14 it allows 8 against 8, which is none. k14 gets into the result
  // only through max9, with 9 against 8.
  school.add_rule("max8", "class_daily_max", {}, "mandatory", QJsonObject{{"max_lessons_per_day", 8}});
  school.add_rule("max9", "class_daily_max", {.classes = {"k14"}}, "mandatory", QJsonObject{{"max_lessons_per_day", 9}});

  // Grade 9 allows 7 lessons; "14.A" has no grade and allows 8; the orphan has no profile.
  const PlanningRepairReport action_report = analyze_planning_repairs(school.project);
  const PlanningRepairAction* action = action_coded(action_report, "profile_daily_max_conflict");
  ASSERT_NE(action, nullptr);
  // The class "orphan" is covered by max8 too, but without a profile there is nothing to compare
  // the rule with, so it is not listed.
  EXPECT_EQ(action->class_ids, (QStringList{"k1", "k14"}));
  EXPECT_EQ(action->rule_ids, (QStringList{"max8", "max9"}));
  EXPECT_EQ(action->reason_hu, "2 osztálynál a kötelező napi maximum későbbi órát enged, mint az osztály órarendi "
                               "profilja. A szigorúbb profil érvényesül.");
  EXPECT_EQ(action->id, planning_repair_action_id("review_profile_daily_max_conflict", {"k1", "k14", "max8", "max9"}));
}

TEST(PlanningRepairAnalysisTest, PreflightIssuesAreGroupedByCodeIntoReviewActionsAfterTheApplicableOnes) {
  CheckProject school;
  school.add_card("x1", {.teacher = "gone"});
  school.add_card("x2", {.teacher = "lost"});
  school.add_rule("m", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory", QJsonObject{{"min_lessons_per_day", 2}});

  const PlanningRepairReport report = analyze_planning_repairs(school.project);
  const PlanningRepairAction* missing = action_coded(report, "teacher_missing");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->title_hu, "Kapcsolati vagy adathiba ellenőrzése");
  // The two cards lack different teachers and give two issues with the same sentence. The reason
  // joins the sentences as they come, so it repeats, while the advice in change_hu appears once.
  EXPECT_EQ(missing->reason_hu, "Az órakártya adatai hiányosak vagy nem használhatók. Az órakártya adatai hiányosak "
                                "vagy nem használhatók.");
  EXPECT_EQ(missing->change_hu, "Nyisd meg az órakártyát, és válassz létező tanárt.");
  EXPECT_EQ(missing->card_ids, (QStringList{"x1", "x2"}));
  EXPECT_EQ(missing->action_kind, "review_preflight");
  EXPECT_EQ(missing->id, planning_repair_action_id("review_preflight_teacher_missing", {"x1", "x2"}));
  // The applicable action comes first.
  ASSERT_FALSE(report.actions.isEmpty());
  EXPECT_EQ(report.actions.front().code, "mandatory_teacher_daily_minimum");
  EXPECT_EQ(report.applicable_actions().size(), 1);
}

TEST(PlanningRepairAnalysisTest, TheAnalysedDisableActionKeepsThePlacementWhenApplied) {
  ProjectAggregate project = testing::rich_project();
  project.lesson_cards.mutable_at("c1").counts_towards_class_daily_max = false;
  const PlanningRepairReport report = analyze_planning_repairs(project, QStringList{"c1", "ghost"});
  EXPECT_EQ(report.selected_card_ids, QStringList{"c1"});
  const PlanningRepairAction* disable = action_coded(report, "afternoon_cards_in_automatic_planning");
  ASSERT_NE(disable, nullptr);

  // Disabling takes c1 out of planning on a copy and leaves its place in the timetable alone. The
  // source project keeps the card enabled.
  const ProjectAggregate repaired = apply_planning_repairs(project, report, {disable->id});
  EXPECT_FALSE(repaired.lesson_cards.at("c1").planning_enabled);
  EXPECT_EQ(repaired.placements.at("c1"), project.placements.at("c1"));
  EXPECT_TRUE(project.lesson_cards.at("c1").planning_enabled);
  for (const PlanningRepairAction& review : report.review_actions()) {
    // Review actions have ids too, but they cannot be applied; passing one on is refused with a
    // ValidationError.
    EXPECT_THROW(apply_planning_repairs(project, report, {review.id}), ValidationError) << review.code.toStdString();
  }
}

}  // namespace
}  // namespace zorvek
