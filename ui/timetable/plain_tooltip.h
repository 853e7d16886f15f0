#pragma once

#include <QString>

class QAbstractItemView;
class QHelpEvent;
class QModelIndex;

namespace zorvek {

// A tooltip that shows the text exactly as written. Qt takes a tooltip that looks like
// markup for rich text, so a text holding names from files and imports (a subject called
// "<b>Kémia</b>") is turned into an escaped paragraph; any other text stays as it is.
QString plain_tooltip(const QString& text);

// The tooltip of an item view's cell, shown as plain text: the delegates answer tooltip
// help events with it in place of the standard rich-text guess. False when the cell has no
// tooltip text.
bool show_plain_item_tooltip(QHelpEvent& event, QAbstractItemView& view, const QModelIndex& index);
// The same with the text given, for a delegate that adds to the cell's own tooltip.
bool show_plain_item_tooltip(QHelpEvent& event, QAbstractItemView& view, const QModelIndex& index,
                             const QString& text);

}  // namespace zorvek
