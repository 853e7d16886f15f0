// The timetable editor's controller on its own: a fake host stands in for the window, so the
// editor's requests, its status lines and its ways to other pages are seen directly.
#include "ui/timetable/timetable_editor_controller.h"

#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/timetable/memory_settings.h"
#include "ui/timetable/decision_box.h"
#include "ui/timetable/editor_decision_provider.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/combo_fields.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zorvek {
namespace {

using testing::cell;
using testing::MemorySettings;
using testing::SessionSchool;

// Records what the editor asked of the window; a page request succeeds.
class FakeHost final : public TimetableEditorHost {
 public:
  QWidget* dialog_parent() override { return &parent; }
  bool interactive_prompts() const override { return prompts; }
  bool has_active_project() const override { return true; }
  bool project_is_file_backed() const override { return false; }
  void show_status(const QString& text, int) override { statuses.append(text); }
  void show_error(const QString& title, std::exception_ptr) override { errors.append(title); }
  void info_notice(const QString& title, const QString& text) override { notices.append(title + QStringLiteral(": ") + text); }
  // Refuses every question and leaves its title in notices, so a test can still see that something
  // was asked.
  bool ask(const WindowQuestion& question) override {
    notices.append(question.title);
    return false;
  }
  void notify(QMessageBox::Icon, const QString& title, const QString& text) override {
    notices.append(title + QStringLiteral(": ") + text);
  }
  void record_notice(const QString& text) override { notices.append(text); }
  // Whatever the body throws ends as an entry in errors and the test runs on, so a test that must
  // not miss a failure has to check errors itself, as the first one does.
  void guarded(const QString& title, const std::function<void()>& body) override {
    try {
      body();
    } catch (...) {
      show_error(title, std::current_exception());
    }
  }
  bool show_editor() override { return record(QStringLiteral("editor")); }
  bool change_view_profile(const QString& profile_id) override { return record(QStringLiteral("profile ") + profile_id); }
  bool show_checks() override { return record(QStringLiteral("checks")); }
  bool show_data_center() override { return record(QStringLiteral("data center")); }
  bool show_groups_for_class(const QString& class_id) override { return record(QStringLiteral("groups of ") + class_id); }
  bool show_relationships() override { return record(QStringLiteral("relationships")); }
  void show_automatic_planning(const QString& mode) override { record(QStringLiteral("planning ") + mode); }
  const LessonCommandDialogs& lesson_command_dialogs() const override { return dialogs; }

  // Appends in call order, so a test can compare the entire list and notice a missing, doubled or
  // extra request. The true tells the caller that the other page opened.
  bool record(const QString& request) {
    requests.append(request);
    return true;
  }

  QWidget parent;
  bool prompts = false;
  LessonCommandDialogs dialogs{};
  QStringList statuses, errors, notices, requests;
};

// The member order matters, because destruction runs backwards: the controller, which was given
// raw pointers to the page and the controls, goes before both, and the fixture with its session
// goes last.
class EditorController : public ::testing::Test {
 protected:
  // Cards, periods and decisions have to be set before this call, since the session opens on the
  // school as it then is and the decisions are handed over here. Call it once per test: a second
  // call would destroy the page while the earlier controller, which was given a pointer to it,
  // still lives.
  TimetableEditorController& build() {
    fixture.open();
    page = std::make_unique<TimetableEditorPage>(*fixture.session, settings);
    controls = std::make_unique<ViewControls>(&settings);
    // The fixed size and the show give the grid a layout; the tests click at rectangles taken from
    // it.
    page->resize(1400, 800);
    page->show();
    EditingSession& open_session = *fixture.session;
    controller = std::make_unique<TimetableEditorController>(
        host,
        TimetableEditorParts{.events = open_session.events(),
                             .commands = open_session.commands(),
                             .grid = open_session.grid(),
                             .previews = open_session.previews(),
                             .placement = open_session.manual_placement(),
                             .cards = open_session.card_edits()},
        settings, page.get(), controls.get(), TimetableEditorOptions{.decisions = decisions, .motion_enabled = false});
    QCoreApplication::processEvents();
    return *controller;
  }
  EditingSession& session() { return *fixture.session; }

  SessionSchool fixture;
  MemorySettings settings;
  FakeHost host;
  std::optional<EditorDecisionProvider> decisions;
  std::unique_ptr<TimetableEditorPage> page;
  std::unique_ptr<ViewControls> controls;
  std::unique_ptr<TimetableEditorController> controller;
};

TEST_F(EditorController, AShelfCardClickedIntoACellIsPlacedAndTheHostShowsTheStatus) {
  fixture.school.add_card("a", {});
  build();
  // The click below places a card only if one is chosen on the shelf, so a failed choice ends the
  // test here.
  ASSERT_TRUE(page->panel()->select_lesson(QString("a")));
  TimetableView& view = *page->view();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(2, 3)).center());
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 3));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  ASSERT_FALSE(host.statuses.isEmpty());
  EXPECT_EQ(host.statuses.back(), "Az órakártya elhelyezve.");
  EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(EditorController, ARefusedPlacementShowsWhyInTheBannerWithoutAWindow) {
  fixture.school.add_card("a", {});
  build();
  // No target cell has been chosen before this call, so it returns false, the card stays on the
  // shelf and the reason arrives as a status line.
  EXPECT_FALSE(controller->panel_placement().place_selected_panel_card("a"));
  EXPECT_TRUE(session().grid().unplaced().contains("a"));
  EXPECT_EQ(host.statuses.back(), "Az órakártya nem helyezhető ide. Válassz tanítási célcellát az órarendben.");
}

TEST_F(EditorController, TheWaysToOtherPagesGoThroughTheHost) {
  fixture.school.add_card("a", {});
  build();
  EXPECT_TRUE(controller->panel_placement().show_batch_placement_plan());
  EXPECT_TRUE(controller->show_site_travel_times());
  controller->open_automatic_planning_target(QStringLiteral("rule"), QStringLiteral("r1"));
  // The comparison covers order and count, so a stray request fails it too. A target of kind
  // "rule" leads to the relationships page, not to planning.
  EXPECT_EQ(host.requests, (QStringList{"planning placement", "data center", "relationships"}));
}

// The grid shows one calendar week; choosing the second half-year in the row must show a
// week of it, or every card of that half-year stays hidden.
TEST_F(EditorController, ChoosingTheSecondHalfYearShowsAWeekOfItWithItsCards) {
  TeachingPeriod& first = fixture.school.project.teaching_periods.mutable_at("year");
  first.name = "I. félév";
  first.end_date = "2026-01-23";
  testing::put(fixture.school.project.teaching_periods,
               TeachingPeriod{.id = "second", .name = "II. félév", .schedule_profile_id = "p", .short_name = "II",
                              .start_date = "2026-01-24", .end_date = "2026-06-19", .sort_order = 1});
  fixture.school.add_card("a", {});
  fixture.school.place("a", "d1", "l2");
  build();
  // build() shows the page but not this row, and the check of isVisible() below needs it shown.
  controls->show();
  ComboField* periods = controls->period_selector();
  ASSERT_TRUE(periods->isVisible());
  ASSERT_EQ(periods->currentText(), "I. félév");
  ASSERT_TRUE(session().grid().card_is_visible("a", false));

  periods->setFocus();
  QTest::keyClick(periods, Qt::Key_Down);

  EXPECT_EQ(session().grid().view().teaching_period_id, "second");
  // 24 January 2026 is a Saturday, and the Monday of its week, the 19th, still lies in the first
  // half-year. The week shown therefore starts on the next Monday, the 26th, inside the chosen
  // period.
  EXPECT_EQ(session().grid().view().week_start, QDate(2026, 1, 26));
  EXPECT_TRUE(session().grid().card_is_visible("a", false));
  // A placement names a day and a lesson, not a date, so the same card shows in both half-years.
  // Day d1 is column 0, and lesson l2 is row 2 because the break takes row 1.
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 0));
}

// The window's Ctrl+Z and Ctrl+Y are the undo stack's own actions; the status bar then names
// the step taken back or done again, and a new step after an undo is no redo.
TEST_F(EditorController, CtrlZAndCtrlYNameTheStepTheyTookBackOrDidAgain) {
  fixture.school.add_card("a", {});
  build();
  QAction* undo = session().commands().undo_stack().createUndoAction(page.get());
  undo->setShortcut(QKeySequence::Undo);
  // The shortcut responds because the action is added to the page; being its parent would not be
  // enough.
  page->addAction(undo);
  QAction* redo = session().commands().undo_stack().createRedoAction(page.get());
  // Written out because QKeySequence::Redo is not Ctrl+Y on every platform, and the test presses
  // exactly these keys.
  redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
  page->addAction(redo);
  ASSERT_TRUE(page->panel()->select_lesson(QString("a")));
  TimetableView& view = *page->view();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(2, 3)).center());
  ASSERT_EQ(session().grid().location_of("a"), cell(2, 3));
  // The placement is the stack's first command, so index 0 gives the text that both status lines
  // must repeat after their prefix.
  const QString step = session().commands().undo_stack().text(0);
  ASSERT_FALSE(step.isEmpty());

  // A shortcut of this kind fires only in the active window, so the test waits for activation
  // before it sends keys; otherwise Ctrl+Z would reach no undo action.
  page->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);

  EXPECT_TRUE(session().grid().unplaced().contains("a"));
  ASSERT_FALSE(host.statuses.isEmpty());
  EXPECT_EQ(host.statuses.back(), QStringLiteral("Visszavonva: ") + step);
  QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 3));
  EXPECT_EQ(host.statuses.back(), QStringLiteral("Megismételve: ") + step);

  // The undo takes the stack's index from 1 to 0, and the new placement takes it back to 1,
  // exactly as a redo would. The index alone can't tell the two apart, which is what this last
  // part checks.
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(page->panel()->select_lesson(QString("a")));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(2, 3)).center());
  ASSERT_EQ(session().grid().location_of("a"), cell(2, 3));
  // Starts at the last undo message, because the list also holds the rightful redo message from
  // the step before it.
  for (const QString& status : host.statuses.mid(host.statuses.lastIndexOf(QStringLiteral("Visszavonva: ") + step))) {
    EXPECT_FALSE(status.startsWith(QStringLiteral("Megismételve"))) << status.toStdString();
  }
}

// Two split groups of one class in the same slot: the box that asks says what is missing and
// leads to the groups, where the two are linked as parallel.
TEST_F(EditorController, ASecondGroupOfTheClassInTheSlotLeadsToLinkingTheGroups) {
  fixture.school.add_group("g1", "K1 angol 1");
  fixture.school.add_group("g2", "K1 angol 2");
  // Neither card names a class, so both get the same default one and differ in their groups, which
  // are not linked.
  fixture.school.add_card("a", {.group = QString("g1")});
  fixture.school.place("a", "d4", "l2");
  fixture.school.add_card("b", {.teacher = "t2", .subject = "art", .group = QString("g2")});
  host.prompts = true;
  QStringList buttons;
  QString details;
  // Stands in for the user: it notes what the box shows and returns the button to press, so no
  // modal box blocks the test. It writes to locals of this test by reference, and must therefore
  // not run after the test body ends, though the controller lives on until the fixture is
  // destroyed.
  decisions = EditorDecisionProvider{.ask = [&](ZorvekMessageBox& box) -> QAbstractButton* {
                                       auto& decision = dynamic_cast<DecisionBox&>(box);
                                       buttons = decision.button_texts();
                                       details = box.detailedText();
                                       return decision.button_of(QStringLiteral("link_groups"));
                                     },
                                     .open = [](ZorvekMessageBox&) {}};
  build();
  ASSERT_EQ(session().grid().location_of("a"), cell(2, 3));
  ASSERT_TRUE(page->panel()->select_lesson(QString("b")));
  // To the occupied cell with the keys: a click on a card there would pick that card up.
  TimetableView& view = *page->view();
  view.setFocus();
  view.setCurrentIndex(view.model()->index(2, 2));
  QTest::keyClick(&view, Qt::Key_Right);
  ASSERT_EQ(view.currentIndex(), view.model()->index(2, 3));
  QTest::keyClick(&view, Qt::Key_Return);
  QCoreApplication::processEvents();

  EXPECT_TRUE(buttons.contains("Párhuzamos csoportok beállítása")) << buttons.join(", ").toStdString();
  EXPECT_TRUE(details.contains("nincsenek párhuzamos csoportként összekapcsolva")) << details.toStdString();
  EXPECT_TRUE(details.contains("Adatok › Csoportok")) << details.toStdString();
  EXPECT_TRUE(session().grid().unplaced().contains("b"));
  // The groups of the card's class, where "Összekapcsolás" is; not the data center's first tab.
  EXPECT_EQ(host.requests, QStringList{"groups of " + fixture.school.project.groups.at("g2").class_id});
  ASSERT_FALSE(host.statuses.isEmpty());
  EXPECT_TRUE(host.statuses.back().startsWith("Csoportok · ")) << host.statuses.back().toStdString();
}

}  // namespace
}  // namespace zorvek
