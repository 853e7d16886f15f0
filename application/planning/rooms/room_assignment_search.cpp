// The two exact searches of the room assignment: the depth-first search over one group of
// time-overlapping cards, and the CP-SAT model of the weekly room minimums.
#include "application/planning/rooms/room_assignment_search.h"

#include "application/checks/room_minimums.h"
#include "application/planning/cpsat/cp_model.h"
#include "application/planning/cpsat/cp_solver.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <tuple>

namespace zorvek {

// The test for a value is needed because two empty weekdays compare equal; a fact without a
// weekday conflicts with nothing.
bool room_time_conflicts(const PlacementFact& first, const PlacementFact& second) {
  return first.weekday.has_value() && first.weekday == second.weekday && facts_collide(first, second);
}

// Backtracking search that settles the most constrained card first and tries its rooms best first.
// It stops at the first complete assignment, so the ranking guides the result but the sum of ranks
// is not minimised. None means either that no assignment exists or that the budget ran out.
std::optional<RoomChoice> search_component_rooms(const QStringList& component,
                                                 const QHash<QString, QStringList>& neighbours,
                                                 const QHash<QString, std::vector<RoomCandidate>>& candidates,
                                                 int step_budget) {
  // Cards and rooms as indices, so that one search step is a few integer comparisons.
  const int size = static_cast<int>(component.size());
  QHash<QString, int> index;
  for (int i = 0; i < size; ++i) index.insert(component[i], i);
  QHash<QString, int> room_index;
  std::vector<std::vector<int>> rooms(static_cast<std::size_t>(size));
  std::vector<std::vector<int>> adjacent(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    for (const RoomCandidate& candidate : candidates.value(component[i])) {
      const auto found = room_index.constFind(candidate.room_id);
      // Rooms are numbered in the order they first appear, the next number being the current size
      // of the map.
      const int room = found != room_index.constEnd() ? *found : static_cast<int>(room_index.size());
      if (found == room_index.constEnd()) room_index.insert(candidate.room_id, room);
      rooms[static_cast<std::size_t>(i)].push_back(room);
    }
    for (const QString& other : neighbours.value(component[i])) {
      // Neighbours outside the component have no index and are ignored.
      if (const auto found = index.constFind(other); found != index.constEnd()) adjacent[static_cast<std::size_t>(i)].push_back(*found);
    }
  }

  std::vector<int> assigned(static_cast<std::size_t>(size), -1);  // position in the card's candidates
  int assigned_count = 0;
  // Rooms held by assigned neighbours are marked with a per-call stamp, so that finding a
  // card's usable candidates costs its neighbours plus its candidates.
  std::vector<int> held(static_cast<std::size_t>(room_index.size()), 0);
  // Raising the stamp on each call makes all earlier marks stale without clearing the vector. The
  // first call uses 1, so the initial zeros do not read as held.
  int stamp = 0;
  // Returns positions in the card's own candidate list, ascending and therefore best first.
  // Neighbours that are still open block nothing.
  const auto usable = [&](int card) {
    ++stamp;
    for (int other : adjacent[static_cast<std::size_t>(card)]) {
      const int chosen = assigned[static_cast<std::size_t>(other)];
      if (chosen >= 0) held[static_cast<std::size_t>(rooms[static_cast<std::size_t>(other)][static_cast<std::size_t>(chosen)])] = stamp;
    }
    std::vector<int> positions;
    const auto& own = rooms[static_cast<std::size_t>(card)];
    for (int position = 0; position < static_cast<int>(own.size()); ++position) {
      if (held[static_cast<std::size_t>(own[static_cast<std::size_t>(position)])] != stamp) positions.push_back(position);
    }
    return positions;
  };

  // The search keeps its own stack: a large group must neither exhaust the call stack nor run
  // without end, so it is given up after a fixed number of steps.
  struct Frame {
    int card;
    // Worked out when the frame is pushed and still right on return to it, because by then every
    // later assignment has been undone.
    std::vector<int> options;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  // Moves to the next state to try: it takes back the top card's choice and gives it the next
  // option, or pops the frame and repeats with the one below. With options 0 and 2 and the first
  // in use, 0 is released and 2 assigned. A newly pushed frame has nothing to take back and gets
  // its first option. False means that every combination has been tried.
  const auto advance = [&]() {
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (assigned[static_cast<std::size_t>(top.card)] >= 0) {
        assigned[static_cast<std::size_t>(top.card)] = -1;
        --assigned_count;
      }
      if (top.next < top.options.size()) {
        assigned[static_cast<std::size_t>(top.card)] = top.options[top.next++];
        ++assigned_count;
        return true;
      }
      stack.pop_back();
    }
    return false;
  };
  int steps = 0;
  while (assigned_count < size) {
    // One step is one scan of the open cards plus one move; a budget of 50,000 is exceeded on turn
    // 50,001.
    if (++steps > step_budget) return std::nullopt;
    int best = -1;
    std::vector<int> best_options;
    std::tuple<int, int, QString> best_key;
    bool dead_end = false;
    for (int card = 0; card < size && !dead_end; ++card) {
      if (assigned[static_cast<std::size_t>(card)] >= 0) continue;
      std::vector<int> options = usable(card);
      // An open card without a usable room cannot be helped by assigning more cards, so no frame
      // is pushed and advance changes an earlier choice instead.
      if (options.empty()) {
        dead_end = true;
        break;
      }
      const int open_neighbours = static_cast<int>(std::count_if(
          adjacent[static_cast<std::size_t>(card)].begin(), adjacent[static_cast<std::size_t>(card)].end(),
          [&](int other) { return assigned[static_cast<std::size_t>(other)] < 0; }));
      // Fewest options first, then most open neighbours, negated so that smaller is better, then
      // the id. A card with 2 options and 3 open neighbours (2,-3) precedes (2,-1), and both
      // precede (3,-5).
      const auto key = std::make_tuple(static_cast<int>(options.size()), -open_neighbours, component[card]);
      const bool better = best < 0 || std::get<0>(key) < std::get<0>(best_key) ||
                          (std::get<0>(key) == std::get<0>(best_key) &&
                           (std::get<1>(key) < std::get<1>(best_key) ||
                            (std::get<1>(key) == std::get<1>(best_key) && code_point_less(std::get<2>(key), std::get<2>(best_key)))));
      if (better) {
        best = card;
        best_key = key;
        best_options = std::move(options);
      }
    }
    if (!dead_end) stack.push_back({.card = best, .options = std::move(best_options)});
    if (!advance()) return std::nullopt;
  }
  RoomChoice choice;
  for (int card = 0; card < size; ++card) {
    // The stored number is a position in the candidate list, and none is -1 any more because the
    // loop ends only when all cards are assigned.
    choice.emplace(component[card], candidates.value(component[card])[static_cast<std::size_t>(assigned[static_cast<std::size_t>(card)])]);
  }
  return choice;
}

// A rule is taken only if all its matching cards are placed and each has a room or is a target.
// With one roomless card outside the request the minimum could not be judged, so the rule is left
// out.
std::vector<const TimetableRule*> complete_weekly_minimum_rules(const ProjectAggregate& project,
                                                                const QStringList& target_ids,
                                                                const RoomAssignmentFacts& facts) {
  const QSet<QString> targets(target_ids.begin(), target_ids.end());
  std::vector<const TimetableRule*> rules;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (!rule.active || !is_weekly_room_minimum_rule(rule)) continue;
    const QStringList matching = matching_card_ids(project, rule);
    // Without this line a rule matching no card would pass the test below, which holds for an
    // empty list.
    if (matching.isEmpty()) continue;
    const bool settled = std::all_of(matching.begin(), matching.end(), [&](const QString& card_id) {
      if (!facts.contains(card_id)) return false;
      return !project.lesson_cards.at(card_id).all_room_ids().isEmpty() || targets.contains(card_id);
    });
    if (settled) rules.push_back(&rule);
  }
  std::sort(rules.begin(), rules.end(),
            [](const TimetableRule* a, const TimetableRule* b) { return code_point_less(a->id, b->id); });
  return rules;
}

// Each pair of card and candidate room becomes a yes/no variable. Mandatory minimums are hard
// constraints, recommended ones may fall short at a price, and the ranks steer the rest. None is
// returned when the solver delivers no solution within the time limit.
std::optional<RoomChoice> solve_weekly_room_minimums(const ProjectAggregate& project, const QStringList& card_ids,
                                                     const QHash<QString, std::vector<RoomCandidate>>& candidates,
                                                     const RoomAssignmentFacts& facts,
                                                     const std::vector<const TimetableRule*>& rules,
                                                     double time_limit_seconds) {
  CpModel model;
  // card id → (room id → variable); the rank of a variable is its candidate's position.
  std::map<QString, std::map<QString, CpBoolVar>> variables;
  CpLinearExpr ranks;
  for (const QString& card_id : card_ids) {
    std::vector<CpBoolVar> own;
    int rank = 0;
    for (const RoomCandidate& candidate : candidates.value(card_id)) {
      const CpBoolVar variable = model.new_bool_var(QStringLiteral("room_%1_%2").arg(card_id, candidate.room_id));
      variables[card_id].emplace(candidate.room_id, variable);
      own.push_back(variable);
      ranks.add_term(variable, rank++);
    }
    // Every card passed in needs at least one candidate, otherwise the whole model has no
    // solution.
    model.add_exactly_one(own);
  }
  for (qsizetype i = 0; i < card_ids.size(); ++i) {
    for (qsizetype j = i + 1; j < card_ids.size(); ++j) {
      if (!room_time_conflicts(facts.at(card_ids[i]), facts.at(card_ids[j]))) continue;
      const auto& first = variables[card_ids[i]];
      const auto& second = variables[card_ids[j]];
      QStringList shared;
      for (const auto& [room, variable] : first) {
        if (second.contains(room)) shared.push_back(room);
      }
      std::sort(shared.begin(), shared.end(), code_point_less);
      // Only rooms that both cards could take need a constraint; conflicts with cards outside the
      // model must already be filtered from the candidates.
      for (const QString& room : shared) {
        const std::vector<CpBoolVar> pair{first.at(room), second.at(room)};
        model.add_at_most_one(pair);
      }
    }
  }

  const QSet<QString> quota(card_ids.begin(), card_ids.end());
  CpLinearExpr penalties;
  for (const TimetableRule* rule : rules) {
    // The minimum holds for each class separately, or for each group when the rule names no
    // classes.
    const QStringList partitions = !rule->targets.classes.isEmpty() ? rule->targets.classes : rule->targets.groups;
    const QStringList matching = matching_card_ids(project, *rule);
    const QMap<QString, int> minimums = room_minimums(*rule);
    QStringList minimum_rooms = minimums.keys();
    std::sort(minimum_rooms.begin(), minimum_rooms.end(), code_point_less);
    // A lower priority number weighs more: 100 gives 900. From 999 upwards the weight stays at 1,
    // so a shortfall always costs something.
    const int weight = std::max(1, 1000 - rule->priority);
    for (const QString& partition : partitions) {
      QStringList partition_cards;
      for (const QString& card_id : matching) {
        if (rule_card_partitions(project, *rule, project.lesson_cards.at(card_id)).contains(partition)) {
          partition_cards.push_back(card_id);
        }
      }
      for (const QString& week : configured_weeks(*rule)) {
        for (const QString& room : minimum_rooms) {
          const int minimum = minimums.value(room);
          CpLinearExpr actual;
          for (const QString& card_id : partition_cards) {
            const LessonCard& card = project.lesson_cards.at(card_id);
            if (!card_counts_in_week(card, week)) continue;
            // Cards outside the model add their fixed units, the others their units times the
            // variable. With a minimum of 3, a fixed card of 2 units in the room and an open card
            // of 1 unit, the sum is 2 + x, so x must be 1.
            if (!quota.contains(card_id)) {
              if (card.all_room_ids().contains(room)) actual.add_constant(card.duration_units);
            } else if (const auto own = variables.find(card_id); own != variables.end() && own->second.contains(room)) {
              actual.add_term(own->second.at(room), card.duration_units);
            }
          }
          if (rule->requirement_level == u"mandatory") {
            // The largest integer stands for "no upper limit". If no card can use the room, the
            // sum is 0 and a positive minimum makes the whole model unsolvable.
            model.add_linear_constraint(actual, minimum, std::numeric_limits<std::int64_t>::max());
          } else {
            // The minimum is a sufficient upper bound, since a deficit that large covers even a
            // sum of 0. With a minimum of 4 and 3 units reached, the deficit is 1.
            const CpIntVar deficit = model.new_int_var(
                0, minimum, QStringLiteral("room_minimum_deficit_%1_%2_%3_%4").arg(rule->id, partition, week, room));
            // deficit + actual ≥ minimum
            CpLinearExpr covered = actual;
            covered.add_term(deficit, 1);
            model.add_linear_constraint(covered, minimum, std::numeric_limits<std::int64_t>::max());
            penalties.add_term(deficit, weight);
          }
        }
      }
    }
  }
  CpLinearExpr objective = ranks;
  // The factor puts shortfalls before ranks: one missing unit at weight 1 costs 10000, so the
  // ranks decide between equal shortfalls as long as their sum stays below that.
  for (std::size_t i = 0; i < penalties.variables().size(); ++i) {
    objective.add_term(CpIntVar(penalties.variables()[i]), 10000 * penalties.coefficients()[i]);
  }
  model.minimize(objective);

  CpSolver solver;
  // One worker and seed 0 keep the answer reproducible.
  CpSolverParameters parameters;
  parameters.num_workers = 1;
  parameters.random_seed = 0;
  parameters.max_time_in_seconds = time_limit_seconds;
  const CpSolverResult answer = solver.solve(model, parameters);
  if (!answer.has_solution()) return std::nullopt;
  RoomChoice choice;
  for (const QString& card_id : card_ids) {
    for (const RoomCandidate& candidate : candidates.value(card_id)) {
      // Exactly one variable per card is true, so the first hit is the card's room.
      if (answer.value(variables.at(card_id).at(candidate.room_id))) {
        choice.emplace(card_id, candidate);
        break;
      }
    }
  }
  return choice;
}

}  // namespace zorvek
