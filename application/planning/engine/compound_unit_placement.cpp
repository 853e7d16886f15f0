/*
 * Places linked units as wholes on the run's workspace and records in the run's lists only what
 * finally stands. Up to five units go through a backtracking search that tries layouts on the live
 * workspace, takes each back before the next, and remembers the best partial result. Six or more
 * are placed one by one without backtracking. Both ways get their layouts from compound_options,
 * which judges them against the present placements, so each unit placed changes what the next may
 * use. Units left over are deferred, except when the search ran out of time or states.
 */
#include "application/planning/engine/compound_unit_placement.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/planning/engine/group_policy_deferrals.h"
#include "application/planning/engine/resource_pressure.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_map>

namespace zorvek {

namespace {

// The best path of a search: the one with the most cards, then the most units, and the
// placements the workspace held when it was seen.
struct BestUnitPath {
  // The pointers refer to the units of the running placement, so a path must not outlive them.
  std::vector<std::pair<const LinkedPlanningUnit*, BatchCompoundOption>> path{};
  // Starts below (0, 0) so that even an empty path counts as a first result.
  std::pair<int, int> size{-1, -1};
  OrderedMap<QString, Placement> placements{};
};

// The unit's records added to the run's lists, its cards completed.
void append_unit(const IncrementalPlacementPlanner& planner, ConstructionState& state, const LinkedPlanningUnit& unit,
                 const BatchCompoundOption& option) {
  for (PlannedAssignment& assignment : planner.compound_assignments(unit, option)) {
    // The identifier is read before the assignment is moved into the list.
    state.completed.insert(assignment.lesson_id);
    state.assignments.push_back(std::move(assignment));
  }
}

}  // namespace

int CompoundUnitPlacement::branch_width() const { return planner_.construction_strategy().frontier_branch_width; }

int CompoundUnitPlacement::nogood_limit() const {
  return planner_.construction_strategy().frontier_nogood_limit;
}

std::vector<BatchCompoundOption> CompoundUnitPlacement::compound_options(const LinkedPlanningUnit& unit) {
  // A unit with an issue has no layouts, so both ways of placing end up deferring it.
  if (!unit.issue_code.isEmpty()) return {};
  return batch_compound_options(planner_.session(), unit,
                                {.valid_limit = branch_width(),
                                 .evaluation_limit = planner_.construction_strategy().target_evaluation_limit,
                                 .principles = &planner_.principles(),
                                 .should_stop = [this] { return planner_.stop_requested(); },
                                 .preferred_placements = &planner_.options().preferred_placements});
}

void CompoundUnitPlacement::stream_compound_units(const std::vector<const LinkedPlanningUnit*>& order,
                                                  const QString& profile_id, ConstructionState& state) {
  const int width = branch_width();
  for (const LinkedPlanningUnit* unit : order) {
    if (planner_.stop_requested()) break;
    const std::vector<BatchCompoundOption> options = compound_options(*unit);
    const BatchCompoundOption* applied = nullptr;
    // An option found to fit may still fail to apply, so the following ones are tried until one
    // holds. Units placed earlier stay where they are, even if that leaves this unit without a
    // layout.
    for (std::size_t index = 0; index < options.size() && static_cast<int>(index) < width; ++index) {
      if (planner_.stop_requested()) break;
      ++planner_.explored_targets;
      if (apply_batch_compound_unit(planner_.session(), options[index].layout, profile_id)) {
        applied = &options[index];
        break;
      }
    }
    if (applied == nullptr) {
      GroupPolicyDeferrals(planner_).defer_compound_unit(*unit, state);
    } else {
      append_unit(planner_, state, *unit, *applied);
    }
    planner_.report(std::min(state.total, static_cast<int>(state.completed.size())), state.total,
                    stage_texts::LINKED_PLACING_STAGE);
  }
}

void CompoundUnitPlacement::place_compound_units(const QString& profile_id, const QStringList& lesson_ids,
                                                 ConstructionState& state) {
  const std::optional<QString> profile = profile_id.isEmpty() ? std::nullopt : std::optional<QString>(profile_id);
  const std::vector<LinkedPlanningUnit> units =
      linked_planning_units(planner_.session().project(), planner_.session().active_rules(), lesson_ids, profile).first;
  if (units.empty()) return;
  const ProjectAggregate& project = planner_.session().project();
  const int width = branch_width();
  QStringList all_cards;
  for (const LinkedPlanningUnit& unit : units) all_cards.append(unit.lesson_ids);
  const QHash<QString, int> pressure = resource_pressure(planner_.session().project(), all_cards);
  // The threshold is 6, so five units are searched completely and six are streamed.
  const bool streaming = static_cast<int>(units.size()) >= STREAMING_COMPOUND_THRESHOLD;

  std::map<QString, int> initial_counts;
  // Counting layouts means evaluating each unit once more, which streaming skips. Its counts then
  // read as 0 below, so the order rests on the other parts of the priority.
  if (!streaming) {
    for (const LinkedPlanningUnit& unit : units) {
      if (planner_.stop_requested()) return;
      initial_counts[unit.identifier] = static_cast<int>(compound_options(unit).size());
    }
  }
  // Each unit's priority is fixed for the whole placement, and reading whether a card is a
  // terminal activity compares its words: counted once per unit, not once per comparison.
  std::unordered_map<const LinkedPlanningUnit*, std::tuple<int, int, int, int>> stable_priority;
  for (const LinkedPlanningUnit& unit : units) {
    bool terminal = false;
    int pressure_sum = 0;
    int duration_sum = 0;
    for (const QString& id : unit.lesson_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      terminal = terminal || card_is_terminal_activity(project, card);
      pressure_sum += pressure.value(id);
      duration_sum += card == nullptr ? 0 : card->duration_units;
    }
    // The smaller tuple goes first: fewer layouts, then terminal activities, then higher pressure,
    // then longer total duration. With equal counts and no terminal cards, pressure 10 with
    // duration 4 gives (2, 1, -10, -4) and comes before pressure 7 with duration 6, which gives
    // (2, 1, -7, -6).
    stable_priority.emplace(
        &unit, std::make_tuple(initial_counts[unit.identifier], terminal ? 0 : 1, -pressure_sum, -duration_sum));
  }
  const auto priority_less = [&](const LinkedPlanningUnit* a, const LinkedPlanningUnit* b) {
    const auto& pa = stable_priority.at(a);
    const auto& pb = stable_priority.at(b);
    if (pa != pb) return pa < pb;
    // Identifiers settle full ties, so the order does not depend on how the units were listed.
    return code_point_less(a->identifier, b->identifier);
  };
  const auto unplace = [&](const BatchCompoundLayout& layout) {
    for (const BatchCompoundAssignment& member : layout) {
      planner_.session().move_lesson(member.lesson_id, std::nullopt, member.profile_id, std::nullopt);
    }
  };

  if (streaming) {
    std::vector<const LinkedPlanningUnit*> order;
    for (const LinkedPlanningUnit& unit : units) order.push_back(&unit);
    std::stable_sort(order.begin(), order.end(), priority_less);
    stream_compound_units(order, profile_id, state);
    return;
  }

  BestUnitPath best;
  std::vector<std::pair<const LinkedPlanningUnit*, BatchCompoundOption>> path;
  const auto remember = [&] {
    int cards = 0;
    for (const auto& [unit, option] : path) cards += static_cast<int>(unit->lesson_ids.size());
    const std::pair<int, int> size{cards, static_cast<int>(path.size())};
    // Pairs compare by cards first, so five cards in two units, (5, 2), beat four cards in three
    // units, (4, 3). An equal size keeps the path seen first.
    if (size <= best.size) return;
    best.size = size;
    best.path = path;
    // The placements are copied because backtracking soon changes the workspace that held this
    // path.
    best.placements = planner_.session().placements();
    planner_.report(std::min(state.total, static_cast<int>(state.completed.size()) + cards), state.total,
                    stage_texts::LINKED_PLACING_STAGE);
  };
  // Returns true only when each unit is on the path, and then leaves path and workspace as they
  // stand. On false the caller takes back its own step, so the workspace returns to what it was
  // before that step.
  std::function<bool(const std::vector<const LinkedPlanningUnit*>&)> search =
      [&](const std::vector<const LinkedPlanningUnit*>& remaining) -> bool {
    if (remaining.empty()) {
      remember();
      return path.size() == units.size();
    }
    if (planner_.stop_requested()) {
      remember();
      return false;
    }
    const LinkedPlanningUnit* chosen = nullptr;
    std::vector<BatchCompoundOption> chosen_options;
    for (const LinkedPlanningUnit* unit : remaining) {
      if (planner_.stop_requested()) {
        remember();
        return false;
      }
      std::vector<BatchCompoundOption> options = compound_options(*unit);
      // Layouts are counted again at each depth, since the units placed so far may have blocked
      // some. Taking the unit with the fewest finds dead ends early; the fixed priority only
      // breaks ties.
      if (chosen == nullptr || options.size() < chosen_options.size() ||
          (options.size() == chosen_options.size() && priority_less(unit, chosen))) {
        chosen = unit;
        chosen_options = std::move(options);
      }
    }
    std::vector<const LinkedPlanningUnit*> others;
    for (const LinkedPlanningUnit* unit : remaining) {
      if (unit != chosen) others.push_back(unit);
    }
    // A unit without layouts rules out a complete result on this branch. The others are still
    // searched for a better partial one, but the answer is false whatever they give, so the
    // callers go on trying other layouts.
    if (chosen_options.empty()) {
      remember();
      search(others);
      return false;
    }
    for (std::size_t index = 0; index < chosen_options.size() && static_cast<int>(index) < width; ++index) {
      if (planner_.stop_requested()) {
        remember();
        return false;
      }
      ++planner_.explored_targets;
      if (!apply_batch_compound_unit(planner_.session(), chosen_options[index].layout, profile_id)) continue;
      path.emplace_back(chosen, chosen_options[index]);
      // Remembered before going deeper, so a stop further down cannot lose this step.
      remember();
      if (search(others)) return true;
      path.pop_back();
      // The cards must leave the workspace before the next layout is tried, or they would block
      // it.
      unplace(chosen_options[index].layout);
    }
    return false;
  };
  std::vector<const LinkedPlanningUnit*> all;
  for (const LinkedPlanningUnit& unit : units) all.push_back(&unit);
  const OrderedMap<QString, Placement> entry = planner_.session().placements();
  // If not a single layout applies, nothing is remembered, and the restore below then brings back
  // the placements from before the search.
  best.placements = entry;
  const bool complete = search(all);
  // After a complete search the workspace already holds the full path. Otherwise backtracking has
  // taken the steps back, and the best partial result has to be put in again.
  if (!complete) planner_.session().restore_placements(best.placements);
  QSet<QString> placed;
  for (const auto& [unit, option] : best.path) {
    append_unit(planner_, state, *unit, option);
    placed.insert(unit->identifier);
  }
  // A search cut short has not shown that the missing units cannot be placed, so they are neither
  // deferred nor marked completed here.
  if (planner_.timed_out || planner_.state_exhausted) return;
  for (const LinkedPlanningUnit& unit : units) {
    if (!placed.contains(unit.identifier)) GroupPolicyDeferrals(planner_).defer_compound_unit(unit, state);
  }
}

}  // namespace zorvek
