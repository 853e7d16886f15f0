#pragma once

#include "domain/ordered_map.h"
#include "domain/records/placement.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// Reads the timetable cells of cards for the pairing of parallel lessons and remembers which
// cards it read, in the order it first read them.
class PairingCellReader {
 public:
  explicit PairingCellReader(const OrderedMap<QString, Placement>& placements) : placements_(placements) {}

  // The card's day and starting slot, or nothing when it is not placed in a cell.
  std::optional<QString> cell(const QString& card_id);
  const QStringList& read_card_ids() const noexcept { return read_; }

 private:
  const OrderedMap<QString, Placement>& placements_;
  QSet<QString> seen_;
  QStringList read_;
};

// Positions into each group's runs: one run of every group per unit.
using PairingUnits = std::vector<std::vector<std::size_t>>;

// Of the runs of several groups (card ids in their order, one list per group), the units of
// one run of every group that the timetable holds in one cell. Nothing is read while every
// group has at most one run: the order then makes the same unit as the timetable would.
PairingUnits units_placed_together(const std::vector<QStringList>& runs, PairingCellReader& cells);

// Whether the card is placed in the cell of one of `beside`, which are read in their order
// until one shares it.
bool placed_beside_any(const QString& card_id, const QStringList& beside, PairingCellReader& cells);

// Per group and run, the lessons of partners in other rules that the run is held by when the
// timetable holds it beside one of them; none: the group has no other rule to be held by.
using PairingPartners = std::vector<std::vector<std::optional<QStringList>>>;

// How the runs of one signature of one parallel rule pair up: the units placed together,
// then, of the runs left, those held by another rule drop out and the rest pair in order.
struct PairingStep {
  PairingUnits units{};                        // in the order they become relations
  std::vector<std::vector<std::size_t>> held{};  // per group, the positions held by another rule

  bool operator==(const PairingStep&) const = default;
};
PairingStep pair_runs(const std::vector<QStringList>& runs, const PairingPartners& partners, PairingCellReader& cells);

// The placement-reading steps of one compile of the linked-lesson graph, in the order it took
// them, with their answers. Everything else the compile does depends on the rules, cards and
// structures alone, so a compile over other placements whose steps pair the same runs gives
// the same graph: replaying the steps costs a scan of the parallel lessons' cells, where a
// compile rebuilds every unit. A step may make the same units in another order (a unit placed
// together is related before those paired in order); only units of one linked unit keep an
// order in the graph, so only their order must agree. A planning run that places the graph's
// own units keeps its graph this way.
class ParallelPairingDecisions {
 public:
  void record(std::vector<QStringList> runs, PairingPartners partners, PairingStep step);
  // The linked unit of each card, by position in the compiled graph; `order_sensitive` when
  // the graph's offsets contradicted, which the order of its relations decides.
  void set_components(QHash<QString, qsizetype> component_of_card, bool order_sensitive);

  // The cards that a compile over the placements would read, in its order, when every step
  // pairs alike; nothing when one does not.
  std::optional<QStringList> replay(const OrderedMap<QString, Placement>& placements) const;

 private:
  struct Step {
    std::vector<QStringList> runs;
    PairingPartners partners;
    PairingStep answer;
  };
  bool alike(const Step& step, const PairingStep& now) const;
  // The units of the step, by the linked unit their first card belongs to, in their order.
  std::map<qsizetype, PairingUnits> by_component(const Step& step, const PairingUnits& units) const;

  std::vector<Step> steps_;
  QHash<QString, qsizetype> component_of_card_;
  bool order_sensitive_ = true;
};

}  // namespace zorvek
