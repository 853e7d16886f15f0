// The data center's navigation, list table, empty state, details panel and editor frame.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_navigation.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// One bar goes through all the widths, so the switch is checked in both directions: 1199 to 1200
// leaves the compact mode and 1365 to 800 enters it again.
TEST(DataNavigation, TheBarIsCompactBelowItsOwnThreshold) {
  DataSecondaryNavigation bar;
  const struct {
    int width;
    bool compact;
  } cases[] = {{1199, true}, {1200, false}, {1365, false}, {800, true}};
  for (const auto& sample : cases) {
    bar.apply_width_mode(sample.width);
    EXPECT_EQ(bar.property("compact").toBool(), sample.compact) << sample.width;
    // as_const keeps the loop from detaching the shared Qt container.
    for (DataNavButton* button : std::as_const(bar.buttons)) {
      EXPECT_EQ(button->height(), sample.compact ? 46 : 48) << sample.width;
      EXPECT_EQ(button->minimumWidth(), sample.compact ? 82 : 96);
      EXPECT_EQ(button->maximumWidth(), sample.compact ? 126 : 148);
      // The full title stays on the button in both modes; only the sizes shrink.
      EXPECT_EQ(button->text(), button->title_text);
    }
  }
}

// A click reports the section's key through sectionRequested, and the test then calls select()
// itself, as the bar's user would. The later steps depend on which section was selected last.
TEST(DataNavigation, OneButtonIsCheckedAndTheActionsShowWithTheLessonCardsOnly) {
  DataSecondaryNavigation bar;
  bar.show();
  QSignalSpy requested(&bar, &DataSecondaryNavigation::sectionRequested);
  DataNavButton* rooms = bar.buttons.value("rooms");
  rooms->click();
  ASSERT_EQ(requested.size(), 1);
  EXPECT_EQ(requested.at(0).at(0).toString(), "rooms");
  bar.select("rooms");
  int checked = 0;
  // Each checked button adds 1, so a sum of 1 means that no other button stayed checked.
  for (DataNavButton* button : std::as_const(bar.buttons)) checked += button->isChecked();
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(rooms->toolTip(), "Termek – Termek és helyiségek");
  EXPECT_EQ(rooms->accessibleDescription(), "Aktív Adatok navigációs cél");
  bar.select("teachers");
  EXPECT_EQ(rooms->toolTip(), "Termek – Termek és helyiségek") << "the tooltip survives unchecking";
  EXPECT_EQ(rooms->accessibleName(), "Termek. Termek és helyiségek");

  auto* create = new QPushButton("Új");
  bar.set_action_widgets({create});
  // The current section is still "teachers" here, so the new action starts hidden.
  EXPECT_TRUE(create->isHidden());
  bar.select("lesson_cards");
  EXPECT_FALSE(create->isHidden());
  EXPECT_EQ(bar.action_widget, create);
  auto* other = new QPushButton("Más");
  // The swap happens while "lesson_cards" is selected, so the new widget must show at once,
  // without another select().
  bar.set_action_widgets({other});
  EXPECT_TRUE(create->isHidden()) << "a replaced action widget leaves the bar";
  EXPECT_FALSE(other->isHidden());
  // The replaced button is still alive after the swap, as the check above reads it, and the test
  // deletes it itself.
  delete create;
}

// The model is declared before the table and so outlives it; setModel() does not take ownership.
struct TableWithRows {
  TableWithRows() {
    model.setRowCount(4);
    model.setColumnCount(10);
    table.setModel(&model);
    // Column 9 is the last of the ten, and the key test expects the row menu's cell there.
    table.configure_presentation(-1, 9);
    table.resize(1200, 400);
    table.show();
  }
  QStandardItemModel model;
  MasterDataTable table;
};

TEST(MasterDataTable, KeysAskForEditSafeDeleteAndTheRowMenu) {
  TableWithRows rows;
  MasterDataTable& table = rows.table;
  QSignalSpy edit(&table, &MasterDataTable::editRequested);
  QSignalSpy remove(&table, &MasterDataTable::safeDeleteRequested);
  QSignalSpy menu(&table, &MasterDataTable::rowActionRequested);
  QTest::keyClick(&table, Qt::Key_Return);
  EXPECT_EQ(edit.size(), 1) << "Enter asks even without a current row";
  QTest::keyClick(&table, Qt::Key_Menu);
  EXPECT_EQ(menu.size(), 0) << "no current row, no menu";
  // The current cell is in column 0, yet the signal must carry column 9: the row comes from the
  // current index, the column does not.
  table.setCurrentIndex(rows.model.index(2, 0));
  QTest::keyClick(&table, Qt::Key_Menu);
  ASSERT_EQ(menu.size(), 1);
  const auto cell = menu.at(0).at(0).value<QModelIndex>();
  EXPECT_EQ(cell.row(), 2);
  EXPECT_EQ(cell.column(), 9);
  // visualRect() is in viewport coordinates, so the centre is mapped through the viewport, not the
  // table, to get the global point.
  EXPECT_EQ(menu.at(0).at(1).toPoint(), table.viewport()->mapToGlobal(table.visualRect(cell).center()));
  QTest::keyClick(&table, Qt::Key_Delete);
  EXPECT_EQ(remove.size(), 1);
  EXPECT_TRUE(table.property("masterData").toBool());
  EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
}

// An empty query gets a sentence without the quoted part. The accessible name puts the heading
// before the message, so it has to follow each change of the query.
TEST(MasterDataEmptyState, NoResultsQuoteTheQuery) {
  MasterDataEmptyState empty;
  empty.show_no_results("");
  EXPECT_EQ(empty.message->text(), "A kiválasztott szűrők nem adtak találatot.");
  empty.show_no_results("Kovács");
  EXPECT_EQ(empty.message->text(), "A(z) „Kovács” keresés és a kiválasztott szűrő nem adott találatot.");
  EXPECT_EQ(empty.accessibleName(), "Nincs találat. A(z) „Kovács” keresés és a kiválasztott szűrő nem adott találatot.");
  empty.show_empty_project();
  EXPECT_EQ(empty.title->text(), "Még nincs tanár a projektben");
}

// A second argument of true disables deletion. The last call passes true and false and deletion
// still works, so the first argument alone does not block it.
TEST(MasterDataDetailsPanel, ActionsFollowTheEntitysStateAndReferences) {
  MasterDataDetailsPanel panel;
  // A panel built without the button labels has no manage button, so the pointer must be checked
  // before use there.
  EXPECT_EQ(panel.manage_button, nullptr);
  panel.set_entity_actions(true, true);
  EXPECT_FALSE(panel.delete_button->isEnabled());
  EXPECT_FALSE(panel.delete_button->isHidden());
  EXPECT_EQ(panel.active_button->text(), "Inaktiválás");
  panel.set_entity_actions(false, false);
  EXPECT_TRUE(panel.delete_button->isEnabled());
  EXPECT_EQ(panel.active_button->text(), "Újraaktiválás");
  MasterDataDetailsPanel managed("osztály", "Kapcsolódó csoportok", "Órarendi korlátok");
  managed.set_entity_actions(true, false, false);
  EXPECT_FALSE(managed.manage_button->isEnabled());
  EXPECT_FALSE(managed.secondary_manage_button->isEnabled()) << "the secondary follows the first";
  QSignalSpy deleting(&managed, &MasterDataDetailsPanel::deleteRequested);
  // click() does nothing on a disabled button, so the one signal also proves that deletion is
  // enabled.
  managed.delete_button->click();
  EXPECT_EQ(deleting.size(), 1);
}

// The field is on the heap so that it can be deleted between the call and processEvents(); the
// pending work must then not touch it.
TEST(FocusWithoutSelection, AFieldClosedBeforeTheNextTurnIsLeftAlone) {
  auto* field = new TextField("Kovács Anna");
  field->show();
  focus_text_field_without_selection(field);
  delete field;
  QApplication::processEvents();
  TextField kept("Kiss Péter");
  kept.show();
  // Selecting everything first gives the helper something to clear; the cursor must end behind the
  // last of the 10 characters.
  kept.selectAll();
  focus_text_field_without_selection(&kept);
  QApplication::processEvents();
  EXPECT_FALSE(kept.hasSelectedText());
  EXPECT_EQ(kept.cursorPosition(), kept.text().size());
}

TEST(DataDialogButtonBox, ThePrimaryButtonDoesNotCloseTheDialog) {
  QDialog dialog;
  auto* box = new DataDialogButtonBox(QString("Módosítások mentése"), &dialog);
  // Only rejected is connected, so Cancel closes the dialog, while the primary button must leave
  // it open by itself.
  QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.show();
  EXPECT_EQ(box->primary_button->text(), "Módosítások mentése");
  EXPECT_EQ(box->cancel_button->text(), "Mégse");
  box->primary_button->click();
  EXPECT_TRUE(dialog.isVisible());
  box->cancel_button->click();
  EXPECT_FALSE(dialog.isVisible());
}

// The second argument of set_items() lists the ids checked at the start, and filling the list
// emits nothing. The filters only hide entries, so the selection is read from hidden ones too.
TEST(EntityMultiSelector, MarkersCountsAndFiltersKeepHiddenChecks) {
  EntityMultiSelector selector;
  QSignalSpy changed(&selector, &EntityMultiSelector::selectionChanged);
  selector.set_items({{"a", "9.A", "Gimnázium", true}, {"b", "9.B", "Technikum", false}}, {"b"});
  EXPECT_EQ(changed.size(), 0);
  // Three spaces take the place of the check mark and its two spaces, so both forms have a prefix
  // of three characters.
  EXPECT_EQ(selector.list->item(0)->text(), "   9.A · Gimnázium");
  EXPECT_EQ(selector.list->item(1)->text(), "✓  9.B · Technikum · Inaktív");
  EXPECT_TRUE(selector.list->item(0)->toolTip().isEmpty());
  EXPECT_FALSE(selector.list->item(1)->toolTip().isEmpty());
  EXPECT_EQ(selector.count->text(), "1 osztály kiválasztva");
  selector.search->setText("9.A");
  EXPECT_TRUE(selector.list->item(1)->isHidden());
  EXPECT_EQ(selector.selected_ids(), QStringList{"b"}) << "a hidden entry keeps its check";
  // The text occurs only in the group name "Gimnázium", so the search covers the group as well as
  // the name.
  selector.search->setText("GIMN");
  EXPECT_FALSE(selector.list->item(0)->isHidden()) << "search ignores case";
  // The search is emptied first, so the hiding below comes from the group filter alone.
  selector.search->clear();
  selector.group_filter->setText("techn");
  EXPECT_TRUE(selector.list->item(0)->isHidden());
  selector.group_filter->clear();
  selector.list->item(0)->setCheckState(Qt::Checked);
  // Checking also rewrites the entry's text and the count, yet it must be announced just once. "b"
  // is still checked from the start, which makes the count 2.
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(selector.count->text(), "2 osztály kiválasztva");
  EXPECT_TRUE(selector.list->item(0)->text().startsWith("✓"));
}

TEST(SafeDeleteDialog, EnterAndEscapeKeepTheEntity) {
  install_application_theme();
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    SafeDeleteDialog dialog("Osztály végleges törlése", "9.A");
    // exec() blocks in its own event loop, so the key press is queued beforehand and runs inside
    // that loop. Focus goes to the dialog itself, so Enter reaches the default button and not
    // whichever button had the focus.
    QTimer::singleShot(0, &dialog, [&dialog, key] {
      dialog.setFocus();
      QTest::keyClick(&dialog, static_cast<Qt::Key>(key));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected) << key;
  }
  SafeDeleteDialog dialog("Osztály végleges törlése", "9.A");
  EXPECT_EQ(dialog.windowTitle(), "Osztály végleges törlése – ZORVEK Ridevuz");
  EXPECT_EQ(dialog.shell->property("tone").toString(), "danger");
  EXPECT_TRUE(dialog.cancel_button->isDefault());
  EXPECT_FALSE(dialog.delete_button->isDefault());
  // An autoDefault button becomes the default when it gets the focus; with this off, tabbing to
  // the delete button does not make it the default.
  EXPECT_FALSE(dialog.delete_button->autoDefault());
  // The dialog is shown before its buttons' positions are compared, so that the layout has placed
  // them.
  dialog.show();
  EXPECT_LT(dialog.cancel_button->mapTo(&dialog, QPoint()).x(), dialog.delete_button->mapTo(&dialog, QPoint()).x())
      << "the delete button stands last on the right";
  save_screenshot(dialog, "safe_delete_dialog");
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.delete_button->click(); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace zorvek::testing
