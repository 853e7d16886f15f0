// The availability grid: its words and colours per state, and the edits of the owner's set.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/rules/availability_matrix.h"
#include "ui_system/tokens.h"

#include <QKeyEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Two days as columns and three periods as rows. A key is the weekday and the period id, so the
// editable key {1, "2"} is row 1, column 0, and the locked key {2, "1"} is row 0, column 1.
struct Grid {
  Grid() {
    for (int key = 1; key <= 2; ++key) days.push_back(TeachingDay{.id = QString::number(key), .weekday_key = key});
    // The first day keeps an empty name, so its header has to come from its weekday key.
    days[1].name = "K";
    for (const char* id : {"1", "2", "3"}) {
      periods.push_back(BellPeriod{.id = id, .slot_type = "lesson", .label = QString(id) + ". óra",
                                   .start_time = "08:00", .end_time = "08:45"});
    }
    matrix.set_matrix(days, periods, editable, locked);
  }
  QString text(int row, int column) const { return matrix.item(row, column)->text(); }

  std::vector<TeachingDay> days;
  std::vector<BellPeriod> periods;
  // The matrix edits this set in place, so the set must outlive it. Declared earlier, it is
  // destroyed later.
  AvailabilityKeySet editable{{1, "2"}};
  AvailabilityKeySet locked{{2, "1"}};
  AvailabilityMatrix matrix;
};

TEST(AvailabilityMatrix, CellsShowTheirStateInWordsColoursAndAccessibleText) {
  Grid grid;
  EXPECT_EQ(grid.matrix.objectName(), "TeacherAvailabilityMatrix");
  EXPECT_EQ(grid.matrix.horizontalHeaderItem(0)->text(), "Hétfő") << "an empty day name falls back";
  EXPECT_EQ(grid.matrix.horizontalHeaderItem(1)->text(), "K");
  EXPECT_EQ(grid.matrix.verticalHeaderItem(0)->text(), "1. óra\n08:00–08:45");
  EXPECT_EQ(grid.text(0, 0), "Elérhető");
  EXPECT_EQ(grid.text(1, 0), "Nem tanítható");
  EXPECT_EQ(grid.text(0, 1), "Közös tiltás");
  EXPECT_EQ(grid.matrix.item(1, 0)->background().color(), QColor(QString(COLORS.danger_surface)));
  EXPECT_EQ(grid.matrix.item(0, 1)->toolTip(),
            "Ezt az időpontot közös szabály tiltja. A Kapcsolatok oldalon módosítható.");
  EXPECT_EQ(grid.matrix.item(0, 0)->data(Qt::AccessibleTextRole).toString(),
            "Hétfő, 1. óra, 08:00 és 08:45 között: elérhető");
  // set_matrix makes the first cell current without a call from the test.
  EXPECT_EQ(grid.matrix.currentRow(), 0);
  // The current cell (0, 0) is available, so the selection colour is that state's surface.
  EXPECT_EQ(grid.matrix.palette().brush(QPalette::Highlight).color(), QColor(QString(COLORS.success_surface)))
      << "a selected cell keeps its state's colours";

  // The same days and sets with other words: the terminology changes the texts, not the states.
  AvailabilityMatrix rooms(ROOM_AVAILABILITY_TERMINOLOGY);
  rooms.set_matrix(grid.days, grid.periods, grid.editable, grid.locked);
  EXPECT_EQ(rooms.item(1, 0)->text(), "Nem használható");
  EXPECT_EQ(rooms.item(0, 1)->data(Qt::AccessibleTextRole).toString(),
            "K, 1. óra, 08:00 és 08:45 között: közös szabály miatt nem használható");
}

TEST(AvailabilityMatrix, ClicksAndKeysFlipOwnCellsButNeverLockedOnes) {
  Grid grid;
  grid.matrix.toggle_cell(0, 0);
  EXPECT_TRUE(grid.editable.contains({1, "1"})) << "the owner's own set is edited in place";
  grid.matrix.toggle_cell(0, 1);
  EXPECT_FALSE(grid.editable.contains({2, "1"}));
  EXPECT_EQ(grid.text(0, 1), "Közös tiltás");
  // Row 2, column 0 is the key {1, "3"}, which the two key presses below add and then remove.
  grid.matrix.setCurrentCell(2, 0);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  // sendEvent handles the event before it returns, so the set can be checked at once and the event
  // can live on the stack.
  QApplication::sendEvent(&grid.matrix, &space);
  EXPECT_TRUE(grid.editable.contains({1, "3"}));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&grid.matrix, &enter);
  EXPECT_FALSE(grid.editable.contains({1, "3"}));
  EXPECT_EQ(grid.locked, (AvailabilityKeySet{{2, "1"}})) << "the locked set is never changed";
}

TEST(AvailabilityMatrix, WholeDaysAndClearingSkipLockedCells) {
  Grid grid;
  // Written straight into the set the matrix works on. The cell stays shown as locked, because the
  // shared rule wins over the owner's own key.
  grid.editable.insert({2, "1"});  // also under the shared rule
  // Column 1 makes day 2 current; the whole-day call takes its day from the current cell.
  grid.matrix.setCurrentCell(0, 1);
  // Adds {2, "2"} and {2, "3"}, and passes over the locked first period.
  grid.matrix.set_current_day_unavailable(true);
  EXPECT_EQ(grid.text(1, 1), "Nem tanítható");
  EXPECT_EQ(grid.text(0, 1), "Közös tiltás");
  grid.matrix.toggle_cell(2, 1);
  EXPECT_EQ(grid.text(2, 1), "Elérhető") << "one cell of a blocked day is freed alone";
  EXPECT_EQ(grid.text(1, 1), "Nem tanítható");
  // Removes {2, "2"}, the key still set after the toggle above. {2, "1"} was put in by the test
  // and stays because its cell is locked.
  grid.matrix.set_current_day_unavailable(false);
  EXPECT_TRUE(grid.editable.contains({2, "1"})) << "freeing a day leaves locked keys alone";
  // Unlike freeing a day, this takes out the hidden {2, "1"} as well, so no key is left under the
  // shared rule.
  grid.matrix.clear_editable();
  EXPECT_TRUE(grid.editable.empty()) << "clearing empties even keys under locked cells";
  EXPECT_EQ(grid.text(0, 1), "Közös tiltás");
  EXPECT_EQ(grid.text(1, 0), "Elérhető");
}

TEST(AvailabilityMatrix, AnEmptyProfileHasHeadersOnlyAndNoCurrentCell) {
  Grid grid;
  // Without periods there are no rows, so there can be no current cell either.
  grid.matrix.set_matrix(grid.days, {}, grid.editable, grid.locked);
  EXPECT_EQ(grid.matrix.rowCount(), 0);
  EXPECT_EQ(grid.matrix.columnCount(), 2);
  EXPECT_EQ(grid.matrix.currentRow(), -1);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(&grid.matrix, &space);
  // With no periods there is nothing to block, and neither this call nor the space key may touch
  // the owner's set.
  grid.matrix.set_current_day_unavailable(true);
  EXPECT_EQ(grid.editable, (AvailabilityKeySet{{1, "2"}}));
  AvailabilityMatrix first_day;
  first_day.set_matrix(grid.days, grid.periods, grid.editable, grid.locked);
  // set_matrix has made a cell current, so it has to be cleared to reach the fallback to the first
  // day.
  first_day.setCurrentCell(-1, -1);
  first_day.set_current_day_unavailable(true);
  // {1, "2"} was in the set already; these two are the keys that the call has to add.
  EXPECT_TRUE(grid.editable.contains({1, "1"}) && grid.editable.contains({1, "3"}))
      << "without a current cell the first day is blocked";
}

}  // namespace
}  // namespace zorvek::testing
