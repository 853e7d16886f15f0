/*
 * Fills a row's menu from a list of entries and turns each triggered entry into one signal
 * carrying its key.
 */
#include "ui_system/components/row_overflow_menu.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/icons.h"

namespace zorvek {

ZorvekRowOverflowMenu::ZorvekRowOverflowMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("ZorvekRowOverflowMenu"));
  setAccessibleName(QStringLiteral("Sor műveletei"));
}

void ZorvekRowOverflowMenu::set_actions(const QList<RowMenuAction>& actions) {
  // Deletes the old entries that the menu owns, and their connections with them.
  clear();
  bool separated = false;
  for (const RowMenuAction& row : actions) {
    if (row.danger && !separated && !this->actions().isEmpty()) {
      addSeparator();
      separated = true;
    }
    QAction* entry = row.icon.isEmpty() ? addAction(row.text) : addAction(inline_icon(row.icon), row.text);
    entry->setData(row.key);
    entry->setEnabled(row.enabled);
    entry->setToolTip(row.text);
    // The handler outlives the loop's reference, so it captures its own copy of the key.
    const QString key = row.key;
    connect(entry, &QAction::triggered, this,
            [this, key] { run_guarded("ZorvekRowOverflowMenu", [&] { emit actionRequested(key); }); });
  }
}

}  // namespace zorvek
