#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class PlacementPreviews;
class SessionCommands;
class SessionGrid;

// One hard conflict of a placed card: what the checks say and the other cards it names.
struct CardConflict {
  QString description{};
  QStringList other_card_ids{};
};

// The hard conflicts of the placed cards: the errors of the realtime checks over every
// placement, by the cards they name. Worked out once per project revision on first use, so
// that painting and tooltips never evaluate rules per cell; a card placed against a
// conflict ("Elhelyezés ennek ellenére") keeps its conflicts here until they are gone.
class CardConflicts {
 public:
  // Over the checks of the editing services and the placement facts of the previews.
  CardConflicts(SessionCommands& commands, const PlacementPreviews& previews);

  // The conflicts naming the card, empty for a card without any.
  const std::vector<CardConflict>& of(const QString& card_id);
  bool has_conflict(const QString& card_id) { return !of(card_id).empty(); }
  // The next question works the conflicts out anew (the project was replaced or rebuilt).
  void invalidate() noexcept { revision_.reset(); }

 private:
  void refresh();

  SessionCommands& commands_;
  const PlacementPreviews& previews_;
  std::optional<int> revision_;
  QHash<QString, std::vector<CardConflict>> by_card_;
};

// The tooltip lines of the cell's conflicting cards: per conflict "{card}: {description}",
// followed by " Ütköző óra: {cards}." when it names other cards. Cards are told by subject
// and group; empty when no card of the list conflicts.
QStringList card_conflict_tooltip_lines(CardConflicts& conflicts, const SessionGrid& grid, const QStringList& card_ids);

}  // namespace zorvek
