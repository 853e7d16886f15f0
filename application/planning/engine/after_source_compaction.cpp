#include "application/planning/engine/compaction_phase.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/planning/units/batch_single_options.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <optional>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

const QString COMPACTION_STAGE = QStringLiteral("A tanórák utáni foglalkozások tömörítése");

// The search limits by strategy: "normal" is the lighter one, every other identifier
// ("quick" runs few cards, "deep" has the time) takes the wider one.
struct CompactionLimits {
  int rebuild_valid = 16;
  int rebuild_evaluations = 192;
  int pair_primaries = 10;
  int relocation_passes = 2;
  int relocation_valid = 12;
  int relocation_evaluations = 192;
};

CompactionLimits compaction_limits(const QString& identifier) {
  if (identifier == u"normal") {
    return {.rebuild_valid = 10, .rebuild_evaluations = 96, .pair_primaries = 6, .relocation_passes = 1,
            .relocation_valid = 8, .relocation_evaluations = 96};
  }
  return {};
}

// A target as an ordered (row, column) pair: layouts and options are compared by it.
using CellKey = std::pair<int, int>;
CellKey cell_key(GridCell cell) { return {cell.row, cell.column}; }

std::vector<CellKey> member_targets(const BatchCompoundLayout& layout) {
  std::vector<CellKey> targets;
  for (const BatchCompoundAssignment& member : layout) targets.push_back(cell_key(member.target));
  return targets;
}

// The slots the layout's members would wait in all, or nothing when a principle bars one of
// them: only an allowed layout competes for the earliest start.
std::optional<int> allowed_layout_waiting(const TimetablePrinciplesEvaluator& principles,
                                          const BatchCompoundLayout& layout) {
  int sum = 0;
  bool allowed_members = true;
  for (const BatchCompoundAssignment& member : layout) {
    allowed_members =
        allowed_members && principles.classify_candidate(member.lesson_id, member.target, member.profile_id).allowed;
    sum += principles.after_source_waiting_slots(member.lesson_id, member.target, member.profile_id);
  }
  if (!allowed_members) return std::nullopt;
  return sum;
}

}  // namespace

void CompactionPhase::compact_after_source_activities(std::vector<PlannedAssignment>& assignments, int total) {
  if (planner_.stop_requested() || assignments.empty()) return;
  const ProjectAggregate& project = planner_.session().project();
  const CompactionLimits limits = compaction_limits(planner_.strategy().identifier);
  std::map<QString, PlannedAssignment> movable;
  for (const PlannedAssignment& assignment : assignments) movable.insert_or_assign(assignment.lesson_id, assignment);
  QStringList ids;
  for (const auto& [id, assignment] : movable) ids.push_back(id);
  std::sort(ids.begin(), ids.end(), code_point_less);
  const auto [units, claimed] = linked_planning_units(project, planner_.session().active_rules(), ids, std::nullopt);
  std::vector<PlanningAtom> atoms;
  for (const LinkedPlanningUnit& unit : units) {
    const bool whole = unit.issue_code.isEmpty() &&
                       std::all_of(unit.lesson_ids.begin(), unit.lesson_ids.end(), [&](const QString& id) {
                         return movable.contains(id) && project.placements.contains(id);
                       });
    if (whole) atoms.push_back({.compound = true, .identifier = unit.identifier, .card_ids = unit.lesson_ids, .unit = unit});
  }
  for (const QString& id : ids) {
    if (!claimed.contains(id) && project.placements.contains(id)) atoms.push_back({.identifier = id, .card_ids = {id}});
  }
  const auto waiting = [&](const PlanningAtom& atom) {
    std::vector<PlannedAssignment> records;
    for (const QString& id : atom.card_ids) records.push_back(movable.at(id));
    return planner_.after_source_wait_for_assignments(records);
  };
  if (std::none_of(atoms.begin(), atoms.end(), [&](const PlanningAtom& atom) { return waiting(atom) > 0; })) return;

  QSet<QString> allowed = IncrementalPlacementPlanner::preview_error_fingerprints(planner_.evaluate_whole_plan());
  const std::size_t placement_count = project.placements.size();
  allowed = rebuild_after_source_frontier(atoms, movable, assignments, allowed).first;

  const auto by_waiting = [&] {
    std::vector<std::pair<int, const PlanningAtom*>> ranked;
    for (const PlanningAtom& atom : atoms) ranked.emplace_back(-waiting(atom), &atom);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return code_point_less(a.second->identifier, b.second->identifier);
    });
    return ranked;
  };
  std::vector<const PlanningAtom*> by_identifier;
  for (const PlanningAtom& atom : atoms) by_identifier.push_back(&atom);
  std::stable_sort(by_identifier.begin(), by_identifier.end(), [](const PlanningAtom* a, const PlanningAtom* b) {
    return code_point_less(a->identifier, b->identifier);
  });
  std::vector<std::pair<int, const PlanningAtom*>> primaries = by_waiting();
  if (static_cast<int>(primaries.size()) > limits.pair_primaries) primaries.resize(static_cast<std::size_t>(limits.pair_primaries));
  for (const auto& [ignored, primary] : primaries) {
    if (planner_.stop_requested()) break;
    for (const PlanningAtom* partner : by_identifier) {
      if (planner_.stop_requested()) break;
      if (partner == primary) continue;
      const auto [next_allowed, improved] = rebuild_after_source_frontier({*primary, *partner}, movable, assignments, allowed);
      allowed = next_allowed;
      if (improved) break;
    }
  }

  if (std::none_of(atoms.begin(), atoms.end(), [&](const PlanningAtom& atom) { return waiting(atom) > 0; })) return;
  for (int pass = 0; pass < limits.relocation_passes; ++pass) {
    bool changed = false;
    for (const auto& [ignored, atom] : by_waiting()) {
      if (planner_.stop_requested()) return;
      const int current = waiting(*atom);
      if (current == 0) continue;
      const OrderedMap<QString, Placement> saved = planner_.session().placements();
      bool removed = true;
      for (const QString& id : atom->card_ids) {
        if (!planner_.remove_assignment(movable.at(id))) {
          removed = false;
          break;
        }
      }
      if (!removed) {
        planner_.session().restore_placements(saved);
        continue;
      }
      struct Candidate {
        int waiting = 0;
        std::vector<CellKey> targets{};
        BatchCompoundOption layout{};
        BatchSingleOption single{};
      };
      std::vector<Candidate> candidates;
      const PlannedAssignment& own = movable.at(atom->card_ids.front());
      if (atom->compound) {
        for (BatchCompoundOption& option :
             batch_compound_options(planner_.session(), *atom->unit,
                                    {.valid_limit = limits.relocation_valid,
                                    .evaluation_limit = limits.relocation_evaluations,
                                    .principles = &planner_.principles(),
                                    .should_stop = [this] { return planner_.stop_requested(); }})) {
          const std::optional<int> layout_waiting = allowed_layout_waiting(planner_.principles(), option.layout);
          if (!layout_waiting) continue;
          candidates.push_back({.waiting = *layout_waiting, .targets = member_targets(option.layout), .layout = std::move(option)});
        }
      } else {
        for (BatchSingleOption& option :
             batch_single_options(planner_.session(), atom->identifier, own.profile_id, planner_.principles())) {
          const GridCell target = option.suggestion.target;
          candidates.push_back(
              {.waiting = planner_.principles().after_source_waiting_slots(atom->identifier, target, own.profile_id),
               .targets = {cell_key(target)},
               .single = std::move(option)});
        }
      }
      std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.waiting, a.targets) < std::tie(b.waiting, b.targets);
      });
      OrderedMap<QString, Placement> without = saved;
      for (const QString& id : atom->card_ids) without.erase(id);
      bool accepted = false;
      for (const Candidate& candidate : candidates) {
        if (candidate.waiting >= current) break;
        planner_.session().restore_placements(without);
        const bool applied = atom->compound
                                 ? apply_batch_compound_unit(planner_.session(), candidate.layout.layout, QString())
                                 : planner_.session().move_lesson(atom->identifier, candidate.single.suggestion.target,
                                                                  own.profile_id, candidate.single.teaching_period_id);
        if (!applied || planner_.session().project().placements.size() != placement_count) continue;
        const PlacementPreview plan = planner_.evaluate_whole_plan();
        if (!IncrementalPlacementPlanner::errors_within(plan, allowed)) continue;
        std::vector<PlannedAssignment> records;
        if (atom->compound) {
          records = planner_.compound_assignments(*atom->unit, candidate.layout);
        } else {
          PlannedAssignment record = own;
          record.target = candidate.single.suggestion.target;
          record.status = candidate.single.suggestion.status;
          record.message = candidate.single.suggestion.message;
          record.teaching_period_id = planner_.session().project().placements.at(atom->identifier).teaching_period_id;
          records.push_back(std::move(record));
        }
        for (const PlannedAssignment& record : records) {
          movable.insert_or_assign(record.lesson_id, record);
          IncrementalPlacementPlanner::replace_assignment(assignments, record);
        }
        allowed = IncrementalPlacementPlanner::preview_error_fingerprints(plan);
        ++planner_.lns_improvements;
        changed = true;
        accepted = true;
        break;
      }
      if (!accepted) planner_.session().restore_placements(saved);
      planner_.report(total, total, COMPACTION_STAGE);
    }
    if (!changed) break;
  }
}

std::pair<QSet<QString>, bool> CompactionPhase::rebuild_after_source_frontier(
    const std::vector<PlanningAtom>& atoms, std::map<QString, PlannedAssignment>& movable,
    std::vector<PlannedAssignment>& assignments, const QSet<QString>& allowed) {
  const ProjectAggregate& project = planner_.session().project();
  const CompactionLimits limits = compaction_limits(planner_.strategy().identifier);
  std::vector<const PlanningAtom*> terminal;
  for (const PlanningAtom& atom : atoms) {
    const bool holds_terminal = std::any_of(atom.card_ids.begin(), atom.card_ids.end(), [&](const QString& id) {
      return card_is_terminal_activity(project, project.lesson_cards.find(id));
    });
    if (holds_terminal) terminal.push_back(&atom);
  }
  if (terminal.size() < 2) return {allowed, false};
  QSet<QString> terminal_cards;
  std::vector<PlannedAssignment> terminal_records;
  for (const PlanningAtom* atom : terminal) {
    for (const QString& id : atom->card_ids) {
      terminal_cards.insert(id);
      terminal_records.push_back(movable.at(id));
    }
  }
  const OrderedMap<QString, Placement> baseline = planner_.session().placements();
  const std::size_t baseline_count = baseline.size();
  OrderedMap<QString, Placement> base = baseline;
  for (const QString& id : terminal_cards) base.erase(id);
  std::map<const PlanningAtom*, int> waiting_of;
  for (const PlanningAtom* atom : terminal) {
    std::vector<PlannedAssignment> records;
    for (const QString& id : atom->card_ids) records.push_back(movable.at(id));
    waiting_of[atom] = planner_.after_source_wait_for_assignments(records);
  }

  std::vector<std::vector<const PlanningAtom*>> orders;
  std::vector<const PlanningAtom*> by_waiting = terminal;
  std::stable_sort(by_waiting.begin(), by_waiting.end(), [&](const PlanningAtom* a, const PlanningAtom* b) {
    if (waiting_of[a] != waiting_of[b]) return waiting_of[a] > waiting_of[b];
    return code_point_less(a->identifier, b->identifier);
  });
  orders.push_back(by_waiting);
  if (terminal.size() == 2) orders.emplace_back(by_waiting.rbegin(), by_waiting.rend());
  if (planner_.strategy().identifier == u"deep") {
    std::vector<const PlanningAtom*> by_size = terminal;
    std::stable_sort(by_size.begin(), by_size.end(), [&](const PlanningAtom* a, const PlanningAtom* b) {
      if (a->card_ids.size() != b->card_ids.size()) return a->card_ids.size() > b->card_ids.size();
      if (waiting_of[a] != waiting_of[b]) return waiting_of[a] > waiting_of[b];
      return code_point_less(a->identifier, b->identifier);
    });
    orders.push_back(by_size);
  }

  int best_waiting = planner_.after_source_wait_for_assignments(terminal_records);
  OrderedMap<QString, Placement> best_placements = baseline;
  std::vector<PlannedAssignment> best_path;
  QSet<QString> best_allowed = allowed;
  bool won = false;
  for (const std::vector<const PlanningAtom*>& order : orders) {
    if (planner_.stop_requested()) break;
    planner_.session().restore_placements(base);
    std::vector<PlannedAssignment> path;
    bool complete = true;
    for (const PlanningAtom* atom : order) {
      if (planner_.stop_requested()) {
        complete = false;
        break;
      }
      if (atom->compound) {
        const BatchCompoundOption* chosen = nullptr;
        std::pair<int, std::vector<CellKey>> chosen_key;
        const std::vector<BatchCompoundOption> options =
            batch_compound_options(planner_.session(), *atom->unit,
                                   {.valid_limit = limits.rebuild_valid,
                                    .evaluation_limit = limits.rebuild_evaluations,
                                    .principles = &planner_.principles(),
                                    .should_stop = [this] { return planner_.stop_requested(); }});
        for (const BatchCompoundOption& option : options) {
          const std::optional<int> layout_waiting = allowed_layout_waiting(planner_.principles(), option.layout);
          if (!layout_waiting) continue;
          std::pair<int, std::vector<CellKey>> key{*layout_waiting, member_targets(option.layout)};
          if (chosen == nullptr || key < chosen_key) {
            chosen = &option;
            chosen_key = std::move(key);
          }
        }
        if (chosen == nullptr || !apply_batch_compound_unit(planner_.session(), chosen->layout, QString())) {
          complete = false;
          break;
        }
        for (PlannedAssignment& record : planner_.compound_assignments(*atom->unit, *chosen))
          path.push_back(std::move(record));
        continue;
      }
      const PlannedAssignment& own = movable.at(atom->identifier);
      const std::vector<BatchSingleOption> options =
          batch_single_options(planner_.session(), atom->identifier, own.profile_id, planner_.principles());
      const BatchSingleOption* chosen = nullptr;
      std::pair<int, CellKey> chosen_key;
      for (const BatchSingleOption& option : options) {
        std::pair<int, CellKey> key{planner_.principles().after_source_waiting_slots(
                                        atom->identifier, option.suggestion.target, own.profile_id),
                                    cell_key(option.suggestion.target)};
        if (chosen == nullptr || key < chosen_key) {
          chosen = &option;
          chosen_key = key;
        }
      }
      if (chosen == nullptr || !planner_.session().move_lesson(atom->identifier, chosen->suggestion.target,
                                                               own.profile_id, chosen->teaching_period_id)) {
        complete = false;
        break;
      }
      PlannedAssignment record = own;
      record.target = chosen->suggestion.target;
      record.status = chosen->suggestion.status;
      record.message = chosen->suggestion.message;
      record.teaching_period_id = planner_.session().project().placements.at(atom->identifier).teaching_period_id;
      path.push_back(std::move(record));
    }
    if (!complete || planner_.session().project().placements.size() != baseline_count) continue;
    const PlacementPreview plan = planner_.evaluate_whole_plan();
    std::vector<PlannedAssignment> terminal_path;
    for (const PlannedAssignment& record : path) {
      if (terminal_cards.contains(record.lesson_id)) terminal_path.push_back(record);
    }
    const int candidate_waiting = planner_.after_source_wait_for_assignments(terminal_path);
    if (candidate_waiting < best_waiting && IncrementalPlacementPlanner::errors_within(plan, allowed)) {
      best_waiting = candidate_waiting;
      best_placements = planner_.session().placements();
      best_path = std::move(path);
      best_allowed = IncrementalPlacementPlanner::preview_error_fingerprints(plan);
      won = true;
    }
  }
  planner_.session().restore_placements(best_placements);
  if (!won) return {allowed, false};
  for (const PlannedAssignment& record : best_path) {
    movable.insert_or_assign(record.lesson_id, record);
    IncrementalPlacementPlanner::replace_assignment(assignments, record);
  }
  ++planner_.lns_improvements;
  return {best_allowed, true};
}

}  // namespace zorvek
