// A step over the whole timetable holds the window for most of a second on a large school:
// clearing it, undoing that and doing it again say so on the status line, with the wait
// cursor, painted before the step changes the project; once done, the pointer is as before
// and the status line names the step taken. Each step is a click on the row's own buttons or the window's keys.
#include "application/planning/services/batch_plan_currency.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/shell/page_navigator.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/segmented_control.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <optional>

namespace zorvek::testing {
namespace {

// What the window showed when the step reached the project: the cursor, the texts the status
// line had been painted with by then, and whether the button that started the step was off.
struct BusyWhileChanging {
  bool changed = false;
  std::optional<Qt::CursorShape> cursor;
  QStringList painted;
  bool button_off = false;
};

class StatusPaints : public QObject {
 public:
  explicit StatusPaints(QStatusBar& bar) : bar_(bar) { bar_.installEventFilter(this); }
  ~StatusPaints() override { bar_.removeEventFilter(this); }
  StatusPaints(const StatusPaints&) = delete;
  StatusPaints& operator=(const StatusPaints&) = delete;
  // The texts the status line was painted with, in order.
  QStringList painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted.append(bar_.currentMessage());
    return false;
  }

 private:
  QStatusBar& bar_;
};

class BusyStepsTest : public EditorWindowTest {
 protected:
  // Four classes with a full week each: 120 placed cards, a step as large as a plan.
  void fill_the_week() {
    for (const char* id : {"k2", "k3", "k4"}) school.add_class(id);
    for (const char* id : {"t3", "t4"}) put(school.project.teachers, Teacher{.id = id, .name = QString(id).toUpper()});
    const QStringList classes{"k1", "k2", "k3", "k4"};
    const QStringList teachers{"t1", "t2", "t3", "t4"};
    for (int group = 0; group < classes.size(); ++group) {
      for (int day = 1; day <= 5; ++day) {
        for (int lesson = 1; lesson <= 6; ++lesson) {
          const QString id = QStringLiteral("%1-%2-%3").arg(classes[group]).arg(day).arg(lesson);
          school.add_card(id, {.teacher = teachers[group], .class_id = classes[group]});
          school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
        }
      }
    }
  }

  // Takes the step and reads the window at the moment the step changes the project.
  BusyWhileChanging watch(const std::function<void()>& step, const QWidget* button = nullptr) {
    BusyWhileChanging seen;
    StatusPaints paints(*window->statusBar());
    QUndoStack& history = session().commands().undo_stack();
    const QMetaObject::Connection watch = QObject::connect(&history, &QUndoStack::indexChanged, [&] {
      if (seen.changed) return;
      seen.changed = true;
      if (const QCursor* cursor = QGuiApplication::overrideCursor()) seen.cursor = cursor->shape();
      seen.painted = paints.painted;
      seen.button_off = button != nullptr && !button->isEnabled();
    });
    step();
    QObject::disconnect(watch);
    return seen;
  }

  void click_row_action(QAbstractButton* action) {
    if (action->isVisible()) {
      QTest::mouseClick(action, Qt::LeftButton);
      return;
    }
    // A narrow row keeps the action in its overflow menu.
    ViewControls& row = *window->view_controls();
    QMenu* menu = row.row_actions().overflow_menu();
    const QString name = action->accessibleName();
    QTimer::singleShot(50, menu, [menu, name] {
      for (QAction* entry : menu->actions()) {
        if (entry->text() == name) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
          return;
        }
      }
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(row.row_actions().overflow_button(), Qt::LeftButton);
  }
};

TEST_F(BusyStepsTest, ClearingTheWholeTimetableUndoingAndRedoingItShowTheBusyStateFirst) {
  fill_the_week();
  open_window();
  window->resize(1600, 960);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const int placed = static_cast<int>(session().commands().project().placements.size());
  ASSERT_EQ(placed, 120);
  ViewControls& row = *window->view_controls();
  QTest::mouseClick(row.scope_selector()->button(QStringLiteral("all")), Qt::LeftButton);
  decisions.answers = {QStringLiteral("%1 óra visszahelyezése").arg(placed)};

  const BusyWhileChanging cleared = watch([&] { click_row_action(row.row_actions().clear_button()); });
  ASSERT_TRUE(cleared.changed) << status().toStdString();
  ASSERT_TRUE(session().commands().project().placements.empty());
  const QString step = session().commands().undo_stack().undoText();
  EXPECT_TRUE(cleared.painted.contains(QStringLiteral("%1 folyamatban…").arg(step)))
      << cleared.painted.join(u'|').toStdString();
  EXPECT_EQ(cleared.cursor, Qt::WaitCursor);

  LessonCardPanel& history_buttons = *window->editor_page()->drawer_panel();
  struct Case {
    const char* way;
    std::function<void()> take;
    QString busy;
    QString done;
    int placed_after;
  };
  const QList<Case> cases{
      {"Ctrl+Z", [&] { QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); },
       QStringLiteral("Visszavonás folyamatban: %1…").arg(step), QStringLiteral("Visszavonva: %1").arg(step), placed},
      {"Ctrl+Y", [&] { QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier); },
       QStringLiteral("Ismétlés folyamatban: %1…").arg(step), QStringLiteral("Megismételve: %1").arg(step), 0},
      {"the undo button", [&] { QTest::mouseClick(history_buttons.undo_button, Qt::LeftButton); },
       QStringLiteral("Visszavonás folyamatban: %1…").arg(step), QStringLiteral("Visszavonva: %1").arg(step), placed},
      {"the redo button", [&] { QTest::mouseClick(history_buttons.redo_button, Qt::LeftButton); },
       QStringLiteral("Ismétlés folyamatban: %1…").arg(step), QStringLiteral("Megismételve: %1").arg(step), 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.way);
    // The keys and clicks come as the planner's would, once the step before has ended on the
    // screen and offers the next one: on a busy machine that comes a moment after the change,
    // and a key before it meets a step still under way.
    QAbstractButton* offered = test.placed_after == 0 ? history_buttons.redo_button : history_buttons.undo_button;
    QTRY_VERIFY(offered->isEnabled());
    QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    // A window manager hands the activation back to the window when a menu closes; the offscreen
    // platform may leave it on the closed menu, where no shortcut of the window works.
    QTRY_VERIFY([&] {
      window->activateWindow();
      return QGuiApplication::focusWindow() == window->windowHandle();
    }());
    const BusyWhileChanging seen = watch(test.take);
    ASSERT_TRUE(seen.changed) << status().toStdString();
    EXPECT_TRUE(seen.painted.contains(test.busy))
        << "the busy text is on the screen before the step runs: " << seen.painted.join(u'|').toStdString();
    EXPECT_EQ(seen.cursor, Qt::WaitCursor);
    EXPECT_EQ(static_cast<int>(session().commands().project().placements.size()), test.placed_after);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(status(), test.done);
  }
}

// A step of one card is over before anyone would wonder; its history holds the whole
// timetable on both sides all the same. Its undo paints no busy text and keeps the pointer.
TEST_F(BusyStepsTest, UndoingTheClearOfOneCardInAFullWeekShowsNoBusyState) {
  fill_the_week();
  open_window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_EQ(session().manual_placement().clear_placements({QStringLiteral("k1-1-1")}), 1);
  const BusyWhileChanging seen = watch([&] { QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); });
  ASSERT_TRUE(seen.changed) << status().toStdString();
  EXPECT_FALSE(seen.painted.join(u'|').contains(QStringLiteral("folyamatban"))) << seen.painted.join(u'|').toStdString();
  EXPECT_EQ(seen.cursor, std::nullopt);
  EXPECT_EQ(session().commands().project().placements.size(), 120U);
}

// The planning page's "Terv alkalmazása" on the session's own plan for the waiting cards, as a
// finished run leaves it: the window's status line, where clearing and undo say what they do,
// says it too, with the button off and the pointer waiting, before the plan reaches the project.
TEST_F(BusyStepsTest, ApplyingAPlanShowsTheBusyStateOnTheWindowBeforeThePlanArrives) {
  fill_the_week();
  open_window();
  window->resize(1600, 960);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_EQ(session().manual_placement().clear_placements(
                {QStringLiteral("k1-1-1"), QStringLiteral("k2-1-1"), QStringLiteral("k3-1-1")}),
            3);
  click_row_action(window->editor_page()->panel()->batch_plan_button);
  auto* page =
      qobject_cast<AutomaticPlanningWorkspace*>(window->page_navigator().page(MainWindow::AutomaticPlanningIndex));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isVisible());
  PlanningResultsView& results = page->results_view();
  BatchPlacementPlan plan = session().batch_plans().build_batch_placement_plan(QStringLiteral("project"));
  ASSERT_EQ(plan.items.size(), 3U);
  plan.resolved_scope = page->settings_panel().snapshot()->scope;
  results.stored.feasibility_result = FeasibilityResult{.status = FeasibilityStatus::Feasible,
                                                        .snapshot_fingerprint = plan.snapshot_fingerprint,
                                                        .scope = page->settings_panel().snapshot()->scope,
                                                        .witness_plan = plan};
  results.stored.placement_plan = plan;
  results.refresh_result_view();
  ASSERT_TRUE(results.apply_button->isVisible());
  ASSERT_TRUE(results.apply_button->isEnabled());

  const BusyWhileChanging seen =
      watch([&] { QTest::mouseClick(results.apply_button, Qt::LeftButton); }, results.apply_button);
  ASSERT_TRUE(seen.changed) << status().toStdString();
  EXPECT_TRUE(seen.painted.contains(QStringLiteral("A terv alkalmazása folyamatban…")))
      << seen.painted.join(u'|').toStdString();
  EXPECT_TRUE(seen.button_off);
  EXPECT_EQ(seen.cursor, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(session().commands().project().placements.size(), 120U);
  EXPECT_TRUE(status().startsWith(QStringLiteral("A terv alkalmazása sikerült"))) << status().toStdString();
}

}  // namespace
}  // namespace zorvek::testing
