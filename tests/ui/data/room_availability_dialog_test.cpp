// The room availability dialog over a session school: the runs it hands back, the own blocks
// it keeps exactly as stored when left alone, and the shared rules it shows locked.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/data/session_week_grid.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/room_availability_dialog.h"
#include "ui/rules/availability_matrix.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Rows of the grid: the lessons l1 (08:00–08:45) to l6, the break "br" after l1 is no row;
// columns d1 to d5 (Monday to Friday). A second profile "q", listed after "p", has the days q1
// and q2 and the lessons ql1 (17:00–17:45) and ql2.
struct RoomSchool : SessionSchool {
  // The sort order puts "q" behind "p". The tests rely on this when they mark cells of "p" right
  // after building a dialog, without choosing a profile first.
  RoomSchool() {
    add_second_profile();
    school.project.schedule_profiles.mutable_at("q").sort_order = 1;
    open();
  }
  // Stores own blocks of r1 through the session, as an earlier accepted dialog would have.
  void store(const UnavailableIntervals& intervals) { ASSERT_TRUE(session->rule_edits().set_room_constraints("r1", intervals)); }
  // The block covers exactly l1 on d2, which is row 0, column 1 in profile "p". It targets r2 as
  // well as r1, so it counts as shared and not as r1's own. The helper returns void because
  // ASSERT_TRUE can only be used in such functions.
  void add_shared(const QStringList& profiles) {
    ASSERT_TRUE(session->rule_edits().add_timetable_rule(
        {.name = "Közös terembezárás",
         .rule_type = "room_unavailable_time",
         .requirement_level = "mandatory",
         .config = {{"weekday", 2}, {"start_time", "08:00"}, {"end_time", "08:45"}},
         .targets = RuleTargets{.rooms = {"r1", "r2"}, .schedule_profiles = profiles}.normalized()}));
  }
  // Counts the commands on the undo stack. Tests compare it before and after a write to see
  // whether the write became a step.
  int steps() const { return session->commands().undo_stack().count(); }
};

TEST(RoomAvailabilityDialog, MarkedLessonsBecomeRunsAndEveryProfileIsListed) {
  install_application_theme();
  RoomSchool school;
  RoomAvailabilityDialog dialog(school.session->commands(), "r1");
  EXPECT_EQ(dialog.windowTitle(), "Terem elérhetősége – ZORVEK Ridevuz");
  EXPECT_EQ(dialog.title->text(), "R1");
  ASSERT_EQ(dialog.profile_combo->count(), 2);
  EXPECT_EQ(dialog.matrix->accessibleName(), "Terem heti használhatósági mátrixa");
  expect_session_week_grid(*dialog.matrix);
  EXPECT_EQ(dialog.matrix->item(0, 0)->text(), "Használható");
  // The helper marks the cells and also returns the runs they should give, so it has to run before
  // the payload is read.
  const std::vector<UnavailableInterval> expected = mark_monday_lessons(*dialog.matrix);
  EXPECT_EQ(dialog.matrix->item(0, 0)->text(), "Nem használható");
  const UnavailableIntervals payload = dialog.constraint_payload();
  ASSERT_EQ(payload.size(), 2U);
  EXPECT_EQ(payload.at("p"), expected) << "the break between l1 and l2 does not cut the run";
  ASSERT_TRUE(payload.contains("q")) << "a profile without own blocks is listed too";
  EXPECT_TRUE(payload.at("q").empty());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  save_screenshot(dialog, "room_availability_dialog");
}

TEST(RoomAvailabilityDialog, MarksSurviveSwitchingProfilesAndClearingTouchesOnlyTheShownOne) {
  RoomSchool school;
  RoomAvailabilityDialog dialog(school.session->commands(), "r1");
  // This mark belongs to "p". Switching to "q" refills the grid with two columns, so the dialog
  // has to remember the mark outside the cells shown.
  dialog.matrix->toggle_cell(0, 0);
  dialog.profile_combo->setCurrentIndex(dialog.profile_combo->findData("q"));
  EXPECT_EQ(dialog.matrix->columnCount(), 2);
  // The button blocks the day of the current cell. Column 1 is q2, weekday 2, and its lessons ql1
  // and ql2 join into one run from 17:00 to 18:35.
  dialog.matrix->setCurrentCell(0, 1);
  dialog.block_day_button->click();
  EXPECT_EQ(dialog.constraint_payload().at("q"),
            (std::vector<UnavailableInterval>{{.weekday = 2, .start_time = "17:00", .end_time = "18:35", .label = "q2, ql1–ql2"}}));
  // Clears "q" while it is shown. The mark made in "p" must still be there after switching back.
  dialog.clear_button->click();
  dialog.profile_combo->setCurrentIndex(dialog.profile_combo->findData("p"));
  EXPECT_EQ(dialog.matrix->item(0, 0)->text(), "Nem használható");
  const UnavailableIntervals payload = dialog.constraint_payload();
  EXPECT_TRUE(payload.at("q").empty());
  EXPECT_EQ(payload.at("p").size(), 1U);
}

TEST(RoomAvailabilityDialog, AnUntouchedDayKeepsItsStoredTimesAndAnEditedDayTakesWholeLessons) {
  RoomSchool school;
  // Part of l1 on Monday, all of l3 on Tuesday, and a Saturday that the profile does not teach.
  school.store({{"p",
                 {{.weekday = 1, .start_time = "08:10", .end_time = "08:30", .label = "Hétfő reggel"},
                  {.weekday = 2, .start_time = "09:50", .end_time = "10:35", .label = "d2, l3"},
                  {.weekday = 6, .start_time = "08:00", .end_time = "12:00", .label = "Szombat"}}}});
  // Taken after store(), so the step made by storing the blocks is already in the baseline.
  const int steps = school.steps();
  {
    RoomAvailabilityDialog dialog(school.session->commands(), "r1");
    EXPECT_EQ(dialog.matrix->item(0, 0)->text(), "Nem használható") << "a partly blocked lesson shows as blocked";
    // Monday's 08:10–08:30 fills only part of l1. Handing back the whole lesson would count as a
    // change, so an untouched day has to return its stored times and labels.
    EXPECT_FALSE(school.session->rule_edits().set_room_constraints("r1", dialog.constraint_payload()))
        << "an unchanged accept changes no rule";
    EXPECT_EQ(school.steps(), steps);
  }
  RoomAvailabilityDialog dialog(school.session->commands(), "r1");
  // Marks l2 on Monday, where l1 already shows as blocked. The edit rebuilds that day from whole
  // lessons: 08:10–08:30 becomes 08:00–09:40 with a new label. Tuesday stays as stored, and so
  // does Saturday, which has no column in the grid.
  dialog.matrix->toggle_cell(1, 0);
  const UnavailableIntervals payload = dialog.constraint_payload();
  const std::vector<UnavailableInterval> expected = {
      {.weekday = 1, .start_time = "08:00", .end_time = "09:40", .label = "d1, l1–l2"},
      {.weekday = 2, .start_time = "09:50", .end_time = "10:35", .label = "d2, l3"},
      {.weekday = 6, .start_time = "08:00", .end_time = "12:00", .label = "Szombat"}};
  EXPECT_EQ(payload.at("p"), expected);
  // The payload holds three blocks, but storing it is a single undo step.
  ASSERT_TRUE(school.session->rule_edits().set_room_constraints("r1", payload));
  EXPECT_EQ(school.steps(), steps + 1);
}

TEST(RoomAvailabilityDialog, SharedRulesAreLockedCountedAndNeverHandedBack) {
  RoomSchool school;
  school.add_shared({"p", "q"});
  // This own block covers the same lesson as the shared rule, so the cell has two reasons to be
  // blocked and the shared one decides its text.
  school.store({{"p", {{.weekday = 2, .start_time = "08:00", .end_time = "08:45", .label = "d2, l1"}}}});
  RoomAvailabilityDialog dialog(school.session->commands(), "r1");
  EXPECT_EQ(dialog.matrix->item(0, 1)->text(), "Közös tiltás");
  EXPECT_EQ(dialog.shared_notice->text(), "1 időpontot közös szabály tilt. Ezek a Kapcsolatok oldalon módosíthatók.");
  // The dialog is not shown in this test, so isVisible() would be false in any case. isHidden()
  // tells whether the notice itself was hidden.
  EXPECT_FALSE(dialog.shared_notice->isHidden());
  dialog.matrix->toggle_cell(0, 1);
  EXPECT_EQ(dialog.matrix->item(0, 1)->text(), "Közös tiltás") << "a locked cell does not toggle";
  EXPECT_EQ(dialog.constraint_payload().at("p").size(), 1U) << "the own block under the lock stays";
  // The shared rule names "q" too, so only the times keep it out: 08:00–08:45 does not meet ql1 at
  // 17:00–17:45. The notice goes by the profile shown and disappears with the lock.
  dialog.profile_combo->setCurrentIndex(dialog.profile_combo->findData("q"));
  EXPECT_EQ(dialog.matrix->item(0, 1)->text(), "Használható") << "q's lessons start at 17:00, after the shared block";
  EXPECT_TRUE(dialog.shared_notice->isHidden());
  dialog.profile_combo->setCurrentIndex(dialog.profile_combo->findData("p"));
  // Clearing removes the own block beneath the lock. The cell looks the same before and after, so
  // only the payload shows the difference.
  dialog.clear_button->click();
  EXPECT_EQ(dialog.matrix->item(0, 1)->text(), "Közös tiltás");
  EXPECT_TRUE(dialog.constraint_payload().at("p").empty());
}

TEST(RoomAvailabilityDialog, WithoutAnActiveProfileThereIsNothingToMark) {
  RoomSchool school;
  // Takes the service's current project back into the fixture, so that open() starts from it with
  // just the profiles switched off.
  school.school.project = school.service->project();
  for (const QString& id : {QStringLiteral("p"), QStringLiteral("q")}) {
    school.school.project.schedule_profiles.mutable_at(id).active = false;
  }
  school.open();
  RoomAvailabilityDialog dialog(school.session->commands(), "r1");
  EXPECT_EQ(dialog.profile_combo->count(), 0);
  EXPECT_EQ(dialog.matrix->rowCount(), 0);
  // With no active profile the payload has no keys at all. An active profile without blocks would
  // be listed with an empty vector.
  EXPECT_TRUE(dialog.constraint_payload().empty());
}

}  // namespace
}  // namespace zorvek::testing
