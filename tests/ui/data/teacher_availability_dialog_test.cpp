// The teacher availability dialog over a session school: what it loads, what it hands back,
// and that an unchanged save through the session is no step.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/data/session_week_grid.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/teacher_availability_dialog.h"
#include "ui/rules/availability_matrix.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Rows of the grid: l1 to l6 (the break "br" is no lesson); columns d1 to d5.
struct AvailabilitySchool : SessionSchool {
  // The session is opened during construction, so a test can use it on the very next line.
  AvailabilitySchool() { open(); }
  // Stores own settings of t1 through the session, as an earlier save would have.
  void store(const TeacherConstraintSettings& settings) {
    // The write must change something, because set_teacher_constraints returns false when the
    // settings equal those already stored. A failed ASSERT leaves only this helper and not the
    // test that called it.
    ASSERT_TRUE(session->rule_edits().set_teacher_constraints({"t1"}, settings));
  }
  // Picks the entry by its data and not by its label. A value the combo does not offer gives index
  // -1, which clears the selection, so pass only values that are on offer.
  void select(QComboBox* combo, int value) { combo->setCurrentIndex(combo->findData(value)); }
};

TEST(TeacherAvailabilityDialog, BlockedLessonsBecomeRunsPerProfile) {
  install_application_theme();
  AvailabilitySchool school;
  TeacherAvailabilityDialog dialog(school.session->commands(), "t1");
  expect_session_week_grid(*dialog.matrix);
  EXPECT_EQ(dialog.windowTitle(), "Tanári elérhetőség és terhelés – ZORVEK Ridevuz");
  EXPECT_EQ(dialog.title->text(), "T1");
  // The helper works on the live grid and returns the intervals to expect, so it has to run before
  // constraint_payload() reads the grid.
  const std::vector<UnavailableInterval> expected = mark_monday_lessons(*dialog.matrix);
  const TeacherAvailabilityPayload payload = dialog.constraint_payload();
  EXPECT_EQ(payload.teacher_ids, QStringList{"t1"});
  EXPECT_EQ(payload.blocked_times.at("p"), expected);
  // Every limit has its key in the payload even when nothing is chosen. An unset limit is an empty
  // optional and not a missing entry, so at() does not throw for it.
  EXPECT_EQ(payload.limits.size(), 8U);
  EXPECT_FALSE(payload.limits.at("daily_max").has_value());
  save_screenshot(dialog, "teacher_availability_dialog");
}

TEST(TeacherAvailabilityDialog, AMinimumAboveTheMaximumKeepsTheDialogOpen) {
  AvailabilitySchool school;
  TeacherAvailabilityDialog dialog(school.session->commands(), "t1");
  school.select(dialog.limit_combo("daily_min"), 5);
  school.select(dialog.limit_combo("daily_max"), 4);
  EXPECT_EQ(dialog.limit_combo("daily_min")->currentText(), "Legalább 5 tanóra");
  dialog.apply();
  // A QDialog that was never finished also reports Rejected, so this shows that apply() did not
  // accept. The tab and the message below show that it ran and found the conflict.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.tabs->tabText(dialog.tabs->currentIndex()), "Terhelés és utazás");
  EXPECT_EQ(dialog.error_label->text(), "A napi minimum nem lehet nagyobb a napi maximumnál.");
  EXPECT_FALSE(dialog.error_label->isHidden());
  // Only the maximum moves, from 4 to 5, which makes it equal to the minimum of 5 and so tests the
  // boundary of the check.
  school.select(dialog.limit_combo("daily_max"), 5);
  dialog.apply();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << "equal values are accepted";
}

TEST(TeacherAvailabilityDialog, StoredSettingsItCannotShowSurviveAnUnchangedSave) {
  AvailabilitySchool school;
  // A daily maximum above the combo's range, a site-change limit with one site only, and a
  // block on Saturday, which the profile does not teach on.
  school.store({.daily_max = 15,
                .unavailable_intervals = {{"p", {{.weekday = 6, .start_time = "08:00", .end_time = "08:45",
                                                   .label = "Szombat, l1"}}}},
                .max_site_transitions_per_day = 2});
  // Counted after store(), so the comparison at the end covers only the unchanged save.
  const int steps = school.session->commands().undo_stack().count();
  TeacherAvailabilityDialog dialog(school.session->commands(), "t1");
  EXPECT_EQ(dialog.limit_combo("daily_max")->currentText(), "Legfeljebb 15 tanóra");
  // The combo is disabled, yet its stored value of 2 must still reach the payload below. Otherwise
  // opening and saving the dialog would drop the limit.
  EXPECT_FALSE(dialog.limit_combo("max_daily_transitions")->isEnabled());
  EXPECT_EQ(dialog.limit_combo("max_daily_transitions")->toolTip(),
            "Egy aktív feladatellátási helynél nincs mit korlátozni.");
  const TeacherAvailabilityPayload payload = dialog.constraint_payload();
  EXPECT_EQ(payload.limits.at("daily_max"), 15);
  EXPECT_EQ(payload.limits.at("max_site_transitions_per_day"), 2);
  ASSERT_EQ(payload.blocked_times.at("p").size(), 1U);
  // Weekday 6 has no column in a grid of d1 to d5, so this block has to be carried past the matrix
  // and not read back from its cells.
  EXPECT_EQ(payload.blocked_times.at("p").front().weekday, 6);
  EXPECT_FALSE(school.session->rule_edits().set_teacher_constraints(payload.teacher_ids, payload.settings()))
      << "nothing changed, so nothing is deleted and no step is pushed";
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
}

TEST(TeacherAvailabilityDialog, AChangedSaveIsOneUndoableStep) {
  AvailabilitySchool school;
  // A stored maximum of 6 makes the later save replace an existing setting, and the undo has to
  // bring that 6 back.
  school.store({.daily_max = 6});
  TeacherAvailabilityDialog dialog(school.session->commands(), "t1");
  EXPECT_EQ(dialog.matrix->item(0, 0)->text(), "Elérhető");
  school.select(dialog.limit_combo("daily_max"), 4);
  dialog.matrix->toggle_cell(0, 0);
  const TeacherAvailabilityPayload payload = dialog.constraint_payload();
  // Plain auto takes a copy, so the later write does not alter the rules kept for comparison.
  const auto before = school.service->project().timetable_rules;
  // The new limit and the new block travel in one call, which is why the single undo() below has
  // to revert both.
  ASSERT_TRUE(school.session->rule_edits().set_teacher_constraints(payload.teacher_ids, payload.settings()));
  EXPECT_EQ(school.session->commands().undo_stack().undoText(), "Tanári elérhetőség módosítása");
  // A second dialog loads the settings from the session again. The first would only show what its
  // own widgets still hold.
  TeacherAvailabilityDialog reopened(school.session->commands(), "t1");
  EXPECT_EQ(reopened.limit_combo("daily_max")->currentText(), "Legfeljebb 4 tanóra");
  EXPECT_EQ(reopened.matrix->item(0, 0)->text(), "Nem tanítható");
  school.session->commands().undo_stack().undo();
  EXPECT_EQ(school.service->project().timetable_rules, before);
}

TEST(TeacherAvailabilityDialog, SharedRulesAreLockedAndCounted) {
  AvailabilitySchool school;
  // Each rule targets t1 and t2 together, which makes it a shared rule and not one of t1's own
  // settings. The ASSERT leaves only the lambda when it fails.
  const auto shared = [&](const char* type, QJsonObject config) {
    ASSERT_TRUE(school.session->rule_edits().add_timetable_rule(
        {.name = type, .rule_type = type, .requirement_level = "mandatory", .config = config,
         .targets = RuleTargets{.teachers = {"t1", "t2"}, .schedule_profiles = {"p"}}.normalized()}));
  };
  // Weekdays count from 1 and columns from 0, so weekday 2 at 08:00 is the cell in row 0, column 1
  // that is checked below.
  shared("teacher_unavailable_time", {{"weekday", 2}, {"start_time", "08:00"}, {"end_time", "08:45"}});
  shared("teacher_daily_max", {{"max_lessons_per_day", 5}});
  TeacherAvailabilityDialog dialog(school.session->commands(), "t1");
  EXPECT_EQ(dialog.matrix->item(0, 1)->text(), "Közös tiltás");
  EXPECT_EQ(dialog.shared_notice->text(),
            "Közös szabály szerinti napi maximum: 5 tanóra. 1 időpontot közös szabály tilt; ezek itt nem oldhatók fel.");
  EXPECT_FALSE(dialog.shared_notice->isHidden());
  // Toggling a locked cell must have no effect. The shared block must also stay out of the
  // payload, or a save would store it a second time as t1's own.
  dialog.matrix->toggle_cell(0, 1);
  EXPECT_TRUE(dialog.constraint_payload().blocked_times.at("p").empty());
}

TEST(TeacherAvailabilityDialog, CopyTargetsJoinThePayloadInOrder) {
  AvailabilitySchool school;
  TeacherAvailabilityDialog dialog(school.session->commands(), "t2");
  QList<Teacher> offered;
  // The replaced chooser answers at once in place of a selection dialog and records the
  // candidates. The dialog belongs to t2, so t1 is the only teacher left to offer.
  dialog.copy_target_chooser = [&](const QList<Teacher>& candidates, const std::set<QString>&) {
    offered = candidates;
    return std::optional<std::set<QString>>{{"t1"}};
  };
  dialog.choose_copy_targets();
  ASSERT_EQ(offered.size(), 1);
  EXPECT_EQ(offered.front().id, "t1");
  EXPECT_EQ(dialog.copy_button->text(), "Másolás más tanárokra (1)");
  EXPECT_EQ(dialog.copy_summary->text(), "A mentés további 1 tanár saját beállításait is frissíti.");
  // An empty optional means the choice was cancelled, which differs from an optional holding an
  // empty set.
  dialog.copy_target_chooser = [](const QList<Teacher>&, const std::set<QString>&) {
    return std::optional<std::set<QString>>{};
  };
  dialog.choose_copy_targets();
  // The dialog's own teacher t2 comes after the copy target t1, so callers must not take the first
  // id for the edited teacher.
  EXPECT_EQ(dialog.constraint_payload().teacher_ids, (QStringList{"t1", "t2"})) << "cancelling keeps the choice";
}

TEST(TeacherCopyTargetsDialog, HiddenRowsKeepTheirChecks) {
  const QList<Teacher> teachers = {Teacher{.id = "a", .name = "Kovács Anna", .specialty = "matematika"},
                                   Teacher{.id = "b", .name = "Szabó Béla", .specialty = "Rajz"}};
  TeacherCopyTargetsDialog dialog(teachers, {"a"});
  EXPECT_EQ(dialog.windowTitle(), "Beállítások másolása – ZORVEK Ridevuz");
  // The filter ignores case and outer blanks and also looks at the specialty: "RAJZ" finds the
  // second teacher, whose name does not contain it.
  dialog.filter("  RAJZ ");
  EXPECT_TRUE(dialog.list->item(0)->isHidden());
  EXPECT_FALSE(dialog.list->item(1)->isHidden());
  dialog.list->item(1)->setCheckState(Qt::Checked);
  // Row "a" is still hidden here, so selected_ids() has to go by the check marks and not by what
  // is visible.
  EXPECT_EQ(dialog.selected_ids(), (std::set<QString>{"a", "b"}));
}

}  // namespace
}  // namespace zorvek::testing
