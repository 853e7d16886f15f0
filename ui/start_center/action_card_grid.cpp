/*
 * Holds the start cards in a grid that can be laid out anew for another column count.
 */
#include "ui/start_center/action_card_grid.h"

#include "ui/start_center/action_card.h"

namespace zorvek::start_center {

ActionCardGrid::ActionCardGrid(QList<ActionCard*> cards) : cards_(std::move(cards)) { setSpacing(20); }

void ActionCardGrid::place(int columns) {
  for (ActionCard* card : cards_) removeWidget(card);
  if (columns == 2) {
    // This branch needs at least three cards.
    addWidget(cards_[0], 0, 0);
    addWidget(cards_[1], 0, 1);
    addWidget(cards_[2], 1, 0, 1, 2);
  } else {
    for (int index = 0; index < cards_.size(); ++index) addWidget(cards_[index], index / columns, index % columns);
  }
  // Stretch outlasts the removed cards, so columns no longer used are set back to 0.
  for (int column = 0; column < 3; ++column) setColumnStretch(column, column < columns ? 1 : 0);
}

void ActionCardGrid::set_cards_compact(bool compact) {
  for (ActionCard* card : cards_) card->set_compact(compact);
}

}  // namespace zorvek::start_center
