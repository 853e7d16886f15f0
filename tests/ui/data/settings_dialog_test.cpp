// The basic-settings dialog over a session school: its limits, a save that lands with the new
// lessons' default bells, and refusals that change nothing.
#include "application/editing/master_data_service.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/settings_dialog.h"
#include "ui/rules/inline_notice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The session school with a seventh lesson and one lesson placed on Friday.
struct SettingsSchool : SessionSchool {
  // Lesson times are given in minutes from midnight: 13 * 60 + 35 is 815, or 13:35. The card is
  // placed on the fifth day, and that is what holds the lower limit of the teaching days at five.
  // All of it comes before open().
  SettingsSchool() {
    school.add_lesson_slot("l7", 7, 13 * 60 + 35, 14 * 60 + 20);
    school.add_card("c1", {.room = "r1"});
    school.place("c1", "d5", "l2");
    open();
  }
  // Gives the stored lessons as "start–end" texts in the order of their numbers, leaving out the
  // breaks. It reads the project and not the dialog, so it shows what was really saved.
  QStringList lesson_times() const {
    std::vector<const BellPeriod*> lessons;
    for (const auto& [id, period] : service->project().bell_periods) {
      if (period.slot_type == u"lesson") lessons.push_back(&period);
    }
    // The container is keyed by id, which need not follow the lesson numbers, so the lessons are
    // sorted. The pointers lead into the project and are used only within this call.
    std::sort(lessons.begin(), lessons.end(), [](const BellPeriod* a, const BellPeriod* b) {
      return a->lesson_number < b->lesson_number;
    });
    QStringList times;
    for (const BellPeriod* lesson : lessons) times.push_back(lesson->start_time + "–" + lesson->end_time);
    return times;
  }
};

// With a lesson on Friday the week cannot be cut below five days, or that placement would lose its
// day. The bell table has one row for each of the seven lessons.
TEST(SettingsDialog, AFridayPlacementKeepsFiveDaysAndThePlacedLessonKeepsThree) {
  SettingsSchool school;
  SettingsDialog dialog(nullptr, school.session->commands().master_data_service());
  EXPECT_EQ(dialog.teaching_days->minimum(), 5);
  EXPECT_EQ(dialog.teaching_days->value(), 5);
  EXPECT_EQ(dialog.periods_per_day->minimum(), 3);
  EXPECT_EQ(dialog.periods_per_day->maximum(), 9);
  EXPECT_EQ(dialog.periods_per_day->value(), 7);
  EXPECT_EQ(dialog.bells->rowCount(), 7);
  EXPECT_TRUE(dialog.zero_period->isReadOnly());
  EXPECT_FALSE(dialog.ab_week->isReadOnly()) << "the A/B week is off, so it may be switched on";
  EXPECT_EQ(dialog.save_button->text(), "Módosítások mentése");
  EXPECT_EQ(dialog.cancel_button->text(), "Mégse");
}

TEST(SettingsDialog, MoreLessonsKeepTheEditedTimesAndTakeTheDefaultBells) {
  install_application_theme();
  SettingsSchool school;
  SettingsDialog dialog(nullptr, school.session->commands().master_data_service());
  // Prompts are switched off so that save() cannot stop at a question which nobody in the test
  // would answer.
  dialog.set_interactive_prompts(false);
  dialog.show();
  save_screenshot(dialog, "settings_dialog");
  // Column 1 is the start and column 2 the end of a lesson. The edit comes before the number of
  // lessons is raised, because the new rows must not reset what was already typed.
  dialog.bells->item(0, 1)->setText("07:55");
  dialog.periods_per_day->setValue(9);
  // The spy has to exist before save(), since it records only signals sent after it was made.
  QSignalSpy applied(&dialog, &SettingsDialog::settingsApplied);
  dialog.save();
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.last_error().toStdString();
  ASSERT_EQ(applied.size(), 1);
  EXPECT_EQ(applied.at(0).at(0).toMap().value("periods").toInt(), 9);
  const QStringList times = school.lesson_times();
  ASSERT_EQ(times.size(), 9);
  // The first lesson has its typed start and its old end, and the seventh is unchanged. The two
  // new ones go on from 14:20 with ten minutes between lessons: 14:30 to 15:15, then 15:25 to
  // 16:10.
  EXPECT_EQ(times.at(0), "07:55–08:45");
  EXPECT_EQ(times.at(6), "13:35–14:20");
  EXPECT_EQ(times.at(7), "14:30–15:15");
  EXPECT_EQ(times.at(8), "15:25–16:10");
}

// Each case spoils one field and saves. The reason has to be found both in last_error() and, after
// a fixed opening, in the notice the user sees.
TEST(SettingsDialog, ARefusedSaveKeepsTheDialogOpenAndTheProjectAsItWas) {
  const struct {
    const char* name;
    std::function<void(SettingsDialog&)> change;
    const char* message;
  } cases[] = {
      {"no such clock time", [](SettingsDialog& d) { d.bells->item(1, 2)->setText("25:99"); },
       "Az idősávoknál valós, ÓÓ:PP formátumú időpont szükséges."},
      {"an empty institution name", [](SettingsDialog& d) { d.institution->setText("  "); },
       "Az „Intézmény neve” mező nem lehet üres."},
  };
  for (const auto& sample : cases) {
    SettingsSchool school;
    const ProjectAggregate before = school.service->project();
    // The revision is compared as well as the data. A change that was made and then taken back
    // could leave the project equal but the revision higher.
    const int revision = school.service->domain_revision();
    SettingsDialog dialog(nullptr, school.session->commands().master_data_service());
    dialog.set_interactive_prompts(false);
    sample.change(dialog);
    dialog.save();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << sample.name;
    EXPECT_EQ(dialog.last_error(), sample.message) << sample.name;
    EXPECT_EQ(dialog.notice->text(), QString("A beállítás nem alkalmazható: ") + sample.message);
    EXPECT_EQ(school.service->project(), before) << sample.name;
    EXPECT_EQ(school.service->domain_revision(), revision) << sample.name;
  }
}

TEST(SettingsDialog, WithPlacementsTheABWeekStaysOn) {
  // SettingsSchool opens its session in its constructor, which is too late here: the A/B week must
  // be set before open(). So this test builds its school from SessionSchool.
  SessionSchool school;
  school.school.project.metadata.ab_week_enabled = true;
  // The two-week cycle is set on the profile as well as in the metadata, so that the two agree.
  school.school.project.schedule_profiles.mutable_at("p").week_cycle_mode = "AB";
  school.school.project.schedule_profiles.mutable_at("p").first_week_type = "A";
  school.school.add_card("c1", {.room = "r1"});
  school.school.place("c1", "d1", "l1");
  school.open();
  SettingsDialog dialog(nullptr, school.session->commands().master_data_service());
  EXPECT_TRUE(dialog.ab_week->isChecked());
  // The lock depends on the state: without the A/B week it may be switched on even when lessons
  // are placed, but once it is on a placed lesson keeps it on. The tooltip gives the reason, and
  // the accessible description says that the state is locked.
  EXPECT_TRUE(dialog.ab_week->isReadOnly());
  EXPECT_EQ(dialog.ab_week->toolTip(), "Elhelyezett órák mellett az A/B hét nem kapcsolható ki.");
  EXPECT_EQ(dialog.ab_week->accessibleDescription(), "Rögzített állapot: igen.");
}

}  // namespace
}  // namespace zorvek::testing
