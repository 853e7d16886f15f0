#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

namespace zorvek {

// A widget that shortens its text to the room it has on purpose, with the whole text in its
// tooltip, carries this property; the layout checks of the tests leave such a widget out.
inline constexpr char ELIDED_TEXT_PROPERTY[] = "zorvekElidedText";

inline void mark_elided_text(QWidget& widget) { widget.setProperty(ELIDED_TEXT_PROPERTY, true); }

// A table whose columns hold sentences that no column could show on one line, such as a
// rule's description, names those columns in this property: a cell of theirs may be shortened
// while its tooltip holds the whole text. A column of names, subjects or states never does.
inline constexpr char ELIDED_COLUMNS_PROPERTY[] = "zorvekElidedColumns";

inline void mark_elided_columns(QWidget& table, const QList<int>& columns) {
  table.setProperty(ELIDED_COLUMNS_PROPERTY, QVariant::fromValue(columns));
}

}  // namespace zorvek
