/*
 * Exercises two popup choosers through their child widgets and simulated input. The picker holds a
 * multiple selection that its menu actions and its checkable rows both show, so a change on either
 * side must reach the other and the summary label. The filter menu mirrors the entries of a combo
 * box, narrows them by typed text and writes the chosen row back to the combo. Several checks
 * compare exact pixel sizes, so they depend on the row heights and margins of the widgets.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/bounded_filter_menu.h"
#include "ui/lesson_cards/multi_entity_picker.h"
#include "ui/lesson_cards/multi_entity_picker_menu.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Numbering starts at 1, so row 0 holds "t1" and row n holds the id with n + 1.
QList<MultiEntityItem> numbered_items(int count) {
  QList<MultiEntityItem> items;
  for (int i = 1; i <= count; ++i) items << MultiEntityItem{.id = QStringLiteral("t%1").arg(i), .label = QStringLiteral("Tanár %1").arg(i)};
  return items;
}

// visualItemRect() answers in viewport coordinates, so the mouse events below go to the viewport
// and not to the list.
QPoint row_centre(QListWidget& list, int row) { return list.visualItemRect(list.item(row)).center(); }

// The heights fit 36 px a row plus 2: one row gives 38, eight rows give 8 × 36 + 2 = 290. Twelve
// entries get the height of eight and the rest are scrolled to.
TEST(MultiEntityPicker, ListHeightIsBoundedToEightRows) {
  MultiEntityPicker picker(QStringLiteral("Nincs kiválasztva"));
  EXPECT_EQ(picker.picker_menu->list->height(), 38) << "an empty picker keeps one row";
  EXPECT_EQ(picker.text_label->text(), "Nincs kiválasztva");
  picker.set_items(numbered_items(12));
  EXPECT_EQ(picker.picker_menu->list->height(), 290);
  EXPECT_EQ(picker.picker_menu->list->count(), 12);
  EXPECT_EQ(picker.picker_menu->list->currentRow(), 0);
  EXPECT_EQ(picker.picker_menu->entity_actions().size(), 12);
}

// The selection is reported in the order of the items, not in the order of the ids passed in: t4,
// t2, t5 becomes t2, t4, t5. The unknown id is dropped without a trace, and the whole call emits
// one change.
TEST(MultiEntityPicker, SummaryNamesTheFirstChosenEntryAndCountsTheRest) {
  MultiEntityPicker picker(QStringLiteral("Nincs kiválasztva"));
  QSignalSpy changes(&picker, &MultiEntityPicker::selectionChanged);
  picker.set_items(numbered_items(5), {"t4", "t2", "t5", "nope"});
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(picker.selected_ids(), (QStringList{"t2", "t4", "t5"}));
  EXPECT_EQ(picker.text_label->text(), "Tanár 2 + 2 további");
  // The button's own text stays empty because the separate label draws the summary; the full list
  // of names goes to the accessible description.
  EXPECT_EQ(picker.text(), "");
  EXPECT_EQ(picker.accessibleDescription(), "Tanár 2, Tanár 4, Tanár 5");
  // Actions 1 and 3 are t2 and t4, which leaves t5 as the only chosen entry and the label without
  // a count.
  picker.picker_menu->entity_actions().at(1)->setChecked(false);
  picker.picker_menu->entity_actions().at(3)->setChecked(false);
  EXPECT_EQ(picker.text_label->text(), "Tanár 5");
  EXPECT_EQ(picker.picker_menu->list->item(1)->checkState(), Qt::Unchecked) << "actions mirror into rows";
  picker.picker_menu->list->item(4)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(picker.selected_ids().isEmpty()) << "rows mirror into actions";
  EXPECT_EQ(picker.text_label->text(), "Nincs kiválasztva");
}

TEST(MultiEntityPicker, AnyButtonReleaseOnAnEnabledRowToggles) {
  MultiEntityPicker picker(QStringLiteral("–"));
  QList<MultiEntityItem> items = numbered_items(3);
  items[2].active = false;
  // The inactive t3 is passed as chosen, which keeps its row enabled although it is marked
  // inactive.
  picker.set_items(items, {"t3"});
  CheckableEntityList* list = picker.picker_menu->list;
  list->resize(300, 200);
  list->show();
  EXPECT_EQ(list->item(2)->text(), "Tanár 3 (inaktív)");
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
  // Only a release is sent, with no press before it, and with the right button: the toggle hangs
  // on the release alone.
  QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, row_centre(*list, 0));
  EXPECT_EQ(picker.selected_ids(), (QStringList{"t1", "t3"}));
  // A chosen inactive entity can be unchecked, but once it is set again without being chosen
  // it can no longer be picked, neither by mouse nor by keys.
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row_centre(*list, 2));
  EXPECT_EQ(picker.selected_ids(), QStringList{"t1"});
  picker.set_items(items, {"t1"});
  list->show();
  EXPECT_FALSE(list->item(2)->flags().testFlag(Qt::ItemIsEnabled));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row_centre(*list, 2));
  list->setCurrentRow(2);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(picker.selected_ids(), QStringList{"t1"});
  list->setCurrentRow(1);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(picker.selected_ids(), (QStringList{"t1", "t2"}));
}

TEST(MultiEntityPicker, PopupWidthFollowsTheButton) {
  MultiEntityPicker picker(QStringLiteral("–"));
  // The popup follows the button but is never narrower than 220 px here: 180 gives 220, 400 gives
  // 400. The list is 10 px narrower than the popup.
  for (const auto& [button, popup, list] : {std::tuple{180, 220, 210}, {400, 400, 390}}) {
    picker.picker_menu->prepare_for_width(button);
    EXPECT_EQ(picker.picker_menu->width(), popup);
    EXPECT_EQ(picker.picker_menu->list->width(), list);
  }
  picker.resize(300, 40);
  picker.show();
  // The stylesheet, once applied, narrows the 40 px field to 30 px; the children follow.
  const int height = picker.height();
  // The caret keeps 7 px to the right edge, 300 - 26 - 7 = 267, and is centred vertically with
  // integer division. The label ends at 11 + 249 = 260, so it stops 7 px before the caret.
  EXPECT_EQ(picker.caret->geometry(), QRect(267, (height - 26) / 2, 26, 26));
  EXPECT_EQ(picker.text_label->geometry(), QRect(11, 0, 249, height));
}

struct FilterMenuCase {
  int entries;
  bool search_shown;
  int list_height;
};

// With 34 px a row plus 2, five entries need 5 × 34 + 2 = 172, while thirty are held at eight
// rows, 8 × 34 + 2 = 274.
TEST(BoundedFilterMenu, SearchAppearsAboveEightEntriesAndTheListStaysBounded) {
  for (const FilterMenuCase& expected : {FilterMenuCase{5, false, 172}, FilterMenuCase{30, true, 274}}) {
    SCOPED_TRACE(expected.entries);
    ComboField combo;
    for (int i = 0; i < expected.entries; ++i) combo.addItem(QStringLiteral("Tantárgy %1").arg(i), i);
    combo.setCurrentIndex(3);
    QMenu parent;
    BoundedFilterMenu menu(QStringLiteral("Tantárgy"), &combo, &parent);
    // Emitted by hand so that the menu prepares itself without being opened. As it is never shown,
    // the search field is checked with isHidden().
    emit menu.aboutToShow();
    EXPECT_EQ(!menu.search->isHidden(), expected.search_shown);
    EXPECT_EQ(menu.list->height(), expected.list_height);
    EXPECT_EQ(menu.list->currentRow(), 3);
    EXPECT_EQ(menu.list->accessibleName(), "Tantárgy szűrőértékei");
    EXPECT_EQ(menu.search->accessibleName(), "Keresés a Tantárgy szűrőben");
  }
}

TEST(BoundedFilterMenu, TypingFiltersAndChoosingSetsTheComboAndClosesBothMenus) {
  ComboField combo;
  for (int i = 0; i < 30; ++i) combo.addItem(QStringLiteral("Tantárgy %1").arg(i), i);
  QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
  QMenu parent;
  parent.addAction(QStringLiteral("x"));
  parent.popup(QPoint(0, 0));
  BoundedFilterMenu menu(QStringLiteral("Tantárgy"), &combo, &parent);
  menu.popup(QPoint(10, 10));
  QCoreApplication::processEvents();
  // Leading spaces and letter case must not matter to the match.
  menu.search->setText(QStringLiteral("  TANTÁRGY 2"));
  int shown = 0;
  for (int row = 0; row < menu.list->count(); ++row) shown += menu.list->item(row)->isHidden() ? 0 : 1;
  EXPECT_EQ(shown, 11) << "2 and 20 to 29";
  // The current row moves to the first match. Rows that don't match are hidden, not removed, so
  // row numbers still equal combo indexes.
  EXPECT_EQ(menu.list->currentRow(), 2);
  EXPECT_EQ(menu.list->height(), 274);
  // Row 25 is among the matches and is therefore clickable; its number can be compared directly
  // with the combo's index.
  QTest::mouseClick(menu.list->viewport(), Qt::LeftButton, {}, row_centre(*menu.list, 25));
  EXPECT_EQ(combo.currentIndex(), 25);
  // The click is the one change: typing moved the current row of the list without touching the
  // combo.
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_FALSE(parent.isVisible());
}

}  // namespace
}  // namespace zorvek
