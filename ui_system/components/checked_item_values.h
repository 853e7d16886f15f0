#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace zorvek {

// What the checked entries of a check list carry under `role` (their ids), in list order.
inline QStringList checked_item_values(const QListWidget* list, int role = Qt::UserRole) {
  QStringList values;
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* item = list->item(row);
    if (item->checkState() == Qt::Checked) values.push_back(item->data(role).toString());
  }
  return values;
}

}  // namespace zorvek
