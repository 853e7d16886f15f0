/*
 * Makes room for cards that found no place by taking one or two placed cards out, placing the
 * deferred card and then finding new places for those taken out. Each deferred card goes through
 * the one-card exchange first and, where the strategy allows it, the two-card exchange, both
 * drawing on the same ranked list of movable cards. A trial works directly on the planner's
 * placements and is rolled back when any part of it fails. The run's assignment list changes only
 * after every card of the exchange has a place, so the two stay in step.
 */
#include "application/planning/engine/deferred_card_repair.h"

#include "application/planning/engine/assignment_records.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/workspace/id_overlap.h"

#include "domain/text_rules.h"

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

// Two-step repairs pair up only the best-ranked movable cards.
constexpr int TWO_STEP_POOL = 8;

}  // namespace

// Classes reached through the card's group count as well, each added once; a group id that the
// project does not know adds nothing.
QStringList card_class_set(const ProjectAggregate& project, const LessonCard& card) {
  QStringList classes = card.all_class_ids();
  if (card.group_id) {
    if (const Group* group = project.groups.find(*card.group_id)) {
      for (const QString& id : group->class_ids()) {
        if (!classes.contains(id)) classes.push_back(id);
      }
    }
  }
  return classes;
}

// Returns copies in rank order, so callers can go on reading them while they change the run's
// list. An unknown deferred card or a limit of zero or less gives an empty list, which ends the
// repair without a trial.
std::vector<PlannedAssignment> DeferredCardRepair::repair_movable_assignments(
    const QString& lesson_id, const QString& profile_id, const std::vector<PlannedAssignment>& assignments,
    int limit) const {
  const ProjectAggregate& project = session_.project();
  const LessonCard* deferred = project.lesson_cards.find(lesson_id);
  if (deferred == nullptr || limit <= 0) return {};
  const QStringList teachers = deferred->all_teacher_ids();
  const QStringList rooms = deferred->all_room_ids();
  const QStringList classes = card_class_set(project, *deferred);
  struct Ranked {
    std::tuple<int, int, int> key;
    const PlannedAssignment* assignment;
  };
  std::vector<Ranked> ranked;
  for (const PlannedAssignment& assignment : assignments) {
    // Only cards of the same profile without a connection id are exchanged, since the exchange
    // moves each card on its own.
    if (assignment.profile_id != profile_id || !assignment.connection_id.isEmpty()) continue;
    const LessonCard* card = project.lesson_cards.find(assignment.lesson_id);
    if (card == nullptr) continue;
    const bool resource = shares_any(card->all_teacher_ids(), teachers) || shares_any(card->all_room_ids(), rooms);
    const bool shared_class = shares_any(card_class_set(project, *card), classes);
    // Stays -1 when the card has no placement or its period has no lesson number; negated to 1 in
    // the key, it sorts behind numbered lessons.
    int lesson = -1;
    if (const Placement* placement = project.placements.find(assignment.lesson_id)) {
      if (const BellPeriod* period = project.bell_periods.find(placement->bell_period_id)) {
        lesson = period->lesson_number.value_or(-1);
      }
    }
    // Smaller keys come first: a shared teacher or room outweighs a shared class, and later
    // lessons go before earlier ones. A card sharing only a teacher at lesson 3 gets (0, 1, -3)
    // and precedes one sharing only a class at lesson 7 with (1, 0, -7).
    ranked.push_back({.key = {resource ? 0 : 1, shared_class ? 0 : 1, -lesson}, .assignment = &assignment});
  }
  // Equal keys fall back to the lesson id, so the ranking does not hang on the order in which
  // cards were assigned.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.key != b.key) return a.key < b.key;
    return code_point_less(a.assignment->lesson_id, b.assignment->lesson_id);
  });
  std::vector<PlannedAssignment> movable;
  for (const Ranked& entry : ranked) {
    if (static_cast<int>(movable.size()) >= limit) break;
    movable.push_back(*entry.assignment);
  }
  return movable;
}

// Choosing a candidate and moving the card there both have to succeed. The run's assignment list
// is left alone; entering the result there is the caller's task.
std::optional<PlannedAssignment> DeferredCardRepair::moved_to_candidate(const QString& lesson_id,
                                                                       const QString& profile_id,
                                                                       const std::vector<GridCell>& cells,
                                                                       const PlannerStrategy& strategy) {
  std::optional<PlannedAssignment> moved = planner_.candidate_assignment(lesson_id, profile_id, cells, strategy);
  if (!moved || !planner_.move_assignment(*moved, moved->target)) return std::nullopt;
  return moved;
}

bool DeferredCardRepair::repair_one_deferred(const QString& lesson_id, const QString& profile_id,
                                             ConstructionState& state, const std::vector<GridCell>& cells,
                                             int limit, const PlannerStrategy& strategy) {
  for (const PlannedAssignment& outgoing : repair_movable_assignments(lesson_id, profile_id, state.assignments, limit)) {
    if (planner_.stop_requested()) return false;
    if (!planner_.remove_assignment(outgoing)) continue;
    // The deferred card chooses before the outgoing one, which could otherwise go straight back to
    // the place just freed.
    std::optional<PlannedAssignment> incoming = moved_to_candidate(lesson_id, profile_id, cells, strategy);
    if (!incoming) {
      planner_.restore_removed({outgoing});
      continue;
    }
    std::optional<PlannedAssignment> moved = moved_to_candidate(outgoing.lesson_id, profile_id, cells, strategy);
    if (!moved) {
      // The incoming card leaves first because it may occupy what the outgoing card needs to
      // return.
      planner_.remove_assignment(*incoming);
      planner_.restore_removed({outgoing});
      continue;
    }
    moved->message = stage_texts::note_with(stage_texts::ONE_STEP_REPAIR_NOTE, moved->message);
    incoming->message = stage_texts::note_with(stage_texts::ONE_STEP_REPAIR_NOTE, incoming->message);
    // The outgoing card already has a record to replace, while the deferred card has none and is
    // appended.
    replace_assignment(state.assignments, *moved);
    state.assignments.push_back(*incoming);
    return true;
  }
  return false;
}

// The limit counts pairs, not cards. A full pool of 8 gives 28 pairs, taken as (0,1), (0,2) and so
// on, so a limit of 5 tries only pairs containing the top-ranked card.
bool DeferredCardRepair::repair_one_deferred_two_step(const QString& lesson_id, const QString& profile_id,
                                                      ConstructionState& state,
                                                      const std::vector<GridCell>& cells, int limit,
                                                      const PlannerStrategy& strategy) {
  const std::vector<PlannedAssignment> pool =
      repair_movable_assignments(lesson_id, profile_id, state.assignments, TWO_STEP_POOL);
  int tried = 0;
  for (std::size_t first_index = 0; first_index < pool.size(); ++first_index) {
    for (std::size_t second_index = first_index + 1; second_index < pool.size(); ++second_index) {
      if (tried >= limit || planner_.stop_requested()) return false;
      // Counted before the removals, so a pair that cannot be taken out still uses up one try.
      ++tried;
      const PlannedAssignment& first = pool[first_index];
      const PlannedAssignment& second = pool[second_index];
      if (!planner_.remove_assignment(first)) continue;
      if (!planner_.remove_assignment(second)) {
        planner_.restore_removed({first});
        continue;
      }
      std::optional<PlannedAssignment> incoming = moved_to_candidate(lesson_id, profile_id, cells, strategy);
      if (!incoming) {
        planner_.restore_removed({first, second});
        continue;
      }
      std::optional<PlannedAssignment> first_moved = moved_to_candidate(first.lesson_id, profile_id, cells, strategy);
      if (!first_moved) {
        planner_.remove_assignment(*incoming);
        planner_.restore_removed({first, second});
        continue;
      }
      std::optional<PlannedAssignment> second_moved = moved_to_candidate(second.lesson_id, profile_id, cells, strategy);
      if (!second_moved) {
        // Both newly placed cards must go before the original pair is restored, or they could
        // still hold its places.
        planner_.remove_assignment(*first_moved);
        planner_.remove_assignment(*incoming);
        planner_.restore_removed({first, second});
        continue;
      }
      for (PlannedAssignment* assignment : {&*first_moved, &*second_moved, &*incoming}) {
        assignment->message = stage_texts::TWO_STEP_REPAIR_NOTE;
      }
      replace_assignment(state.assignments, *first_moved);
      replace_assignment(state.assignments, *second_moved);
      state.assignments.push_back(*incoming);
      return true;
    }
  }
  return false;
}

// Returns the cards that are still deferred, in their given order. The run strategy's single
// repair limit acts as a switch here: at zero or less nothing is tried, even though the quick and
// normal passes bring their own limits.
QStringList DeferredCardRepair::repair_deferred(const QString& profile_id, const QStringList& deferred,
                                                ConstructionState& state, bool deep_only) {
  if (deferred.isEmpty() || strategy_.single_repair_limit <= 0) return deferred;
  const std::vector<GridCell> cells = planner_.profile_cells(profile_id);
  const auto pass = [&](const QStringList& cards, const PlannerStrategy& pass_strategy) {
    QStringList remaining;
    for (const QString& id : cards) {
      if (planner_.stop_requested()) {
        // After a stop the cards not yet tried are carried over, so none drops out of the deferred
        // list.
        remaining.push_back(id);
        continue;
      }
      bool repaired =
          repair_one_deferred(id, profile_id, state, cells, pass_strategy.single_repair_limit, pass_strategy);
      if (!repaired && pass_strategy.two_step_repair_limit != 0) {
        repaired = repair_one_deferred_two_step(id, profile_id, state, cells, pass_strategy.two_step_repair_limit,
                                                pass_strategy);
      }
      if (!repaired) {
        remaining.push_back(id);
        continue;
      }
      planner_.report(std::min(state.total, static_cast<int>(state.assignments.size())), state.total,
                      stage_texts::REPAIR_STAGE);
    }
    return remaining;
  };
  if (deep_only) {
    if (!strategy_.deep_deferred_repair) return deferred;
    return pass(deferred, strategy_);
  }
  QStringList remaining = pass(deferred, PlannerStrategy::quick());
  // The normal pass sees only what the quick pass left over.
  if (strategy_.normal_deferred_repair && !remaining.isEmpty() && !planner_.stop_requested()) {
    remaining = pass(remaining, PlannerStrategy::normal());
  }
  return remaining;
}

}  // namespace zorvek
