#include "application/checks/check_derivation_cache.h"

#include "application/checks/group_scheduling_intent.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace zorvek {

CheckDerivationCache::GraphKey CheckDerivationCache::GraphKey::of(const ProjectAggregate& project,
                                                                ParallelPairingCells pairing,
                                                                ParallelPairingDecisions decisions) {
  return {{project.timetable_rules}, {project.lesson_structure_occurrences}, {project.lesson_cards},
          {project.groups},          {project.class_branch_assignments},    {project.education_branches},
          {project.teachers},        {project.rooms},                       std::move(pairing),
          std::move(decisions)};
}

bool CheckDerivationCache::GraphKey::same_as(const ProjectAggregate& project) const {
  return rules.same_as(project.timetable_rules) && occurrences.same_as(project.lesson_structure_occurrences) &&
         cards.same_as(project.lesson_cards) && groups.same_as(project.groups) &&
         class_branches.same_as(project.class_branch_assignments) &&
         branches.same_as(project.education_branches) && teachers.same_as(project.teachers) &&
         rooms.same_as(project.rooms);
}

QList<TimetableRule> CheckDerivationCache::effective_rules(const ProjectAggregate& project) {
  const ProjectAggregate& owner = owner_.project();
  const bool shared = project.timetable_rules.shares_storage_with(owner.timetable_rules) &&
                      project.groups.shares_storage_with(owner.groups) &&
                      project.subjects.shares_storage_with(owner.subjects) &&
                      project.lesson_cards.shares_storage_with(owner.lesson_cards);
  if (!shared) return effective_planning_rules(project);
  const int revision = owner_.domain_revision();
  if (!rules_key_ || rules_key_->revision != revision || !rules_key_->rules.same_as(owner.timetable_rules)) {
    rules_value_ = effective_planning_rules(project);
    rules_key_ = RulesKey{revision, {owner.timetable_rules}};
  }
  return rules_value_;
}

std::shared_ptr<const CompoundPlanningGraph> CheckDerivationCache::compound_graph(const ProjectAggregate& project) {
  // Which lessons of parallel groups pair up follows the timetable as it stands: a preview of
  // other placements over the same cards is judged against the live pairs, and needs no
  // graph of its own.
  const ProjectAggregate& live = owner_.project();
  const bool live_pairing = project.lesson_cards.shares_storage_with(live.lesson_cards);
  const OrderedMap<QString, Placement>& pairing = live_pairing ? live.placements : project.placements;
  // The pairing cells were last read from these very placements: nothing to compare. The
  // trials of a layout search ask for the graph many times between two moves.
  const std::optional<std::uint64_t> generation =
      live_pairing ? owner_.placements_generation() : std::optional<std::uint64_t>{};
  const bool same_generation = generation && read_generation_ == generation;
  read_generation_ = generation;
  if (graph_key_ && graph_key_->same_as(project)) {
    if (same_generation || graph_key_->pairing.pair_alike(pairing)) return graph_value_;
    if (std::optional<QStringList> read = graph_key_->decisions.replay(pairing)) {
      // Other cells, the same pairs. Only the order in which a compile would read the cells
      // can differ; the parallel pairs stay those of the graph.
      if (*read != graph_value_->pairing_card_ids) {
        auto reread = std::make_shared<CompoundPlanningGraph>(*graph_value_);
        reread->pairing_card_ids = *read;
        if (pairs_graph_ == graph_value_) pairs_graph_ = reread;
        graph_value_ = std::move(reread);
      }
      graph_key_->pairing = ParallelPairingCells(std::move(*read), pairing);
      return graph_value_;
    }
  }
  ProjectAggregate paired = project;
  paired.placements = pairing;
  CompoundGraphCompilation compiled = compile_compound_graph_with_pairing(paired, effective_rules(project));
  graph_value_ = std::make_shared<const CompoundPlanningGraph>(std::move(compiled.graph));
  graph_key_ = GraphKey::of(project, ParallelPairingCells(graph_value_->pairing_card_ids, pairing),
                            std::move(compiled.pairing));
  return graph_value_;
}

CardPairSet CheckDerivationCache::parallel_card_pairs(const ProjectAggregate& project) {
  std::shared_ptr<const CompoundPlanningGraph> graph = compound_graph(project);
  if (graph != pairs_graph_) {
    pairs_value_ = mandatory_parallel_card_pairs(*graph);
    pairs_graph_ = std::move(graph);
  }
  return pairs_value_;
}

}  // namespace zorvek
