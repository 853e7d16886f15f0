// The school section: its five tabs, the basic data with the counters and their re-flowing
// grids, and the basics editor's checks, with a refused save that keeps what was typed.
#include "application/editing/room_school_service.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/support/live_project.h"
#include "tests/ui/data/submit_editor.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/branch_editor_dialog.h"
#include "ui/data/data_navigation.h"
#include "ui/data/school_basics_editor_dialog.h"
#include "ui/data/school_basics_page.h"
#include "ui/data/school_workspace_page.h"
#include "ui/data/site_travel_times_page.h"
#include "ui/data/structure_page.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The identifier starts with a zero, which would be lost if it were handled as a number anywhere.
// The inactive site lets the tests tell a count of all sites from a count of the active ones.
struct BasicsSchool : SessionSchool {
  // Both changes go into the project before open(), so the session starts out with them.
  BasicsSchool() {
    school.project.institution->om_identifier = "034567";
    put(school.project.sites, Site{.id = "old", .institution_id = "institution", .name = "Régi épület", .active = false});
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
};

// Counts the columns in use from the items' positions. QGridLayout::columnCount() would not do,
// since a grid never gives back columns it once had, and after a re-flow from three columns to one
// it would still say 3. An empty grid gives 0.
int grid_columns(QGridLayout* grid) {
  int columns = 0;
  for (int index = 0; index < grid->count(); ++index) {
    int row = 0;
    int column = 0;
    int row_span = 0;
    int column_span = 0;
    grid->getItemPosition(index, &row, &column, &row_span, &column_span);
    // Columns count from zero, so an item in column 2 means three columns. Spans are ignored: an
    // item counts by its first column only.
    columns = std::max(columns, column + 1);
  }
  return columns;
}

// An empty value such as the short name is shown as a dash. The two sites are the school's own
// active one and the inactive "old".
TEST(SchoolBasicsPage, ShowsTheStoredDataAndCountsInactiveRecordsToo) {
  BasicsSchool school;
  SchoolBasicsPage page(&school.data(), false);
  EXPECT_EQ(page.values.value("Intézmény neve")->text(), "Próbaiskola");
  EXPECT_EQ(page.values.value("Rövid név")->text(), "—");
  EXPECT_EQ(page.values.value("OM-azonosító")->text(), "034567") << "the identifier is text";
  EXPECT_EQ(page.values.value("Tanév")->text(), "2025/2026");
  EXPECT_EQ(page.counts.value("sites")->text(), "2") << "the inactive site counts";
  EXPECT_EQ(page.counts.value("branches")->text(), "1");
  EXPECT_EQ(page.counts.value("profiles")->text(), "1");
  EXPECT_EQ(page.counts.value("rooms")->text(), "2");
}

TEST(SchoolBasicsEditor, TheOmIdentifierIsSixDigitsOrNothing) {
  BasicsSchool school;
  SchoolBasicsEditorDialog editor(school.data());
  EXPECT_EQ(editor.om_identifier->text(), "034567");
  editor.om_identifier->clear();
  // Real key presses are sent, so the field's limits act as they do for a user: the letters are
  // dropped, and 789 no longer fits after the six digits 123456.
  QTest::keyClicks(editor.om_identifier, "12ab3456789");
  EXPECT_EQ(editor.om_identifier->text(), "123456") << "only digits, at most six";
  // Five digits have to be possible while typing, so the field itself cannot refuse them. The
  // exact length is checked in validate().
  editor.om_identifier->setText("12345");
  editor.validate();
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_EQ(editor.error->text(), "Az OM-azonosítónak pontosan 6 számjegyből kell állnia.");
  EXPECT_FALSE(editor.error->isHidden());
  // The identifier is made valid again, so that the blank school year is the only fault left.
  // Blanks alone count as an empty field.
  editor.om_identifier->setText("123456");
  editor.school_year->setText("   ");
  editor.validate();
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_EQ(editor.error->text(), "Töltsd ki a kötelező mezőket.");
  EXPECT_EQ(editor.school_year->accessibleName(), "Tanév");
}

TEST(SchoolBasicsPage, AnAcceptedEditIsSavedAndShown) {
  BasicsSchool school;
  SchoolBasicsPage page(&school.data(), false);
  // The page runs its editor through dialog_runner, so a test can fill in and submit the editor
  // without a user. The runner's answer tells the page whether the editor was accepted.
  page.dialog_runner = submit_editor<SchoolBasicsEditorDialog>([](SchoolBasicsEditorDialog& editor) {
    editor.school_year->setText("2026/2027");
    editor.om_identifier->clear();
  });
  ASSERT_TRUE(page.edit_basics());
  EXPECT_EQ(school.service->project().metadata.school_year, "2026/2027");
  // The identifier may be left empty: it is stored as an empty text and shown as a dash.
  EXPECT_EQ(school.service->project().institution->om_identifier, "");
  EXPECT_EQ(page.values.value("Tanév")->text(), "2026/2027");
  EXPECT_EQ(page.values.value("OM-azonosító")->text(), "—");

  // A runner that answers false stands for a cancelled editor, and edit_basics() passes that on as
  // "nothing saved".
  page.dialog_runner = [](QDialog&) { return false; };
  EXPECT_FALSE(page.edit_basics());
}

// The refusal comes from the save, after the editor was submitted. The page then keeps the typed
// values as a draft, and the next editor starts from them and not from the stored data.
TEST(SchoolBasicsPage, ARefusedSaveIsReportedAndWhatWasTypedIsKept) {
  BasicsSchool school;
  SchoolBasicsPage page(&school.data(), false);
  const ProjectAggregate before = school.service->project();
  // 21 characters, one more than the limit of 20 given in the message.
  const QString long_year = QString(21, u'9');
  page.dialog_runner = submit_editor<SchoolBasicsEditorDialog>([&](SchoolBasicsEditorDialog& editor) {
    editor.school_year->setText(long_year);
    editor.short_name->setText("PI");
  });
  EXPECT_FALSE(page.edit_basics());
  // The short name was valid, but it must not be saved either: the edit goes in whole or not at
  // all.
  EXPECT_EQ(school.service->project(), before);
  EXPECT_EQ(page.notice->text(), "Az alapadatok nem menthetők: A „Tanév” legfeljebb 20 karakter lehet.");
  EXPECT_FALSE(page.notice->isHidden());
  EXPECT_EQ(page.values.value("Tanév")->text(), "2025/2026") << "the page shows the stored data";

  QString reopened_year;
  QString reopened_short;
  QString reopened_error;
  // The fields are copied out while the editor is running, as the checks come after it has closed.
  // Only the year is changed this time, so the "PI" stored below can only come from the draft.
  page.dialog_runner = submit_editor<SchoolBasicsEditorDialog>([&](SchoolBasicsEditorDialog& editor) {
    reopened_year = editor.school_year->text();
    reopened_short = editor.short_name->text();
    reopened_error = editor.error->text();
    editor.school_year->setText("2026/2027");
  });
  ASSERT_TRUE(page.edit_basics());
  EXPECT_EQ(reopened_year, long_year);
  EXPECT_EQ(reopened_short, "PI");
  EXPECT_EQ(reopened_error, "A „Tanév” legfeljebb 20 karakter lehet.");
  EXPECT_EQ(school.service->project().institution->short_name, "PI");
  // A successful save clears both the notice and the draft. A draft left behind would show old
  // typing in the next editor in place of the stored data.
  EXPECT_TRUE(page.notice->isHidden());
  EXPECT_FALSE(page.draft);
}

// The widths stand in pairs on both sides of each limit. The data tiles go from one column to two
// at 900 and to three at 1180; the counters go from two to four at 1180 only.
TEST(SchoolBasicsPage, TheGridsReflowByWidth) {
  BasicsSchool school;
  SchoolBasicsPage page(&school.data(), false);
  struct Case {
    int width;
    int tiles;
    int counters;
  };
  for (const Case& test : {Case{899, 1, 2}, Case{900, 2, 2}, Case{1179, 2, 2}, Case{1180, 3, 4}}) {
    page.apply_width_mode(test.width);
    EXPECT_EQ(grid_columns(page.data_grid), test.tiles) << test.width;
    EXPECT_EQ(grid_columns(page.metric_grid), test.counters) << test.width;
    // A re-flow has to move the six tiles. A different count would mean that one was lost or put
    // in twice.
    EXPECT_EQ(page.data_grid->count(), 6) << test.width;
  }
  // The subtitle has a limit of its own and is shown from 1366 up.
  page.apply_width_mode(1365);
  EXPECT_TRUE(page.header->subtitle->isHidden());
  page.apply_width_mode(1366);
  EXPECT_FALSE(page.header->subtitle->isHidden());
}

// The page shown and the ticked tab must always agree, whether the change comes from
// show_subsection() or from a click. An unknown key returns false and leaves both as they were.
TEST(SchoolWorkspacePage, TabsFollowTheSubsectionAndUnknownKeysChangeNothing) {
  BasicsSchool school;
  SchoolWorkspacePage section(&school.data(), school.session.get(), false);
  EXPECT_EQ(section.stack->currentWidget(), section.basics_page);
  EXPECT_TRUE(section.tabs->button("basics")->isChecked());
  ASSERT_TRUE(section.show_subsection("sites"));
  EXPECT_EQ(section.stack->currentWidget(), section.sites_page);
  EXPECT_TRUE(section.tabs->button("sites")->isChecked());
  EXPECT_FALSE(section.show_subsection("rooms"));
  EXPECT_EQ(section.stack->currentWidget(), section.sites_page);
  EXPECT_TRUE(section.tabs->button("sites")->isChecked());

  // A click on a tab has to change the page just as the call does.
  section.tabs->button("travel")->click();
  EXPECT_EQ(section.stack->currentWidget(), section.travel_page);
  EXPECT_EQ(section.travel_page->session, school.session.get());
  EXPECT_EQ(section.branches_page->session, school.session.get()) << "a branch's profile change is an undo step";
  EXPECT_EQ(section.sites_page->session, nullptr) << "sites change no timetable";
  EXPECT_EQ(section.profiles_page->session, school.session.get());

  // A site added elsewhere shows up when its tab is shown again.
  put(live_project(*school.service).sites, Site{.id = "new", .institution_id = "institution", .name = "Új épület"});
  section.show_subsection("sites");
  // The site was put straight into the project, past the page. It can be selected only if showing
  // the tab has read the list again.
  EXPECT_TRUE(section.sites_page->select_entity("new"));
}

// Creating is offered by the list pages only. A cancelled dialog and a page that creates nothing
// both return false, so the recorded window titles are what tells them apart.
TEST(SchoolWorkspacePage, OnlyTheListsCreate) {
  BasicsSchool school;
  SchoolWorkspacePage section(&school.data(), school.session.get(), false);
  QStringList opened;
  // Notes which dialog was about to open and answers as if the user had cancelled, so nothing is
  // created.
  const auto record = [&opened](QDialog& dialog) {
    opened << dialog.windowTitle();
    return false;
  };
  section.basics_page->dialog_runner = record;
  section.travel_page->dialog_runner = record;
  section.branches_page->dialog_runner = record;
  EXPECT_FALSE(section.create_current_entity());
  section.show_subsection("travel");
  EXPECT_FALSE(section.create_current_entity());
  EXPECT_TRUE(opened.isEmpty());
  section.show_subsection("branches");
  EXPECT_FALSE(section.create_current_entity()) << "cancelled";
  EXPECT_EQ(opened, QStringList{"Új intézményegység"});
}

// Below 1366 the tabs are compact: they show a short label and are kept narrower. The accessible
// name stays the full one, so a screen reader loses nothing by the shortening.
TEST(SchoolWorkspacePage, CompactTabsShowTheirShortLabels) {
  BasicsSchool school;
  SchoolWorkspacePage section(&school.data(), school.session.get(), false);
  section.apply_width_mode(1365);
  EXPECT_EQ(section.tabs->button("sites")->text(), "Helyszínek");
  EXPECT_EQ(section.tabs->button("sites")->accessibleName(), "Feladatellátási helyek");
  EXPECT_EQ(section.tabs->button("branches")->maximumWidth(), 150);
  EXPECT_EQ(section.tabs_shell->maximumWidth(), 760);
  section.apply_width_mode(1366);
  EXPECT_EQ(section.tabs->button("sites")->text(), "Feladatellátási helyek");
  EXPECT_EQ(section.tabs->button("profiles")->text(), "Órarendi profilok");
  EXPECT_EQ(section.tabs_shell->maximumWidth(), 980);
}

TEST(SchoolWorkspacePage, PicturesOfEverySubsectionOnADemonstrationSchool) {
  install_application_theme();
  BuiltDemoSchool demo("zorvek_demo_3_tobbtelephelyes_szakertoi.zorvek");
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  MasterDataService& data = demo.session->commands().master_data_service();
  SchoolWorkspacePage section(&data, demo.session.get(), false);
  // One width on each side of the 1366 limit, so both the full and the compact tabs are pictured.
  for (const int width : {1600, 1300}) {
    section.resize(width, 880);
    // The width mode is set by hand after the resize, so the layout does not depend on when the
    // resize event arrives.
    section.apply_width_mode(width);
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    for (const QString& key : SchoolWorkspacePage::KEYS) {
      ASSERT_TRUE(section.show_subsection(key));
      // The key and the width make each file name unique, for example school_section_sites_1300,
      // so the second round does not overwrite the first.
      save_screenshot(section, QStringLiteral("school_section_%1_%2").arg(key).arg(width));
    }
  }
  SchoolBasicsEditorDialog editor(data, nullptr);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  save_screenshot(editor, "school_basics_editor_dialog");
}

}  // namespace
}  // namespace zorvek::testing
