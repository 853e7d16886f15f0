// The schedule profile editor: its starting rows, the next-lesson button, the zero hour, the
// row checks and the tab they send the user to, and what it hands over of a stored profile.
#include "application/editing/schedule_profile_service.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/support/live_project.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/schedule_profile_editor_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Each column is held as text, so one EXPECT_EQ compares a whole table row and a failure prints it
// whole. The type is the stored key such as "lesson", not the words the user sees in the cell.
struct Row {
  QString type;
  QString number;
  QString label;
  QString start;
  QString end;

  bool operator==(const Row&) const = default;
};

// GoogleTest finds this by its name and argument type. Without it a failed comparison would print
// the raw bytes of five QStrings instead of their text.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.type.toStdString() << " " << row.number.toStdString() << " " << row.label.toStdString() << " "
       << row.start.toStdString() << "–" << row.end.toStdString();
}

// Columns 0 to 2 are table items, while 3 and 4 hold time editors as cell widgets. The cast and
// the item pointers are not checked, so the row must exist; callers assert the row count first or
// use a row they have just made.
Row row_at(const ScheduleProfileEditorDialog& dialog, int row) {
  const QTableWidget& table = *dialog.slot_table;
  const auto time = [&](int column) { return static_cast<QTimeEdit*>(table.cellWidget(row, column))->time().toString("HH:mm"); };
  return {table.item(row, 0)->data(Qt::UserRole).toString(), table.item(row, 1)->text(), table.item(row, 2)->text(),
          time(3), time(4)};
}

// Column 3 is the start and 4 the end. The time has to be a valid "HH:mm" text, since QTimeEdit
// ignores an invalid time and the row would silently keep its old value.
void set_time(ScheduleProfileEditorDialog& dialog, int row, int column, const QString& time) {
  static_cast<QTimeEdit*>(dialog.slot_table->cellWidget(row, column))->setTime(QTime::fromString(time, "HH:mm"));
}

struct ProfileSchool : SessionSchool {
  // The session is opened here because data() and profile() both reach through it.
  ProfileSchool() { open(); }
  MasterDataService& data() { return session->commands().master_data_service(); }
  // Returned by value, so it shows the profile as it is at the moment of the call. Tests that
  // alter the stored profile must do so before they ask for it.
  ScheduleProfile profile(const QString& id = "p") { return service->project().schedule_profiles.at(id); }
};

// With no profile given the dialog is in its creation mode. The sixth lesson starts 300 minutes
// after the first; five lessons of 45 minutes take 225 of them, so 75 minutes are left for the
// five breaks. The default bells therefore don't use the ten-minute gap throughout.
TEST(ScheduleProfileEditor, ANewProfileStartsWithTheWeekdaysAndSixLessons) {
  ProfileSchool school;
  ScheduleProfileEditorDialog dialog(school.data());
  EXPECT_EQ(dialog.windowTitle(), "Új órarendi profil");
  for (int key = 1; key <= 7; ++key) EXPECT_EQ(dialog.day_checks.at(key)->isChecked(), key <= 5) << key;
  ASSERT_EQ(dialog.slot_table->rowCount(), 6);
  EXPECT_EQ(row_at(dialog, 0), (Row{"lesson", "1", "1. óra", "08:00", "08:45"}));
  EXPECT_EQ(row_at(dialog, 5), (Row{"lesson", "6", "6. óra", "13:00", "13:45"}));
  EXPECT_FALSE(dialog.zero_hour->isChecked());
  EXPECT_FALSE(dialog.first_week->isEnabled());
  // The twelve limits are gathered first, so that a failure shows them all side by side. Grades 1
  // to 4 get 5, grades 5 and 6 get 7, grades 7 and 8 get 8, and grades 9 to 12 get 9.
  std::vector<int> grades;
  for (int grade = 1; grade <= 12; ++grade) grades.push_back(dialog.latest_period_by_grade.at(grade)->value());
  EXPECT_EQ(grades, (std::vector<int>{5, 5, 5, 5, 7, 7, 8, 8, 9, 9, 9, 9}));
  EXPECT_EQ(dialog.latest_period_unknown->value(), 9);
  const ProfilePrinciples principles = dialog.timetable_principles();
  EXPECT_EQ(principles.regular_zero_period_policy, "forbidden");
  EXPECT_EQ(principles.student_gap_strength, "strong");
  EXPECT_EQ(principles.weekly_distribution_strength, "normal");

  // Index 1 is the two-week mode and index 0 the single week. Switching to two weeks must yield
  // "A" at once, without the user choosing a first week.
  dialog.week_mode->setCurrentIndex(1);
  EXPECT_TRUE(dialog.first_week->isEnabled());
  EXPECT_EQ(dialog.first_week_value(), "A");
  dialog.week_mode->setCurrentIndex(0);
  EXPECT_FALSE(dialog.first_week->isEnabled());
  EXPECT_EQ(dialog.first_week_value(), std::nullopt) << "a single week saves no first week";
}

// A new lesson starts ten minutes after the last row ends and lasts 45 minutes: the sixth ends at
// 13:45, so the seventh runs from 13:55 to 14:40. Its number is one above the last.
TEST(ScheduleProfileEditor, AddingALessonFollowsTheLastOne) {
  ProfileSchool school;
  ScheduleProfileEditorDialog dialog(school.data());
  dialog.add_lesson_button->click();
  ASSERT_EQ(dialog.slot_table->rowCount(), 7);
  EXPECT_EQ(row_at(dialog, 6), (Row{"lesson", "7", "7. óra", "13:55", "14:40"}));
  // The new row becomes the current one, so the user can go on editing it straight away.
  EXPECT_EQ(dialog.slot_table->currentRow(), 6);
  EXPECT_EQ(dialog.time_slots().back().id, "") << "a new slot has no id";

  // The next label is modelled on the last row's label, with its number moved on: "7. tanóra"
  // leads to "8. tanóra", not to the default "8. óra". The times go on from 14:40, giving 14:50 to
  // 15:35.
  dialog.slot_table->item(6, 2)->setText("7. tanóra");
  ASSERT_TRUE(dialog.add_lesson());
  EXPECT_EQ(row_at(dialog, 7), (Row{"lesson", "8", "8. tanóra", "14:50", "15:35"}));

  // With the last end at 23:30 the next lesson would start at 23:40 and end at 00:25, past
  // midnight. The dialog must then refuse, add no row and say why.
  set_time(dialog, 7, 4, "23:30");
  EXPECT_FALSE(dialog.add_lesson());
  EXPECT_EQ(dialog.slot_table->rowCount(), 8);
  EXPECT_EQ(dialog.error->text(), "A következő tanóra már nem fér el az adott napon.");
  // The dialog is never shown here, so isVisible() would be false for the label in either case.
  // isHidden() tells whether the label itself was hidden.
  EXPECT_FALSE(dialog.error->isHidden());
}

TEST(ScheduleProfileEditor, TheZeroHourComesBackWithItsIdAndTimes) {
  // The zero hour is an ordinary lesson period with lesson number 0. It has to be in the project
  // before the dialog is built, so that the box starts ticked and its row comes first.
  ProfileSchool school;
  put(live_project(*school.service).bell_periods,
      BellPeriod{.id = "zero", .schedule_profile_id = "p", .slot_type = "lesson", .lesson_number = 0,
                 .label = "Nulladik", .start_time = "07:05", .end_time = "07:50"});
  ScheduleProfileEditorDialog dialog(school.data(), nullptr, school.profile());
  ASSERT_TRUE(dialog.zero_hour->isChecked());
  EXPECT_EQ(row_at(dialog, 0), (Row{"lesson", "0", "Nulladik", "07:05", "07:50"}));
  // Unticking takes the row out of the table, so row 0 is now another slot. Ticking again must
  // bring back the stored label and times, not the defaults of a new zero hour.
  dialog.zero_hour->setChecked(false);
  EXPECT_NE(row_at(dialog, 0).number, "0");
  dialog.zero_hour->setChecked(true);
  EXPECT_EQ(row_at(dialog, 0), (Row{"lesson", "0", "Nulladik", "07:05", "07:50"}));
  // An empty id means a new slot, so the id has to survive the round trip for the row to stay tied
  // to its stored period.
  EXPECT_EQ(dialog.time_slots().front().id, "zero");

  // Deletion works on the current row, whatever its column. For the zero hour it must also untick
  // the box, or the box and the table would disagree.
  dialog.slot_table->setCurrentCell(0, 2);
  dialog.delete_current_row();
  EXPECT_FALSE(dialog.zero_hour->isChecked()) << "deleting the zero-hour row unticks the box";
  // Row 0 is now the first ordinary slot. The profile's seven rows and the zero hour made eight;
  // two deletions leave six.
  dialog.slot_table->setCurrentCell(0, 2);
  dialog.delete_current_row();
  EXPECT_EQ(dialog.slot_table->rowCount(), 6) << "another row is simply removed";
  // The stored zero hour is remembered even after its row was deleted by hand, not only after the
  // box was unticked.
  dialog.zero_hour->setChecked(true);
  EXPECT_EQ(dialog.time_slots().front().id, "zero");
}

// With nothing stored the row takes default values. It ends at 07:55, five minutes before the
// first default lesson at 08:00, so ticking the box makes no overlap.
TEST(ScheduleProfileEditor, ANewZeroHourIsTheDefaultEarlyLesson) {
  ProfileSchool school;
  ScheduleProfileEditorDialog dialog(school.data());
  dialog.zero_hour->setChecked(true);
  EXPECT_EQ(row_at(dialog, 0), (Row{"lesson", "0", "0. óra", "07:10", "07:55"}));
  EXPECT_EQ(dialog.slot_table->currentRow(), 0);
}

// Tab 0 holds the name and the days, tab 1 the slots. Each case breaks one thing in an otherwise
// valid stored profile, so the message can only come from that change.
TEST(ScheduleProfileEditor, RefusedRowsKeepTheDialogOpenOnTheTabThatMendsThem) {
  ProfileSchool school;
  struct Case {
    const char* what;
    std::function<void(ScheduleProfileEditorDialog&)> change;
    QString message;
    int tab;
  };
  // In the stored profile row 0 is the first lesson, row 1 the break and row 2 the second lesson,
  // which is why the number and overlap cases use row 2. A name of blanks counts as no name, and
  // an empty lesson number gets the same message as a repeated one.
  const std::vector<Case> cases{
      {"no name", [](ScheduleProfileEditorDialog& d) { d.name->setText("  "); }, "Add meg a profil nevét.", 0},
      {"no active day",
       [](ScheduleProfileEditorDialog& d) {
         for (auto& [key, check] : d.day_checks) check->setChecked(false);
       },
       "Legalább egy, ismétlődésmentes tanítási nap szükséges.", 0},
      {"an empty lesson number", [](ScheduleProfileEditorDialog& d) { d.slot_table->item(2, 1)->setText(""); },
       "A tanórák sorszáma profilon belül egyedi.", 1},
      {"a lesson number twice", [](ScheduleProfileEditorDialog& d) { d.slot_table->item(2, 1)->setText("1"); },
       "A tanórák sorszáma profilon belül egyedi.", 1},
      {"overlapping rows", [](ScheduleProfileEditorDialog& d) { set_time(d, 2, 3, "08:40"); },
       "Az órarendi idősávok nem fedhetik át egymást.", 1},
      {"an end before the start", [](ScheduleProfileEditorDialog& d) { set_time(d, 6, 4, "12:00"); },
       "Az idősáv kezdete előzze meg a végét.", 1},
  };
  for (const Case& test : cases) {
    ScheduleProfileEditorDialog dialog(school.data(), nullptr, school.profile());
    // Starting on the third tab, which is the answer to none of the cases, proves that validate()
    // itself moved the user.
    dialog.tabs->setCurrentIndex(2);
    test.change(dialog);
    dialog.validate();
    // Rejected is also the result a QDialog has before it is closed, so this shows that the dialog
    // was not accepted.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << test.what;
    EXPECT_EQ(dialog.error->text(), test.message) << test.what;
    EXPECT_EQ(dialog.tabs->currentIndex(), test.tab) << test.what;
  }
  // Text that is no whole number has a message of its own, which quotes what was typed. It too
  // leads to the slots tab.
  ScheduleProfileEditorDialog numbered(school.data(), nullptr, school.profile());
  numbered.slot_table->item(2, 1)->setText("2a");
  numbered.validate();
  EXPECT_EQ(numbered.result(), QDialog::Rejected);
  EXPECT_EQ(numbered.tabs->currentIndex(), 1);
  EXPECT_EQ(numbered.error->text(), "A sorszám csak egész szám lehet: „2a”.");

  // The counterpart of the cases above: the same profile without a change passes every check, so
  // the refusals are not caused by the stored data.
  ScheduleProfileEditorDialog untouched(school.data(), nullptr, school.profile());
  untouched.validate();
  EXPECT_EQ(untouched.result(), QDialog::Accepted);
}

TEST(ScheduleProfileEditor, AStoredProfileIsHandedBackAsItWas) {
  ProfileSchool school;
  // The reference changes the project in place. All edits, the inactive Wednesday included, have
  // to come before school.profile() makes its copy and the dialog is built.
  ScheduleProfile& stored = live_project(*school.service).schedule_profiles.mutable_at("p");
  stored.regular_zero_period_policy = "avoid";
  stored.placement_preservation_strength = "off";
  stored.latest_periods_by_grade[11] = 11;
  stored.afternoon_start_period_id = "l5";
  live_project(*school.service).teaching_days.mutable_at("d3").active = false;
  ScheduleProfileEditorDialog dialog(school.data(), nullptr, school.profile());
  EXPECT_EQ(dialog.windowTitle(), "Órarendi profil szerkesztése");
  const ProfilePrinciples principles = dialog.timetable_principles();
  EXPECT_EQ(principles.regular_zero_period_policy, "avoid") << "a stored value the editor does not offer is kept";
  EXPECT_EQ(principles.placement_preservation_strength, "off");
  EXPECT_EQ(principles.latest_periods_by_grade[11], 11);
  EXPECT_EQ(dialog.afternoon_start_value(), "l5");
  EXPECT_FALSE(dialog.day_checks.at(3)->isChecked());
  // The days are listed by weekday from Monday, so index 0 is d1 and index 5 is Saturday. Days
  // without a record are listed too, with an empty id.
  EXPECT_EQ(dialog.teaching_days()[0].id, "d1");
  EXPECT_EQ(dialog.teaching_days()[5].id, "") << "Saturday is not stored yet";
  const std::vector<ProfileSlotRow> rows = dialog.time_slots();
  // The break keeps its place between the first two lessons but has no lesson number. The sort
  // order counts every row from zero, breaks included, so the second lesson has 2.
  ASSERT_EQ(rows.size(), 7u) << "six lessons and the break";
  EXPECT_EQ(rows[1].slot_type, "break");
  EXPECT_EQ(rows[1].lesson_number, std::nullopt);
  EXPECT_EQ(rows[2].id, "l2");
  EXPECT_EQ(rows[2].sort_order, 2);

  // The last argument opens the profile as a copy. The principles carry over, but the ids of slots
  // and days must be empty, or saving the copy would point at the records of the original profile.
  ScheduleProfileEditorDialog copy(school.data(), nullptr, school.profile(), true);
  EXPECT_EQ(copy.name->text(), "Nappali másolata");
  EXPECT_EQ(copy.short_name->text(), "-M");
  EXPECT_EQ(copy.timetable_principles().regular_zero_period_policy, "avoid");
  for (const ProfileSlotRow& slot : copy.time_slots()) EXPECT_EQ(slot.id, "");
  for (const ProfileDayRow& day : copy.teaching_days()) EXPECT_EQ(day.id, "");
}

TEST(ScheduleProfileEditor, PicturesOfEveryTabOnADemonstrationSchool) {
  // Installed before the dialog is built, so that the pictures show the application's own look.
  install_application_theme();
  BuiltDemoSchool demo("zorvek_demo_3_tobbtelephelyes_szakertoi.zorvek");
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  // The service belongs to the demo's session, so demo must outlive the dialog that uses it.
  MasterDataService& data = demo.session->commands().master_data_service();
  const std::vector<ScheduleProfile> profiles = ScheduleProfileService(data).schedule_profiles();
  ASSERT_FALSE(profiles.empty());
  ScheduleProfileEditorDialog dialog(data, nullptr, profiles.front());
  dialog.show();
  // A window may not be drawn yet when show() returns, so the test waits before it takes a
  // picture.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // One name for each tab, in tab order. The loop below uses the tab number as the index, so the
  // two have to change together.
  const char* names[] = {"schedule_profile_editor_data", "schedule_profile_editor_slots",
                         "schedule_profile_editor_principles"};
  for (int tab = 0; tab < 3; ++tab) {
    dialog.tabs->setCurrentIndex(tab);
    save_screenshot(dialog, names[tab]);
  }
}

}  // namespace
}  // namespace zorvek::testing
