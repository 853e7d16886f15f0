/*
 * Configures an item view so that a single item can be selected and dragged onto another, with a
 * move as the default drop action.
 */
#include "ui/timetable/card_move_table.h"

#include <QAbstractItemView>

namespace zorvek {

void set_up_card_moves(QAbstractItemView& view) {
  view.setSelectionBehavior(QAbstractItemView::SelectItems);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setDragEnabled(true);
  view.setAcceptDrops(true);
  view.setDropIndicatorShown(true);
  view.setDragDropMode(QAbstractItemView::DragDrop);
  view.setDefaultDropAction(Qt::MoveAction);
}

}  // namespace zorvek
