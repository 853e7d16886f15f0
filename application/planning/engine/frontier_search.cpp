/*
 * Places a frontier's cards on the shared workspace and records the results in the run's
 * ConstructionState. The ids are split into linked units and single cards; a large frontier, or
 * one of units alone, goes to the planner's streaming and unit placing, and a small mixed one
 * becomes atoms for a backtracking search. That search places an atom, narrows and re-ranks the
 * values of the others, goes one level deeper and takes the atom off again on failure. When it
 * ends, the workspace holds the best path, and the records are written from that path, so they
 * must be written after the run.
 */
#include "application/planning/engine/frontier_search.h"

#include "application/checks/check_service.h"
#include "application/planning/engine/card_day_rotation.h"
#include "application/planning/engine/compound_unit_placement.h"
#include "application/planning/engine/group_policy_deferrals.h"
#include "application/planning/engine/resource_pressure.h"
#include "application/planning/engine/nogood_table.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/units/batch_single_options.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// One thing the search places as a whole: a single card or a linked unit.
struct Atom {
  bool compound = false;
  QString identifier{};
  QStringList card_ids{};
  // Not owned: it points into the list of units that place_profile_frontier keeps until it
  // returns. Null for a single card.
  const LinkedPlanningUnit* unit = nullptr;
  QString profile_id{};  // a single card's own profile

  // The prefix keeps a card and a unit with the same identifier apart in every map and conflict
  // set. place_profile_frontier builds the "single:" form by hand when it looks for unplaced
  // cards, so the two must stay alike.
  QString key() const { return (compound ? u"compound:"_s : u"single:"_s) + identifier; }
};

// One domain value; a single atom uses the option, a compound atom the layout and issues.
struct Value {
  PlannerSearchOption option{};
  BatchCompoundOption layout{};
};

// Compared numbers first, then the period text, then the member layout.
struct SortKey {
  // Compared from left to right, the first difference deciding: {0, 9} comes before {1, 0}. Keys
  // are compared within one atom's values, so a unit's numbers never meet a single card's.
  std::vector<int> numbers{};
  QString period{};
  BatchCompoundLayout layout{};

  friend bool operator<(const SortKey& a, const SortKey& b) {
    if (a.numbers != b.numbers) return a.numbers < b.numbers;
    if (a.period != b.period) return code_point_less(a.period, b.period);
    return std::lexicographical_compare(a.layout.begin(), a.layout.end(), b.layout.begin(), b.layout.end());
  }
};

using KeySet = NogoodTable::Conflict;
using Domains = std::map<QString, std::vector<Value>>;
using Causes = std::map<QString, KeySet>;

// An empty conflict differs from none. Empty means that the failure rests on no placed atom, so
// the levels above jump back at once; none means that the search was stopped, so nothing may be
// learned from it.
struct SearchResult {
  bool complete = false;
  std::optional<KeySet> conflict{};  // none when a stop ended the search
};

using StablePriority = std::map<QString, std::tuple<int, int, int, int, int, QString>>;
using AtomPath = std::vector<std::pair<const Atom*, Value>>;

int cards_on(const AtomPath& on_path) {
  int cards = 0;
  for (const auto& [atom, value] : on_path) cards += static_cast<int>(atom->card_ids.size());
  return cards;
}

// The complete search over a handful of atoms: the atom with the fewest values first, at most
// the branch width of its values tried in turn, the other atoms' values re-validated after
// each, failed states kept in a nogood table and conflicts not caused by an atom jumped back
// over. It keeps the best path seen (most cards, then most atoms) and the placements it held.
class AtomSearch {
 public:
  // The atoms and cells are held by reference and must outlive the search. The placements copied
  // here are what run restores if no atom can be placed, so the workspace must not change between
  // construction and run.
  AtomSearch(IncrementalPlacementPlanner& planner, ConstructionState& state, const std::vector<Atom>& atoms,
             const std::map<QString, std::vector<GridCell>>& cells_by_profile, StablePriority stable_priority,
             int width, int nogood_limit)
      : planner_(planner),
        state_(state),
        atoms_(atoms),
        cells_by_profile_(cells_by_profile),
        stable_priority_(std::move(stable_priority)),
        width_(width),
        nogoods_(nogood_limit),
        best_placements_(planner.session().placements()) {}

  // The search from the atoms' initial values; unless it placed them all, the workspace gets
  // the best path's placements back.
  void run(const Domains& initial) {
    std::vector<const Atom*> remaining;
    for (const Atom& atom : atoms_) remaining.push_back(&atom);
    const SearchResult root = search(remaining, initial, Causes{});
    if (!root.complete) planner_.session().restore_placements(best_placements_);
  }

  // The atoms in the path are pointers into the caller's vector, valid as long as that vector is
  // unchanged.
  const AtomPath& best_path() const { return best_path_; }

 private:
  void remember();
  QString state_key(const std::vector<const Atom*>& remaining) const;
  void remember_nogood(const QString& key, const KeySet& conflict);
  void unplace(const Atom& atom);
  // Re-validates every remaining value against the placements made so far.
  std::pair<Domains, Causes> propagate(const std::vector<const Atom*>& remaining, const Domains& parent_domains,
                                       const Causes& parent_causes, const Atom& cause);
  SearchResult search(const std::vector<const Atom*>& remaining, const Domains& domains, const Causes& causes);

  IncrementalPlacementPlanner& planner_;
  ConstructionState& state_;
  const std::vector<Atom>& atoms_;
  const std::map<QString, std::vector<GridCell>>& cells_by_profile_;
  const StablePriority stable_priority_;
  const int width_;
  NogoodTable nogoods_;
  // Grows and shrinks in step with the workspace: an entry is added after its atom is applied and
  // removed just before its cards leave the grid.
  AtomPath path_{};
  AtomPath best_path_{};
  std::pair<int, int> best_size_{0, 0};
  OrderedMap<QString, Placement> best_placements_;
};

// Only a strictly larger path replaces the best one, so among equals the first found stays. After
// a best of 3 cards in 1 atom, 3 cards in 2 atoms win, while 2 cards in 2 atoms do not. The
// placements are copied along with the path because backtracking will soon take them off the grid.
void AtomSearch::remember() {
  const std::pair<int, int> size{cards_on(path_), static_cast<int>(path_.size())};
  if (size <= best_size_) return;
  best_size_ = size;
  best_path_ = path_;
  best_placements_ = planner_.session().placements();
  planner_.report(std::min(state_.total, static_cast<int>(state_.completed.size()) + size.first), state_.total,
                  stage_texts::PLACING_STAGE);
}

// Names a state by the atoms still open and by where the path's cards stand. Both lists are
// sorted, so two orders of placing that end in the same grid share one key and the second can
// reuse the first one's failure. The separators keep neighbouring texts apart: "a" and "bc" must
// not read like "ab" and "c".
QString AtomSearch::state_key(const std::vector<const Atom*>& remaining) const {
  QStringList keys;
  for (const Atom* atom : remaining) keys.push_back(atom->key());
  std::sort(keys.begin(), keys.end(), code_point_less);
  QStringList cards;
  for (const auto& [atom, value] : path_) cards.append(atom->card_ids);
  std::sort(cards.begin(), cards.end(), code_point_less);
  QStringList signature;
  for (const QString& id : cards) {
    if (const Placement* placement = planner_.session().project().placements.find(id)) {
      signature.push_back(QStringList{id, placement->teaching_day_id, placement->bell_period_id,
                                      placement->teaching_period_id.value_or(QString()),
                                      QString::number(placement->stack_order)}
                              .join(u'\x1f'));
    }
  }
  return keys.join(u'\x1e') + u'\x1d' + signature.join(u'\x1e');
}

// Once a limit has been hit, branches may have been cut short, and their failure proves nothing.
// Recording it would close states that were not fully searched.
void AtomSearch::remember_nogood(const QString& key, const KeySet& conflict) {
  if (planner_.timed_out || planner_.state_exhausted) return;
  nogoods_.remember(key, conflict);
}

void AtomSearch::unplace(const Atom& atom) {
  for (const QString& id : atom.card_ids) planner_.session().timetable().move_lesson(id, std::nullopt);
}

// Checks and ranks anew each value the parent level left, since the latest placement can change
// both its legality and its order. Nothing is placed here, and values are only dropped, never
// added. The causes record, for each atom, which placements on the path took values from it.
std::pair<Domains, Causes> AtomSearch::propagate(const std::vector<const Atom*>& remaining,
                                                 const Domains& parent_domains, const Causes& parent_causes,
                                                 const Atom& cause) {
  // Load indexes are shared by the values of one profile and teaching period. They describe the
  // placements of this moment, so they live for one call and must not be kept across a move.
  std::map<std::pair<QString, QString>, ProfileLoadIndex> loads;
  const SinglePlacementContext context{.existing_facts = &planner_.session().placement_facts(),
                                       .index = &planner_.session().feasibility_index()};
  Domains domains;
  Causes causes;
  for (const Atom* atom : remaining) {
    std::vector<std::pair<SortKey, Value>> kept;
    bool pruned = false;
    for (const Value& value : parent_domains.at(atom->key())) {
      ++planner_.propagated_values;
      if (atom->compound) {
        const std::optional<CompoundCandidateResult> preview =
            batch_compound_candidate(planner_.session(), value.layout.layout, QString());
        bool allowed = preview.has_value();
        int waiting = 0;
        int student = 0;
        // One member that the principles refuse drops the whole layout, as the unit is placed
        // together or not at all. The waiting slots and student penalties are summed over the
        // members.
        for (const BatchCompoundAssignment& member : value.layout.layout) {
          if (!allowed) break;
          const CandidatePrincipleEvaluation verdict =
              planner_.principles().classify_candidate(member.lesson_id, member.target, member.profile_id);
          allowed = verdict.allowed;
          student += verdict.student_penalty;
          waiting +=
              planner_.principles().after_source_waiting_slots(member.lesson_id, member.target, member.profile_id);
        }
        if (!allowed) {
          pruned = true;
          continue;
        }
        // Waiting slots weigh first, then the student penalty, the soft penalty and the warnings:
        // {0, 5, 8, 2} comes before {1, 0, 0, 0}. The issues are those of the new preview, so a
        // later record matches the grid as it is now.
        kept.emplace_back(SortKey{.numbers = {waiting, student, preview->soft_penalty, preview->warning_count},
                                  .layout = value.layout.layout},
                          Value{.layout = {.layout = value.layout.layout, .issues = preview->issues}});
        continue;
      }
      const QString& id = atom->identifier;
      const PlannerSearchOption& option = value.option;
      if (!planner_.session().timetable().can_place_lesson(id, option.target, atom->profile_id,
                                                           option.teaching_period_id)) {
        pruned = true;
        continue;
      }
      const Placement candidate_placement = planner_.session().timetable().preview_placement(
          id, option.target, atom->profile_id, option.teaching_period_id);
      const PlacementPreview preview = planner_.session().checks().preview_placement(id, candidate_placement, context);
      const CandidatePrincipleEvaluation verdict =
          planner_.principles().classify_candidate(id, option.target, atom->profile_id);
      // Errors drop the value; warnings let it stay and merely push it back in the ranking below.
      if (!preview.errors.empty() || !verdict.allowed) {
        pruned = true;
        continue;
      }
      const auto load_key = std::make_pair(atom->profile_id, option.teaching_period_id.value_or(QString()));
      auto index = loads.find(load_key);
      if (index == loads.end()) {
        index = loads
                    .emplace(load_key, ProfileLoadIndex::build_for_project(
                                           planner_.session().project(), atom->profile_id, option.teaching_period_id,
                                           planner_.principles().student_core_card_ids()))
                    .first;
      }
      const LessonCard& card = planner_.session().project().lesson_cards.at(id);
      const int cell_count = static_cast<int>(cells_by_profile_.at(atom->profile_id).size());
      // The offset picks a starting cell for the card within the profile's cells: a stable offset
      // of 37 over 30 cells gives 7. With no cells the divisor is 1, which avoids a division by
      // zero.
      const int offset = static_cast<int>(stable_offset(card) %
                                          static_cast<std::uint32_t>(std::max(1, cell_count)));
      // A card without a grade counts as 99, and so does grade 0 in the test below. Grade 3
      // therefore asks for the subject spread, while 0 and an unknown grade do not.
      const int grade = planner_.principles().card_grade(id).value_or(99);
      const LoadKey compactness =
          index->second.target_key(card, option.target, offset, cell_count,
                                   {.prefer_early_class_block = planner_.principles().is_student_core_lesson(id),
                                    .subject_daily_cap = planner_.subject_daily_cap(id, atom->profile_id),
                                    .prioritize_subject_spread = (grade == 0 ? 99 : grade) <= 4});
      SortKey key{
          .numbers = planner_.candidate_rank_key(id, option.target, atom->profile_id, verdict, preview, compactness),
          .period = option.teaching_period_id.value_or(QString())};
      // The planner's own rank comes first, then the warnings, then the compactness. Row and
      // column come last and settle what is still equal, so row 2, column 5 goes before row 3,
      // column 1.
      key.numbers.push_back(static_cast<int>(preview.warnings.size()));
      key.numbers.insert(key.numbers.end(), compactness.begin(), compactness.end());
      key.numbers.push_back(option.target.row);
      key.numbers.push_back(option.target.column);
      const auto [status, message] = planner_.assignment_presentation(id, atom->profile_id, option.target, preview);
      kept.emplace_back(std::move(key), Value{.option = {.target = option.target,
                                                         .status = status,
                                                         .message = message,
                                                         .teaching_period_id = option.teaching_period_id}});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The entry is created even when no value was kept. The search reads it with at(), which would
    // throw on a missing key, and takes an empty list as the sign that the atom cannot be placed.
    std::vector<Value>& values = domains[atom->key()];
    for (auto& [key, value] : kept) values.push_back(std::move(value));
    // The causes are inherited from the level above, because values lost there are missing here
    // too. The latest atom joins them only if it removed a value itself; the edge counter rises
    // once per call, however many values went.
    KeySet atom_causes = parent_causes.contains(atom->key()) ? parent_causes.at(atom->key()) : KeySet{};
    if (pruned) {
      atom_causes.insert(cause.key());
      planner_.conflict_edges[{cause.key(), atom->key()}] += 1;
    }
    causes.emplace(atom->key(), std::move(atom_causes));
  }
  return std::make_pair(std::move(domains), std::move(causes));
}

// Returns complete with every atom still on the grid. In any other case the cards it placed are
// off the grid again, and the conflict names the placed atoms to which the failure is traced.
SearchResult AtomSearch::search(const std::vector<const Atom*>& remaining, const Domains& domains,
                                const Causes& causes) {
  if (remaining.empty()) {
    remember();
    // The path can be short here, because atoms without values are passed over. Blaming the whole
    // path then makes the levels above try their next values, in search of a fuller path, instead
    // of jumping back.
    if (path_.size() == atoms_.size()) return {.complete = true, .conflict = KeySet{}};
    KeySet on_path;
    for (const auto& [atom, value] : path_) on_path.insert(atom->key());
    return {.conflict = on_path};
  }
  if (planner_.stop_requested()) {
    remember();
    return {};
  }
  const QString key = state_key(remaining);
  if (const KeySet* hit = nogoods_.find(key)) {
    ++planner_.nogood_hits;
    remember();
    return {.conflict = *hit};
  }
  // The atom with the fewest values goes first, so one with none is met at once. Equal counts fall
  // to the stable priority, which ends in the identifier, so the choice does not depend on the
  // order of the list.
  const Atom* chosen = *std::min_element(remaining.begin(), remaining.end(), [&](const Atom* a, const Atom* b) {
    return std::make_pair(domains.at(a->key()).size(), stable_priority_.at(a->key())) <
           std::make_pair(domains.at(b->key()).size(), stable_priority_.at(b->key()));
  });
  std::vector<const Atom*> next;
  for (const Atom* atom : remaining) {
    if (atom != chosen) next.push_back(atom);
  }
  const std::vector<Value>& values = domains.at(chosen->key());
  // This atom has no place left in this state, yet the others are still searched, so that the best
  // path can hold as many cards as possible. No placement was made, so their values pass on
  // unchanged. The conflict is the atom's own causes: only a change among those can give it values
  // back.
  if (values.empty()) {
    remember();
    Domains rest_domains;
    Causes rest_causes;
    for (const Atom* atom : next) {
      rest_domains.emplace(atom->key(), domains.at(atom->key()));
      if (causes.contains(atom->key())) rest_causes.emplace(atom->key(), causes.at(atom->key()));
    }
    const SearchResult rest = search(next, rest_domains, rest_causes);
    if (!rest.conflict) return {};
    const KeySet conflict = causes.contains(chosen->key()) ? causes.at(chosen->key()) : KeySet{};
    remember_nogood(key, conflict);
    return {.conflict = conflict};
  }
  KeySet accumulated;
  bool applied_any = false;
  // Values beyond the width are not tried, and a value the workspace refuses uses up its turn as
  // well. With a width of 3 and 10 values, the first 3 in rank order get a turn, so a failed state
  // means failed within that width.
  for (std::size_t index = 0; index < values.size() && static_cast<int>(index) < width_; ++index) {
    if (planner_.stop_requested()) {
      remember();
      return {};
    }
    ++planner_.explored_targets;
    const Value& value = values[index];
    const bool applied = chosen->compound
                             ? apply_batch_compound_unit(planner_.session(), value.layout.layout, QString())
                             : planner_.session().move_lesson(chosen->identifier, value.option.target,
                                                              chosen->profile_id, value.option.teaching_period_id);
    if (!applied) continue;
    applied_any = true;
    path_.emplace_back(chosen, value);
    // Each partial path is offered as the best one, so a stop in the deeper search still leaves
    // the fullest path reached so far.
    remember();
    const auto [child_domains, child_causes] = propagate(next, domains, causes, *chosen);
    const SearchResult child = search(next, child_domains, child_causes);
    if (child.complete) return child;
    path_.pop_back();
    // The atom leaves the grid before the result is examined, so the stopped, jumping and ordinary
    // ways out all hand the caller the grid without it.
    unplace(*chosen);
    ++planner_.backtracks;
    if (!child.conflict) return {};
    // If the failure does not involve this atom, its other values would fail alike and are
    // skipped. Say A, B and D are placed in turn, A and D take all values from C, and D runs out
    // of values: the conflict is then {A}, and B is jumped over.
    if (!child.conflict->contains(chosen->key())) {
      ++planner_.backjumps;
      remember_nogood(key, *child.conflict);
      return {.conflict = child.conflict};
    }
    KeySet rest = *child.conflict;
    // The atom's own values are all used up by the end of the loop, so what remains to blame is
    // the other atoms that its failed branches named.
    rest.erase(chosen->key());
    accumulated.insert(rest.begin(), rest.end());
  }
  // With no value applied, no deeper search named a cause. Blaming every atom on the path is the
  // widest answer, so no level that might help is jumped over.
  if (!applied_any) {
    accumulated.clear();
    for (const auto& [atom, value] : path_) accumulated.insert(atom->key());
  }
  remember_nogood(key, accumulated);
  return {.conflict = accumulated};
}

}  // namespace

// Returns the single cards left without a place. Linked units that stay off are handled through
// the state instead, except that a stop while the values are being listed returns all ids before
// anything is placed. Sorting and removing duplicates keeps the result independent of the input
// order and prevents two atoms with one key.
QStringList FrontierSearch::place_profile_frontier(const QStringList& lesson_ids, ConstructionState& state) {
  const ProjectAggregate& project = planner_.session().project();
  const QStringList ids = sorted_distinct(lesson_ids);
  const auto [units, claimed] = linked_planning_units(project, planner_.session().active_rules(), ids, std::nullopt);
  QStringList singles;
  for (const QString& id : ids) {
    if (!claimed.contains(id)) singles.push_back(id);
  }
  // Places the singles profile by profile, in code point order, and gathers those that failed.
  // Each profile is activated before its cards are placed.
  const auto stream_singles = [&] {
    std::map<QString, QStringList, decltype(&code_point_less)> by_profile(&code_point_less);
    for (const QString& id : singles) by_profile[card_profile_id(project, project.lesson_cards.at(id))].push_back(id);
    QStringList failed;
    for (const auto& [profile, cards] : by_profile) {
      planner_.activate_profile(profile);
      failed.append(planner_.place_large_singleton_cards(profile, cards, state));
    }
    return failed;
  };
  const int atom_count = static_cast<int>(units.size() + static_cast<std::size_t>(singles.size()));
  if (units.empty() && singles.size() >= STREAMING_SINGLETON_THRESHOLD) return stream_singles();
  if (singles.isEmpty()) {
    place_compound_units(QString(), ids, state);
    return {};
  }
  // The units go first and the singles are streamed into the room they leave. Units that find no
  // place are not part of the returned list.
  if (!units.empty() && atom_count >= STREAMING_MIXED_FRONTIER_THRESHOLD) {
    QStringList linked;
    for (const QString& id : ids) {
      if (claimed.contains(id)) linked.push_back(id);
    }
    place_compound_units(QString(), linked, state);
    return stream_singles();
  }

  // The complete search over at most a handful of atoms.
  std::vector<Atom> atoms;
  for (const LinkedPlanningUnit& unit : units) {
    atoms.push_back({.compound = true, .identifier = unit.identifier, .card_ids = unit.lesson_ids, .unit = &unit});
  }
  for (const QString& id : singles) {
    atoms.push_back(
        {.identifier = id, .card_ids = {id}, .profile_id = card_profile_id(project, project.lesson_cards.at(id))});
  }
  QStringList all_cards;
  for (const Atom& atom : atoms) all_cards.append(atom.card_ids);
  const QHash<QString, int> pressure = resource_pressure(planner_.session().project(), all_cards);
  std::map<QString, std::vector<GridCell>> cells_by_profile;
  for (const Atom& atom : atoms) {
    // Only singles need their profile's cells. A unit has no profile of its own here, and its
    // branch in propagate does not look the cells up.
    if (!atom.compound && !cells_by_profile.contains(atom.profile_id)) {
      cells_by_profile.emplace(atom.profile_id, planner_.profile_cells(atom.profile_id));
    }
  }

  Domains initial;
  for (const Atom& atom : atoms) {
    if (planner_.stop_requested()) return ids;
    std::vector<Value> values;
    if (atom.compound) {
      for (BatchCompoundOption& option : compound_options(*atom.unit)) values.push_back({.layout = std::move(option)});
    } else {
      for (const BatchSingleOption& option :
           batch_single_options(planner_.session(), atom.identifier, atom.profile_id, planner_.principles())) {
        values.push_back({.option = {.target = option.suggestion.target,
                                     .status = option.suggestion.status,
                                     .message = option.suggestion.message,
                                     .teaching_period_id = option.teaching_period_id}});
      }
      if (const auto preferred = planner_.options().preferred_period_ids.find(atom.identifier);
          preferred != planner_.options().preferred_period_ids.end()) {
        // Values in the preferred period move to the front, both groups keeping their order. This
        // holds until the first placement, after which propagate sorts the remaining atoms' values
        // by rank.
        std::stable_partition(values.begin(), values.end(),
                              [&](const Value& value) { return value.option.teaching_period_id == preferred->second; });
      }
    }
    initial.emplace(atom.key(), std::move(values));
  }

  StablePriority stable_priority;
  for (const Atom& atom : atoms) {
    int pressure_sum = 0;
    int duration_sum = 0;
    for (const QString& id : atom.card_ids) {
      pressure_sum += pressure.value(id);
      if (const LessonCard* card = project.lesson_cards.find(id)) duration_sum += card->duration_units;
    }
    // The smallest tuple wins, so sums are negated to put large ones first: with equal value
    // counts, a pressure of 9 gives -9 and goes before -6. Then come longer duration, more cards,
    // units before singles, and the identifier.
    stable_priority.emplace(
        atom.key(), std::make_tuple(static_cast<int>(initial[atom.key()].size()), -pressure_sum, -duration_sum,
                                    -static_cast<int>(atom.card_ids.size()), atom.compound ? 0 : 1, atom.identifier));
  }

  AtomSearch search(planner_, state, atoms, cells_by_profile, std::move(stable_priority), branch_width(),
                    nogood_limit());
  search.run(initial);

  QSet<QString> on_best;
  for (const auto& [atom, value] : search.best_path()) {
    on_best.insert(atom->key());
    if (atom->compound) {
      for (PlannedAssignment& assignment : planner_.compound_assignments(*atom->unit, value.layout)) {
        state.completed.insert(assignment.lesson_id);
        state.assignments.push_back(std::move(assignment));
      }
      continue;
    }
    const Placement* placement = planner_.session().project().placements.find(atom->identifier);
    state.assignments.push_back(
        {.lesson_id = atom->identifier,
         .profile_id = atom->profile_id,
         .target = value.option.target,
         .status = value.option.status,
         .message = value.option.message,
         .teaching_period_id = placement != nullptr ? placement->teaching_period_id : value.option.teaching_period_id});
    state.completed.insert(atom->identifier);
  }
  // Every single counts as completed here, placed or not; those without a place reach the caller
  // through the returned list.
  for (const QString& id : singles) state.completed.insert(id);
  // A unit missing from the best path is deferred only if neither limit was hit, since a search
  // cut short does not show that the unit has no place.
  if (!planner_.timed_out && !planner_.state_exhausted) {
    for (const Atom& atom : atoms) {
      if (atom.compound && !on_best.contains(atom.key()))
        GroupPolicyDeferrals(planner_).defer_compound_unit(*atom.unit, state);
    }
  }
  QStringList unplaced;
  for (const QString& id : singles) {
    if (!on_best.contains(u"single:"_s + id)) unplaced.push_back(id);
  }
  return unplaced;
}

void FrontierSearch::place_compound_units(const QString& profile_id, const QStringList& lesson_ids,
                                          ConstructionState& state) {
  CompoundUnitPlacement(planner_).place_compound_units(profile_id, lesson_ids, state);
}

// The search's limits are CompoundUnitPlacement's, so a change there also changes how wide this
// search goes and how many failed states it may keep.
int FrontierSearch::nogood_limit() const { return CompoundUnitPlacement(planner_).nogood_limit(); }

int FrontierSearch::branch_width() const { return CompoundUnitPlacement(planner_).branch_width(); }

std::vector<BatchCompoundOption> FrontierSearch::compound_options(const LinkedPlanningUnit& unit) {
  return CompoundUnitPlacement(planner_).compound_options(unit);
}

}  // namespace zorvek
