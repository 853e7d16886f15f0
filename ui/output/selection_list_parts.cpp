/*
 * Shared helpers for pickers whose list items carry an id in ENTITY_ID_ROLE. They work on the
 * list's own selection state and keep none of their own.
 */
#include "ui/output/selection_list_parts.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace zorvek {

// Walks the rows instead of asking for the selected items, which gives list order rather than
// click order. Hidden rows are not skipped.
QStringList item_ids(const QListWidget& list, bool selected_only) {
  QStringList ids;
  for (int row = 0; row < list.count(); ++row) {
    const QListWidgetItem* item = list.item(row);
    if (!selected_only || item->isSelected()) ids.append(item->data(ENTITY_ID_ROLE).toString());
  }
  return ids;
}

void select_all(QListWidget& list) {
  // Rows hidden by a filter are selected too, and each row that changes makes the list report a
  // selection change.
  for (int row = 0; row < list.count(); ++row) list.item(row)->setSelected(true);
}

void add_selection_buttons(QVBoxLayout* panel, QListWidget* list, const QString& all_text, const char* all_where,
                           const char* clear_where) {
  QWidget* owner = list->parentWidget();
  auto* buttons = new QHBoxLayout();
  auto* all = new SecondaryButton(all_text, owner);
  auto* clear = new SecondaryButton(QStringLiteral("Kiválasztás törlése"), owner);
  buttons->addWidget(all);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  panel->addLayout(buttons);
  // The list is the connection's context, so the captured pointer is not used after the list is
  // gone. The where texts are kept as bare pointers and must outlive the connection, as string
  // literals do.
  QObject::connect(all, &QPushButton::clicked, list,
                   [list, all_where] { run_guarded(all_where, [list] { select_all(*list); }); });
  QObject::connect(clear, &QPushButton::clicked, list,
                   [list, clear_where] { run_guarded(clear_where, [list] { list->clearSelection(); }); });
}

}  // namespace zorvek
