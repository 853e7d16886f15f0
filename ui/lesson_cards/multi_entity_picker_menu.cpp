/*
 * Presents checkable actions as a scrollable list inside a popup menu and keeps the two in step. A
 * click or key flips a list item, whose change signal sets the action; an action changed from
 * elsewhere updates its item in return. The row number stored on each item links it to its action,
 * so the list and `entity_actions_` must keep the same order.
 */
#include "ui/lesson_cards/multi_entity_picker_menu.h"

#include "ui_system/components/event_guard.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>

namespace zorvek {

CheckableEntityList::CheckableEntityList(QWidget* parent) : QListWidget(parent) {}

// The result tells the event handlers whether the event was used up. With no item or a disabled
// one it is false, and the base class handles the event.
bool CheckableEntityList::toggle(QListWidgetItem* item) {
  if (item == nullptr || !item->flags().testFlag(Qt::ItemIsEnabled)) return false;
  setCurrentItem(item);
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  return true;
}

void CheckableEntityList::mouseReleaseEvent(QMouseEvent* event) {
  // After a toggle the base handler must not run: it flips the check box itself when the release
  // lands on it, which would undo the change.
  if (taken_guarded("CheckableEntityList release", [&] { return toggle(itemAt(event->position().toPoint())); })) {
    event->accept();
    return;
  }
  QListWidget::mouseReleaseEvent(event);
}

void CheckableEntityList::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Space would also be toggled by the base class, hence the early return. Accepting the key keeps
  // Enter from travelling on to the menu.
  if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (taken_guarded("CheckableEntityList key", [&] { return toggle(currentItem()); })) {
      event->accept();
      return;
    }
  }
  QListWidget::keyPressEvent(event);
}

MultiEntityPickerMenu::MultiEntityPickerMenu(QWidget* parent)
    : QMenu(parent), list(new CheckableEntityList(this)), content_(new QWidgetAction(this)) {
  setObjectName(QStringLiteral("ZorvekMultiEntityPickerMenu"));
  list->setObjectName(QStringLiteral("ZorvekMultiEntityPickerList"));
  list->setAccessibleName(QStringLiteral("Több elem kiválasztása"));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setUniformItemSizes(true);
  // The widget action takes ownership of the list. As an embedded widget the list handles its own
  // clicks, so several entries can be ticked while the popup stays open.
  content_->setDefaultWidget(list);
  addAction(content_);
  connect(list, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { run_guarded("MultiEntityPickerMenu row", [&] { row_changed(item); }); });
  set_entity_actions({});
}

void MultiEntityPickerMenu::set_entity_actions(const QList<QAction*>& actions) {
  for (QAction* previous : entity_actions_) {
    // The old actions live until the event loop runs again. Disconnecting them now keeps a late
    // toggle from reaching a new item through an old row number.
    previous->disconnect(this);
    previous->deleteLater();
  }
  entity_actions_ = actions;
  {
    // The item joins the list before its row number is set. Without the blocker, its first check
    // state would reach `row_changed` with missing data, read as row 0, and change the wrong
    // action.
    const QSignalBlocker blocker(list);
    list->clear();
    for (int row = 0; row < entity_actions_.size(); ++row) {
      QAction* action = entity_actions_[row];
      auto* item = new QListWidgetItem(action->text(), list);
      Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
      if (action->isEnabled()) flags |= Qt::ItemIsEnabled;
      item->setFlags(flags);
      item->setCheckState(action->isChecked() ? Qt::Checked : Qt::Unchecked);
      item->setData(Qt::UserRole, row);
      connect(action, &QAction::toggled, this, [this, row](bool checked) {
        run_guarded("MultiEntityPickerMenu action", [&] { action_toggled(row, checked); });
      });
    }
  }
  // An empty list still gets the height of one row, and a long one stops growing at the maximum
  // and scrolls.
  const int visible_rows = std::clamp(static_cast<int>(entity_actions_.size()), 1, MAX_VISIBLE_ROWS);
  list->setFixedHeight(visible_rows * ROW_HEIGHT + 2);
  if (!entity_actions_.isEmpty()) list->setCurrentRow(0);
}

void MultiEntityPickerMenu::row_changed(QListWidgetItem* item) {
  const int row = item->data(Qt::UserRole).toInt();
  if (row < 0 || row >= entity_actions_.size()) return;
  entity_actions_[row]->setChecked(item->checkState() == Qt::Checked);
}

// This ends the round trip: a change that began in the list finds the item already right and
// returns. Otherwise the item is set with signals blocked, so it does not call back into the
// action.
void MultiEntityPickerMenu::action_toggled(int row, bool checked) {
  QListWidgetItem* item = list->item(row);
  if (item == nullptr) return;
  const Qt::CheckState wanted = checked ? Qt::Checked : Qt::Unchecked;
  if (item->checkState() == wanted) return;
  const QSignalBlocker blocker(list);
  item->setCheckState(wanted);
}

// A field 300 wide gets a popup of 300 with a list of 290; a field of 100 gets 220 and 210.
void MultiEntityPickerMenu::prepare_for_width(int width) {
  const int popup_width = std::max(220, width);
  setFixedWidth(popup_width);
  list->setFixedWidth(std::max(200, popup_width - 10));
  // The focus can move into the list only once the popup is on screen.
  QTimer::singleShot(0, list, [this] { list->setFocus(Qt::PopupFocusReason); });
}

}  // namespace zorvek
