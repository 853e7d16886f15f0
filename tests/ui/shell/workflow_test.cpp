/*
 * Drives the window's project workflow from a new project to the close: the recovery snapshot, the
 * closing questions, the autosave and the demo copies, and then checks the layout of the demo
 * chooser and of the window's pages. Tests queue the user's decisions in answers_ before an action
 * and afterwards read which questions were asked. make_window(true) turns on the recovery and
 * closing questions; without it new_project() needs no wizard and a close asks nothing. The
 * project service, its recovery store and the files on disk show what an action really kept or
 * wrote.
 */
#include "application/project/autosave_service.h"
#include "application/project/demo_catalog.h"
#include "application/project/recent_projects.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/window_commands.h"
#include "tests/ui/shell/wizard_driver.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_center_page.h"
#include "ui_system/components/app_header.h"
#include "ui/shell/demo_chooser.h"
#include "ui/start_center/start_center_page.h"
#include "tests/support/live_project.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

namespace zorvek::testing {
namespace {

using WorkflowTest = WindowFixture;

TEST_F(WorkflowTest, ANewProjectStartsWithoutAFileAndItsSnapshotWritten) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().new_project());
  EXPECT_TRUE(window.host().has_active_project());
  EXPECT_FALSE(service_->is_file_backed());
  // A project without a file counts as unsaved from the start; until it is saved, the recovery
  // snapshot is its copy on disk.
  EXPECT_TRUE(service_->dirty());
  EXPECT_EQ(service_->project().metadata.school_year, QStringLiteral("2031/2032"));
  EXPECT_TRUE(service_->recovery_store()->exists());
  EXPECT_EQ(status(), QStringLiteral("Új, még nem mentett projekt létrehozva"));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);

  // A snapshot of other, earlier work blocks the next new project until the user settles it.
  ProjectAggregate earlier = rich_project();
  // Replacing the open project's own snapshot with one of another project is what makes the next
  // call refuse; the ids compared below tell the two apart.
  service_->recovery_store()->clear();
  service_->recovery_store()->write(earlier);
  EXPECT_FALSE(window.project_workflow().new_project());
  EXPECT_EQ(status(), QStringLiteral("Az új projekt előtt állítsd vissza vagy vesd el a korábbi helyreállítási "
                                     "pillanatképet."));
  EXPECT_EQ(service_->recovery_store()->load().metadata.id, earlier.metadata.id);
}

TEST_F(WorkflowTest, TheRecoveryQuestionDecidesAboutAnEarlierSnapshot) {
  // Discard is the one answer that creates a project. Cancel and Restore both make new_project()
  // return false, Restore because it opens the earlier work instead.
  struct Case {
    RecoveryDecision answer;
    bool created;
    bool snapshot_kept;
  };
  for (const Case& c : {Case{RecoveryDecision::Cancel, false, true}, Case{RecoveryDecision::Discard, true, false},
                        Case{RecoveryDecision::Restore, false, true}}) {
    // Writes the snapshot through a separate store on the fixture's recovery folder, so it is
    // already there when the window is made, as after a crash.
    RecoveryStore(repository_, folder_.filePath(QStringLiteral("recovery"))).write(rich_project());
    MainWindow& window = make_window(true);
    answers_.recovery = {c.answer};
    // Once the snapshot is settled, the new project comes from the wizard.
    if (c.created) drive_new_project_wizard(window, QStringLiteral("Példa Iskola"));
    // The wizard driver has to be started before this call, which returns only after the wizard
    // has ended; the driver's timer plays the user meanwhile.
    EXPECT_EQ(window.project_workflow().new_project(), c.created);
    if (c.answer == RecoveryDecision::Restore) {
      EXPECT_EQ(service_->project().metadata.id, rich_project().metadata.id);
      EXPECT_TRUE(window.host().has_active_project());
    } else if (c.created) {
      EXPECT_NE(service_->project().metadata.id, rich_project().metadata.id);
    }
    // After Discard the new project writes a snapshot of its own, so the existence of one would
    // say nothing about the earlier work.
    if (!c.created) {
      EXPECT_EQ(service_->recovery_store()->exists(), c.snapshot_kept);
    }
    service_->recovery_store()->clear();
  }
}

TEST_F(WorkflowTest, ClosingWithUnsavedChangesAsksAndOnlyDiscardLetsGo) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(file));
  window.show();
  service_->mark_domain_changed();
  answers_.unsaved = {UnsavedChangesDecision::Cancel};
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(service_->dirty());

  answers_.unsaved = {UnsavedChangesDecision::Discard};
  EXPECT_TRUE(window.close());
  // One question for each of the two closes. The count stays at 2 after prepare() because the
  // discard has already been accepted.
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 2);
  // A passed gate asks nothing again.
  EXPECT_TRUE(window.project_workflow().shutdown().prepare());
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 2);
}

TEST_F(WorkflowTest, ClosingACleanProjectAsksForConfirmation) {
  MainWindow& window = make_window(true);
  window.show();
  // Answers are taken in order: the first close gets a no and is refused, the second gets a yes.
  answers_.questions = {false, true};
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.close());
  EXPECT_EQ(answers_.asked.count(QStringLiteral("ZORVEK Ridevuz bezárása")), 2);
}

TEST_F(WorkflowTest, ClosingWithoutPromptsWritesTheEditsOfTheLastMoments) {
  MainWindow& window = make_window();
  // The project has no file, so its autosave goes to the recovery snapshot, which is where the
  // last edit is looked for below.
  ASSERT_TRUE(window.project_workflow().new_project(rich_project()));
  window.show();
  testing::live_project(*service_).metadata.notes = QStringLiteral("az utolsó másodperc");
  service_->mark_domain_changed();
  // A running timer shows that the edit is still waiting to be written, so the notes found in the
  // snapshot must come from the close itself.
  ASSERT_TRUE(window.project_workflow().autosave_timer()->isActive());
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.project_workflow().autosave_timer()->isActive());
  EXPECT_EQ(service_->recovery_store()->load().metadata.notes, QStringLiteral("az utolsó másodperc"));
  EXPECT_TRUE(answers_.asked.isEmpty());
}

TEST_F(WorkflowTest, WithoutSavingKeepsTheFileAsTheAutosaveLeftItThoughItsDelayEndsWhileAsking) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(file));
  window.show();
  QTimer* autosave = window.project_workflow().autosave_timer();
  // The timer stands in for the clock: it fires only while it runs, as its delay would end; the
  // write it starts runs on a thread of its own, and the test waits for it.
  AutosaveService& autosave_service = service_->autosave_service();
  // QTimer's timeout is a private signal that cannot be emitted from outside, so it is invoked by
  // name. A stopped timer is left alone, as a real delay would not end then either. The wait of up
  // to 10'000 ms lets the background write finish before the file is read.
  const auto delay_ends = [autosave, &autosave_service] {
    if (autosave->isActive()) {
      ASSERT_TRUE(QMetaObject::invokeMethod(autosave, "timeout"));
      ASSERT_TRUE(QTest::qWaitFor([&] { return !autosave_service.writing(); }, 10'000));
    }
  };
  const auto edit_notes = [this](const QString& notes) {
    testing::live_project(*service_).metadata.notes = notes;
    service_->mark_domain_changed();
  };

  // An edit that the autosave wrote leaves nothing unsaved: closing only asks to confirm.
  edit_notes(QStringLiteral("első"));
  // From here on the file holds "első", the reference for the later file checks, which expect this
  // text although the notes become "második".
  delay_ends();
  EXPECT_EQ(repository_->load(file).metadata.notes, QStringLiteral("első"));
  answers_.questions = {false};
  EXPECT_FALSE(window.close());
  EXPECT_EQ(answers_.question_texts.join(u' ').count(QStringLiteral("A projekt mentett állapotban van.")), 1);

  // The next edit is closed on before its autosave; the delay ends while the question stands.
  edit_notes(QStringLiteral("második"));
  // Runs delay_ends while the closing question is open. If the close has stopped the autosave,
  // nothing happens; a timer left running would write "második" before the user has decided.
  answers_.while_unsaved = delay_ends;
  answers_.unsaved = {UnsavedChangesDecision::Cancel};
  EXPECT_FALSE(window.close());
  EXPECT_EQ(repository_->load(file).metadata.notes, QStringLiteral("első")) << "nothing was written while asking";
  // Staying keeps the crash safety: the autosave is due again.
  answers_.while_unsaved = nullptr;
  // Cancel must start the delay again, or the edit made before the question would stay out of the
  // file until the next change.
  ASSERT_TRUE(autosave->isActive());

  answers_.while_unsaved = delay_ends;
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  EXPECT_TRUE(window.close());
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 2);
  EXPECT_EQ(repository_->load(file).metadata.notes, QStringLiteral("első")) << "\"Mentés nélkül\" wrote the edit";
}

TEST_F(WorkflowTest, OpeningOneDemoTwiceGivesTwoWorkingCopies) {
  MainWindow& window = make_window();
  const DemoDescriptor& demo = DEMO_CATALOG.front();
  ASSERT_TRUE(window.project_workflow().demos().open(demo.key));
  const QString name = service_->project().metadata.display_name;
  const QDir demos(QDir(path(QStringLiteral("Projektek"))).filePath(QStringLiteral("Demók")));
  EXPECT_TRUE(QFileInfo::exists(demos.filePath(name + QStringLiteral(".zorvek"))));
  EXPECT_EQ(status(), QStringLiteral("Szerkeszthető demópéldány megnyitva · %1.zorvek").arg(name));

  // Unsaved changes make the decision argument matter: Cancel stops the opening, while Discard
  // lets it go on to the next free file name, here the one with (2) added.
  service_->mark_domain_changed();
  // A dirty project and the answer cancel: nothing is copied.
  EXPECT_FALSE(window.project_workflow().demos().open(demo.key, UnsavedChangesDecision::Cancel));
  EXPECT_FALSE(QFileInfo::exists(demos.filePath(name + QStringLiteral(" (2).zorvek"))));
  ASSERT_TRUE(window.project_workflow().demos().open(demo.key, UnsavedChangesDecision::Discard));
  EXPECT_TRUE(QFileInfo::exists(demos.filePath(name + QStringLiteral(" (2).zorvek"))));
  EXPECT_EQ(status(), QStringLiteral("Szerkeszthető demópéldány megnyitva · %1 (2).zorvek").arg(name));
  EXPECT_FALSE(window.project_workflow().demos().open(QStringLiteral("nincs_ilyen_demo")));
  // Neither the cancelled call nor the unknown key may leave a file behind, so just the two
  // successful copies remain.
  EXPECT_EQ(demos.entryList(QDir::Files).size(), 2);
}

TEST_F(WorkflowTest, ADemoWaitsForTheOpenProjectToBeSaved) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().new_project(rich_project()));
  answers_.files = {QString()};  // the save dialog is cancelled
  // Save needs a file name for a project that has no file. As the dialog gives none, the demo must
  // not open and the unsaved project stays in place.
  EXPECT_FALSE(window.project_workflow().demos().open(DEMO_CATALOG.front().key, UnsavedChangesDecision::Save));
  EXPECT_EQ(service_->project().metadata.id, rich_project().metadata.id);
  EXPECT_TRUE(service_->dirty());
  EXPECT_FALSE(QFileInfo::exists(QDir(path(QStringLiteral("Projektek"))).filePath(QStringLiteral("Demók"))));
}

TEST_F(WorkflowTest, LeavingFullScreenGivesTheNormalWindowBack) {
  MainWindow& window = make_window();
  // Full screen is entered from a maximized window, yet leaving it gives the normal state, not the
  // maximized one.
  window.showMaximized();
  window.commands().toggle_fullscreen();
  EXPECT_TRUE(window.isFullScreen());
  window.commands().toggle_fullscreen();
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_FALSE(window.isMaximized());
}

TEST_F(WorkflowTest, TheDemoChooserLeadsToADemoOrToANewProject) {
  MainWindow& window = make_window();
  // The first answer cancels the chooser, the second picks its new-project choice. choose()
  // returns false for the one and true for the other, which makes a project without copying a
  // demo.
  answers_.demos = {QString(), QStringLiteral("new")};
  EXPECT_FALSE(window.project_workflow().demos().choose());
  EXPECT_FALSE(window.host().has_active_project());
  EXPECT_TRUE(window.project_workflow().demos().choose());
  EXPECT_TRUE(window.host().has_active_project());
  EXPECT_FALSE(service_->is_file_backed());
  EXPECT_FALSE(QFileInfo::exists(QDir(path(QStringLiteral("Projektek"))).filePath(QStringLiteral("Demók"))));
}

TEST(DemoChooser, CardsStackBelowAThousandPixelPanelAndButtonsAcceptTheirChoice) {
  install_application_theme();
  QWidget host;
  // The two hosts fall on either side of the thousand-pixel limit: 1040 wide gives a panel narrow
  // enough to stack the cards, 1600 wide lets the panel reach its full 1180.
  host.resize(1040, 760);
  DemoProjectSelectorDialog narrow(&host);
  narrow.show();
  EXPECT_TRUE(narrow.stacked());
  EXPECT_LE(narrow.panel()->width(), 1180);
  EXPECT_LE(narrow.panel()->height(), 620);
  narrow.close();

  host.resize(1600, 900);
  DemoProjectSelectorDialog wide(&host);
  wide.show();
  EXPECT_FALSE(wide.stacked());
  EXPECT_EQ(wide.panel()->width(), 1180);
  save_screenshot(wide, QStringLiteral("demo_chooser"));
  // Index 1 is the second demo's button, expected to pick DEMO_CATALOG.at(1). With too few buttons
  // value(1) gives a null pointer, so the assertion fails instead of the test crashing.
  auto* open = wide.findChildren<QPushButton*>(QStringLiteral("ZorvekOpenDemoProjectButton")).value(1);
  ASSERT_NE(open, nullptr);
  open->click();
  EXPECT_EQ(wide.result(), QDialog::Accepted);
  EXPECT_EQ(wide.selected_demo_key(), DEMO_CATALOG.at(1).key);
  EXPECT_FALSE(wide.new_project_requested());

  DemoProjectSelectorDialog own(&host);
  // click() works although this dialog is not shown. Asking for a new project must leave no demo
  // key selected.
  own.findChild<QPushButton*>(QStringLiteral("ZorvekCreateNewProjectButton"))->click();
  EXPECT_TRUE(own.new_project_requested());
  EXPECT_FALSE(own.selected_demo_key());
}

// The demonstration chooser over a window that fills each screen.
TEST(DemoChooser, ReadableOnBothScreens) {
  install_application_theme();
  for (const QSize screen : SCREEN_SIZES) {
    QWidget host;
    host.resize(screen);
    DemoProjectSelectorDialog chooser(&host);
    chooser.show();
    save_screenshot(chooser, QStringLiteral("demo_chooser_%1").arg(screen.width()));
  }
}

// The window as a planner sees it on a 1366 × 768 and on a full HD screen: the start center,
// and with the largest demonstration school open every page the window leads to: the
// timetable editor and its full view, each section of the data center with the lesson-card
// manager among them, the import center, the relationships, the checks, the export and
// printing centers and the automatic planning page. Every text is whole, no buttons overlap
// and every column is as wide as what it shows.
TEST_F(WorkflowTest, PicturesOfThePagesOnBothScreens) {
  install_application_theme();
  MainWindow& window = make_window();
  window.show();
  // The short wait runs the event loop, so that the layouts catch up with the new size before the
  // page is checked.
  const auto fill_screen = [&window](QSize screen) {
    window.resize(screen);
    QTest::qWait(20);
  };
  check_page_at_screen_sizes(window, QStringLiteral("main_window_start_center"), fill_screen);
  ASSERT_TRUE(window.project_workflow().demos().open(DEMO_CATALOG.back().key));
  QTest::qWait(50);
  check_page_at_screen_sizes(window, QStringLiteral("main_window_largest_demo"), fill_screen);
  ASSERT_TRUE(window.page_navigator().show_overview());
  QTest::qWait(50);
  check_page_at_screen_sizes(window, QStringLiteral("main_window_largest_demo_full_view"), fill_screen);
  ASSERT_TRUE(window.host().show_editor());
  ASSERT_TRUE(window.host().show_lesson_card_manager());
  check_page_at_screen_sizes(window, QStringLiteral("main_window_lesson_card_manager"), fill_screen);
  window.host().show_automatic_planning(QStringLiteral("optimisation"));
  check_page_at_screen_sizes(window, QStringLiteral("main_window_automatic_planning"), fill_screen);
  ASSERT_TRUE(window.page_navigator().show_data_center());
  DataCenterPage* data = window.page_navigator().data_center();
  ASSERT_NE(data, nullptr);
  // The keys come from the page itself, so a section added there is checked without a change here.
  for (const QString& section : data->section_keys()) {
    ASSERT_TRUE(data->show_section(section)) << section.toStdString();
    check_page_at_screen_sizes(window, QStringLiteral("main_window_data_%1").arg(section), fill_screen);
  }
  // The entries are functions, not results, because each page must be shown only when its turn
  // comes. The output center appears twice, once plain and once opened with the print argument.
  const std::pair<QString, std::function<bool()>> pages[] = {
      {QStringLiteral("import_center"), [&window] { return window.page_navigator().show_import_center(); }},
      {QStringLiteral("relationships"), [&window] { return window.page_navigator().show_relationships(); }},
      {QStringLiteral("checks"), [&window] { return window.page_navigator().show_checks(); }},
      {QStringLiteral("export_center"), [&window] { return window.page_navigator().show_output_center(); }},
      {QStringLiteral("printing_center"),
       [&window] { return window.page_navigator().show_output_center(QStringLiteral("print")); }},
  };
  for (const auto& [name, show] : pages) {
    ASSERT_TRUE(show()) << name.toStdString();
    QTest::qWait(20);
    check_page_at_screen_sizes(window, QStringLiteral("main_window_%1").arg(name), fill_screen);
  }
}

// The header names the schedule profile on screen: whole on a full HD screen, and where a
// 1366 px window has no room for it, shortened with the whole name in the tooltip.
TEST_F(WorkflowTest, TheHeaderNamesTheWholeScheduleProfileOnAFullHdScreen) {
  install_application_theme();
  MainWindow& window = make_window();
  window.show();
  ASSERT_TRUE(window.project_workflow().demos().open(DEMO_CATALOG.back().key));
  // The test relies on the last demo using this profile; the tooltip assertion stops it early if
  // that no longer holds.
  const QString profile = QStringLiteral("Gimnáziumi csengetési rend");
  QToolButton* button = window.header()->profile_button;
  ASSERT_TRUE(button->toolTip().contains(profile)) << button->toolTip().toStdString();
  window.resize(1920, 1080);
  QTest::qWait(20);
  // The equal text rules out a shortened name, and a width no smaller than the size hint rules out
  // a clipped one.
  EXPECT_EQ(button->text(), profile);
  EXPECT_GE(button->width(), button->sizeHint().width());
  window.resize(1366, 768);
  QTest::qWait(20);
  EXPECT_TRUE(button->text() == profile || button->toolTip().contains(profile));
}

}  // namespace
}  // namespace zorvek::testing
