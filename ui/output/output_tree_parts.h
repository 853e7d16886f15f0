#pragma once

#include <Qt>

#include <initializer_list>

class QTreeWidget;

namespace zorvek {

// The roles of an export page row that points at lesson cards: the card ids, and the message
// the timetable shows beside them.
inline constexpr int CARD_IDS_ROLE = Qt::UserRole;
inline constexpr int MESSAGE_ROLE = Qt::UserRole + 1;

// Sizes columns to their widest text. The header's own fitting leaves out the item padding and
// the selection border of the stylesheet, and cuts the texts it should fit.
void fit_columns_to_contents(QTreeWidget* tree, std::initializer_list<int> columns);

}  // namespace zorvek
