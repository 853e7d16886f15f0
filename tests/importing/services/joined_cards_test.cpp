// Cards joined into sets keep every card of both sets through each join, wherever the hash
// table of the sets happens to place them.
#include "importing/services/joined_cards.h"

#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace zorvek {
namespace {

QStringList sorted(QStringList cards) {
  std::sort(cards.begin(), cards.end());
  return cards;
}

struct JoinCase {
  const char* name;
  std::vector<std::pair<QString, QString>> joins;
  std::vector<QStringList> sets;  // every set that the joins make, each card once
};

TEST(JoinedCards, GivesEveryCardTheWholeSetItWasJoinedInto) {
  const std::vector<JoinCase> cases{
      {"a card never joined", {}, {{"a"}}},
      {"a card joined to itself", {{"a", "a"}}, {{"a"}}},
      {"two pairs", {{"a", "b"}, {"c", "d"}}, {{"a", "b"}, {"c", "d"}}},
      {"two pairs joined through their second cards", {{"a", "b"}, {"c", "d"}, {"b", "d"}}, {{"a", "b", "c", "d"}}},
      {"a chain", {{"a", "b"}, {"b", "c"}, {"c", "d"}}, {{"a", "b", "c", "d"}}},
      {"a small set into a larger one", {{"a", "b"}, {"a", "c"}, {"d", "b"}}, {{"a", "b", "c", "d"}}},
      {"a pair joined again", {{"a", "b"}, {"c", "d"}, {"a", "b"}, {"b", "a"}}, {{"a", "b"}, {"c", "d"}}},
  };
  for (const JoinCase& join_case : cases) {
    SCOPED_TRACE(join_case.name);
    JoinedCards cards;
    for (const auto& [first, second] : join_case.joins) cards.join(first, second);
    for (const QStringList& set : join_case.sets) {
      for (const QString& card : set) {
        EXPECT_EQ(sorted(cards.set_of(card)), sorted(set)) << card.toStdString();
        EXPECT_EQ(cards.root(card), cards.root(set.front())) << card.toStdString();
      }
    }
  }
}

// The places of a hash table that has held `entries` entries.
std::size_t places_for(qsizetype entries) {
  QHash<QString, int> table;
  for (qsizetype index = 0; index < entries; ++index) table.insert(QString::number(index), 0);
  return static_cast<std::size_t>(2 * table.capacity());
}

// Qt's hash table keeps its places in blocks. Taking an entry out moves the entries of its run
// behind it back by one place, and one that goes back from one block into the one before is
// copied to a new place there. With the fixed hash seed these cards put a lone card on the last
// place of the first block, and a larger set's card, whose place would be the same, on the
// first place of the next block: joining the two takes the lone card's set out and moves the
// larger set back across the border of the blocks while the join makes it grow.
TEST(JoinedCards, AJoinKeepsBothSetsWhenTakingTheSmallerOneOutMovesTheLarger) {
  struct FixedHashSeed {
    FixedHashSeed() { QHashSeed::setDeterministicGlobalSeed(); }
    ~FixedHashSeed() { QHashSeed::resetRandomGlobalSeed(); }
  } const fixed;
  constexpr qsizetype FILLERS = 100;
  const std::size_t block = QHashPrivate::SpanConstants::NEntries;
  const std::size_t places = places_for(FILLERS + 3);
  ASSERT_GT(places, block) << "the set-up needs a table of more than one block";
  const auto place = [places](const QString& card) { return qHash(card, QHashSeed::globalSeed()) & (places - 1); };
  QStringList fillers;
  QStringList edge;  // two cards whose place is the first block's last
  QString far;       // a card far from the border, with free places behind it
  for (int index = 0; fillers.size() < FILLERS || edge.size() < 2 || far.isEmpty(); ++index) {
    const QString card = QStringLiteral("card-%1").arg(index);
    const std::size_t at = place(card);
    if (at == block - 1) {
      if (edge.size() < 2) edge << card;
    } else if (at >= 20 && at < 24) {
      if (far.isEmpty()) far = card;
    } else if ((at < block - 16 || at > block + 16) && (at < 16 || at >= 28) && fillers.size() < FILLERS) {
      fillers << card;
    }
  }

  JoinedCards cards;
  for (const QString& filler : fillers) cards.join(filler, filler);
  cards.join(edge[0], edge[0]);  // the first block's last place
  cards.join(edge[1], far);      // the next block's first place, in a set of two
  cards.join(edge[1], edge[0]);
  EXPECT_EQ(sorted(cards.set_of(edge[0])), sorted({edge[0], edge[1], far}));
  cards.join(far, fillers.front());
  EXPECT_EQ(sorted(cards.set_of(fillers.front())), sorted({edge[0], edge[1], far, fillers.front()}));
}

}  // namespace
}  // namespace zorvek
