// The class and group scheduling editor over a session school: what it loads, what it hands
// back, and that what it cannot show survives an unchanged save.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/rules/target_scheduling_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Class "k1" in profile "p" (lessons l1 to l6, days d1 to d5), group "g1" made of k1.
struct TargetSchool : SessionSchool {
  // The group has to be added before open(). Tests that change the school afterwards call open()
  // again, and build their editor only after that.
  TargetSchool() {
    school.add_group("g1", "G1");
    open();
  }
  void select(QComboBox* combo, const QVariant& value) {
    const int index = combo->findData(value);
    // A fatal assertion needs a void function and leaves only this helper, not the calling test.
    // The check is needed because setting index -1 would silently clear the combo.
    ASSERT_GE(index, 0) << value.toString().toStdString();
    combo->setCurrentIndex(index);
  }
};

// Gives the editor's pages a tab widget to live in, as the editor adds its pages to tabs it is
// handed. Members are destroyed in reverse order, so the tabs are still there when the editor
// goes.
struct HostedEditor {
  HostedEditor(EditingSession& session, const QString& kind, const QString& id) : editor(session.commands(), kind, id) {
    editor.add_pages(&tabs);
  }
  QTabWidget tabs;
  TargetSchedulingEditor editor;
};

TEST(TargetSchedulingEditor, AClassDailyMaximumIsOneManagedRuleInOneStep) {
  install_application_theme();
  TargetSchool school;
  HostedEditor host(*school.session, "class", "k1");
  ASSERT_EQ(host.tabs.count(), 2);
  EXPECT_EQ(host.tabs.tabText(0), "Terhelés és napi rend");
  EXPECT_EQ(host.tabs.tabText(1), "Részletes tiltások");
  EXPECT_EQ(host.editor.matrix->accessibleName(), "Osztály heti elérhetősége");
  school.select(host.editor.daily_max, 6);
  // payload() only collects the form's values; nothing reaches the project until they are passed
  // to set_class_constraints().
  const TargetSchedulingPayload payload = host.editor.payload();
  EXPECT_EQ(payload.daily_max, 6);
  EXPECT_EQ(payload.daily_max_requirement_level, "mandatory");
  ASSERT_EQ(payload.unavailable_intervals.size(), 1U);
  // Each profile has an entry even when nothing is blocked: an empty list under "p", not a missing
  // key.
  EXPECT_TRUE(payload.unavailable_intervals.at("p").empty());
  EXPECT_EQ(payload.availability_includes_terminal_activities, false);
  const int steps = school.session->commands().undo_stack().count();
  ASSERT_TRUE(school.session->rule_edits().set_class_constraints("k1", payload));
  // The whole payload goes in as one command, so a single undo takes back everything the editor
  // saved.
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps + 1);
  EXPECT_EQ(school.session->commands().undo_stack().undoText(), "Osztály órarendi korlátainak módosítása");
  const TimetableRule* created = nullptr;
  // The new rule's id is not known beforehand, so the rule is looked up by its type.
  for (const auto& [id, rule] : school.service->project().timetable_rules) {
    if (rule.rule_type == u"class_daily_max") created = &rule;
  }
  ASSERT_NE(created, nullptr);
  // The name, note and priority are filled in by the edit itself; the test chose nothing but the
  // number 6.
  EXPECT_EQ(created->name, "K1 – napi tanóramaximum");
  EXPECT_EQ(created->notes, "Osztálykorlát-szerkesztő");
  EXPECT_EQ(created->priority, 50);
  host.tabs.resize(900, 640);
  host.tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.tabs));
  save_screenshot(host.tabs, "target_scheduling_editor_class");
}

TEST(TargetSchedulingEditor, HalfALateStartLimitMakesNoRule) {
  struct Case {
    bool threshold;
    bool days;
    bool limit;
  };
  // A late start limit needs both the lesson from which a start counts as late and the number of
  // days allowed. Each case gets a fresh school, so a rule made in one cannot be counted in the
  // next.
  for (const Case& test : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
    TargetSchool school;
    HostedEditor host(*school.session, "class", "k1");
    if (test.threshold) school.select(host.editor.late_start_period, "l2");
    if (test.days) school.select(host.editor.late_start_days, 2);
    const TargetSchedulingPayload payload = host.editor.payload();
    EXPECT_EQ(payload.late_start_limits.at("p").has_value(), test.limit);
    // Redisplaying the profile drops a half-set limit: in the first case the period combo stood on
    // l2 and returns to index 0, the entry for no limit.
    host.editor.show_load_profile();
    EXPECT_EQ(host.editor.late_start_period->currentIndex() > 0, test.limit) << "shown again as stored";
    EXPECT_EQ(host.editor.late_start_days->currentIndex() > 0, test.limit);
    EXPECT_EQ(school.session->rule_edits().set_class_constraints("k1", payload), test.limit)
        << "a change only with a limit";
    int late_rules = 0;
    for (const auto& [id, rule] : school.service->project().timetable_rules) {
      // Counting the rules, instead of stopping at the first, also catches a limit saved twice.
      late_rules += rule.rule_type == u"late_start_days_max" ? 1 : 0;
    }
    EXPECT_EQ(late_rules, test.limit ? 1 : 0);
  }
}

TEST(TargetSchedulingEditor, StoredValuesItCannotOfferSurviveAnUnchangedSave) {
  TargetSchool school;
  // An afternoon maximum stored while the profile had an afternoon boundary, and a daily
  // maximum outside the editor's range.
  school.school.project.schedule_profiles.mutable_at("p").afternoon_start_period_id = "l5";
  // The values are stored while the afternoon boundary exists. The boundary is removed only
  // afterwards, which leaves a limit that the editor can no longer offer.
  school.open();
  ASSERT_TRUE(school.session->rule_edits().set_class_constraints(
      "k1", {.unavailable_intervals = {{"p", {{.weekday = 2, .start_time = "08:00", .end_time = "08:45", .label = "d2, l1"}}}},
             .availability_includes_terminal_activities = true,
             .daily_max = 15,
             .afternoon_maximums = {{"p", 2}},
             .quality_requirement_level = "mandatory"}));
  const auto stored = school.service->project().timetable_rules;
  // The new rules live in the service's project, so it is copied back into the fixture before the
  // second open(); otherwise they would be missing from the reopened session.
  school.school.project = school.service->project();
  school.school.project.schedule_profiles.mutable_at("p").afternoon_start_period_id.reset();
  school.open();
  // Taken after reopening and before the editor is built, so a change made by merely loading the
  // form would show up as well.
  const auto rules_before = school.service->project().timetable_rules;
  HostedEditor host(*school.session, "class", "k1");
  EXPECT_EQ(host.editor.daily_max->currentText(), "Legfeljebb 15 tanóra");
  // Without a boundary the field is disabled, yet payload() still has to return the stored 2 for
  // "p". Treating a disabled field as no limit would delete the rule on an unchanged save.
  EXPECT_FALSE(host.editor.afternoon->isEnabled());
  EXPECT_EQ(host.editor.quality_level->currentText(), "Kötelező – nem sérthető meg");
  EXPECT_TRUE(host.editor.include_terminal_activities->isChecked());
  const TargetSchedulingPayload payload = host.editor.payload();
  EXPECT_EQ(payload.daily_max, 15);
  EXPECT_EQ(payload.afternoon_maximums.at("p"), 2) << "an unchanged accept keeps the afternoon limit";
  const int steps = school.session->commands().undo_stack().count();
  // Saving equal values returns false and adds no undo step, so opening the editor and accepting
  // it leaves no trace.
  EXPECT_FALSE(school.session->rule_edits().set_class_constraints("k1", payload)) << "nothing changed";
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
  EXPECT_EQ(school.service->project().timetable_rules, rules_before);
}

TEST(TargetSchedulingEditor, LoadValuesSurviveSwitchingProfiles) {
  TargetSchool school;
  school.add_second_profile();
  // The group joins k1 and k2, and the editor offers two profiles for it, each with load values of
  // its own.
  school.school.add_group("g2", "G2", {"k1", "k2"});
  school.open();
  HostedEditor host(*school.session, "group", "g2");
  ASSERT_EQ(host.editor.quality_profile->count(), 2);
  // A group has no daily maximum, so the pointer is null and must be checked before use in code
  // shared with classes.
  EXPECT_EQ(host.editor.daily_max, nullptr);
  EXPECT_EQ(host.editor.matrix->accessibleName(), "Csoport heti elérhetősége");
  host.editor.quality_profile->setCurrentIndex(host.editor.quality_profile->findData("p"));
  school.select(host.editor.latest, "l4");
  school.select(host.editor.isolated, 3);
  // Both profiles share the same combos. On a switch the editor has to keep the values of the
  // profile it leaves before it refills them: l4 and 3 stay with "p" while "q" starts from no
  // limit.
  host.editor.quality_profile->setCurrentIndex(host.editor.quality_profile->findData("q"));
  EXPECT_EQ(host.editor.latest->currentIndex(), 0);
  EXPECT_EQ(host.editor.latest->count(), 3) << "no limit and the two evening lessons";
  school.select(host.editor.latest, "ql1");
  host.editor.quality_profile->setCurrentIndex(host.editor.quality_profile->findData("p"));
  EXPECT_EQ(host.editor.latest->currentData().toString(), "l4");
  EXPECT_EQ(host.editor.isolated->currentData().toInt(), 3);
  const TargetSchedulingPayload payload = host.editor.payload();
  EXPECT_EQ(payload.latest_period_ids.at("p"), "l4");
  EXPECT_EQ(payload.latest_period_ids.at("q"), "ql1");
  // An unset limit is a present key with an empty value; leaving the key out would make at()
  // throw.
  EXPECT_EQ(payload.isolated_late_gaps.at("q"), std::nullopt);
  EXPECT_FALSE(payload.daily_max.has_value());
  EXPECT_EQ(payload.daily_max_requirement_level, "mandatory");
  // For a group this is true without the test touching it, whereas the untouched class form in the
  // first test gives false.
  EXPECT_EQ(payload.availability_includes_terminal_activities, true);
  EXPECT_EQ(payload.unavailable_intervals.size(), 2U);
}

TEST(TargetSchedulingEditor, SharedBlocksAreLockedAndCounted) {
  TargetSchool school;
  // This block was not made by the editor, so it counts as shared. It runs from 08:00 to 09:40 on
  // one day and covers two lessons, the first from 08:00 to 08:45, hence the 2 in the notice.
  TimetableRule shared{.id = "shared", .name = "Közös tiltás", .rule_type = "teacher_unavailable_time",
                       .requirement_level = "mandatory",
                       .config = QJsonObject{{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "09:40"}}};
  shared.targets.classes = {"k1"};
  shared.targets.schedule_profiles = {"p"};
  put(school.school.project.timetable_rules, shared);
  school.open();
  HostedEditor host(*school.session, "class", "k1");
  EXPECT_EQ(host.editor.shared_notice->text(), "2 időpontot közös szabály tilt; ezek itt nem oldhatók fel.");
  EXPECT_FALSE(host.editor.shared_notice->isHidden());
  host.editor.matrix->toggle_cell(0, 0);
  // Shared blocks are left out of the payload too. Were they returned as the class's own, saving
  // would store the same ban a second time.
  const TargetSchedulingPayload payload = host.editor.payload();
  EXPECT_TRUE(payload.unavailable_intervals.at("p").empty()) << "a locked cell never toggles";
}

}  // namespace
}  // namespace zorvek::testing
