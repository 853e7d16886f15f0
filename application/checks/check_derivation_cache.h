#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/held_collection.h"
#include "application/checks/parallel_pairing_cells.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

namespace zorvek {

// The derivations of the owner's project that every check reads: the effective rules, the
// compound graph and its mandatory parallel pairs. They are kept between calls so that the
// many previews of one drag, which change only placements, recompute none of them. A project
// that shares the relevant collections with the owner's current project (the owner's own, or
// a copy that differs only in placements) uses and refreshes the cache; any other project is
// computed for the call alone.
class CheckDerivationCache {
 public:
  explicit CheckDerivationCache(const ProjectReader& owner) : owner_(owner) {}

  CheckDerivationCache(const CheckDerivationCache&) = delete;
  CheckDerivationCache& operator=(const CheckDerivationCache&) = delete;

  QList<TimetableRule> effective_rules(const ProjectAggregate& project);
  CardPairSet parallel_card_pairs(const ProjectAggregate& project);
  std::shared_ptr<const CompoundPlanningGraph> compound_graph(const ProjectAggregate& project);

 private:
  struct RulesKey {
    int revision;
    HeldCollection<OrderedMap<QString, TimetableRule>> rules;
  };
  // The graph reads the rules, structures, cards, groups, class profiles and the names in
  // its messages, and the cells of the cards whose pairing follows the timetable: a project
  // sharing all of them shares its graph. When those cells change, the graph still holds if
  // its pairing decisions come out alike over them, as they do when a planning run places
  // the graph's own units.
  struct GraphKey {
    HeldCollection<OrderedMap<QString, TimetableRule>> rules;
    HeldCollection<OrderedMap<QString, LessonStructureOccurrence>> occurrences;
    HeldCollection<OrderedMap<QString, LessonCard>> cards;
    HeldCollection<OrderedMap<QString, Group>> groups;
    HeldCollection<OrderedMap<QString, QString>> class_branches;
    HeldCollection<OrderedMap<QString, EducationBranch>> branches;
    HeldCollection<OrderedMap<QString, Teacher>> teachers;
    HeldCollection<OrderedMap<QString, Room>> rooms;
    ParallelPairingCells pairing;
    ParallelPairingDecisions decisions;

    static GraphKey of(const ProjectAggregate& project, ParallelPairingCells pairing,
                       ParallelPairingDecisions decisions);
    bool same_as(const ProjectAggregate& project) const;
  };

  const ProjectReader& owner_;
  std::optional<RulesKey> rules_key_;
  QList<TimetableRule> rules_value_;
  std::shared_ptr<const CompoundPlanningGraph> pairs_graph_;  // the graph that pairs_value_ is of
  CardPairSet pairs_value_;
  std::optional<GraphKey> graph_key_;
  std::shared_ptr<const CompoundPlanningGraph> graph_value_;
  // The owner's placements generation that the graph's pairing cells were last read at; none
  // when they were read from a candidate's own placements or the owner keeps no count.
  std::optional<std::uint64_t> read_generation_;
};

}  // namespace zorvek
