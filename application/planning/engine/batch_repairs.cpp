/*
 * Searches depth first for a rearrangement that lets one more card in: it lifts one or two cards
 * the plan has already placed, places the incoming card, then looks for other options for the
 * lifted ones. All tries share the one workspace, so each branch starts by restoring a snapshot.
 * The first state whose errors all existed at the start wins and stays in the workspace, while an
 * exhausted search puts the starting placements back. The returned records describe the new
 * positions; writing them into the plan is left to the caller.
 */
#include "application/planning/engine/batch_repairs.h"

#include "application/checks/check_service.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/units/batch_single_options.h"
#include "domain/errors.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

// Evaluates the placements as they stand at the moment of the call. The set keeps one entry per
// fingerprint, so states are compared by which errors they have, not by how many.
QSet<QString> error_fingerprints(PlanningWorkspace& detached) {
  QSet<QString> fingerprints;
  for (const CheckIssue& issue : detached.checks().evaluate_placement_snapshot(detached.ordered_placements()).errors) {
    fingerprints.insert(issue.fingerprint);
  }
  return fingerprints;
}

// A subset test: with start errors {A, B}, a state with {A} passes and one with {A, C} fails, even
// though both numbers of errors are within the start's.
bool adds_no_error(PlanningWorkspace& detached, const QSet<QString>& start_errors) {
  const QSet<QString> now = error_fingerprints(detached);
  return std::all_of(now.begin(), now.end(), [&](const QString& fingerprint) { return start_errors.contains(fingerprint); });
}

// The items of the profile's single cards, most recently placed first.
std::vector<const BatchPlacementItem*> movable_items(const PlanningWorkspace& detached,
                                                     const std::vector<BatchPlacementItem>& items,
                                                     const QString& profile_id, std::size_t limit) {
  std::vector<const BatchPlacementItem*> movable;
  for (auto it = items.rbegin(); it != items.rend() && movable.size() < limit; ++it) {
    // The limit counts the items that pass this test, not the ones looked at. An item whose card
    // is not placed in the project has no cell to give up.
    if (it->profile_id == profile_id && it->connection_id.isEmpty() &&
        detached.project().placements.contains(it->lesson_id)) {
      // The pointers refer into the caller's vector, so they hold only while that vector is not
      // changed.
      movable.push_back(&*it);
    }
  }
  return movable;
}

std::vector<BatchSingleOption> first_options(PlanningWorkspace& detached, const QString& lesson_id,
                                             const QString& profile_id, const TimetablePrinciplesEvaluator& principles,
                                             std::size_t count) {
  // The options are worked out against the current placements, so the snapshot or move they should
  // reflect has to be in the workspace before this call.
  std::vector<BatchSingleOption> options = batch_single_options(detached, lesson_id, profile_id, principles);
  if (options.size() > count) options.resize(count);
  return options;
}

// Moves the card to the option; a refused move leaves the state as it was.
bool move_to(PlanningWorkspace& detached, const QString& lesson_id, const QString& profile_id,
             const BatchSingleOption& option) {
  try {
    return detached.move_lesson(lesson_id, option.suggestion.target, profile_id, option.teaching_period_id);
  } catch (const ValidationError&) {
    // A validation refusal counts as a failed try, the same as a false result; other exceptions
    // pass through to the caller.
    return false;
  }
}

// Takes the map by value, so the erasing works on a copy and the caller's snapshot stays whole for
// later tries.
OrderedMap<QString, Placement> without(OrderedMap<QString, Placement> placements, const QStringList& card_ids) {
  for (const QString& id : card_ids) placements.erase(id);
  return placements;
}

QString repair_message(const QString& text, const BatchSingleOption& option) {
  return stage_texts::note_with(text, option.suggestion.message);
}

BatchPlacementItem moved_item(const PlanningWorkspace& detached, const BatchPlacementItem& item,
                              const BatchSingleOption& option, const QString& text) {
  BatchPlacementItem moved = item;
  moved.target = option.suggestion.target;
  moved.status = option.suggestion.status;
  moved.message = repair_message(text, option);
  // Read back from the workspace, not from the option, so the record names the period the card
  // really got. The move must therefore have been made before this is called.
  moved.teaching_period_id = detached.project().placements.at(item.lesson_id).teaching_period_id;
  return moved;
}

BatchPlacementItem incoming_item(const PlanningWorkspace& detached, const QString& lesson_id, const QString& profile_id,
                                 const BatchSingleOption& option, const QString& text) {
  return BatchPlacementItem{.lesson_id = lesson_id,
                            .profile_id = profile_id,
                            .target = option.suggestion.target,
                            .status = option.suggestion.status,
                            .message = repair_message(text, option),
                            .teaching_period_id = detached.project().placements.at(lesson_id).teaching_period_id};
}

}  // namespace

// Tries at most 8 cards, 3 incoming options and 3 options for the lifted card, so no more than 72
// full evaluations after the one for the start.
std::optional<BatchSingleRepair> try_batch_single_repair(PlanningWorkspace& detached, const QString& lesson_id,
                                                         const QString& profile_id,
                                                         const std::vector<BatchPlacementItem>& items,
                                                         const TimetablePrinciplesEvaluator& principles) {
  const OrderedMap<QString, Placement> start = detached.placements();
  const std::vector<const BatchPlacementItem*> movable = movable_items(detached, items, profile_id, 8);
  if (movable.empty()) return std::nullopt;
  // Taken before any card is lifted, so errors the plan already had do not block a repair.
  const QSet<QString> start_errors = error_fingerprints(detached);
  for (const BatchPlacementItem* item : movable) {
    const OrderedMap<QString, Placement> cleared = without(start, {item->lesson_id});
    detached.restore_placements(cleared);
    for (const BatchSingleOption& incoming : first_options(detached, lesson_id, profile_id, principles, 3)) {
      // The options were listed for this state, and an earlier pass may have left the incoming
      // card in another cell.
      detached.restore_placements(cleared);
      if (!move_to(detached, lesson_id, profile_id, incoming)) continue;
      for (const BatchSingleOption& option : first_options(detached, item->lesson_id, profile_id, principles, 3)) {
        // Same cell and same period would put the lifted card back where it was, which is no move.
        if (option.suggestion.target == item->target && option.teaching_period_id == item->teaching_period_id) continue;
        // This snapshot already holds the incoming card, so a rejected state undoes only the
        // lifted card's move and the next option is tried against the same incoming position.
        const OrderedMap<QString, Placement> kept = detached.placements();
        if (!move_to(detached, item->lesson_id, profile_id, option)) continue;
        if (!adds_no_error(detached, start_errors)) {
          detached.restore_placements(kept);
          continue;
        }
        const QString& note = stage_texts::PREVIEW_ONE_STEP_REPAIR_NOTE;
        // Both moves are in the workspace here, as the two records read their teaching periods
        // from it.
        return BatchSingleRepair{.moved = moved_item(detached, *item, option, note),
                                 .incoming = incoming_item(detached, lesson_id, profile_id, incoming, note)};
      }
    }
  }
  detached.restore_placements(start);
  return std::nullopt;
}

// Six cards give 15 pairs, and each pair has up to 2 x 2 x 2 option combinations, so at most 120
// finished states are evaluated. Each level lists its options only after the level above has moved
// its card.
std::optional<BatchTwoStepRepair> try_batch_two_step_repair(PlanningWorkspace& detached, const QString& lesson_id,
                                                            const QString& profile_id,
                                                            const std::vector<BatchPlacementItem>& items,
                                                            const TimetablePrinciplesEvaluator& principles) {
  const OrderedMap<QString, Placement> start = detached.placements();
  const std::vector<const BatchPlacementItem*> movable = movable_items(detached, items, profile_id, 6);
  if (movable.empty()) return std::nullopt;
  const QSet<QString> start_errors = error_fingerprints(detached);
  for (std::size_t i = 0; i < movable.size(); ++i) {
    // Starting at i + 1 takes each pair once; the more recently placed card of the two is the one
    // given a new place first.
    for (std::size_t j = i + 1; j < movable.size(); ++j) {
      const BatchPlacementItem& first = *movable[i];
      const BatchPlacementItem& second = *movable[j];
      const OrderedMap<QString, Placement> cleared = without(start, {first.lesson_id, second.lesson_id});
      detached.restore_placements(cleared);
      for (const BatchSingleOption& incoming : first_options(detached, lesson_id, profile_id, principles, 2)) {
        detached.restore_placements(cleared);
        if (!move_to(detached, lesson_id, profile_id, incoming)) continue;
        // One snapshot per level: this one has the incoming card placed and both others lifted,
        // and the next one adds the first card's new place.
        const OrderedMap<QString, Placement> after_incoming = detached.placements();
        for (const BatchSingleOption& first_option : first_options(detached, first.lesson_id, profile_id, principles, 2)) {
          detached.restore_placements(after_incoming);
          if (!move_to(detached, first.lesson_id, profile_id, first_option)) continue;
          const OrderedMap<QString, Placement> after_first = detached.placements();
          for (const BatchSingleOption& second_option :
               first_options(detached, second.lesson_id, profile_id, principles, 2)) {
            detached.restore_placements(after_first);
            if (!move_to(detached, second.lesson_id, profile_id, second_option)) continue;
            // No undo is needed here, since each loop restores its own level's snapshot before its
            // next move.
            if (!adds_no_error(detached, start_errors)) continue;
            const QString& note = stage_texts::PREVIEW_TWO_STEP_REPAIR_NOTE;
            return BatchTwoStepRepair{.first_moved = moved_item(detached, first, first_option, note),
                                      .second_moved = moved_item(detached, second, second_option, note),
                                      .incoming = incoming_item(detached, lesson_id, profile_id, incoming, note)};
          }
        }
      }
    }
  }
  // The last failed try may have left cards moved or lifted, so the start is put back before
  // reporting no repair.
  detached.restore_placements(start);
  return std::nullopt;
}

}  // namespace zorvek
