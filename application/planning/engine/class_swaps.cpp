/*
 * Improves one profile's plan by two kinds of trial on the shared workspace: shifting a late,
 * gap-free class day up as a block, and trading the cells of two cards of different classes. Both
 * passes first note the errors the plan already shows, then snapshot the placements, apply a trial
 * and let the planner's comparison keep or refuse it. After a kept trial the run's records must
 * follow the placements, because later trials take their cells from those records. Each pass
 * returns the key of the plan it leaves, which is the incoming key when nothing was kept.
 */
#include "application/planning/engine/class_swaps.h"

#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/engine/targeted_move_rounds.h"
#include "application/planning/workspace/id_overlap.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

// The quality passes' shared moves and records (quality_move_support.h).
using namespace quality_moves;

namespace {

std::pair<int, int> swap_limits(const PlannerStrategy& strategy) {  // (tried, accepted)
  return {strategy.class_swap_tries, strategy.class_swap_accepts};
}

// A class day that forms one gap-free block starting late, with every card it must move.
struct Block {
  int leading = 0;
  QString target{};
  int column = 0;
  QStringList card_ids{};  // ascending
};

// (tier, desired position, distance, target, first card, second card)
struct SwapCandidate {
  // 0 for a position between the day's first and last start, 1 for one before the first start, so
  // closing gaps comes before starting earlier.
  int tier = 0;
  int desired = 0;
  int distance = 0;
  QString target{};
  QString first{};
  QString second{};

  // All six fields take part, so the set drops only true repeats. The week is not among them: a
  // swap found for the same class in two weeks is stored once.
  friend bool operator<(const SwapCandidate& a, const SwapCandidate& b) {
    if (std::tie(a.tier, a.desired, a.distance) != std::tie(b.tier, b.desired, b.distance)) {
      return std::tie(a.tier, a.desired, a.distance) < std::tie(b.tier, b.desired, b.distance);
    }
    for (const auto& [left, right] : {std::pair{&a.target, &b.target}, std::pair{&a.first, &b.first},
                                      std::pair{&a.second, &b.second}}) {
      if (*left != *right) return code_point_less(*left, *right);
    }
    return false;
  }
};

// The swaps of the plan as it now stands, best first: a movable card of a class and a card of
// another class in a cell that would close a gap of the class's day or start the day earlier.
std::set<SwapCandidate> swap_candidates(const ProjectAggregate& project, const TimetablePrinciplesEvaluator& principles,
                                        const ProfileGrid& grid, const QString& profile_id,
                                        const RecordsById& movable) {
  std::map<std::pair<int, int>, QStringList> cell_cards;  // (position, column) → movable cards, ascending
  std::map<QString, std::pair<int, int>> start_of;
  // Weeks are kept apart because a position filled in one week only is still open in the other.
  std::map<std::tuple<QString, int, QString>, std::set<int>> starts;  // (target, column, week)
  for (const auto& [id, placement] : project.placements) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr || card_profile_id(project, *card) != profile_id) continue;
    const std::optional<GridCell> cell = grid.start_cell(placement);
    if (!cell) continue;
    const std::optional<int> position = grid.position_of_row(cell->row);
    if (!position) continue;
    // Only movable cards can be traded, but fixed core lessons still enter `starts` below, since
    // they fill the class's day just the same.
    if (movable.contains(id)) start_of.emplace(id, std::make_pair(*position, cell->column));
    if (!principles.is_student_core_lesson(id)) continue;
    for (const QString& target : principles.student_target_ids(id)) {
      for (const QString& week : TimetablePrinciplesEvaluator::effective_weeks(card->week_mode)) {
        starts[{target, cell->column, week}].insert(*position);
      }
    }
  }
  for (const auto& [id, start] : start_of) cell_cards[start].push_back(id);
  for (auto& [cell, ids] : cell_cards) std::sort(ids.begin(), ids.end(), code_point_less);

  std::set<SwapCandidate> candidates;
  for (const auto& [key, positions] : starts) {
    if (positions.empty()) continue;
    const auto& [target, column, week] = key;
    // Starts at 2, 4 and 5 give (0, 3) for the gap, then (1, 0) and (1, 1) for the earlier starts.
    std::vector<std::pair<int, int>> desired;  // (tier, position)
    for (int position = *positions.begin() + 1; position < *positions.rbegin(); ++position) {
      if (!positions.contains(position)) desired.emplace_back(0, position);
    }
    for (int position = 0; position < *positions.begin(); ++position) desired.emplace_back(1, position);
    for (const auto& [tier, position] : desired) {
      const auto seconds = cell_cards.find({position, column});
      // A trade needs a movable card that starts in the wanted cell; an empty cell gives no
      // candidate here.
      if (seconds == cell_cards.end()) continue;
      for (const auto& [first_id, first_record] : movable) {
        const auto first_start = start_of.find(first_id);
        // The first card must come from the same day and from a later position, so the trade
        // always pulls it earlier and the distance is at least 1.
        if (first_start == start_of.end() || first_start->second.second != column ||
            first_start->second.first <= position) {
          continue;
        }
        const QStringList first_targets = principles.student_target_ids(first_id);
        if (!first_targets.contains(target)) continue;
        const QStringList weeks =
            TimetablePrinciplesEvaluator::effective_weeks(project.lesson_cards.at(first_id).week_mode);
        if (!weeks.contains(week)) continue;
        for (const QString& second_id : seconds->second) {
          // Cards that share a class are passed over: trading them would only reorder lessons
          // within that class's own day.
          if (second_id == first_id || shares_any(principles.student_target_ids(second_id), first_targets))
            continue;
          candidates.insert({.tier = tier,
                             .desired = position,
                             .distance = first_start->second.first - position,
                             .target = target,
                             .first = first_id,
                             .second = second_id});
        }
      }
    }
  }
  return candidates;
}

}  // namespace

// Each round rebuilds the class days from the current placements, tries the latest-starting blocks
// first and begins again after the first kept shift. It ends when a round keeps nothing, no block
// is left, the trial limit is reached or a stop is requested.
PlanQualityKey ClassSwaps::compact_whole_class_day_blocks(const QString& profile_id,
                                                          std::vector<PlannedAssignment>& assignments,
                                                          const PlanQualityKey& incumbent_key, int total) {
  if (planner_.stop_requested()) return incumbent_key;
  const ProjectAggregate& project = planner_.session().project();
  RecordsById records(&code_point_less);
  for (const PlannedAssignment& assignment : assignments) {
    if (assignment.profile_id == profile_id && project.placements.contains(assignment.lesson_id)) {
      records.emplace(assignment.lesson_id, assignment);
    }
  }
  if (records.empty()) return incumbent_key;
  KeptPlan kept{
      .key = incumbent_key,
      .allowed_errors = preview_error_fingerprints(planner_.evaluate_whole_plan())};
  const ProfileGrid& grid = planner_.session().grid(profile_id);
  const int first = planner_.principles().first_regular_lesson_order(profile_id);
  // The values point into the compound graph's own lists, so the graph must stay unchanged while
  // this pass runs. Components of a single card need no entry, as they bind nothing else.
  QHash<QString, const QStringList*> component_of;
  for (const CompoundPlanningComponent& component : planner_.principles().compound_graph().components) {
    if (component.card_ids.size() < 2) continue;
    for (const QString& id : component.card_ids) component_of.insert(id, &component.card_ids);
  }
  const int limit = planner_.strategy().class_day_shift_limit;
  int tried = 0;

  while (tried < limit && !planner_.stop_requested()) {
    // Keyed by class and day column, with all weeks merged. A card counts with every position it
    // covers, and a card taught to several classes enters the day of each.
    std::map<std::pair<QString, int>, std::pair<std::set<int>, QSet<QString>>> class_days;
    for (const auto& [id, placement] : project.placements) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card == nullptr || card_profile_id(project, *card) != profile_id ||
          !planner_.principles().is_student_core_lesson(id)) {
        continue;
      }
      const std::optional<int> column = grid.column_of_day(placement.teaching_day_id);
      if (!column) continue;
      const std::vector<int> covered = covered_positions(project, grid, placement, card->duration_units);
      for (const QString& target : planner_.principles().student_target_ids(id)) {
        auto& day = class_days[{target, *column}];
        day.first.insert(covered.begin(), covered.end());
        day.second.insert(id);
      }
    }
    std::vector<Block> blocks;
    for (const auto& [day, content] : class_days) {
      const auto& [positions, cards] = content;
      if (positions.empty()) continue;
      // With a first regular position of 1, a block covering 3 to 5 has a leading of 2, so shifts
      // of 2 and then 1 are tried.
      const int leading = std::max(0, *positions.begin() - first);
      if (leading <= 0 || ProfileLoadIndex::gap_count(positions) != 0) continue;
      QSet<QString> selected = cards;
      // Cards bound in a compound with one of the day's cards must move along, even if they lie in
      // another class's day; each later shifts by the same number of positions in its own column.
      for (const QString& id : cards) {
        if (const QStringList* component = component_of.value(id)) {
          for (const QString& member : *component) selected.insert(member);
        }
      }
      // One card that is locked or has no record in this run rules out the whole block, since a
      // part of it moving alone would tear the day or a compound apart.
      const bool movable = std::all_of(selected.begin(), selected.end(), [&](const QString& id) {
        const LessonCard* card = project.lesson_cards.find(id);
        return records.contains(id) && card != nullptr && !card->is_locked;
      });
      if (!movable) continue;
      QStringList ids(selected.begin(), selected.end());
      std::sort(ids.begin(), ids.end(), code_point_less);
      blocks.push_back({.leading = leading, .target = day.first, .column = day.second, .card_ids = ids});
    }
    if (blocks.empty()) break;
    // The largest delay goes first; class and column settle ties, so the order of trials is the
    // same for the same plan.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
      if (a.leading != b.leading) return a.leading > b.leading;
      if (a.target != b.target) return code_point_less(a.target, b.target);
      return a.column < b.column;
    });

    bool accepted = false;
    for (const Block& block : blocks) {
      // The limit is looked at between blocks, not between the shifts of one block.
      if (tried >= limit || planner_.stop_requested()) return kept.key;
      const OrderedMap<QString, Placement> saved = planner_.session().placements();
      for (int shift = block.leading; shift >= 1 && !accepted; --shift) {
        std::vector<PlannedAssignment> moved;
        bool possible = true;
        for (const QString& id : block.card_ids) {
          PlannedAssignment record = records.at(id);
          const std::optional<int> position = grid.position_of_row(record.target.row);
          // A compound member may start earlier than the block itself. With a first position of 1,
          // a member at 2 forbids a shift of 2 but still allows a shift of 1. The test against 0
          // keeps the row index valid. Shifts given up here do not count as tried.
          if (!position || *position - shift < first || *position - shift < 0) {
            possible = false;
            break;
          }
          record.target.row = grid.lesson_rows()[static_cast<std::size_t>(*position - shift)];
          record.message = stage_texts::CLASS_DAY_BLOCK_NOTE;
          moved.push_back(std::move(record));
        }
        if (!possible) continue;
        ++tried;
        // All the block's cards leave the grid before any returns: with a shift of 1, a card going
        // from position 4 to 3 would otherwise meet the card still standing at 3.
        OrderedMap<QString, Placement> without = saved;
        for (const QString& id : block.card_ids) without.erase(id);
        planner_.session().restore_placements(without);
        const bool all_moved = std::all_of(moved.begin(), moved.end(), [&](const PlannedAssignment& record) {
          return planner_.move_assignment(record, record.target);
        });
        // The moves stop at the first refusal, with some cards moved and others off the grid, so
        // the whole snapshot goes back.
        if (!all_moved) {
          planner_.session().restore_placements(saved);
          continue;
        }
        // No restore follows a refusal here: the code relies on keep_if_better, which receives
        // `saved`, to put the plan back before a smaller shift is tried.
        if (!planner_.keep_if_better(kept, saved, TrialComparison::WholeKey)) continue;
        record_accepted(planner_, moved, assignments, records, total, stage_texts::CLASS_DAY_BLOCK_STAGE);
        accepted = true;
      }
      // The remaining blocks were collected from the plan before this move and may hold outdated
      // positions, so a new round gathers them afresh.
      if (accepted) break;
    }
    if (!accepted) break;
  }
  return kept.key;
}

// Candidates are built from the live placements and from `movable`, which both lambdas share by
// reference, so a kept swap must update that map for later candidates to start from the right
// cells.
PlanQualityKey ClassSwaps::improve_targeted_class_swaps(const QString& profile_id,
                                                        std::vector<PlannedAssignment>& assignments,
                                                        const PlanQualityKey& incumbent_key, int total) {
  if (planner_.stop_requested()) return incumbent_key;
  const ProjectAggregate& project = planner_.session().project();
  RecordsById movable = movable_core_records(project, planner_.principles(), assignments, profile_id);
  // A trade takes two movable cards, so with fewer there is nothing to try.
  if (movable.size() < 2) return incumbent_key;
  KeptPlan kept{
      .key = incumbent_key,
      .allowed_errors = preview_error_fingerprints(planner_.evaluate_whole_plan())};
  const ProfileGrid& grid = planner_.session().grid(profile_id);
  run_targeted_rounds(
      planner_, swap_limits(planner_.strategy()),
      [&] { return swap_candidates(project, planner_.principles(), grid, profile_id, movable); },
      [&](const SwapCandidate& candidate) {
        // These are copies, so the trial keeps the old cells at hand whatever happens to the map's
        // records.
        const PlannedAssignment first = movable.at(candidate.first);
        const PlannedAssignment second = movable.at(candidate.second);
        // Two cards with the same target would trade nothing, so the trial ends before it is
        // counted as explored.
        if (first.target == second.target) return TargetedTrial::Skipped;
        const OrderedMap<QString, Placement> saved = planner_.session().placements();
        ++planner_.explored_targets;
        std::vector<PlannedAssignment> swapped;
        // A trade that fails may have moved one of the cards already, hence the return to the
        // snapshot.
        if (!trade_cells(planner_, first, second, stage_texts::CLASS_GAP_SWAP_NOTE, swapped)) {
          planner_.session().restore_placements(saved);
          return TargetedTrial::Dropped;
        }
        // Judged without the key's tie-break, unlike the block pass, which compares the whole key.
        if (!planner_.keep_if_better(kept, saved, TrialComparison::WithoutTieBreak)) return TargetedTrial::Dropped;
        record_accepted(planner_, swapped, assignments, movable, total, stage_texts::CLASS_GAP_SWAP_STAGE);
        return TargetedTrial::Kept;
      });
  return kept.key;
}

}  // namespace zorvek
