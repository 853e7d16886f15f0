/*
 * Evens out how many lessons students have from day to day in a plan that already stands. One pass
 * works on a single profile: it measures loads per student target and week, proposes moving
 * lessons from the edges of full days to lighter ones, and measures again after each success. The
 * other takes the run's freely movable cards out together and has the global solver place them
 * anew. Both work directly on the session's placements, judge the result through a KeptPlan, and
 * change the assignment records only once the new plan is kept, so that records and placements
 * agree. Neither does anything under the quick strategy.
 */
#include "application/planning/engine/incremental_planner.h"

#include "application/planning/engine/finishing_phases.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/units/global_candidate_domains.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;
using quality_moves::movable_core_records;
using quality_moves::record_accepted;
using quality_moves::RecordsById;
using quality_moves::shown_count;

namespace {

const QString BALANCE_STAGE = QStringLiteral("Osztályok napi óraszámának kiegyenlítése");
const QString BALANCE_MESSAGE = QStringLiteral("Napi óraszámok kiegyenlítése");
const QString BALANCE_EXCHANGE_MESSAGE = QStringLiteral("Napi óraszámok kiegyenlítő cseréje");
const QString GLOBAL_BALANCE_STAGE = QStringLiteral("Az osztálynapok tömörítése elkészült");
const QString GLOBAL_BALANCE_MESSAGE = QStringLiteral("Lyukasórák és késői napkezdések globális csökkentése");
// With fewer movable cards than this the global re-solve returns before it touches the session.
constexpr int GLOBAL_FRONTIER_MIN_SIZE = 32;
constexpr double GLOBAL_BALANCE_ATTEMPT_S = 12.0;
// A second attempt starts only if at least this much of the attempt's time is left after the
// first.
constexpr double SECOND_ATTEMPT_MIN_S = 5.0;
constexpr int FIRST_ATTEMPT_LOAD_SPREAD = 2;
// The re-solve models the whole timetable and stops at its first complete plan, hinted with
// the current one. Every further solver worker holds a copy of that whole model with its own
// clauses, which on the largest schools took the run past a gigabyte, and finds the first
// plan hardly sooner.
constexpr int GLOBAL_BALANCE_WORKERS = 1;

// Every identifier other than "deep" gets the smaller pair. Tries that fail use up the first
// number, so a profile where nothing helps still ends after 240 or 96 trials.
std::pair<int, int> balance_limits(const QString& identifier) {  // (tried, accepted)
  return identifier == u"deep" ? std::pair{240, 40} : std::pair{96, 12};
}

bool shares_any(const QStringList& first, const QStringList& second) {
  return std::any_of(first.begin(), first.end(), [&](const QString& id) { return second.contains(id); });
}

// One proposed balancing move; an exchange also moves the partner into the card's cell.
struct BalanceMove {
  int difference = 0;  // minus the load difference of the two days
  int source = 0;
  int destination = 0;
  // A position counted among the grid's lesson rows, not a grid row; it is turned into a row when
  // the move is tried.
  int desired = 0;
  QString lesson_id{};
  int exchange = 0;
  QString partner_id{};

  // Puts the largest load difference first, as the differences are negative: a move from a day of
  // 7 to a day of 4 has -3 and comes before one from 6 to 4 with -2. The remaining fields break
  // ties, a plain move before its exchanges, so the order of trials does not depend on how the
  // moves were collected.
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

// A movable card's place in lesson positions, with every position it covers, cut off at the end of
// the day.
struct PlacedCard {
  int start = 0;
  int column = 0;
  std::set<int> occupied{};
};

}  // namespace

// Climbs step by step: each round lists the moves for the current loads, tries them in order and
// keeps the first that improves the plan. It ends when a round improves nothing, a limit is
// reached or the run must stop, and returns the key of the best plan kept, which is the
// incumbent's if nothing was.
PlanQualityKey IncrementalPlacementPlanner::improve_targeted_daily_balance(const QString& profile_id,
                                                                          std::vector<PlannedAssignment>& assignments,
                                                                          const PlanQualityKey& incumbent_key,
                                                                          int total) {
  if (strategy_.identifier == u"quick" || stop_requested()) return incumbent_key;
  const ProjectAggregate& project = session_.project();
  RecordsById movable = movable_core_records(project, principles_, assignments, profile_id);
  if (movable.empty()) return incumbent_key;
  // The errors the plan has now are noted as allowed, so that a trial is not held to account for
  // what was there before it.
  KeptPlan kept{.key = incumbent_key, .allowed_errors = preview_error_fingerprints(evaluate_whole_plan())};
  const ProfileGrid& grid = session_.grid(profile_id);
  const int lesson_positions = static_cast<int>(grid.lesson_rows().size());
  // The periods covered from the position must number the card's full duration. A two-unit card
  // for which only one period is found does not fit, and neither does a position of -1, which
  // arises below for a day that already begins at 0.
  const auto fits_from = [&](int position, int duration) {
    if (position < 0 || position >= lesson_positions) return false;
    const QString& period = *grid.rows()[static_cast<std::size_t>(grid.lesson_rows()[static_cast<std::size_t>(position)])].period_id;
    return static_cast<int>(occupied_lesson_periods(project, profile_id, period, duration).size()) == duration;
  };
  const auto [try_limit, accept_limit] = balance_limits(strategy_.identifier);
  int tried = 0;
  int accepted_count = 0;

  // The tables are built anew in each round, because an accepted move changes the loads and the
  // day edges that all further proposals rest on.
  while (tried < try_limit && accepted_count < accept_limit && !stop_requested()) {
    std::map<QString, PlacedCard> placed;
    std::map<std::pair<int, int>, QStringList> cell_cards;  // (start position, column)
    std::map<std::pair<QString, QString>, std::map<int, std::set<int>>> occupancy;  // (target, week) → column → positions
    for (const auto& [id, placement] : project.placements) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card == nullptr || card_profile_id(project, *card) != profile_id) continue;
      const std::optional<GridCell> cell = grid.start_cell(placement);
      if (!cell) continue;
      const std::optional<int> start = grid.position_of_row(cell->row);
      if (!start) continue;
      PlacedCard entry{.start = *start, .column = cell->column};
      for (int position = *start; position < std::min(lesson_positions, *start + card->duration_units); ++position) {
        entry.occupied.insert(position);
      }
      // Every core lesson of the profile counts towards the loads, also one that may not move;
      // leaving those out would make a day look lighter than it is. Positions are a set, so two
      // parallel lessons of one target at the same position count once.
      if (principles_.is_student_core_lesson(id)) {
        for (const QString& target : principles_.student_target_ids(id)) {
          for (const QString& week : TimetablePrinciplesEvaluator::effective_weeks(card->week_mode)) {
            occupancy[{target, week}][cell->column].insert(entry.occupied.begin(), entry.occupied.end());
          }
        }
      }
      // The cell is filed before the entry is moved into the map, since the entry must not be read
      // after that.
      if (movable.contains(id)) {
        cell_cards[{entry.start, entry.column}].push_back(id);
        placed.emplace(id, std::move(entry));
      }
    }
    for (auto& [cell, ids] : cell_cards) std::sort(ids.begin(), ids.end(), code_point_less);

    std::vector<BalanceMove> moves;
    for (const auto& [pair, days] : occupancy) {
      const auto& [target, week] = pair;
      // Each column starts at zero, so a day without any lesson of this target counts as the
      // lightest day instead of being overlooked.
      std::vector<int> loads(static_cast<std::size_t>(grid.column_count()), 0);
      for (const auto& [column, positions] : days) {
        if (column >= 0 && column < grid.column_count()) loads[static_cast<std::size_t>(column)] = static_cast<int>(positions.size());
      }
      if (loads.empty()) continue;
      const int highest = *std::max_element(loads.begin(), loads.end());
      const int lowest = *std::min_element(loads.begin(), loads.end());
      // With a difference of one, moving a single lesson would only swap the two days: 6 and 5
      // would become 5 and 6.
      if (highest - lowest <= 1) continue;
      std::vector<int> sources(loads.size());
      for (std::size_t column = 0; column < loads.size(); ++column) sources[column] = static_cast<int>(column);
      std::vector<int> destinations = sources;
      std::stable_sort(sources.begin(), sources.end(), [&](int a, int b) { return loads[static_cast<std::size_t>(a)] > loads[static_cast<std::size_t>(b)]; });
      std::stable_sort(destinations.begin(), destinations.end(), [&](int a, int b) { return loads[static_cast<std::size_t>(a)] < loads[static_cast<std::size_t>(b)]; });
      for (int source : sources) {
        const int source_load = loads[static_cast<std::size_t>(source)];
        const auto source_day = days.find(source);
        if (source_load - lowest <= 1 || source_day == days.end() || source_day->second.empty()) continue;
        // Only cards touching the first or last occupied position of the day are proposed below,
        // because taking one from the middle would open a gap for the target.
        const int low_edge = *source_day->second.begin();
        const int high_edge = *source_day->second.rbegin();
        for (int destination : destinations) {
          const int destination_load = loads[static_cast<std::size_t>(destination)];
          if (destination == source || source_load - destination_load <= 1) continue;
          const auto destination_day = days.find(destination);
          std::vector<int> desired;
          if (destination_day == days.end() || destination_day->second.empty()) {
            // An empty day is started at its first lesson position.
            desired = {0};
          } else {
            // The lesson joins directly before or after the day's present lessons, so it leaves no
            // gap: a day occupied from 1 to 4 offers 0 and 5. Positions outside the grid are
            // dropped by fits_from.
            desired = {*destination_day->second.begin() - 1, *destination_day->second.rbegin() + 1};
          }
          for (const auto& [id, record] : movable) {
            const auto card_place = placed.find(id);
            if (card_place == placed.end() || card_place->second.column != source) continue;
            const PlacedCard& here = card_place->second;
            if (!here.occupied.contains(low_edge) && !here.occupied.contains(high_edge)) continue;
            const QStringList targets = principles_.student_target_ids(id);
            const LessonCard& card = project.lesson_cards.at(id);
            // The loads and edges belong to this one target and week, so a card that does not
            // teach this target in this week could not relieve the day.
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
              // Besides the plain move, each movable card starting in the wanted cell is offered
              // as an exchange. A partner with a student target in common is passed over, as it
              // would bring a lesson back to the very day that is to be relieved.
              for (const QString& partner : partners->second) {
                if (partner == id || shares_any(principles_.student_target_ids(partner), targets)) continue;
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
    std::stable_sort(moves.begin(), moves.end());

    bool accepted = false;
    for (const BalanceMove& move : moves) {
      if (tried >= try_limit || stop_requested()) return kept.key;
      // Counted before anything is moved, so a move that cannot even be carried out uses up the
      // limit too.
      ++tried;
      ++explored_targets;
      const PlannedAssignment record = movable.at(move.lesson_id);
      const std::optional<PlannedAssignment> partner =
          move.exchange != 0 ? std::optional(movable.at(move.partner_id)) : std::nullopt;
      // The snapshot undoes a trial that breaks off halfway. For an exchange both cards are taken
      // out before either is set down, since each needs the cell the other one holds.
      const OrderedMap<QString, Placement> saved = session_.placements();
      if (!remove_assignment(record)) continue;
      if (partner && !remove_assignment(*partner)) {
        // The first card is already out of the plan here, so it has to be put back before the next
        // move is tried.
        session_.restore_placements(saved);
        continue;
      }
      PlannedAssignment moved = record;
      moved.target = {.row = grid.lesson_rows()[static_cast<std::size_t>(move.desired)], .column = move.destination};
      std::optional<PlannedAssignment> partner_moved = partner;
      // The record still holds the card's old target, which becomes the partner's new one.
      if (partner_moved) partner_moved->target = record.target;
      if (!move_assignment(moved, moved.target) ||
          (partner_moved && !move_assignment(*partner_moved, partner_moved->target))) {
        session_.restore_placements(saved);
        continue;
      }
      // The comparison receives the snapshot along with the kept plan; after a refusal the loop
      // goes on without restoring anything itself.
      if (!keep_if_better(kept, saved, TrialComparison::WithoutTieBreak)) continue;
      moved.message = BALANCE_MESSAGE;
      std::vector<PlannedAssignment> balanced{std::move(moved)};
      if (partner_moved) {
        partner_moved->message = BALANCE_EXCHANGE_MESSAGE;
        balanced.push_back(std::move(*partner_moved));
      }
      record_accepted(session_.project(), balanced, assignments, movable);
      ++accepted_count;
      ++lns_improvements;
      report(shown_count(assignments, total), total, BALANCE_STAGE);
      accepted = true;
      // The remaining moves were worked out from loads that no longer hold, so a new round begins.
      break;
    }
    // The plan is unchanged, so another round would only list the same moves again.
    if (!accepted) break;
  }
  return kept.key;
}

// Re-solves the run's movable cards in one model, while all other placements stay fixed. The
// session ends with either a complete plan that beats the old one or the old plan; a partial
// result is not taken over.
void IncrementalPlacementPlanner::improve_global_daily_balance(std::vector<PlannedAssignment>& assignments, int total) {
  if (strategy_.identifier == u"quick" || stop_requested() || !options_.global_solve) return;
  const ProjectAggregate& project = session_.project();
  QSet<QString> run_cards;
  for (const PlannedAssignment& assignment : assignments) run_cards.insert(assignment.lesson_id);
  const auto locked = [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card != nullptr && card->is_locked;
  };
  QSet<QString> protected_cards;
  for (const QString& id : run_cards) {
    if (locked(id)) protected_cards.insert(id);
  }
  // A linked unit moves as a whole or not at all. If the run holds cards A and B of a unit but not
  // C, or if one of the three is locked, all three are protected.
  for (const CompoundPlanningComponent& component : principles_.compound_graph().components) {
    const bool holds_run_card = std::any_of(component.card_ids.begin(), component.card_ids.end(),
                                            [&](const QString& id) { return run_cards.contains(id); });
    if (!holds_run_card) continue;
    const bool wholly_run = std::all_of(component.card_ids.begin(), component.card_ids.end(),
                                        [&](const QString& id) { return run_cards.contains(id); });
    const bool any_locked = std::any_of(component.card_ids.begin(), component.card_ids.end(), locked);
    if (!wholly_run || any_locked) {
      for (const QString& id : component.card_ids) protected_cards.insert(id);
    }
  }
  QStringList movable;
  for (const QString& id : run_cards) {
    if (!protected_cards.contains(id)) movable.push_back(id);
  }
  if (movable.size() < GLOBAL_FRONTIER_MIN_SIZE) return;
  // A QSet has no dependable iteration order; sorting gives the solver the same list for the same
  // cards.
  std::sort(movable.begin(), movable.end(), code_point_less);

  const OrderedMap<QString, Placement> baseline = session_.placements();
  const PlacementPreview before = evaluate_whole_plan();
  // Key and allowed errors are taken while the plan is still whole. After the movable cards are
  // out, the comparison would be with a plan full of holes.
  KeptPlan kept{.key = authoritative_quality_key(before), .allowed_errors = preview_error_fingerprints(before)};
  OrderedMap<QString, Placement> without = baseline;
  for (const QString& id : movable) without.erase(id);
  session_.restore_placements(without);

  const bool large = strategy_.identifier == u"deep" && movable.size() > LARGE_GLOBAL_FRONTIER_LIMIT;
  const double time = options_.large_global_construction ? options_.global_construction_time_limit_s
                                                         : strategy_.global_repair_time_limit_s;
  // Only a large deep run gets the configured time; any other has the fixed limit, and the time
  // left to the run shortens both.
  double attempt_limit = large ? time : GLOBAL_BALANCE_ATTEMPT_S;
  // The model stops with the run: what it has not finished by the deadline it gives back.
  if (options_.remaining_time_s) {
    if (const std::optional<double> remaining = options_.remaining_time_s()) attempt_limit = std::min(attempt_limit, *remaining);
  }
  const auto started = std::chrono::steady_clock::now();
  const auto cancelled = [this] { return options_.is_cancelled && options_.is_cancelled(); };
  std::map<QString, Placement> preferred;
  for (const auto& [id, placement] : baseline) preferred.emplace(id, placement);
  // The first attempt asks for a complete plan that starts days at the first period and keeps
  // daily loads within the spread limit; the present placements go along as preferences.
  GlobalPlacementRequest request{.lesson_ids = movable,
                                 .is_cancelled = [this] { return stop_signalled(); },
                                 .progress = options_.progress,
                                 .candidate_limit = large ? GLOBAL_DEFAULT_CANDIDATE_LIMIT : global_candidate_limit(strategy_),
                                 .preferred_placements = std::move(preferred),
                                 .construction_time_limit_s = attempt_limit,
                                 .allow_partial = false,
                                 .search_workers = GLOBAL_BALANCE_WORKERS,
                                 .require_first_period_start = true,
                                 .allowed_student_gap_positions = mandatory_student_gap_positions(project),
                                 .maximum_student_daily_load_spread = FIRST_ATTEMPT_LOAD_SPREAD,
                                 .include_non_core_student_compactness = true,
                                 .first_complete_only = true};
  GlobalPlacementResult result = solve_globally(request, baseline);
  // A model that did not run (its solver failed) put the plan back already: no second try.
  if (result.used && !result.complete && !cancelled()) {
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // If the first attempt took 6 of 12 seconds, 6 are left and the second may run; after 8
    // seconds the 4 left are too few and the first result stands.
    const double remaining = std::max(0.0, attempt_limit - spent);
    if (remaining >= SECOND_ATTEMPT_MIN_S) {
      // Only the limit on the load spread is lifted, as it may be what ruled out a complete plan;
      // the other demands stay in the request.
      request.maximum_student_daily_load_spread.reset();
      request.construction_time_limit_s = remaining;
      result = solve_globally(request, baseline);
    }
  }
  if (!result.complete || cancelled()) {
    // The movable cards were taken out of the session above, so leaving without this would lose
    // their placements.
    session_.restore_placements(baseline);
    return;
  }
  // Nothing has been written to the records yet, so a plan that is no better can be dropped by
  // returning here.
  if (!keep_if_better(kept, baseline, TrialComparison::WholeKey)) return;
  for (const GlobalCandidate& candidate : result.candidates) {
    for (const GlobalMemberAssignment& member : candidate.members) {
      // The teaching period is read from the session's placement, with the solver's own value
      // standing in if the card has none there.
      const Placement* placement = session_.project().placements.find(member.lesson_id);
      replace_assignment(assignments, {.lesson_id = member.lesson_id,
                                       .profile_id = member.profile_id,
                                       .target = member.target,
                                       .status = candidate.status,
                                       .message = GLOBAL_BALANCE_MESSAGE,
                                       .connection_label = candidate.connection_label,
                                       .connection_id = candidate.connection_id,
                                       .teaching_period_id = placement != nullptr ? placement->teaching_period_id
                                                                                  : member.teaching_period_id});
    }
  }
  ++lns_neighborhoods;
  ++lns_improvements;
  report(total, total, GLOBAL_BALANCE_STAGE);
}

}  // namespace zorvek
