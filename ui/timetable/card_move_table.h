#pragma once

class QAbstractItemView;

namespace zorvek {

// The week grid and the full view select one cell at a time and move its cards by dragging
// them onto another cell of the same table.
void set_up_card_moves(QAbstractItemView& view);

}  // namespace zorvek
