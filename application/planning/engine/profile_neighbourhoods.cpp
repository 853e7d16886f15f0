/*
 * Improves one profile's timetable by taking small groups of related cards off the grid and
 * placing them again together. The profile's records are first indexed by class, day, teacher,
 * room and site, and the groups that rank worst or fullest become neighbourhoods. Each is widened
 * by its linked cards into a trial, whose atoms a bounded depth-first search places anew. The
 * session's grid, the record list and the incumbent key change together when a better error-free
 * plan turns up; otherwise the grid returns to its baseline. A later neighbourhood therefore
 * builds on the gains of the earlier ones.
 */
#include "application/planning/engine/profile_neighbourhoods.h"

#include "application/planning/engine/assignment_records.h"

#include "application/planning/engine/quality_move_support.h"
#include "application/planning/units/batch_single_options.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/site_travel.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;
using quality_moves::shown_count;

namespace {

// The bounds that keep one pass affordable. per_kind caps the ranked groups of a kind, class_days
// the class days, seed the cards that a group other than a class day starts from, and closure the
// cards after widening. width caps the options tried for one atom at one step, and states the
// options tried plus the complete plans evaluated in one neighbourhood.
struct NeighbourhoodLimits {
  int per_kind = 1;
  int class_days = 8;
  int seed = 4;
  int width = 4;
  int states = 128;
  int closure = 12;
};

// The wide strategy raises every bound, the state budget from 128 to 768; without it the struct's
// defaults hold.
NeighbourhoodLimits neighbourhood_limits(const PlannerStrategy& strategy) {
  if (strategy.wide_profile_neighbourhoods) return {.per_kind = 2, .class_days = 16, .seed = 6, .width = 6, .states = 768, .closure = 24};
  return {};
}

// The kinds in the order in which they are searched, with their progress texts.
enum class NeighbourhoodKind { ClassDay, Class, Teacher, Room, Site };

// What the progress shows while a kind is searched, and what its moves' messages begin with.
struct NeighbourhoodTexts {
  QString progress;
  QString message_prefix;
};

NeighbourhoodTexts neighbourhood_texts(NeighbourhoodKind kind) {
  switch (kind) {
    case NeighbourhoodKind::ClassDay: return {u"Napkezdések javítása"_s, u"Napkezdés javítása · "_s};
    case NeighbourhoodKind::Class: return {u"Osztályok órarendjének javítása"_s, u"Osztályszintű minőségjavítás · "_s};
    case NeighbourhoodKind::Teacher: return {u"Tanárok órarendjének javítása"_s, u"Tanárszintű minőségjavítás · "_s};
    case NeighbourhoodKind::Room: return {u"Termek elosztásának javítása"_s, u"Teremszintű minőségjavítás · "_s};
    case NeighbourhoodKind::Site:
      return {u"Helyszínek közötti elosztás javítása"_s, u"Telephelyszintű minőségjavítás · "_s};
  }
  return {};
}

// The prefix and the option's message, without the blanks and middle dots an empty message leaves.
QString neighbourhood_message(NeighbourhoodKind kind, const QString& message) {
  // For a class day and an empty option message the loop chops a blank, the middle dot and another
  // blank, which leaves "Napkezdés javítása".
  QString text = neighbourhood_texts(kind).message_prefix + message;
  while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'·')) text.chop(1);
  return text;
}

// A group of cards worth planning again. The assignments are copies from the start of the pass;
// neighbourhood_trial takes just the card and connection ids from them.
struct Neighbourhood {
  NeighbourhoodKind kind{};
  std::vector<PlannedAssignment> assignments{};
};

using Index = std::map<QString, std::vector<PlannedAssignment>, decltype(&code_point_less)>;

// Card id order makes the later cut to the seed limit repeatable, and the stable sort keeps two
// records of one card in their given order.
std::vector<PlannedAssignment> by_card_id(std::vector<PlannedAssignment> assignments) {
  std::stable_sort(assignments.begin(), assignments.end(), [](const PlannedAssignment& a, const PlannedAssignment& b) {
    return code_point_less(a.lesson_id, b.lesson_id);
  });
  return assignments;
}

// The profile's placed records grouped by what they share.
struct ProfileIndexes {
  Index by_target{&code_point_less};
  std::map<std::pair<QString, int>, std::vector<PlannedAssignment>> by_target_day{};  // (target, weekday)
  Index by_teacher{&code_point_less};
  Index by_room{&code_point_less};
  Index by_site{&code_point_less};
  // The profile's records by card, with the lessons outside the student core that the groups above
  // leave out.
  std::map<QString, PlannedAssignment> profile_assignments{};
};

// Gives nothing for a card that is off the grid or whose day the project does not hold. Compared
// with a weekday, such a result matches none.
std::optional<int> weekday_of(const ProjectAggregate& project, const QString& lesson_id) {
  const Placement* placement = project.placements.find(lesson_id);
  if (placement == nullptr) return std::nullopt;
  const TeachingDay* day = project.teaching_days.find(placement->teaching_day_id);
  return day == nullptr ? std::nullopt : std::optional<int>(day->weekday_key);
}

// A lesson longer than one unit can yield several orders. Periods without a lesson order are
// skipped, and a card that is missing or not placed yields the empty set.
std::set<int> occupied_orders(const ProjectAggregate& project, const TimetablePrinciplesEvaluator& principles,
                              const QString& profile_id, const QString& lesson_id) {
  std::set<int> orders;
  const Placement* placement = project.placements.find(lesson_id);
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (placement == nullptr || card == nullptr) return orders;
  for (const BellPeriod& period :
       occupied_lesson_periods(project, profile_id, placement->bell_period_id, card->duration_units)) {
    if (const std::optional<int> order = principles.lesson_order(period.id)) orders.insert(*order);
  }
  return orders;
}

ProfileIndexes index_profile(const ProjectAggregate& project, const TimetablePrinciplesEvaluator& principles,
                             const QString& profile_id, const std::vector<PlannedAssignment>& assignments) {
  ProfileIndexes indexes;
  for (const PlannedAssignment& assignment : assignments) {
    if (assignment.profile_id != profile_id) continue;
    // Stored ahead of the core test, because a lesson outside the core can still hold a teacher or
    // room that a class day needs.
    indexes.profile_assignments.insert_or_assign(assignment.lesson_id, assignment);
    const LessonCard* card = project.lesson_cards.find(assignment.lesson_id);
    if (card == nullptr || !principles.is_student_core_lesson(assignment.lesson_id)) continue;
    const std::optional<int> weekday = weekday_of(project, assignment.lesson_id);
    // A lesson shared by several targets is entered under each of them, so more than one
    // neighbourhood can reach it.
    for (const QString& target : principles.student_target_ids(assignment.lesson_id)) {
      indexes.by_target[target].push_back(assignment);
      if (weekday) indexes.by_target_day[{target, *weekday}].push_back(assignment);
    }
    for (const QString& teacher : card->all_teacher_ids()) indexes.by_teacher[teacher].push_back(assignment);
    for (const QString& room : card->all_room_ids()) indexes.by_room[room].push_back(assignment);
    if (const std::optional<QString> site = resolve_lesson_card_site(project, *card).site_id(); site && !site->isEmpty()) {
      indexes.by_site[*site].push_back(assignment);
    }
  }
  return indexes;
}

// The class days that start late or have gaps, the latest and gappiest first, each with the
// cards of the day and those of other classes that hold its teachers or rooms in the
// positions the day should fill.
std::vector<Neighbourhood> class_day_neighbourhoods(const ProjectAggregate& project,
                                                    const TimetablePrinciplesEvaluator& principles,
                                                    const QString& profile_id, const ProfileIndexes& indexes,
                                                    const NeighbourhoodLimits& limits) {
  const int first = principles.first_regular_lesson_order(profile_id);
  struct ClassDay {
    int leading;
    int gaps;
    QString target;
    int weekday;
    std::vector<PlannedAssignment> closure;
  };
  std::vector<ClassDay> class_days;
  for (const auto& [key, members] : indexes.by_target_day) {
    std::set<int> orders;
    for (const PlannedAssignment& member : members)
      orders.merge(occupied_orders(project, principles, profile_id, member.lesson_id));
    if (orders.empty()) continue;
    const int count = static_cast<int>(orders.size());
    // Orders {3, 4, 6} with a first order of 1 give leading 2 and gaps 6 - 3 + 1 - 3 = 1. A day at
    // {1, 2, 3} gives zero for both and is left alone. A day that begins before the first regular
    // order counts as not late.
    const int leading = std::max(0, *orders.begin() - first);
    const int gaps = count < 2 ? 0 : *orders.rbegin() - *orders.begin() + 1 - count;
    if (leading == 0 && gaps == 0) continue;
    QSet<QString> day_cards;
    QSet<QString> teachers;
    QSet<QString> rooms;
    for (const PlannedAssignment& member : members) {
      day_cards.insert(member.lesson_id);
      const LessonCard& card = project.lesson_cards.at(member.lesson_id);
      for (const QString& id : card.all_teacher_ids()) teachers.insert(id);
      for (const QString& id : card.all_room_ids()) rooms.insert(id);
    }
    std::vector<PlannedAssignment> closure = members;
    for (const auto& [id, other] : indexes.profile_assignments) {
      if (day_cards.contains(id) || weekday_of(project, id) != key.second) continue;
      const LessonCard* card = project.lesson_cards.find(id);
      if (card == nullptr) continue;
      const std::set<int> other_orders = occupied_orders(project, principles, profile_id, id);
      // A compact day would fill the orders from first to first + count - 1, so 1 to 3 for three
      // orders starting at 1. A card that stands on one of these and shares a teacher or room may
      // block the day, so it has to be free to move as well.
      const bool covers_desired = std::any_of(other_orders.begin(), other_orders.end(),
                                              [&](int order) { return order >= first && order < first + count; });
      const QStringList card_teachers = card->all_teacher_ids();
      const QStringList card_rooms = card->all_room_ids();
      const bool shares = std::any_of(card_teachers.begin(), card_teachers.end(), [&](const QString& t) { return teachers.contains(t); }) ||
                          std::any_of(card_rooms.begin(), card_rooms.end(), [&](const QString& r) { return rooms.contains(r); });
      // The teachers and rooms compared are those of the day's own cards and do not grow as others
      // join, so a card that merely blocks a blocker stays out.
      if (covers_desired && shares) {
        closure.push_back(other);
        day_cards.insert(id);
      }
    }
    // A day that is too large is dropped whole, since a cut could lose the very cards that stand
    // in its way.
    if (static_cast<int>(closure.size()) > limits.closure) continue;
    // Both counts are stored negated so that ascending order puts the worst day first: (-2, -1)
    // comes before (-2, 0), and that before (-1, -3).
    class_days.push_back({-leading, -gaps, key.first, key.second, by_card_id(std::move(closure))});
  }
  std::stable_sort(class_days.begin(), class_days.end(), [](const ClassDay& a, const ClassDay& b) {
    if (std::tie(a.leading, a.gaps) != std::tie(b.leading, b.gaps)) return std::tie(a.leading, a.gaps) < std::tie(b.leading, b.gaps);
    if (a.target != b.target) return code_point_less(a.target, b.target);
    return a.weekday < b.weekday;
  });
  std::vector<Neighbourhood> neighbourhoods;
  for (std::size_t index = 0; index < class_days.size() && static_cast<int>(index) < limits.class_days; ++index) {
    neighbourhoods.push_back({.kind = NeighbourhoodKind::ClassDay, .assignments = class_days[index].closure});
  }
  return neighbourhoods;
}

// The most ranked groups of the index, at most per_kind of them, each as a neighbourhood.
void add_ranked(NeighbourhoodKind kind, const Index& index, std::vector<std::pair<int, QString>> ranked, int per_kind,
                std::vector<Neighbourhood>& neighbourhoods) {
  // The callers pass negated scores, so ascending order starts with the highest penalty or the
  // largest group, and equal scores fall back to the id. The ids must come from this same index,
  // because the lookup below throws for an unknown one.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return code_point_less(a.second, b.second);
  });
  for (std::size_t position = 0; position < ranked.size() && static_cast<int>(position) < per_kind; ++position) {
    neighbourhoods.push_back({.kind = kind, .assignments = by_card_id(index.at(ranked[position].second))});
  }
}

// The neighbourhoods in the order they are searched: class days, then the classes and the
// teachers with the most penalty, then (when rooms cost travel) the fullest rooms and sites.
std::vector<Neighbourhood> neighbourhoods_to_search(IncrementalPlacementPlanner& planner, const QString& profile_id,
                                                    const std::vector<PlannedAssignment>& assignments,
                                                    const NeighbourhoodLimits& limits) {
  const ProjectAggregate& project = planner.session().project();
  const TimetablePrinciplesEvaluator& principles = planner.principles();
  // The plan is scored once for the whole pass, and the groups hold copies, so the ranking is not
  // refreshed when a trial changes the plan.
  const PlacementPreview plan = planner.evaluate_whole_plan();
  const TimetablePlanQuality quality = principles.plan_quality(project.placements, plan.warnings);
  QHash<QString, int> student_penalty;
  for (const auto& [id, penalty] : quality.student_target_penalties) student_penalty.insert(id, penalty);
  QHash<QString, int> teacher_penalty;
  for (const auto& [id, penalty] : quality.teacher_target_penalties) teacher_penalty.insert(id, penalty);
  const ProfileIndexes indexes = index_profile(project, principles, profile_id, assignments);

  std::vector<Neighbourhood> neighbourhoods =
      class_day_neighbourhoods(project, principles, profile_id, indexes, limits);
  const auto by_penalty = [&](NeighbourhoodKind kind, const Index& index, const QHash<QString, int>& penalties) {
    std::vector<std::pair<int, QString>> ranked;
    for (const auto& [id, members] : index) {
      // An id without a penalty reads as 0 and is left out. A group of one record is left out too,
      // as it has no partner in the group to trade places with.
      if (members.size() >= 2 && penalties.value(id) > 0) ranked.emplace_back(-penalties.value(id), id);
    }
    add_ranked(kind, index, std::move(ranked), limits.per_kind, neighbourhoods);
  };
  const auto by_count = [&](NeighbourhoodKind kind, const Index& index) {
    std::vector<std::pair<int, QString>> ranked;
    for (const auto& [id, members] : index) {
      if (members.size() >= 2) ranked.emplace_back(-static_cast<int>(members.size()), id);
    }
    add_ranked(kind, index, std::move(ranked), limits.per_kind, neighbourhoods);
  };
  by_penalty(NeighbourhoodKind::Class, indexes.by_target, student_penalty);
  by_penalty(NeighbourhoodKind::Teacher, indexes.by_teacher, teacher_penalty);
  // Rooms and sites have no penalty per id to rank by here, so the size of the group stands in for
  // it.
  if (quality.room_travel_penalty > 0) {
    by_count(NeighbourhoodKind::Room, indexes.by_room);
    by_count(NeighbourhoodKind::Site, indexes.by_site);
  }
  return neighbourhoods;
}

// What one neighbourhood plans again: the run's records of its cards and the units and
// single cards they form.
struct NeighbourhoodTrial {
  std::vector<PlannedAssignment> records{};
  std::vector<PlanningAtom> atoms{};
};

// The neighbourhood's seed with the cards linked to it; none when this selection was searched
// already, is too large, holds fewer than two records or a unit that cannot be placed.
std::optional<NeighbourhoodTrial> neighbourhood_trial(IncrementalPlacementPlanner& planner,
                                                      const Neighbourhood& neighbourhood,
                                                      const std::vector<PlannedAssignment>& assignments,
                                                      const NeighbourhoodLimits& limits,
                                                      std::set<QStringList>& searched) {
  const ProjectAggregate& project = planner.session().project();
  std::vector<PlannedAssignment> seed = neighbourhood.assignments;
  // The groups are in card id order, so a teacher with seven records keeps the first four under
  // the default limit. A class day is not cut, since it has already met the closure limit.
  if (neighbourhood.kind != NeighbourhoodKind::ClassDay && static_cast<int>(seed.size()) > limits.seed) {
    seed.resize(static_cast<std::size_t>(limits.seed));
  }
  QSet<QString> selected;
  QSet<QString> connections;
  for (const PlannedAssignment& member : seed) {
    selected.insert(member.lesson_id);
    if (!member.connection_id.isEmpty()) connections.insert(member.connection_id);
  }
  // A connection joins the selection through any of its cards in the seed, so that it is not
  // planned again in part. One pass is enough, because a card joins by the very id it shares.
  for (const PlannedAssignment& assignment : assignments) {
    if (!assignment.connection_id.isEmpty() && connections.contains(assignment.connection_id)) {
      selected.insert(assignment.lesson_id);
    }
  }
  // The set has no dependable order. The sorted list serves as the key in searched and fixes the
  // order of the single atoms.
  QStringList selected_ids(selected.begin(), selected.end());
  std::sort(selected_ids.begin(), selected_ids.end(), code_point_less);
  if (searched.contains(selected_ids) || static_cast<int>(selected_ids.size()) > limits.closure) return std::nullopt;
  // Marked ahead of the remaining tests, so a selection that fails them is not examined a second
  // time.
  searched.insert(selected_ids);
  // The records come from the run's present list and not from the neighbourhood's copies, as an
  // earlier trial may have moved these cards since.
  std::vector<PlannedAssignment> records;
  for (const PlannedAssignment& assignment : assignments) {
    if (selected.contains(assignment.lesson_id)) records.push_back(assignment);
  }
  if (records.size() < 2) return std::nullopt;
  const auto [units, claimed] =
      linked_planning_units(project, planner.session().active_rules(), selected_ids, std::nullopt);
  // One unit with an issue gives up the whole trial, since a complete plan needs each atom placed.
  if (std::any_of(units.begin(), units.end(),
                  [](const LinkedPlanningUnit& unit) { return !unit.issue_code.isEmpty(); })) {
    return std::nullopt;
  }
  std::vector<PlanningAtom> atoms;
  for (const LinkedPlanningUnit& unit : units) {
    atoms.push_back({.compound = true, .identifier = unit.identifier, .card_ids = unit.lesson_ids, .unit = unit});
  }
  // A card claimed by a unit must not become a single atom as well, or the search would place it
  // twice.
  for (const QString& id : selected_ids) {
    if (!claimed.contains(id)) atoms.push_back({.identifier = id, .card_ids = {id}});
  }
  return NeighbourhoodTrial{.records = std::move(records), .atoms = std::move(atoms)};
}

// The placement options of one atom of the search.
struct AtomOptions {
  const PlanningAtom* atom = nullptr;
  // Just the list that fits the atom's kind is filled, and size() reads that one.
  std::vector<BatchSingleOption> singles{};
  std::vector<BatchCompoundOption> layouts{};
  std::size_t size() const { return atom->compound ? layouts.size() : singles.size(); }
};

// The atom with the fewest options (a single card before a unit, then by identifier) and its
// options in their order.
std::optional<AtomOptions> fewest_options(IncrementalPlacementPlanner& planner,
                                          const std::vector<const PlanningAtom*>& remaining) {
  const ProjectAggregate& project = planner.session().project();
  const TimetablePrinciplesEvaluator& principles = planner.principles();
  std::optional<AtomOptions> chosen;
  // The options are worked out for the grid as it stands at this step, because each placement can
  // take options from the other atoms. Taking the tightest atom first shows dead ends early: one
  // without options ranks lowest and ends the branch at once.
  for (const PlanningAtom* atom : remaining) {
    AtomOptions options{.atom = atom};
    if (atom->compound) {
      for (BatchCompoundOption& option :
           batch_compound_options(planner.session(), *atom->unit,
                                  {.valid_limit = planner.strategy().valid_candidate_limit,
                                  .evaluation_limit = planner.strategy().target_evaluation_limit,
                                  .principles = &principles,
                                  .should_stop = [&planner] { return planner.stop_requested(); }})) {
        // A unit is placed as a whole, so one member that the principles refuse discards the
        // layout.
        const bool allowed =
            std::all_of(option.layout.begin(), option.layout.end(), [&](const BatchCompoundAssignment& member) {
              return principles.classify_candidate(member.lesson_id, member.target, member.profile_id).allowed;
            });
        if (allowed) options.layouts.push_back(std::move(option));
      }
    } else {
      const QString own_profile = card_profile_id(project, project.lesson_cards.at(atom->identifier));
      options.singles = batch_single_options(planner.session(), atom->identifier, own_profile, principles);
    }
    // The count is compared first, then the flag, where false sorts before true: with three
    // options each, a unit ranks (3, false), ahead of a single card's (3, true). Equal ranks go to
    // the lower identifier, so the choice does not hang on the order of the atoms.
    const auto rank = [](const AtomOptions& o) { return std::make_tuple(o.size(), !o.atom->compound); };
    if (!chosen || rank(options) < rank(*chosen) ||
        (rank(options) == rank(*chosen) && code_point_less(atom->identifier, chosen->atom->identifier))) {
      chosen = std::move(options);
    }
  }
  return chosen;
}

// The trial's cards taken off the grid and placed again by a bounded depth-first search over
// their options; the best error-free plan better than the incumbent is kept and the run's
// records follow it. False when the cards could not all be taken off (the plan is as it was).
bool replan_neighbourhood(IncrementalPlacementPlanner& planner, const NeighbourhoodTrial& trial, NeighbourhoodKind kind,
                          const NeighbourhoodLimits& limits, PlanQualityKey& incumbent,
                          std::vector<PlannedAssignment>& assignments) {
  // The project follows each move made below, while the baseline is a copy that keeps the grid
  // from before the trial.
  const ProjectAggregate& project = planner.session().project();
  const OrderedMap<QString, Placement> baseline = planner.session().placements();
  bool removed_all = true;
  // The removal stands on the left of the && so that it runs for each record, even after one has
  // failed.
  for (const PlannedAssignment& record : trial.records) removed_all = planner.remove_assignment(record) && removed_all;
  if (!removed_all) {
    planner.session().restore_placements(baseline);
    return false;
  }
  // The best key starts as the incumbent, so a plan must be strictly better to be kept and an
  // equal one changes nothing. The best placements start as the baseline, which leaves the former
  // grid to restore when nothing is found.
  PlanQualityKey best_key = incumbent;
  OrderedMap<QString, Placement> best_placements = baseline;
  std::map<QString, PlannedAssignment> best_records;
  int states = 0;
  ++planner.lns_neighborhoods;
  // The records of the atoms placed on the current branch, by card. Entries come and go with the
  // moves, and a kept plan copies them.
  std::map<QString, PlannedAssignment> path;

  std::function<void(const std::vector<const PlanningAtom*>&)> search =
      [&](const std::vector<const PlanningAtom*>& remaining) {
        // Each option tried and each complete plan costs one state: three single cards placed
        // without a refusal use three, and the evaluation a fourth. When the budget runs out, the
        // best plan so far still counts.
        if (planner.stop_requested() || states >= limits.states) return;
        if (remaining.empty()) {
          ++states;
          ++planner.lns_states;
          // The whole plan is scored and not the neighbourhood alone, so a gain here that costs
          // more elsewhere is not kept.
          const PlacementPreview leaf = planner.evaluate_whole_plan();
          const PlanQualityKey key = planner.authoritative_quality_key(leaf);
          if (leaf.errors.empty() && key < best_key) {
            best_key = key;
            best_placements = planner.session().placements();
            best_records = path;
          }
          return;
        }
        // Some atom remains at this point, so there is a value to read. If it has no options, the
        // branch cannot be completed and the search goes back to the choice before it.
        const std::optional<AtomOptions> chosen = fewest_options(planner, remaining);
        if (chosen->size() == 0) return;
        const PlanningAtom& atom = *chosen->atom;
        std::vector<const PlanningAtom*> next;
        for (const PlanningAtom* other : remaining) {
          if (other != &atom) next.push_back(other);
        }
        for (std::size_t index = 0; index < chosen->size() && static_cast<int>(index) < limits.width; ++index) {
          // Checked again because the recursion below may have used up the budget. The previous
          // option has been undone by now, so returning leaves nothing of this level on the grid.
          if (planner.stop_requested() || states >= limits.states) return;
          // Counted before the move, so a refused option uses up budget too.
          ++states;
          ++planner.lns_states;
          ++planner.explored_targets;
          if (atom.compound) {
            const BatchCompoundOption& option = chosen->layouts[index];
            if (!apply_batch_compound_unit(planner.session(), option.layout, QString())) continue;
            for (PlannedAssignment& record : planner.compound_assignments(*atom.unit, option)) {
              path.insert_or_assign(record.lesson_id, std::move(record));
            }
          } else {
            const BatchSingleOption& option = chosen->singles[index];
            const QString own_profile = card_profile_id(project, project.lesson_cards.at(atom.identifier));
            if (!planner.session().move_lesson(atom.identifier, option.suggestion.target, own_profile,
                                               option.teaching_period_id))
              continue;
            // The teaching period is read back from the grid after the move, so the record shows
            // what the session holds and not what the option asked for.
            path.insert_or_assign(
                atom.identifier,
                PlannedAssignment{.lesson_id = atom.identifier,
                                  .profile_id = own_profile,
                                  .target = option.suggestion.target,
                                  .status = option.suggestion.status,
                                  .message = neighbourhood_message(kind, option.suggestion.message),
                                  .teaching_period_id = project.placements.at(atom.identifier).teaching_period_id});
          }
          search(next);
          // The atom's cards must leave the grid before the next option is tried, or they would
          // stand in its way. The profile is copied out before the path entry is erased, because
          // the move that takes the card off still needs it.
          for (const QString& id : atom.card_ids) {
            const auto found = path.find(id);
            const QString profile = found != path.end() ? found->second.profile_id : QString();
            path.erase(id);
            if (project.placements.contains(id)) planner.session().move_lesson(id, std::nullopt, profile, std::nullopt);
          }
        }
      };
  // The pointers stay good because the trial is constant and outlives the search. The address also
  // serves as the atom's identity when the chosen one is left out of the next step.
  std::vector<const PlanningAtom*> all;
  for (const PlanningAtom& atom : trial.atoms) all.push_back(&atom);
  search(all);

  // The search takes back the moves it makes, so the trial's cards are off the grid when it ends,
  // even after a stop. This puts them back, in the best arrangement found or in the former one.
  planner.session().restore_placements(best_placements);
  // True just when a complete plan was kept. Key, grid and records then change together, and the
  // next neighbourhood has to beat the new key.
  if (best_key < incumbent) {
    incumbent = best_key;
    ++planner.lns_improvements;
    for (const auto& [id, record] : best_records) replace_assignment(assignments, record);
  } else {
    planner.session().restore_placements(baseline);
  }
  // Says that the neighbourhood was searched, not that the plan improved.
  return true;
}

}  // namespace

// The given key must be that of the plan now on the grid, since it is the bar each trial has to
// beat. The records are updated in place, and the returned key is that of the plan as it stands
// afterwards, unchanged when nothing better was found.
PlanQualityKey ProfileNeighbourhoods::improve_profile_neighborhoods(const QString& profile_id,
                                                                    std::vector<PlannedAssignment>& assignments,
                                                                    const PlanQualityKey& incumbent_key, int total) {
  PlanQualityKey incumbent = incumbent_key;
  if (planner_.stop_requested()) return incumbent;
  const NeighbourhoodLimits limits = neighbourhood_limits(planner_.strategy());
  const std::vector<Neighbourhood> neighbourhoods = neighbourhoods_to_search(planner_, profile_id, assignments, limits);

  // Shared by the whole pass, so two neighbourhoods that lead to the same cards cost one search.
  std::set<QStringList> searched;
  for (const Neighbourhood& neighbourhood : neighbourhoods) {
    if (planner_.stop_requested()) break;
    const std::optional<NeighbourhoodTrial> trial =
        neighbourhood_trial(planner_, neighbourhood, assignments, limits, searched);
    // Progress is reported after each neighbourhood that was searched, improved or not; a skipped
    // one reports nothing.
    if (!trial || !replan_neighbourhood(planner_, *trial, neighbourhood.kind, limits, incumbent, assignments)) continue;
    planner_.report(shown_count(assignments, total), total, neighbourhood_texts(neighbourhood.kind).progress);
  }
  return incumbent;
}

}  // namespace zorvek
