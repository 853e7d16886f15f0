#pragma once

#include "domain/ordered_map.h"
#include "domain/records/placement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// Whether a placement puts its card into a timetable cell (a day and a starting slot).
bool is_placed_in_cell(const Placement* placement);

// The timetable cells of the cards whose placements decide which lessons of parallel groups
// pair up (CompoundPlanningGraph::pairing_card_ids). The pairing compares these cells only
// with each other, so a timetable in which the same of these cards share a cell, and the
// same are unplaced, pairs the lessons alike: the graph compiled for one holds for the other.
class ParallelPairingCells {
 public:
  ParallelPairingCells(QStringList card_ids, const OrderedMap<QString, Placement>& placements);

  // Whether the placements pair the lessons as the ones these cells were taken from. Takes
  // the new cells when they do, so that the next question about them is answered quickly.
  bool pair_alike(const OrderedMap<QString, Placement>& placements);

 private:
  struct Cell {
    QString day_id;
    QString slot_id;  // both empty: not placed
    bool operator==(const Cell&) const = default;
  };
  static Cell cell_of(const OrderedMap<QString, Placement>& placements, const QString& card_id);
  // Whether the placement still puts its card into the cell (or still leaves it unplaced).
  static bool still_in(const Placement* placement, const Cell& cell);
  // Per card, the position of the first card in its cell, or -1 when it is not placed.
  static QList<int> sharing(const std::vector<Cell>& cells);

  QStringList card_ids_;
  std::vector<Cell> cells_;
  QList<int> sharing_;
};

}  // namespace zorvek
