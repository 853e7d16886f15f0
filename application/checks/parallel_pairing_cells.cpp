/*
 * Remembers the timetable cell of each watched card and tells whether later placements still group
 * the cards in the same way. The cells are reduced to a pattern of first positions and only that
 * pattern has to match, so cards that move together count as unchanged. One index stands for the
 * same card in card_ids_, cells_ and sharing_.
 */
#include "application/checks/parallel_pairing_cells.h"

#include <QHash>

#include <utility>

namespace zorvek {

bool is_placed_in_cell(const Placement* placement) {
  return placement != nullptr && !placement->teaching_day_id.isEmpty() && !placement->bell_period_id.isEmpty();
}

ParallelPairingCells::ParallelPairingCells(QStringList card_ids, const OrderedMap<QString, Placement>& placements)
    : card_ids_(std::move(card_ids)) {
  cells_.reserve(static_cast<std::size_t>(card_ids_.size()));
  for (const QString& card_id : card_ids_) cells_.push_back(cell_of(placements, card_id));
  sharing_ = sharing(cells_);
}

ParallelPairingCells::Cell ParallelPairingCells::cell_of(const OrderedMap<QString, Placement>& placements,
                                                         const QString& card_id) {
  const Placement* placement = placements.find(card_id);
  if (!is_placed_in_cell(placement)) return {};
  return {placement->teaching_day_id, placement->bell_period_id};
}

QList<int> ParallelPairingCells::sharing(const std::vector<Cell>& cells) {
  // Cards in cells X, Y, X and an unplaced one give 0, 1, 0, -1.
  QList<int> first_in_cell;
  first_in_cell.reserve(static_cast<qsizetype>(cells.size()));
  QHash<QString, int> first_by_cell;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].day_id.isEmpty()) {
      first_in_cell << -1;
      continue;
    }
    // The separator keeps the two ids apart: day d1 with slot 2 and day d with slot 12 would
    // otherwise share a key.
    const QString key = cells[i].day_id + u'\x1f' + cells[i].slot_id;
    auto found = first_by_cell.find(key);
    if (found == first_by_cell.end()) found = first_by_cell.insert(key, static_cast<int>(i));
    first_in_cell << found.value();
  }
  return first_in_cell;
}

bool ParallelPairingCells::still_in(const Placement* placement, const Cell& cell) {
  if (!is_placed_in_cell(placement)) return cell.day_id.isEmpty();
  return placement->teaching_day_id == cell.day_id && placement->bell_period_id == cell.slot_id;
}

bool ParallelPairingCells::pair_alike(const OrderedMap<QString, Placement>& placements) {
  std::size_t moved = 0;
  while (moved < cells_.size() && still_in(placements.find(card_ids_[static_cast<qsizetype>(moved)]), cells_[moved])) {
    ++moved;
  }
  if (moved == cells_.size()) return true;
  // Cards before the first moved one keep their stored cells; only the rest are read again.
  std::vector<Cell> now(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(moved));
  now.reserve(cells_.size());
  for (std::size_t i = moved; i < cells_.size(); ++i) {
    now.push_back(cell_of(placements, card_ids_[static_cast<qsizetype>(i)]));
  }
  // On a mismatch the stored cells stay as they were; on a match sharing_ is already right.
  if (sharing(now) != sharing_) return false;
  cells_ = std::move(now);
  return true;
}

}  // namespace zorvek
