#include "application/planning/engine/after_source_compaction.h"

#include "application/planning/engine/assignment_records.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/units/batch_single_options.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <optional>

namespace zorvek {

namespace {

// The search limits: the wider ones under a strategy that asks for them (quick runs few
// cards, deep has the time), the lighter ones otherwise.
struct CompactionLimits {
  int rebuild_valid = 16;
  int rebuild_evaluations = 192;
  int pair_primaries = 10;
  int relocation_passes = 2;
  int relocation_valid = 12;
  int relocation_evaluations = 192;
};

CompactionLimits compaction_limits(const PlannerStrategy& strategy) {
  if (!strategy.wide_after_source_compaction) {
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

// What the steps of one compaction share: the planner, the search limits, the run's records
// of the cards it may move by id, and the errors a plan may show (those of the plan as it
// stood when a step last changed it).
struct AfterSourceRun {
  IncrementalPlacementPlanner& planner;
  CompactionLimits limits;
  std::map<QString, PlannedAssignment> movable{};
  std::vector<PlannedAssignment>& assignments;
  QSet<QString> allowed{};
};

// The run's placed cards as what moves together: each whole linked unit without a finding,
// then each card outside a unit.
std::vector<PlanningAtom> placed_atoms(const AfterSourceRun& run) {
  const ProjectAggregate& project = run.planner.session().project();
  QStringList ids;
  for (const auto& [id, assignment] : run.movable) ids.push_back(id);
  std::sort(ids.begin(), ids.end(), code_point_less);
  const auto [units, claimed] = linked_planning_units(project, run.planner.session().active_rules(), ids, std::nullopt);
  std::vector<PlanningAtom> atoms;
  for (const LinkedPlanningUnit& unit : units) {
    const bool whole = unit.issue_code.isEmpty() &&
                       std::all_of(unit.lesson_ids.begin(), unit.lesson_ids.end(), [&](const QString& id) {
                         return run.movable.contains(id) && project.placements.contains(id);
                       });
    if (whole) atoms.push_back({.compound = true, .identifier = unit.identifier, .card_ids = unit.lesson_ids, .unit = unit});
  }
  for (const QString& id : ids) {
    if (!claimed.contains(id) && project.placements.contains(id)) atoms.push_back({.identifier = id, .card_ids = {id}});
  }
  return atoms;
}

// The slots the atom's cards wait after their source classes where the run's records put them.
int atom_waiting(const AfterSourceRun& run, const PlanningAtom& atom) {
  std::vector<PlannedAssignment> records;
  for (const QString& id : atom.card_ids) records.push_back(run.movable.at(id));
  return run.planner.after_source_wait_for_assignments(records);
}

bool any_waiting(const AfterSourceRun& run, const std::vector<PlanningAtom>& atoms) {
  return std::any_of(atoms.begin(), atoms.end(), [&](const PlanningAtom& atom) { return atom_waiting(run, atom) > 0; });
}

// The atoms, the longest wait first, then by identifier.
std::vector<const PlanningAtom*> atoms_by_waiting(const AfterSourceRun& run, const std::vector<PlanningAtom>& atoms) {
  std::vector<std::pair<int, const PlanningAtom*>> ranked;
  for (const PlanningAtom& atom : atoms) ranked.emplace_back(-atom_waiting(run, atom), &atom);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return code_point_less(a.second->identifier, b.second->identifier);
  });
  std::vector<const PlanningAtom*> ordered;
  for (const auto& [waiting, atom] : ranked) ordered.push_back(atom);
  return ordered;
}

// The records of an accepted move replace the cards' entries in the run's lists.
void record_moves(AfterSourceRun& run, const std::vector<PlannedAssignment>& records) {
  for (const PlannedAssignment& record : records) {
    run.movable.insert_or_assign(record.lesson_id, record);
    replace_assignment(run.assignments, record);
  }
}

// The record of a card the workspace has just moved to the option's cell, with the teaching
// period it took there.
PlannedAssignment moved_record(IncrementalPlacementPlanner& planner, const PlannedAssignment& own,
                               const BatchSingleOption& option) {
  PlannedAssignment record = own;
  record.target = option.suggestion.target;
  record.status = option.suggestion.status;
  record.message = option.suggestion.message;
  record.teaching_period_id = planner.session().project().placements.at(own.lesson_id).teaching_period_id;
  return record;
}

std::vector<const PlanningAtom*> terminal_atoms(const ProjectAggregate& project,
                                                const std::vector<PlanningAtom>& atoms) {
  std::vector<const PlanningAtom*> terminal;
  for (const PlanningAtom& atom : atoms) {
    const bool holds_terminal = std::any_of(atom.card_ids.begin(), atom.card_ids.end(), [&](const QString& id) {
      return card_is_terminal_activity(project, project.lesson_cards.find(id));
    });
    if (holds_terminal) terminal.push_back(&atom);
  }
  return terminal;
}

// The orders to place the atoms again in: the longest wait first; for two atoms also the
// other way round; in a deep run also the largest first.
std::vector<std::vector<const PlanningAtom*>> rebuild_orders(const AfterSourceRun& run,
                                                             const std::vector<const PlanningAtom*>& terminal) {
  std::map<const PlanningAtom*, int> waiting_of;
  for (const PlanningAtom* atom : terminal) waiting_of[atom] = atom_waiting(run, *atom);
  std::vector<std::vector<const PlanningAtom*>> orders;
  std::vector<const PlanningAtom*> by_waiting = terminal;
  std::stable_sort(by_waiting.begin(), by_waiting.end(), [&](const PlanningAtom* a, const PlanningAtom* b) {
    if (waiting_of[a] != waiting_of[b]) return waiting_of[a] > waiting_of[b];
    return code_point_less(a->identifier, b->identifier);
  });
  orders.push_back(by_waiting);
  if (terminal.size() == 2) orders.emplace_back(by_waiting.rbegin(), by_waiting.rend());
  if (run.planner.strategy().after_source_size_order) {
    std::vector<const PlanningAtom*> by_size = terminal;
    std::stable_sort(by_size.begin(), by_size.end(), [&](const PlanningAtom* a, const PlanningAtom* b) {
      if (a->card_ids.size() != b->card_ids.size()) return a->card_ids.size() > b->card_ids.size();
      if (waiting_of[a] != waiting_of[b]) return waiting_of[a] > waiting_of[b];
      return code_point_less(a->identifier, b->identifier);
    });
    orders.push_back(by_size);
  }
  return orders;
}

// The linked unit placed at its allowed layout that waits least (then by its targets), its
// records added to the path; false when no layout is allowed or it cannot be applied.
bool place_unit_where_it_waits_least(AfterSourceRun& run, const PlanningAtom& atom,
                                     std::vector<PlannedAssignment>& path) {
  IncrementalPlacementPlanner& planner = run.planner;
  const BatchCompoundOption* chosen = nullptr;
  std::pair<int, std::vector<CellKey>> chosen_key;
  const std::vector<BatchCompoundOption> options =
      batch_compound_options(planner.session(), *atom.unit,
                             {.valid_limit = run.limits.rebuild_valid,
                              .evaluation_limit = run.limits.rebuild_evaluations,
                              .principles = &planner.principles(),
                              .should_stop = [&planner] { return planner.stop_requested(); }});
  for (const BatchCompoundOption& option : options) {
    const std::optional<int> layout_waiting = allowed_layout_waiting(planner.principles(), option.layout);
    if (!layout_waiting) continue;
    std::pair<int, std::vector<CellKey>> key{*layout_waiting, member_targets(option.layout)};
    if (chosen == nullptr || key < chosen_key) {
      chosen = &option;
      chosen_key = std::move(key);
    }
  }
  if (chosen == nullptr || !apply_batch_compound_unit(planner.session(), chosen->layout, QString())) return false;
  for (PlannedAssignment& record : planner.compound_assignments(*atom.unit, *chosen)) path.push_back(std::move(record));
  return true;
}

// The card placed at its option that waits least (then by its cell), its record added to the
// path; false when it has no option or the move fails.
bool place_card_where_it_waits_least(AfterSourceRun& run, const PlanningAtom& atom,
                                     std::vector<PlannedAssignment>& path) {
  IncrementalPlacementPlanner& planner = run.planner;
  const PlannedAssignment& own = run.movable.at(atom.identifier);
  const std::vector<BatchSingleOption> options =
      batch_single_options(planner.session(), atom.identifier, own.profile_id, planner.principles());
  const BatchSingleOption* chosen = nullptr;
  std::pair<int, CellKey> chosen_key;
  for (const BatchSingleOption& option : options) {
    std::pair<int, CellKey> key{
        planner.principles().after_source_waiting_slots(atom.identifier, option.suggestion.target, own.profile_id),
        cell_key(option.suggestion.target)};
    if (chosen == nullptr || key < chosen_key) {
      chosen = &option;
      chosen_key = key;
    }
  }
  if (chosen == nullptr || !planner.session().move_lesson(atom.identifier, chosen->suggestion.target, own.profile_id,
                                                          chosen->teaching_period_id)) {
    return false;
  }
  path.push_back(moved_record(planner, own, *chosen));
  return true;
}

// The atoms placed one after another in the order, each where it waits least: the records
// of the placements, or none when one cannot be placed or the run stops.
std::optional<std::vector<PlannedAssignment>> place_in_order(AfterSourceRun& run,
                                                             const std::vector<const PlanningAtom*>& order) {
  std::vector<PlannedAssignment> path;
  for (const PlanningAtom* atom : order) {
    if (run.planner.stop_requested()) return std::nullopt;
    const bool placed = atom->compound ? place_unit_where_it_waits_least(run, *atom, path)
                                       : place_card_where_it_waits_least(run, *atom, path);
    if (!placed) return std::nullopt;
  }
  return path;
}

// The atoms that hold an end-of-day activity taken off and placed again in a few orders; the
// order whose activities wait least is kept when it waits less than now and the whole plan
// shows no new error. False, and the workspace as it was, when none does.
bool rebuild_after_source_frontier(AfterSourceRun& run, const std::vector<PlanningAtom>& atoms) {
  IncrementalPlacementPlanner& planner = run.planner;
  const std::vector<const PlanningAtom*> terminal = terminal_atoms(planner.session().project(), atoms);
  if (terminal.size() < 2) return false;
  QSet<QString> terminal_cards;
  std::vector<PlannedAssignment> terminal_records;
  for (const PlanningAtom* atom : terminal) {
    for (const QString& id : atom->card_ids) {
      terminal_cards.insert(id);
      terminal_records.push_back(run.movable.at(id));
    }
  }
  const OrderedMap<QString, Placement> baseline = planner.session().placements();
  OrderedMap<QString, Placement> base = baseline;
  for (const QString& id : terminal_cards) base.erase(id);
  const std::vector<std::vector<const PlanningAtom*>> orders = rebuild_orders(run, terminal);

  int best_waiting = planner.after_source_wait_for_assignments(terminal_records);
  OrderedMap<QString, Placement> best_placements = baseline;
  std::vector<PlannedAssignment> best_path;
  QSet<QString> best_allowed;
  bool won = false;
  for (const std::vector<const PlanningAtom*>& order : orders) {
    if (planner.stop_requested()) break;
    planner.session().restore_placements(base);
    std::optional<std::vector<PlannedAssignment>> path = place_in_order(run, order);
    if (!path || planner.session().project().placements.size() != baseline.size()) continue;
    const PlacementPreview plan = planner.evaluate_whole_plan();
    std::vector<PlannedAssignment> terminal_path;
    for (const PlannedAssignment& record : *path) {
      if (terminal_cards.contains(record.lesson_id)) terminal_path.push_back(record);
    }
    const int candidate_waiting = planner.after_source_wait_for_assignments(terminal_path);
    if (candidate_waiting < best_waiting && errors_within(plan, run.allowed)) {
      best_waiting = candidate_waiting;
      best_placements = planner.session().placements();
      best_path = std::move(*path);
      best_allowed = preview_error_fingerprints(plan);
      won = true;
    }
  }
  planner.session().restore_placements(best_placements);
  if (!won) return false;
  record_moves(run, best_path);
  run.allowed = std::move(best_allowed);
  ++planner.lns_improvements;
  return true;
}

// Pairs around the longest waits placed again: each of the first atoms by wait with every
// other atom in identifier order, until a pair with it waits less.
void rebuild_in_pairs(AfterSourceRun& run, const std::vector<PlanningAtom>& atoms) {
  std::vector<const PlanningAtom*> by_identifier;
  for (const PlanningAtom& atom : atoms) by_identifier.push_back(&atom);
  std::stable_sort(by_identifier.begin(), by_identifier.end(), [](const PlanningAtom* a, const PlanningAtom* b) {
    return code_point_less(a->identifier, b->identifier);
  });
  std::vector<const PlanningAtom*> primaries = atoms_by_waiting(run, atoms);
  if (static_cast<int>(primaries.size()) > run.limits.pair_primaries) {
    primaries.resize(static_cast<std::size_t>(run.limits.pair_primaries));
  }
  for (const PlanningAtom* primary : primaries) {
    if (run.planner.stop_requested()) break;
    for (const PlanningAtom* partner : by_identifier) {
      if (run.planner.stop_requested()) break;
      if (partner == primary) continue;
      if (rebuild_after_source_frontier(run, {*primary, *partner})) break;
    }
  }
}

// A place an atom taken off the workspace could take instead.
struct RelocationCandidate {
  int waiting = 0;
  std::vector<CellKey> targets{};
  BatchCompoundOption layout{};
  BatchSingleOption single{};
};

// The places for the atom, taken off the workspace, least waiting first (then by targets).
std::vector<RelocationCandidate> relocation_candidates(AfterSourceRun& run, const PlanningAtom& atom,
                                                       const PlannedAssignment& own) {
  IncrementalPlacementPlanner& planner = run.planner;
  std::vector<RelocationCandidate> candidates;
  if (atom.compound) {
    for (BatchCompoundOption& option :
         batch_compound_options(planner.session(), *atom.unit,
                                {.valid_limit = run.limits.relocation_valid,
                                .evaluation_limit = run.limits.relocation_evaluations,
                                .principles = &planner.principles(),
                                .should_stop = [&planner] { return planner.stop_requested(); }})) {
      const std::optional<int> layout_waiting = allowed_layout_waiting(planner.principles(), option.layout);
      if (!layout_waiting) continue;
      candidates.push_back(
          {.waiting = *layout_waiting, .targets = member_targets(option.layout), .layout = std::move(option)});
    }
  } else {
    for (BatchSingleOption& option :
         batch_single_options(planner.session(), atom.identifier, own.profile_id, planner.principles())) {
      const GridCell target = option.suggestion.target;
      candidates.push_back(
          {.waiting = planner.principles().after_source_waiting_slots(atom.identifier, target, own.profile_id),
           .targets = {cell_key(target)},
           .single = std::move(option)});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const RelocationCandidate& a, const RelocationCandidate& b) {
                     return std::tie(a.waiting, a.targets) < std::tie(b.waiting, b.targets);
                   });
  return candidates;
}

bool take_off(AfterSourceRun& run, const PlanningAtom& atom) {
  for (const QString& id : atom.card_ids) {
    if (!run.planner.remove_assignment(run.movable.at(id))) return false;
  }
  return true;
}

// The atom, taken off the workspace, placed at the first candidate that waits less than now
// and leaves the plan every card and no new error; false when none does (the workspace may
// then be anywhere, and the caller puts it back).
bool place_waiting_less(AfterSourceRun& run, const PlanningAtom& atom, int current,
                        const OrderedMap<QString, Placement>& saved, std::size_t placement_count) {
  IncrementalPlacementPlanner& planner = run.planner;
  const PlannedAssignment& own = run.movable.at(atom.card_ids.front());
  OrderedMap<QString, Placement> without = saved;
  for (const QString& id : atom.card_ids) without.erase(id);
  for (const RelocationCandidate& candidate : relocation_candidates(run, atom, own)) {
    if (candidate.waiting >= current) break;
    planner.session().restore_placements(without);
    const bool applied = atom.compound
                             ? apply_batch_compound_unit(planner.session(), candidate.layout.layout, QString())
                             : planner.session().move_lesson(atom.identifier, candidate.single.suggestion.target,
                                                             own.profile_id, candidate.single.teaching_period_id);
    if (!applied || planner.session().project().placements.size() != placement_count) continue;
    const PlacementPreview plan = planner.evaluate_whole_plan();
    if (!errors_within(plan, run.allowed)) continue;
    record_moves(run, atom.compound ? planner.compound_assignments(*atom.unit, candidate.layout)
                                    : std::vector<PlannedAssignment>{moved_record(planner, own, candidate.single)});
    run.allowed = preview_error_fingerprints(plan);
    ++planner.lns_improvements;
    return true;
  }
  return false;
}

// One unit or card at a time, the longest waits first: each taken off and placed again where
// it waits less, pass after pass while a pass moves one.
void relocate_one_by_one(AfterSourceRun& run, const std::vector<PlanningAtom>& atoms, std::size_t placement_count,
                         int total) {
  IncrementalPlacementPlanner& planner = run.planner;
  for (int pass = 0; pass < run.limits.relocation_passes; ++pass) {
    bool changed = false;
    for (const PlanningAtom* atom : atoms_by_waiting(run, atoms)) {
      if (planner.stop_requested()) return;
      const int current = atom_waiting(run, *atom);
      if (current == 0) continue;
      const OrderedMap<QString, Placement> saved = planner.session().placements();
      if (!take_off(run, *atom)) {
        planner.session().restore_placements(saved);
        continue;
      }
      if (place_waiting_less(run, *atom, current, saved, placement_count)) {
        changed = true;
      } else {
        planner.session().restore_placements(saved);
      }
      planner.report(total, total, stage_texts::AFTER_SOURCE_COMPACTION_STAGE);
    }
    if (!changed) break;
  }
}

}  // namespace

void AfterSourceCompaction::compact_after_source_activities(std::vector<PlannedAssignment>& assignments, int total) {
  if (planner_.stop_requested() || assignments.empty()) return;
  AfterSourceRun run{
      .planner = planner_, .limits = compaction_limits(planner_.strategy()), .assignments = assignments};
  for (const PlannedAssignment& assignment : assignments)
    run.movable.insert_or_assign(assignment.lesson_id, assignment);
  const std::vector<PlanningAtom> atoms = placed_atoms(run);
  if (!any_waiting(run, atoms)) return;

  run.allowed = preview_error_fingerprints(planner_.evaluate_whole_plan());
  const std::size_t placement_count = planner_.session().project().placements.size();
  rebuild_after_source_frontier(run, atoms);
  rebuild_in_pairs(run, atoms);
  if (!any_waiting(run, atoms)) return;
  relocate_one_by_one(run, atoms, placement_count, total);
}

}  // namespace zorvek
