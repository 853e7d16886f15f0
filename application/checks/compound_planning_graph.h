#pragma once

#include "application/checks/parallel_pairing_decisions.h"
#include "domain/project_aggregate.h"
#include "domain/student_conflict_pairs.h"
#include "fingerprints/canonical_data.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace zorvek {

// The note that the group-parallel editor writes into the rules it generates.
inline constexpr QStringView MANAGED_PARALLEL_RULE_NOTE = u"Csoportpárhuzam-szerkesztő";

// Why (part of) a linked lesson unit cannot be built.
struct CompoundGraphIssue {
  QString code{};
  QString message_hu{};
  QStringList card_ids{};
  QStringList rule_ids{};

  bool operator==(const CompoundGraphIssue&) const = default;
};

// One relation made by one rule: "parallel", "consecutive" or "alternating". Offsets are in
// lesson slots after the relation's first card.
struct CompoundRelation {
  QString kind{};
  QString rule_id{};
  QStringList card_ids{};
  QList<int> start_offsets{};

  bool operator==(const CompoundRelation&) const = default;
};

// One linked lesson unit: cards ascending, each with its start offset (the smallest is 0).
struct CompoundPlanningComponent {
  QString identifier{};  // fingerprint of the cards, offsets and rules
  QStringList card_ids{};
  QList<int> start_offsets{};
  QStringList rule_ids{};        // of its relations and issues, ascending
  QStringList relation_kinds{};  // ascending
  QList<CompoundGraphIssue> issues{};    // naming one of its cards, in order of creation
  QList<CompoundRelation> relations{};   // naming one of its cards, in order of creation

  bool operator==(const CompoundPlanningComponent&) const = default;

  bool ready() const { return issues.isEmpty(); }
};

struct CompoundPlanningGraph {
  QList<CompoundPlanningComponent> components{};  // by first card, size and identifier
  QList<CompoundGraphIssue> issues{};              // by code, cards and rules
  QString fingerprint{};
  // The cards whose placements decided which lessons of parallel groups pair up, in the order
  // they were read; the graph depends on no other placement (ParallelPairingCells,
  // ParallelPairingDecisions).
  QStringList pairing_card_ids{};

  bool operator==(const CompoundPlanningGraph&) const = default;
};

// The linked unit of each card that one holds, into the graph, which must outlive the index.
QHash<QString, const CompoundPlanningComponent*> components_by_card(const CompoundPlanningGraph& graph);

// The canonical forms that the identifiers and the graph fingerprint are hashed from: each
// record as the map of its fields by name.
CanonicalData canonical_data(const CompoundGraphIssue& issue);
CanonicalData canonical_data(const CompoundRelation& relation);
CanonicalData canonical_data(const CompoundPlanningComponent& component);

// The mandatory relations of the active, mandatory rules (all of the project's rules when
// none are given) compiled into linked lesson units. Works on cards and structures; the
// placements only decide which lessons of parallel groups pair up: lessons that the
// timetable holds in one cell pair first, the rest in their order. Nothing is refused: an
// ambiguous rule becomes an issue.
CompoundPlanningGraph compile_compound_planning_graph(const ProjectAggregate& project,
                                                      const std::optional<RuleSequence>& rules = std::nullopt);

// The same compile with the decisions it took on the placements, which tell a caller that
// keeps the graph whether other placements would give the same one.
struct CompoundGraphCompilation {
  CompoundPlanningGraph graph{};
  ParallelPairingDecisions pairing{};
};
CompoundGraphCompilation compile_compound_graph_with_pairing(const ProjectAggregate& project,
                                                             const std::optional<RuleSequence>& rules = std::nullopt);

// Card-id pairs (each ascending) proven to belong to one parallel unit.
using CardPairSet = QSet<std::pair<QString, QString>>;

CardPairSet mandatory_parallel_card_pairs(const CompoundPlanningGraph& graph);
CardPairSet mandatory_parallel_card_pairs(const ProjectAggregate& project,
                                          const std::optional<RuleSequence>& rules = std::nullopt);

}  // namespace zorvek
