#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zorvek {

// Cards joined into sets, each set read at the cost of its own cards: every card joined so
// far points, through its parent, to the root of its set, and the root holds the set's cards.
class JoinedCards {
 public:
  // Joins the sets of the two cards; a card not joined before starts as a set of its own.
  void join(const QString& first, const QString& second);

  // The root of the card's set; a card never joined is its own root.
  QString root(const QString& card);

  // The cards of the card's set; the card alone when it was never joined.
  QStringList set_of(const QString& card);

 private:
  QHash<QString, QString> parent_;       // card -> card it was joined to
  QHash<QString, QStringList> members_;  // root of a set -> the set's cards
};

}  // namespace zorvek
