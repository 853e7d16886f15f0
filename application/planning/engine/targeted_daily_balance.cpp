/*
 * Evens out the lessons of a class over the days by moving a card from the edge of a fuller day to
 * the edge of an emptier one, or by exchanging it with a card that starts there. balance_moves()
 * reads the placements and lists the proposals; improve_targeted_daily_balance() hands it to
 * run_targeted_rounds() together with a trial that carries a proposal out in the session and keeps
 * it if the plan gets better. The proposals look at length, edges and targets; whether a move is
 * accepted on the grid is settled in the trial.
 */
#include "application/planning/engine/targeted_daily_balance.h"

#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/engine/targeted_move_rounds.h"
#include "application/planning/workspace/id_overlap.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

using quality_moves::movable_core_records;
using quality_moves::record_accepted;
using quality_moves::RecordsById;

namespace {

std::pair<int, int> balance_limits(const PlannerStrategy& strategy) {  // (tried, accepted)
  return {strategy.daily_balance_tries, strategy.daily_balance_accepts};
}

// One proposed balancing move; an exchange also moves the partner into the card's cell.
struct BalanceMove {
  int difference = 0;  // minus the load difference of the two days
  int source = 0;
  int destination = 0;
  // A lesson position, counted over the lesson rows alone, not a grid row.
  int desired = 0;
  QString lesson_id{};
  int exchange = 0;
  QString partner_id{};

  // The larger the difference of the loads, the earlier the move: 6 against 3 gives -3 and goes
  // before 6 against 4 with -2. The other fields break ties, and a plain move goes before an
  // exchange of the same card.
  bool operator<(const BalanceMove& other) const {
    const auto head = [](const BalanceMove& move) {
      return std::tie(move.difference, move.source, move.destination, move.desired);
    };
    if (head(*this) != head(other)) return head(*this) < head(other);
    if (lesson_id != other.lesson_id) return code_point_less(lesson_id, other.lesson_id);
    if (exchange != other.exchange) return exchange < other.exchange;
    return code_point_less(partner_id, other.partner_id);
  }
};

struct PlacedCard {
  int start = 0;
  int column = 0;
  std::set<int> occupied{};
};

// The balancing moves of the profile's placed core lessons, best first: a card at the edge of
// a class's fullest day moved next to the lessons of an emptier day, alone or exchanged with a
// card of another class that starts there.
std::vector<BalanceMove> balance_moves(const ProjectAggregate& project, const TimetablePrinciplesEvaluator& principles,
                                       const ProfileGrid& grid, const QString& profile_id, const RecordsById& movable) {
  const int lesson_positions = static_cast<int>(grid.lesson_rows().size());
  // A card fits when its whole length finds lesson periods: a two-unit card from the last position
  // gets fewer than two and is refused. Positions of -1 or past the end, which the day edges below
  // can give, are refused before the row lookup.
  const auto fits_from = [&](int position, int duration) {
    if (position < 0 || position >= lesson_positions) return false;
    const QString& period =
        *grid.rows()[static_cast<std::size_t>(grid.lesson_rows()[static_cast<std::size_t>(position)])].period_id;
    return static_cast<int>(occupied_lesson_periods(project, profile_id, period, duration).size()) == duration;
  };
  std::map<QString, PlacedCard> placed;
  std::map<std::pair<int, int>, QStringList> cell_cards;                          // (start position, column)
  std::map<std::pair<QString, QString>, std::map<int, std::set<int>>> occupancy;  // (target, week) → column → positions
  for (const auto& [id, placement] : project.placements) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr || card_profile_id(project, *card) != profile_id) continue;
    const std::optional<GridCell> cell = grid.start_cell(placement);
    if (!cell) continue;
    const std::optional<int> start = grid.position_of_row(cell->row);
    if (!start) continue;
    PlacedCard entry{.start = *start, .column = cell->column};
    // The part that would run past the last lesson position is cut off: with positions 0 to 6, a
    // two-unit card from 6 occupies just 6.
    for (int position = *start; position < std::min(lesson_positions, *start + card->duration_units); ++position) {
      entry.occupied.insert(position);
    }
    // Cards that may not be moved count towards a day's load as well; only movable ones are
    // offered for a move further down.
    if (principles.is_student_core_lesson(id)) {
      for (const QString& target : principles.student_target_ids(id)) {
        for (const QString& week : TimetablePrinciplesEvaluator::effective_weeks(card->week_mode)) {
          // Positions are kept as a set, so cards of one target that share a position count once
          // in the load.
          occupancy[{target, week}][cell->column].insert(entry.occupied.begin(), entry.occupied.end());
        }
      }
    }
    if (movable.contains(id)) {
      cell_cards[{entry.start, entry.column}].push_back(id);
      placed.emplace(id, std::move(entry));
    }
  }
  for (auto& [cell, ids] : cell_cards) std::sort(ids.begin(), ids.end(), code_point_less);

  std::vector<BalanceMove> moves;
  for (const auto& [pair, days] : occupancy) {
    const auto& [target, week] = pair;
    // Days without lessons stay at 0 and so count as the emptiest.
    std::vector<int> loads(static_cast<std::size_t>(grid.column_count()), 0);
    for (const auto& [column, positions] : days) {
      if (column >= 0 && column < grid.column_count())
        loads[static_cast<std::size_t>(column)] = static_cast<int>(positions.size());
    }
    if (loads.empty()) continue;
    const int highest = *std::max_element(loads.begin(), loads.end());
    const int lowest = *std::min_element(loads.begin(), loads.end());
    // With days of 5 and 4, moving one lesson would just turn them into 4 and 5, so a difference
    // of at least 2 is asked for.
    if (highest - lowest <= 1) continue;
    std::vector<int> sources(loads.size());
    for (std::size_t column = 0; column < loads.size(); ++column) sources[column] = static_cast<int>(column);
    std::vector<int> destinations = sources;
    std::stable_sort(sources.begin(), sources.end(), [&](int a, int b) {
      return loads[static_cast<std::size_t>(a)] > loads[static_cast<std::size_t>(b)];
    });
    std::stable_sort(destinations.begin(), destinations.end(), [&](int a, int b) {
      return loads[static_cast<std::size_t>(a)] < loads[static_cast<std::size_t>(b)];
    });
    for (int source : sources) {
      const int source_load = loads[static_cast<std::size_t>(source)];
      const auto source_day = days.find(source);
      if (source_load - lowest <= 1 || source_day == days.end() || source_day->second.empty()) continue;
      const int low_edge = *source_day->second.begin();
      const int high_edge = *source_day->second.rbegin();
      for (int destination : destinations) {
        const int destination_load = loads[static_cast<std::size_t>(destination)];
        if (destination == source || source_load - destination_load <= 1) continue;
        const auto destination_day = days.find(destination);
        // Lessons in positions 1 to 4 give 0 and 5, the places that extend the day without a hole;
        // an empty day is begun at its first position.
        std::vector<int> desired;
        if (destination_day == days.end() || destination_day->second.empty()) {
          desired = {0};
        } else {
          desired = {*destination_day->second.begin() - 1, *destination_day->second.rbegin() + 1};
        }
        for (const auto& [id, record] : movable) {
          const auto card_place = placed.find(id);
          if (card_place == placed.end() || card_place->second.column != source) continue;
          const PlacedCard& here = card_place->second;
          // The card has to touch the first or last lesson of the day, since taking one out of the
          // middle could leave a hole.
          if (!here.occupied.contains(low_edge) && !here.occupied.contains(high_edge)) continue;
          const QStringList targets = principles.student_target_ids(id);
          const LessonCard& card = project.lesson_cards.at(id);
          // The loads belong to one target and week, so moving a card outside them would not even
          // them out.
          if (!targets.contains(target) ||
              !TimetablePrinciplesEvaluator::effective_weeks(card.week_mode).contains(week)) {
            continue;
          }
          for (int position : desired) {
            if (!fits_from(position, card.duration_units)) continue;
            const BalanceMove move{.difference = -(source_load - destination_load),
                                   .source = source,
                                   .destination = destination,
                                   .desired = position,
                                   .lesson_id = id};
            moves.push_back(move);
            const auto partners = cell_cards.find({position, destination});
            if (partners == cell_cards.end()) continue;
            for (const QString& partner : partners->second) {
              // A partner with a common target would bring a lesson back into the day that should
              // get shorter.
              if (partner == id || shares_any(principles.student_target_ids(partner), targets)) continue;
              // The partner takes over the card's old start and may be longer than the card.
              if (!fits_from(here.start, project.lesson_cards.at(partner).duration_units)) continue;
              BalanceMove exchange = move;
              exchange.exchange = 1;
              exchange.partner_id = partner;
              moves.push_back(std::move(exchange));
            }
          }
        }
      }
    }
  }
  // A card with several targets or weeks can be in the list more than once, with the difference
  // found for each.
  std::stable_sort(moves.begin(), moves.end());
  return moves;
}

}  // namespace

// Returns the key of the plan as kept; on a stop at the start or without movable cards that is the
// incumbent's, and the assignments stay untouched.
PlanQualityKey TargetedDailyBalance::improve_targeted_daily_balance(const QString& profile_id,
                                                                    std::vector<PlannedAssignment>& assignments,
                                                                    const PlanQualityKey& incumbent_key, int total) {
  if (planner_.stop_requested()) return incumbent_key;
  const ProjectAggregate& project = planner_.session().project();
  RecordsById movable = movable_core_records(project, planner_.principles(), assignments, profile_id);
  if (movable.empty()) return incumbent_key;
  // The errors are taken before the first trial, while the session still holds the plan as
  // received.
  KeptPlan kept{
      .key = incumbent_key,
      .allowed_errors = preview_error_fingerprints(planner_.evaluate_whole_plan())};
  const ProfileGrid& grid = planner_.session().grid(profile_id);
  // The proposals come from a callback rather than a finished list, because an accepted move
  // changes the loads and edges they rest on.
  run_targeted_rounds(
      planner_, balance_limits(planner_.strategy()),
      [&] { return balance_moves(project, planner_.principles(), grid, profile_id, movable); },
      [&](const BalanceMove& move) {
        ++planner_.explored_targets;
        const PlannedAssignment record = movable.at(move.lesson_id);
        const std::optional<PlannedAssignment> partner =
            move.exchange != 0 ? std::optional(movable.at(move.partner_id)) : std::nullopt;
        // The snapshot covers both cards, so a trial that fails half way can be undone in one
        // step.
        const OrderedMap<QString, Placement> saved = planner_.session().placements();
        if (!planner_.remove_assignment(record)) return TargetedTrial::Dropped;
        // Both cards are lifted before either is set down, since in an exchange each one is headed
        // for the other's cell.
        if (partner && !planner_.remove_assignment(*partner)) {
          planner_.session().restore_placements(saved);
          return TargetedTrial::Dropped;
        }
        PlannedAssignment moved = record;
        // Turns the lesson position into a grid row: with lesson rows 0, 2 and 3, position 1 is
        // row 2.
        moved.target = {.row = grid.lesson_rows()[static_cast<std::size_t>(move.desired)], .column = move.destination};
        std::optional<PlannedAssignment> partner_moved = partner;
        if (partner_moved) partner_moved->target = record.target;
        if (!planner_.move_assignment(moved, moved.target) ||
            (partner_moved && !planner_.move_assignment(*partner_moved, partner_moved->target))) {
          planner_.session().restore_placements(saved);
          return TargetedTrial::Dropped;
        }
        // No restore follows here; keep_if_better() is given the snapshot for a trial that does
        // not win.
        if (!planner_.keep_if_better(kept, saved, TrialComparison::WithoutTieBreak)) return TargetedTrial::Dropped;
        moved.message = stage_texts::DAILY_BALANCE_NOTE;
        std::vector<PlannedAssignment> balanced{std::move(moved)};
        if (partner_moved) {
          partner_moved->message = stage_texts::DAILY_BALANCE_EXCHANGE_NOTE;
          balanced.push_back(std::move(*partner_moved));
        }
        // movable goes in along with the assignments, as later trials look up a card's record and
        // its current target there.
        record_accepted(planner_, balanced, assignments, movable, total, stage_texts::DAILY_BALANCE_STAGE);
        return TargetedTrial::Kept;
      });
  return kept.key;
}

}  // namespace zorvek
