#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QListWidget;
class QVBoxLayout;

namespace zorvek {

// The item role that carries the id of what a picker's list item stands for.
inline constexpr int ENTITY_ID_ROLE = Qt::UserRole;

// The ids of a picker's items, of every item or of the selected ones, in list order.
QStringList item_ids(const QListWidget& list, bool selected_only);

void select_all(QListWidget& list);

// The buttons under a picker's list: the first selects every item, the second clears the choice.
void add_selection_buttons(QVBoxLayout* panel, QListWidget* list, const QString& all_text, const char* all_where,
                           const char* clear_where);

}  // namespace zorvek
