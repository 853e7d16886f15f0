// The control row in the main window: its choices reach the session, the editor page and the
// stored settings, and every jump of the window moves the row's selectors, so that the row
// always names what the editor shows.
#include "application/project/demo_catalog.h"
#include "domain/rule_records.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "tests/ui/timetable/memory_settings.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QDir>

namespace zorvek {
namespace {

// Operates the control row of the main window and follows each choice to the session's filters,
// the editor page and the stored settings. It then goes the other way and checks that jumps, new
// projects and filter changes made elsewhere move the selectors of the row. The helpers read the
// selectors by their item data, not by their visible labels. Projects are filled before the window
// opens, because the row offers what the opened project contains.
class ViewControlsHookup : public testing::EditorWindowTest {
 protected:
  ViewControls& row() { return *window->view_controls(); }
  QString row_view_type() { return row().view_type_combo->currentData().toString(); }
  QString row_entity() { return row().entity_combo->currentData().toString(); }
  // Selects an entry by its data value, as a user would through the list. A missing value fails
  // the test here, but the assertion only leaves this helper; the calling test runs on.
  void choose(ComboField* combo, const QString& value) {
    const int index = combo->findData(value);
    ASSERT_GE(index, 0) << value.toStdString();
    combo->setCurrentIndex(index);
  }
  TimetableEditorPage& page() { return *window->editor_page(); }
  // The teachers of a profile are those of its cards.
  void give_both_teachers_cards() {
    school.add_card("c1", {.teacher = "t1"});
    school.add_card("c2", {.teacher = "t2"});
  }
};

// The undo button of the drawer and the create button of the side panel are moved into the row, so
// their parent is the row's content. The side panel's own undo button has to be hidden, or undo
// would appear twice.
TEST_F(ViewControlsHookup, TheRowSitsAboveTheEditorAndHostsItsHistoryAndActions) {
  open_window();
  // isVisibleTo asks about visibility relative to the window, so the answer does not depend on the
  // window itself being on screen.
  ASSERT_TRUE(page().isVisibleTo(window.get()));
  EXPECT_TRUE(row().isVisibleTo(window.get()));
  EXPECT_EQ(page().drawer_panel()->undo_button->parentWidget(), row().content());
  EXPECT_EQ(page().panel()->create_button->parentWidget(), row().content());
  EXPECT_FALSE(page().panel()->undo_button->isVisibleTo(window.get()));
  window->page_navigator().show_start_center();
  EXPECT_FALSE(row().isVisibleTo(window.get()));
}

TEST_F(ViewControlsHookup, ChoicesInTheRowChangeTheViewTheSessionAndTheStoredSettings) {
  give_both_teachers_cards();
  open_window();
  EXPECT_EQ(row_view_type(), "class");
  EXPECT_EQ(row_entity(), "k1");

  // Changing the type alone already picks the first teacher, t1, and clears the class filter, so
  // the two filters do not narrow the grid together.
  choose(row().view_type_combo, "teacher");
  EXPECT_EQ(session().grid().view().filters.teacher_id, "t1");
  EXPECT_EQ(session().grid().view().filters.class_id, QString());
  choose(row().entity_combo, "t2");
  EXPECT_EQ(session().grid().view().filters.teacher_id, "t2");
  EXPECT_FALSE(page().shows_full_view());
  EXPECT_EQ(row_entity(), "t2");

  // The full view of teachers clears the filter, and later session changes keep it.
  choose(row().view_type_combo, "all_teachers");
  EXPECT_TRUE(page().shows_full_view());
  EXPECT_EQ(page().aggregate_model()->mode(), "all_teachers");
  EXPECT_EQ(session().grid().view().filters.teacher_id, QString());
  // Empty filters are all the session holds during a full view. The change signal is sent by hand
  // to show that a refresh does not mistake them for another view and drop the teachers' full
  // view.
  session().grid().set_view_filters({}, {}, {}, {}, {});
  emit session().events().changed();
  EXPECT_TRUE(page().shows_full_view());
  EXPECT_EQ(row_view_type(), "all_teachers");

  choose(row().colour_selector(), "subject");
  EXPECT_EQ(window->timetable_editor().view_state().color_basis(), "subject");
  EXPECT_EQ(settings->values.value("timetable/colorBasis").toString(), "subject");

  // The day-by-class layout belongs to the classes' full view: the row moves there.
  EXPECT_TRUE(window->timetable_editor().view_state().change_full_view_layout("day_class"));
  // The same view has two names: the row calls it "summary", the aggregate model "all_classes".
  EXPECT_EQ(row_view_type(), "summary");
  EXPECT_EQ(row().full_view_layout(), "day_class");
  EXPECT_EQ(page().aggregate_model()->mode(), "all_classes");
  EXPECT_EQ(settings->values.value("timetable/fullViewLayout").toString(), "day_class");
}

// The two jumps end on different teachers, t2 and then t1, so the second cannot pass on a selector
// left over from the first.
TEST_F(ViewControlsHookup, JumpsMoveTheRowsSelectors) {
  give_both_teachers_cards();
  open_window();
  choose(row().view_type_combo, "all_teachers");
  ASSERT_TRUE(window->timetable_editor().full_view_placement().open_aggregate_entity("t2"));
  EXPECT_EQ(row_view_type(), "teacher");
  EXPECT_EQ(row_entity(), "t2");
  EXPECT_EQ(session().grid().view().filters.teacher_id, "t2");
  EXPECT_FALSE(page().shows_full_view());

  CheckIssue issue;
  issue.affected_ids = {"t1"};
  ASSERT_TRUE(window->timetable_editor().show_issue_teacher_timetable(issue));
  EXPECT_EQ(row_view_type(), "teacher");
  EXPECT_EQ(row_entity(), "t1");
  EXPECT_EQ(session().grid().view().filters.teacher_id, "t1");
}

// The ids and the names are set against each other: k0 is 10.A and k1 is 9.A. Sorting by id or by
// plain text would put k0 first; only an order that compares the grades as numbers, 9 before 10,
// gives k1.
TEST_F(ViewControlsHookup, ANewProjectsRowShowsItsFirstClass) {
  school.add_class("k0");
  school.project.classes.mutable_at("k0").name = "10.A";
  school.project.classes.mutable_at("k1").name = "9.A";
  open_window();
  ProjectAggregate fresh = session().commands().project();
  // A new id makes the copy a different project from the one that is open, while its classes stay
  // the same.
  fresh.metadata.id = "fresh";
  ASSERT_TRUE(window->project_workflow().new_project(fresh));
  EXPECT_EQ(row_view_type(), "class");
  EXPECT_EQ(row_entity(), "k1");
  EXPECT_EQ(session().grid().view().filters.class_id, "k1");
}

TEST_F(ViewControlsHookup, TheEditorPageWithTheRowOnTheLargestDemonstrationSchool) {
  const QString folder = testing::built_demo_folder();
  ASSERT_FALSE(folder.isEmpty()) << "the build writes demo-projects beside the program";
  const DemoDescriptor& demo = DEMO_CATALOG.back();
  open_window_on(SQLiteProjectRepository().load(QDir(folder).absoluteFilePath(demo.filename)));
  window->resize(1600, 960);
  window->show();
  // Applied by hand after each resize, so that the check does not wait for the window to react by
  // itself.
  window->apply_responsive_mode();
  // Opened from its file the school would show its first class; the service here has no file.
  const QString first_class = row_entity();
  ASSERT_FALSE(first_class.isEmpty());
  // The filter is set in the session and not in the row, so the row has to follow it and still
  // name the same class.
  session().grid().set_view_filters(first_class, {}, {}, {}, {});
  EXPECT_EQ(row_entity(), first_class);
  EXPECT_TRUE(row().isVisible());
  EXPECT_FALSE(row().is_condensed());
  testing::save_screenshot(*window, QStringLiteral("editor_page_with_control_row"));
  window->resize(1200, 900);
  window->apply_responsive_mode();
  // The row is full at 1600 by 960 and condensed at 1200 by 900, so the switch must lie between
  // these sizes.
  EXPECT_TRUE(row().is_condensed());
}

}  // namespace
}  // namespace zorvek
