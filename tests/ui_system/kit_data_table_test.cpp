/*
 * Puts the kit's data table, its row menu and its footer through real widgets and checks what
 * comes out: painted pixels, emitted signals, model order and geometry. Cell painting is tested
 * without a window by handing an image to the table's delegate, while the mouse, key, header and
 * scrolling tests show a page first and wait until it is exposed, because they read laid-out
 * rectangles. teachers() builds the model for most table tests, and configure_presentation() then
 * tells the table which columns have a special part, with -1 for none. A view does not own its
 * model, so each test keeps the model alive beside the table.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_delegates.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/tokens.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace zorvek {
namespace {

// SetUp runs before each test body, so the theme call comes before the widgets that a test
// creates.
class KitDataTable : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }
};

// Logical columns of the model from teachers(). They follow the order of the items passed to
// appendRow there, so the two must change together.
constexpr int NAME = 0;
constexpr int STATUS = 1;
constexpr int ACTIONS = 2;

// Teachers with a name, a status column holding the active flag and an action column.
std::unique_ptr<QStandardItemModel> teachers(const QList<QVariant>& active_flags) {
  auto model = std::make_unique<QStandardItemModel>(0, 3);
  model->setHorizontalHeaderLabels({"Név", "Állapot", ""});
  for (int row = 0; row < active_flags.size(); ++row) {
    auto* status = new QStandardItem(QStringLiteral("Állapotszöveg"));
    // An invalid QVariant leaves Qt::UserRole unset, which stands for a missing flag. Valid values
    // are stored as they come, including 0 and an empty text, so the delegate sees their original
    // types.
    if (active_flags[row].isValid()) {
      status->setData(active_flags[row], Qt::UserRole);
    }
    // The model takes ownership of the appended items. Row 0 is labelled "Tanár 1".
    model->appendRow({new QStandardItem(QStringLiteral("Tanár %1").arg(row + 1)), status, new QStandardItem});
  }
  return model;
}

QColor colour(QLatin1String token) { return QColor::fromString(token); }

// Paints one cell with the table's own delegate, as the view would.
QImage paint_cell(ZorvekDataTable& table, const QModelIndex& index, QStyle::State state = QStyle::State_Enabled) {
  QStyleOptionViewItem option;
  option.initFrom(table.viewport());
  // initFrom() also writes the viewport's own rect and state, so both are set after it. In the
  // other order the cell would take on the size of the viewport.
  option.rect = QRect(0, 0, 160, 48);
  option.state = state;
  option.widget = &table;
  QImage image(160, 48, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels. After the fill, whatever the delegate leaves unpainted
  // reads back as black.
  image.fill(Qt::black);
  QPainter painter(&image);
  table.itemDelegate()->paint(&painter, option, index);
  // Without this the painter would stay active on the image until the end of the scope, past the
  // return statement.
  painter.end();
  return image;
}

// Zero, an empty text and a missing value all turn into false with toBool(), so a delegate that
// tested the flag that way would grey those rows too and fail here. The type has to be boolean as
// well as the value false.
TEST_F(KitDataTable, OnlyABooleanFalseMakesARowInactive) {
  const struct {
    const char* name;
    QVariant flag;
    bool active;
  } cases[] = {
      {"false", QVariant(false), false}, {"true", QVariant(true), true},   {"zero", QVariant(0), true},
      {"empty text", QVariant(QString()), true}, {"missing", QVariant(), true},
  };
  QList<QVariant> flags;
  for (const auto& c : cases) {
    flags.append(c.flag);
  }
  // Row n of the model belongs to case n, which lets the loop below use one index for both.
  const auto model = teachers(flags);
  ZorvekDataTable table;
  table.setModel(model.get());
  table.configure_presentation(STATUS, ACTIONS);
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    SCOPED_TRACE(cases[row].name);
    const QImage status = paint_cell(table, model->index(row, STATUS));
    const QImage name = paint_cell(table, model->index(row, NAME));
    // The pill starts 10 px in; the fill beyond it shows the row state.
    EXPECT_EQ(status.pixelColor(16, 24), colour(cases[row].active ? COLORS.page : COLORS.disabled_surface));
    // For the "false" row the status cell gives disabled_surface at (16, 24), inside the pill, and
    // muted at (155, 10), beyond it. The name cell has no pill, so one sample near its right edge
    // is enough.
    EXPECT_EQ(status.pixelColor(155, 10), colour(cases[row].active ? COLORS.page : COLORS.muted));
    EXPECT_EQ(name.pixelColor(155, 10), colour(cases[row].active ? COLORS.page : COLORS.muted));
  }
  // Without a status column every row is active, whatever the model holds.
  table.configure_presentation(-1, ACTIONS);
  // Row 0 carries the false flag and was expected to be muted above, which makes it the row that
  // can show the flag is now ignored.
  EXPECT_EQ(paint_cell(table, model->index(0, NAME)).pixelColor(155, 10), colour(COLORS.page));
}

// The status item still holds the text "Állapotszöveg", so a delegate that drew the display text
// would leave pixels that differ from the page colour.
TEST_F(KitDataTable, ActiveStatusCellDrawsNoText) {
  const auto model = teachers({QVariant(true)});
  ZorvekDataTable table;
  table.setModel(model.get());
  table.configure_presentation(STATUS, ACTIONS);
  const QImage status = paint_cell(table, model->index(0, STATUS));
  // Rows 0 to 46 of the 48 are compared, which leaves the bottom pixel row open to other painting.
  // ASSERT stops at the first differing pixel instead of reporting up to 160 * 47 of them.
  for (int y = 0; y < status.height() - 1; ++y) {
    for (int x = 0; x < status.width(); ++x) {
      ASSERT_EQ(status.pixelColor(x, y), colour(COLORS.page)) << x << "," << y;
    }
  }
}

TEST_F(KitDataTable, RowButtonSquaresAreCentredOnTheCell) {
  const QRect cell(100, 48, 120, 48);
  // QRect::center() rounds down for an even size: this cell covers x 100 to 219 and y 48 to 95, so
  // its centre is (159, 71). Half of the 34 px square is 17, which gives 159 - 17 = 142 and 71 -
  // 17 = 54.
  EXPECT_EQ(ZorvekRowActionButton::rect_for(cell), QRect(142, 54, 34, 34));
  const auto [none, alone] = ZorvekRowActionButton::rects_for(cell, false);
  // The pair keeps its order in both modes, info first and action second. A null rect stands for
  // the absent info square.
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(alone, ZorvekRowActionButton::rect_for(cell));
  const auto [info, action] = ZorvekRowActionButton::rects_for(cell, true);
  // Two squares and the 4 px between them take 72 px, so the left one starts at 159 - 36 = 123 and
  // the right one at 123 + 34 + 4 = 161.
  EXPECT_EQ(info, QRect(123, 54, 34, 34));
  EXPECT_EQ(action, QRect(161, 54, 34, 34));
}

// A shown page with one table and three rows, of which the middle one is inactive. Members are
// destroyed in reverse order, so the page deletes its child table while the model still exists.
// Keep the model declared first.
struct ShownTable {
  std::unique_ptr<QStandardItemModel> model = teachers({QVariant(true), QVariant(false), QVariant(true)});
  QWidget page;
  ZorvekDataTable* table = new ZorvekDataTable(&page);

  explicit ShownTable(bool info_action) {
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(table);
    table->setModel(model.get());
    table->configure_presentation(STATUS, ACTIONS, info_action);
    // The width is set once the model has given the header its sections. At 120 px the 72 px pair
    // of squares leaves about 24 px free on each side, which the click beside the squares relies
    // on.
    table->setColumnWidth(ACTIONS, 120);
    page.resize(520, 260);
    page.show();
  }

  // The rect is in viewport coordinates, the same ones that the mouse clicks sent to the viewport
  // use.
  QRect cell(int row) const { return table->visualRect(model->index(row, ACTIONS)); }
};

TEST_F(KitDataTable, InfoSquareAskForDetailsAndTheRestOfTheCellForTheMenu) {
  ShownTable shown(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.page));
  QSignalSpy info(shown.table, &ZorvekDataTable::rowInfoRequested);
  QSignalSpy action(shown.table, &ZorvekDataTable::rowActionRequested);
  // Row 1 has the false flag, so the clicks below also show that an inactive row still answers to
  // its buttons.
  const auto [info_square, action_square] = ZorvekRowActionButton::rects_for(shown.cell(1), true);

  QTest::mouseClick(shown.table->viewport(), Qt::LeftButton, {}, info_square.center());
  EXPECT_EQ(info.count(), 1);
  EXPECT_EQ(action.count(), 0) << "the info square emits only the info request";
  EXPECT_EQ(info.at(0).at(0).value<QModelIndex>().row(), 1);
  // value(0) gives an invalid index with row -1 when nothing is selected, so a missing selection
  // fails the comparison instead of reading past the list.
  EXPECT_EQ(shown.table->selectionModel()->selectedRows().value(0).row(), 1);

  // right() is the last pixel of the info square, so right() + 2 falls into the 4 px gap. The
  // cell's left edge plus 3 lies before the first square.
  const struct {
    const char* where;
    QPoint point;
  } elsewhere[] = {
      {"action square", action_square.center()},
      {"gap between the squares", QPoint(info_square.right() + 2, info_square.center().y())},
      {"beside the squares", QPoint(shown.cell(1).left() + 3, info_square.center().y())},
  };
  for (const auto& c : elsewhere) {
    SCOPED_TRACE(c.where);
    action.clear();
    QTest::mouseClick(shown.table->viewport(), Qt::LeftButton, {}, c.point);
    ASSERT_EQ(action.count(), 1);
    // The menu position is the centre of the cell for all three points, not the point that was
    // clicked.
    EXPECT_EQ(action.at(0).at(1).toPoint(), shown.table->viewport()->mapToGlobal(shown.cell(1).center()));
  }
  // This spy was not cleared, so a count that is still 1 shows that none of the three clicks asked
  // for details.
  EXPECT_EQ(info.count(), 1);

  action.clear();
  QTest::mouseClick(shown.table->viewport(), Qt::LeftButton, {},
                    shown.table->visualRect(shown.model->index(2, NAME)).center());
  // The action spy was just cleared and the info spy still holds its first emission. A sum of 1
  // therefore means that this click added to neither.
  EXPECT_EQ(action.count() + info.count(), 1) << "a click outside the action column asks for nothing";
}

TEST_F(KitDataTable, KeysOnTheActionColumnOpenDetailsOnlyWithTheInfoButton) {
  for (const bool with_info : {true, false}) {
    SCOPED_TRACE(with_info);
    ShownTable shown(with_info);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.page));
    QSignalSpy info(shown.table, &ZorvekDataTable::rowInfoRequested);
    shown.table->setFocus();
    shown.table->setCurrentIndex(shown.model->index(0, ACTIONS));
    // Key_Return is the main key and Key_Enter the one on the keypad, two separate codes in Qt.
    // Each of the three keys must emit once, hence 3 in total.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      QTest::keyClick(shown.table, key);
    }
    EXPECT_EQ(info.count(), with_info ? 3 : 0);
    shown.table->setCurrentIndex(shown.model->index(0, NAME));
    QTest::keyClick(shown.table, Qt::Key_Return);
    // The count is cumulative, so an unchanged 3 or 0 shows that Return on the name column asks
    // for nothing.
    EXPECT_EQ(info.count(), with_info ? 3 : 0);
  }
}

TEST_F(KitDataTable, ContextMenuSelectsTheRowAndAsksForItsMenu) {
  ShownTable shown(false);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.page));
  QSignalSpy action(shown.table, &ZorvekDataTable::rowActionRequested);
  const QPoint point = shown.table->visualRect(shown.model->index(2, NAME)).center();
  // The event carries the local point, by which the row is found, and the global one, which the
  // signal must pass on. Unlike a click on the action cell, the menu belongs at the pointer.
  QContextMenuEvent request(QContextMenuEvent::Mouse, point, shown.table->viewport()->mapToGlobal(point));
  QCoreApplication::sendEvent(shown.table->viewport(), &request);
  ASSERT_EQ(action.count(), 1);
  EXPECT_EQ(action.at(0).at(0).value<QModelIndex>().row(), 2);
  EXPECT_EQ(action.at(0).at(1).toPoint(), shown.table->viewport()->mapToGlobal(point));
  EXPECT_EQ(shown.table->selectionModel()->selectedRows().value(0).row(), 2);
  // An ignored context menu event would travel on to the parent widget.
  EXPECT_TRUE(request.isAccepted());
}

TEST_F(KitDataTable, RowHeightsHeaderAndSortingWithTheOwnCaret) {
  const auto model = teachers({QVariant(true), QVariant(true), QVariant(false)});
  // Bodnar, Acs, Cseh is sorted in neither direction. The first row alone then tells the three
  // states apart: Bodnar unsorted, Acs ascending, Cseh descending.
  model->item(0, NAME)->setText(QStringLiteral("Bodnar"));
  model->item(1, NAME)->setText(QStringLiteral("Acs"));
  model->item(2, NAME)->setText(QStringLiteral("Cseh"));
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* table = new ZorvekDataTable(&page);
  layout->addWidget(table);
  table->setModel(model.get());
  table->configure_presentation(STATUS, ACTIONS);
  page.resize(480, 240);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

  EXPECT_EQ(table->rowHeight(0), 48);
  EXPECT_EQ(table->horizontalHeader()->height(), 40);
  table->set_compact_rows(true);
  EXPECT_EQ(table->rowHeight(0), 44);
  // The delegate's size hint has to follow the compact setting together with the row height of the
  // view. The header keeps its 40 px in both modes.
  EXPECT_EQ(table->itemDelegate()->sizeHint(QStyleOptionViewItem(), model->index(0, 0)).height(), 44);
  EXPECT_EQ(table->horizontalHeader()->height(), 40);
  table->set_compact_rows(false);
  EXPECT_EQ(table->rowHeight(0), 48);

  auto* header = table->horizontalHeader();
  EXPECT_FALSE(header->isSortIndicatorShown());
  const QRect name_section(header->sectionViewportPosition(NAME), 0, header->sectionSize(NAME), header->height());
  // A 14 px square whose right side is 10 px in from the section's edge. In a 40 px header the
  // centre is y 19, so it covers y 12 to 25. The numbers must match the place where the header
  // draws its caret.
  const QRect caret_area(name_section.right() - 14 - 10, name_section.center().y() - 7, 14, 14);
  // Nothing is sorted yet: the model keeps its order and no column shows a caret.
  EXPECT_EQ(model->index(0, NAME).data().toString(), QStringLiteral("Bodnar"));
  const QImage unsorted = header->grab(caret_area).toImage();
  // A picture of the same size and format filled with the corner pixel equals the grabbed one just
  // when the whole area has a single colour.
  QImage flat(unsorted.size(), unsorted.format());
  flat.fill(unsorted.pixelColor(0, 0));
  EXPECT_EQ(unsorted, flat) << "an unsorted table shows no caret";
  QImage ascending;
  QImage descending;
  for (const auto order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
    table->sortByColumn(NAME, order);
    EXPECT_EQ(model->index(0, NAME).data().toString(), order == Qt::AscendingOrder ? "Acs" : "Cseh");
    (order == Qt::AscendingOrder ? ascending : descending) = header->grab(caret_area).toImage();
  }
  EXPECT_NE(ascending, descending) << "the caret turns with the order";
  // The up caret of ascending order is the down caret turned over.
  EXPECT_EQ(ascending.mirrored(true, true), descending);
  // Clicking a section still sorts although the platform indicator is hidden.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name_section.center());
  const QString first_after_click = model->index(0, NAME).data().toString();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name_section.center());
  EXPECT_NE(model->index(0, NAME).data().toString(), first_after_click);
  testing::save_screenshot(page, QStringLiteral("kit_data_table"));
}

TEST_F(KitDataTable, FiveThousandRowsArePaintedWithoutWidgets) {
  QList<QVariant> flags;
  for (int row = 0; row < 5000; ++row) {
    // Multiples of 7 are inactive: 4998 % 7 is 0 and 4999 % 7 is 1, so the last two rows show both
    // states side by side.
    flags.append(QVariant(row % 7 != 0));
  }
  const auto model = teachers(flags);
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* table = new ZorvekDataTable(&page);
  layout->addWidget(table);
  table->setModel(model.get());
  table->configure_presentation(STATUS, ACTIONS, true);
  page.resize(600, 500);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // Counted after the page is exposed, so widgets that are created while showing are already in
  // the number.
  const qsizetype widgets_before = page.findChildren<QWidget*>().size();

  QScrollBar* bar = table->verticalScrollBar();
  for (int step = 0; step <= 10; ++step) {
    // Multiplying before dividing makes step 10 land exactly on the maximum, which the check after
    // the loop needs.
    bar->setValue(bar->maximum() * step / 10);
    // repaint() paints at once, whereas update() could merge the eleven positions into one later
    // paint.
    table->viewport()->repaint();
  }
  EXPECT_EQ(bar->value(), bar->maximum());
  const QImage bottom = table->viewport()->grab().toImage();
  EXPECT_EQ(page.findChildren<QWidget*>().size(), widgets_before) << "scrolling built widgets";
  // The bound is far below the row count, so even one widget per row would break it.
  EXPECT_LT(widgets_before, 40);
  // The last row (4999) is active, the one before the seventh multiple (4998 = 7 * 714) not.
  const QModelIndex last = model->index(4999, NAME);
  const QModelIndex inactive = model->index(4998, NAME);
  const QRect last_cell = table->visualRect(last);
  const QRect inactive_cell = table->visualRect(inactive);
  // Both rows must be on screen before their pixels are read from the grabbed viewport.
  ASSERT_TRUE(table->viewport()->rect().contains(last_cell.center()));
  ASSERT_TRUE(table->viewport()->rect().contains(inactive_cell.center()));
  EXPECT_EQ(table->indexWidget(last), nullptr);
  EXPECT_EQ(bottom.pixelColor(last_cell.right() - 3, last_cell.top() + 3), colour(COLORS.page));
  EXPECT_EQ(bottom.pixelColor(inactive_cell.right() - 3, inactive_cell.top() + 3), colour(COLORS.muted));
}

TEST_F(KitDataTable, CheckColumnTogglesByClickInTheBoxAndBySpace) {
  QStandardItemModel model(2, 2);
  for (int row = 0; row < 2; ++row) {
    auto* check = new QStandardItem;
    check->setCheckable(true);
    check->setCheckState(Qt::Unchecked);
    model.setItem(row, 0, check);
    model.setItem(row, 1, new QStandardItem(QStringLiteral("Osztály %1").arg(row + 1)));
  }
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* table = new ZorvekDataTable(&page);
  layout->addWidget(table);
  table->setModel(&model);
  // The last argument makes column 0 the check column; status and action columns are switched off
  // with -1.
  table->configure_presentation(-1, -1, false, 0);
  table->setColumnWidth(0, 60);
  page.resize(400, 200);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  auto* delegate = qobject_cast<ZorvekCheckableColumnDelegate*>(table->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  // With the checks in column 0 the selection marker moves to the next column.
  EXPECT_EQ(delegate->selection_marker_column, 1);

  const QRect cell = table->visualRect(model.index(0, 0));
  // In the 60 px column, 3 px from the left edge misses the box and the centre hits it.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
  EXPECT_EQ(model.item(0, 0)->checkState(), Qt::Unchecked) << "a click beside the box does not toggle";
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(model.item(0, 0)->checkState(), Qt::Checked);

  table->setFocus();
  table->setCurrentIndex(model.index(1, 0));
  QTest::keyClick(table, Qt::Key_Space);
  EXPECT_EQ(model.item(1, 0)->checkState(), Qt::Checked);
  QTest::keyClick(table, Qt::Key_Space);
  EXPECT_EQ(model.item(1, 0)->checkState(), Qt::Unchecked);
  testing::save_screenshot(page, QStringLiteral("kit_data_table_checkable"));
}

// The separator divides plain entries from the danger entries after them. A danger entry at the
// top gets none, and a second danger entry does not get another.
TEST_F(KitDataTable, RowMenuPutsOneSeparatorBeforeTheDangerEntries) {
  const struct {
    const char* name;
    QList<RowMenuAction> rows;
    QList<bool> separators;  // per entry of the menu, in order
  } cases[] = {
      {"only a danger row", {{"delete", "Törlés", "trash", true, true}}, {false}},
      {"plain rows then danger",
       {{"edit", "Szerkesztés", "edit"}, {"copy", "Másolás", "copy", false}, {"delete", "Törlés", "trash", true, true}},
       {false, false, true, false}},
      {"danger first", {{"delete", "Törlés", "trash", true, true}, {"edit", "Szerkesztés", "edit"}}, {false, false}},
      {"two danger rows",
       {{"edit", "Szerkesztés", "edit"},
        {"archive", "Archiválás", "trash", true, true},
        {"delete", "Törlés", "trash", true, true}},
       {false, true, false, false}},
  };
  // One menu serves all cases, so set_actions() must drop the earlier entries; leftovers would
  // lengthen the compared list.
  ZorvekRowOverflowMenu menu;
  EXPECT_EQ(menu.objectName(), QStringLiteral("ZorvekRowOverflowMenu"));
  EXPECT_EQ(menu.accessibleName(), QStringLiteral("Sor műveletei"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    menu.set_actions(c.rows);
    QList<bool> separators;
    for (const QAction* entry : menu.actions()) {
      separators.append(entry->isSeparator());
    }
    EXPECT_EQ(separators, c.separators);
  }
  QSignalSpy chosen(&menu, &ZorvekRowOverflowMenu::actionRequested);
  // The menu still holds the last case: edit, separator, archive, delete. Index 3 is therefore
  // "delete", with the separator counted.
  menu.actions().at(3)->trigger();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("delete"));
}

// Six columns whose least widths exceed a narrow table: the last column (the row buttons) is
// reached by scrolling sideways, and a wide table fits every column without scrolling.
TEST_F(KitDataTable, ColumnsThatDoNotFitScrollSidewaysAndFittingOnesStretch) {
  QStandardItemModel model(3, 6);
  model.setHorizontalHeaderLabels({"Név", "Rövid név", "Típus", "Férőhely", "Módosítva", ""});
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 6; ++column) model.setItem(row, column, new QStandardItem("Hosszú cellaszöveg"));
  }
  ZorvekDataTable table;
  table.setModel(&model);
  table.configure_presentation(-1, 5);
  table.stretch_column(0);
  // Five columns of 140 px make 700 px, already more than the 480 px table before column 0 gets
  // any width. At 1400 px half of the table is left for the stretched column.
  for (int column = 1; column < 6; ++column) table.setColumnWidth(column, 140);
  table.resize(480, 300);
  table.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
  // Lets pending layout work finish before the scroll range is read.
  QCoreApplication::processEvents();

  QScrollBar* bar = table.horizontalScrollBar();
  EXPECT_GT(bar->maximum(), 0) << "the columns are wider than the table";
  EXPECT_TRUE(bar->isVisible());
  // sectionViewportPosition() takes the scroll offset into account, so the same expression gives a
  // smaller value after scrolling.
  const int last_right = table.horizontalHeader()->sectionViewportPosition(5) + table.columnWidth(5);
  EXPECT_GT(last_right, table.viewport()->width()) << "before scrolling the row buttons are beyond the edge";
  table.setCurrentIndex(model.index(0, 0));
  // End moves the current cell to the last column of its row, and the view scrolls to keep that
  // cell visible.
  QTest::keyClick(&table, Qt::Key_End);
  ASSERT_EQ(table.currentIndex().column(), 5);
  const int scrolled_right = table.horizontalHeader()->sectionViewportPosition(5) + table.columnWidth(5);
  EXPECT_LE(scrolled_right, table.viewport()->width()) << "scrolling brings the row buttons into view";
  EXPECT_GE(table.columnWidth(0), 72) << "a stretched column keeps a legible width";

  table.resize(1400, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->maximum(), 0) << "fitting columns need no scrolling";
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(KitDataTable, FooterStatesTheCount) {
  // Equal numbers give the plain total and different ones the "visible / total" form. 0 of 0
  // counts as equal, so an empty table reads as a total and not as a search without hits.
  const struct {
    int visible;
    int total;
    const char* text;
  } cases[] = {
      {5, 5, "Összesen: 5 tanár"},
      {2, 5, "Találat: 2 / 5 tanár"},
      {0, 0, "Összesen: 0 tanár"},
  };
  ZorvekTableFooter footer(nullptr, QStringLiteral("Inaktív tanárok szürkék"));
  EXPECT_EQ(footer.count_label()->text(), QStringLiteral("Összesen: 0"));
  EXPECT_EQ(footer.height(), 42);
  for (const auto& c : cases) {
    footer.set_count(c.visible, c.total, QStringLiteral("tanár"));
    EXPECT_EQ(footer.count_label()->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(footer.accessibleName(), QString::fromUtf8(c.text));
  }
  // The footer has not been shown yet, so isVisible() would be false with or without a note.
  // isHidden() reads the label's own flag.
  EXPECT_FALSE(footer.note_label()->isHidden());
  EXPECT_TRUE(ZorvekTableFooter().note_label()->isHidden());
  footer.resize(420, 42);
  testing::save_screenshot(footer, QStringLiteral("kit_table_footer"));
}

}  // namespace
}  // namespace zorvek
