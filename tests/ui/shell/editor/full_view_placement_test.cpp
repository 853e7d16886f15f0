// Placing a card by a drop in the full view through the main window: the drop asks the same
// decision as the same drop on the week grid.
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "editing_session/timetable_model.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"


namespace zorvek {
namespace {

using testing::cell;
using testing::drop_at;

class FullViewPlacement : public testing::EditorWindowTest {
 protected:
  TimetableEditorPage& page() { return *window->editor_page(); }

  // The full view's cell that holds the card.
  QModelIndex full_view_cell_of(const QString& lesson_id) {
    AggregateTimetableModel& model = *page().aggregate_model();
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        if (model.lesson_ids(model.index(row, column)).contains(lesson_id)) return model.index(row, column);
      }
    }
    return {};
  }
};

// Moving a placed card onto a cell whose card it collides with: the week grid asks the
// placement decision, and so does the full view; declining leaves both cards where they were.
TEST_F(FullViewPlacement, ADropOnAnOccupiedCellAsksTheSameDecisionAsOnTheWeekGrid) {
  school.add_card("a", {});
  school.add_card("b", {.subject = "art"});
  school.place("a", "d1", "l2");
  school.place("b", "d2", "l2");
  open_window();

  TimetableView& grid = *page().view();
  decisions.answers = {"Mégse"};
  drop_at(grid, "a", grid.visualRect(page().grid_model()->index(2, 1)).center());
  const QStringList grid_titles = decisions.titles;
  const std::vector<QStringList> grid_buttons = decisions.buttons;
  ASSERT_FALSE(grid_titles.isEmpty()) << "the week grid asks before placing onto a collision";
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 0));

  decisions.titles.clear();
  decisions.buttons.clear();
  decisions.answers = {"Mégse"};
  ASSERT_TRUE(window->timetable_editor().open_full_timetable_view());
  AggregateTimetableView& full_view = *page().aggregate_view();
  const QModelIndex occupied = full_view_cell_of("b");
  ASSERT_TRUE(occupied.isValid());
  drop_at(full_view, "a", full_view.visualRect(occupied).center());
  EXPECT_EQ(decisions.titles, grid_titles);
  EXPECT_EQ(decisions.buttons, grid_buttons);
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 0));
  EXPECT_EQ(session().grid().location_of("b"), cell(2, 1));
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
}

}  // namespace
}  // namespace zorvek
