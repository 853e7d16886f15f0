/*
 * Pairs the lessons of parallel groups by where their cards are placed, and replays recorded
 * pairings against other placements to see whether they come out alike. Each step first joins
 * cards that share a cell, then holds back cards placed beside one of their partners, then joins
 * the rest in list order. Cells are read through a reader that notes each card asked for, so a
 * successful replay can return the cards its answer rests on.
 */
#include "application/checks/parallel_pairing_decisions.h"

#include "application/checks/parallel_pairing_cells.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zorvek {

// The card is noted even when it turns out to be unplaced, since that also shapes the answer;
// seen_ keeps read_ free of repeats.
std::optional<QString> PairingCellReader::cell(const QString& card_id) {
  if (!seen_.contains(card_id)) {
    seen_.insert(card_id);
    read_ << card_id;
  }
  const Placement* placement = placements_.find(card_id);
  if (!is_placed_in_cell(placement)) return std::nullopt;
  return placement->teaching_day_id + u'\x1f' + placement->bell_period_id;
}

PairingUnits units_placed_together(const std::vector<QStringList>& runs, PairingCellReader& cells) {
  PairingUnits units;
  // With at most one lesson in each group there is nothing to choose by cell, so no card is read
  // here and pair_runs joins them by order.
  if (runs.empty() || std::all_of(runs.begin(), runs.end(), [](const QStringList& group) { return group.size() <= 1; })) {
    return units;
  }
  std::vector<std::map<QString, std::vector<std::size_t>>> by_cell(runs.size());
  std::vector<std::vector<bool>> taken(runs.size());
  for (std::size_t g = 0; g < runs.size(); ++g) {
    const QStringList& group = runs[g];
    taken[g].assign(static_cast<std::size_t>(group.size()), false);
    for (qsizetype position = 0; position < group.size(); ++position) {
      if (const std::optional<QString> cell = cells.cell(group[position])) {
        by_cell[g][*cell].push_back(static_cast<std::size_t>(position));
      }
    }
  }
  const QStringList& first_group = runs.front();
  for (qsizetype first = 0; first < first_group.size(); ++first) {
    if (taken.front()[static_cast<std::size_t>(first)]) continue;
    const std::optional<QString> cell = cells.cell(first_group[first]);
    if (!cell) continue;
    std::vector<std::size_t> unit;
    // A unit takes one free card from every group. On a break it stays shorter than runs and is
    // dropped without marking anything as taken: two cards of the first group and one of the
    // second in a cell give one unit and leave a card over.
    for (std::size_t g = 0; g < runs.size(); ++g) {
      const auto found = by_cell[g].find(*cell);
      if (found == by_cell[g].end()) break;
      const auto free = std::find_if(found->second.begin(), found->second.end(),
                                     [&taken, g](std::size_t position) { return !taken[g][position]; });
      if (free == found->second.end()) break;
      unit.push_back(*free);
    }
    if (unit.size() != runs.size()) continue;
    for (std::size_t g = 0; g < runs.size(); ++g) taken[g][unit[g]] = true;
    units.push_back(std::move(unit));
  }
  return units;
}

bool placed_beside_any(const QString& card_id, const QStringList& beside, PairingCellReader& cells) {
  const std::optional<QString> cell = cells.cell(card_id);
  if (!cell) return false;
  // The cell is known to be set here, so an unplaced card, which reads as null, cannot match.
  return std::any_of(beside.begin(), beside.end(), [&](const QString& other) { return cells.cell(other) == cell; });
}

// With runs [a1, a2, a3] and [b1, b2], a2 and b1 in one cell and no partners, the first unit is
// {1, 0}. Positions {0, 2} and {1} are left, the shorter list gives one more unit {0, 1}, and a3
// ends up in no unit.
PairingStep pair_runs(const std::vector<QStringList>& runs, const PairingPartners& partners, PairingCellReader& cells) {
  PairingStep step{.units = units_placed_together(runs, cells), .held = std::vector<std::vector<std::size_t>>(runs.size())};
  std::vector<std::vector<bool>> out(runs.size());
  for (std::size_t g = 0; g < runs.size(); ++g) out[g].assign(static_cast<std::size_t>(runs[g].size()), false);
  for (const std::vector<std::size_t>& unit : step.units) {
    for (std::size_t g = 0; g < unit.size(); ++g) out[g][unit[g]] = true;
  }
  std::vector<std::vector<std::size_t>> left(runs.size());
  for (std::size_t g = 0; g < runs.size(); ++g) {
    for (std::size_t position = 0; position < out[g].size(); ++position) {
      if (out[g][position]) continue;
      // partners must have an entry for each position of each run; a null entry means that the
      // card is not held back.
      const std::optional<QStringList>& beside = partners[g][position];
      if (beside && placed_beside_any(runs[g][static_cast<qsizetype>(position)], *beside, cells)) {
        step.held[g].push_back(position);
      } else {
        left[g].push_back(position);
      }
    }
  }
  std::size_t in_order = left.empty() ? 0 : left.front().size();
  for (const std::vector<std::size_t>& positions : left) in_order = std::min(in_order, positions.size());
  for (std::size_t k = 0; k < in_order; ++k) {
    std::vector<std::size_t>& unit = step.units.emplace_back();
    for (const std::vector<std::size_t>& positions : left) unit.push_back(positions[k]);
  }
  return step;
}

void ParallelPairingDecisions::record(std::vector<QStringList> runs, PairingPartners partners, PairingStep step) {
  steps_.push_back({std::move(runs), std::move(partners), std::move(step)});
}

void ParallelPairingDecisions::set_components(QHash<QString, qsizetype> component_of_card, bool order_sensitive) {
  component_of_card_ = std::move(component_of_card);
  order_sensitive_ = order_sensitive;
}

std::map<qsizetype, PairingUnits> ParallelPairingDecisions::by_component(const Step& step,
                                                                          const PairingUnits& units) const {
  std::map<qsizetype, PairingUnits> grouped;
  for (const std::vector<std::size_t>& unit : units) {
    // The first group's card stands for the whole unit, and -1 gathers the cards without a known
    // component. Units keep their relative order within a component.
    const QString& first = step.runs.front()[static_cast<qsizetype>(unit.front())];
    grouped[component_of_card_.value(first, -1)].push_back(unit);
  }
  return grouped;
}

bool ParallelPairingDecisions::alike(const Step& step, const PairingStep& now) const {
  if (now == step.answer) return true;
  // Units in another order still count as alike when order does not matter, the held cards and the
  // set of units are the same, and each component keeps its own order. With U1 and U2 in one
  // component and U3 in another, U3, U1, U2 matches U1, U2, U3, but U2, U1, U3 does not.
  if (order_sensitive_ || now.held != step.answer.held || now.units.size() != step.answer.units.size()) return false;
  PairingUnits recorded = step.answer.units;
  PairingUnits found = now.units;
  std::sort(recorded.begin(), recorded.end());
  std::sort(found.begin(), found.end());
  if (recorded != found) return false;
  return by_component(step, now.units) == by_component(step, step.answer.units);
}

// Stops with null at the first step that differs; with no recorded steps the result is an empty
// list, not null.
std::optional<QStringList> ParallelPairingDecisions::replay(const OrderedMap<QString, Placement>& placements) const {
  PairingCellReader cells(placements);
  for (const Step& step : steps_) {
    if (!alike(step, pair_runs(step.runs, step.partners, cells))) return std::nullopt;
  }
  return cells.read_card_ids();
}

}  // namespace zorvek
