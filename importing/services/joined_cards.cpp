#include "importing/services/joined_cards.h"

#include <utility>

namespace zorvek {

void JoinedCards::join(const QString& first, const QString& second) {
  for (const QString& card : {first, second}) {
    if (!parent_.contains(card)) {
      parent_.insert(card, card);
      members_.insert(card, {card});
    }
  }
  QString first_root = root(first);
  QString second_root = root(second);
  if (first_root == second_root) return;
  if (members_.value(first_root).size() < members_.value(second_root).size()) std::swap(first_root, second_root);
  parent_.insert(second_root, first_root);
  // The smaller set leaves the table before the larger one is looked up: taking an entry out
  // moves the entries behind it, so a reference to the larger set taken first could point at
  // a place the set has left, and its list would grow there while the set kept the old one.
  QStringList joined = members_.take(second_root);
  members_[first_root].append(std::move(joined));
}

QString JoinedCards::root(const QString& card) {
  QString top = card;
  while (parent_.contains(top) && parent_.value(top) != top) top = parent_.value(top);
  for (QString step = card; step != top;) {
    const QString next = parent_.value(step);
    parent_.insert(step, top);
    step = next;
  }
  return top;
}

QStringList JoinedCards::set_of(const QString& card) {
  if (!parent_.contains(card)) return {card};
  return members_.value(root(card));
}

}  // namespace zorvek
