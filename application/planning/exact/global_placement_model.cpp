/*
 * Turns lesson atoms and their candidate placements into a CP-SAT model, one boolean per candidate
 * still possible beside the fixed lessons, and reads the solver's answer back as candidates. The
 * candidate pass runs first and fills shared tables (tokens, schedule facts, occupied positions)
 * that the later constraint steps turn into limits. Compactness terms come before the objective,
 * which weighs them. Hints follow once the variables exist, and the shared tables are dropped at
 * the end. In the exact form each atom takes one candidate and there is no objective; in the
 * partial form atoms may stay out and a tiered objective decides.
 */
#include "application/planning/exact/global_placement_model.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_fact.h"
#include "application/timetable/profile_grid.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <set>
#include <tuple>
#include <unordered_set>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The two open bounds stand for "no limit on this side" when a linear constraint needs just an
// upper or a lower bound.
constexpr std::int64_t OPEN_LOW = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t OPEN_HIGH = std::numeric_limits<std::int64_t>::max();
// Every integer up to this is exact in a double.
constexpr std::int64_t EXACT_IN_DOUBLE = std::int64_t{1} << 53;

// Over the candidates of one atom this sum is 0 or 1, since the atom takes at most one of them. It
// can therefore serve as "this atom is placed" in further constraints.
CpLinearExpr sum_of(const std::vector<CpBoolVar>& literals) {
  CpLinearExpr sum;
  for (const CpBoolVar& literal : literals) sum.add_term(literal, 1);
  return sum;
}

// One term of a sum: an expression times a factor.
struct ScaledTerm {
  // Held by reference, so a term must not outlive its expression. The calls below pass named
  // locals, and the terms are consumed before the call returns.
  const CpLinearExpr& expression;
  std::int64_t factor;
};

// literal + Σ factor × expression, kept between the bounds.
void bound_literal_sum(CpModel& model, CpBoolVar literal, std::initializer_list<ScaledTerm> terms, std::int64_t low,
                       std::int64_t high) {
  CpLinearExpr sum(literal);
  for (const ScaledTerm& term : terms) sum.add_scaled(term.expression, term.factor);
  model.add_linear_constraint(sum, low, high);
}

// An empty target list means the rule is not narrowed on that axis, so it matches any id. Callers
// must not read empty as "nothing listed".
bool rule_lists(const QStringList& targets, const QString& id) { return targets.isEmpty() || targets.contains(id); }

// Where a member would be stored: its grid cell read as a teaching day and a starting slot.
std::optional<Placement> member_placement(PlanningWorkspace& session, const GlobalMemberAssignment& member) {
  const ProfileGrid& grid = session.grid(member.profile_id);
  // The range check has to come before the casts below: a negative row or column cast to size_t
  // would become a huge index.
  if (member.target.row < 0 || member.target.row >= grid.row_count() || member.target.column < 0 ||
      member.target.column >= grid.column_count()) {
    return std::nullopt;
  }
  const std::optional<QString>& bell = grid.rows()[static_cast<std::size_t>(member.target.row)].period_id;
  // A grid row may carry no period id. Such a cell cannot be stored as a placement, so the member
  // yields none.
  if (!bell) return std::nullopt;
  return Placement{.lesson_card_id = member.lesson_id,
                   .teaching_day_id = grid.days()[static_cast<std::size_t>(member.target.column)]->id,
                   .bell_period_id = *bell,
                   .teaching_period_id = member.teaching_period_id};
}

// The exact model has no objective: its compactness terms matter only through these limits.
bool compactness_needed(const GlobalModelSettings& settings) {
  // The partial model needs the terms for its objective. The other three settings are hard limits
  // stated on those same terms, so either reason alone is enough to build them.
  return settings.allow_partial || settings.require_first_period_start ||
         settings.allowed_student_gap_positions.has_value() || settings.maximum_student_daily_load_spread.has_value();
}

}  // namespace

// Worked example: subject bound 10, class bound 5, 3 leadings, 2 gaps, 4 cards. The weights become
// 1, 11 (10 + 1), 66 (10 + 5 × 11 + 1) and 264 (65 + 3 × 66 + 1), and coverage 792 (263 + 2 × 264
// + 1). One more placed card then outweighs the 791 that all the lower tiers can cost together.
GlobalObjectiveWeights global_objective_weights(const GlobalObjectiveSizes& sizes) {
  // From the lowest tier up: each weight exceeds everything the tiers below it can add up to.
  // Tiers are left out from the lowest up while the largest objective value would not be
  // exact in a double, in which the solver reasons about its bounds.
  // One weighted objective rather than one solve per tier (fixing a tier's optimum, then
  // optimising the next): each tier would be a full solve of the same model, so the run's
  // slice for the model would be split five ways, while the coverage tier alone (every card
  // placed) usually needs all of it on a school-sized model, and an unfinished later solve
  // gives back no more than its hint. What a large model loses this way are the lowest tiers
  // (subject and class spreads); the compaction search on the complete plan takes those up,
  // measure by measure in the same order.
  // Sums and products of non-negative values held at EXACT_IN_DOUBLE once they reach it.
  const auto add = [](std::int64_t a, std::int64_t b) { return std::min(EXACT_IN_DOUBLE, a + b); };
  // The product of two large values may not fit in 64 bits. An overflow reported by the builtin
  // counts as the cap, so the size test below still sees a value that is too big.
  const auto multiply = [](std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? EXACT_IN_DOUBLE : std::min(EXACT_IN_DOUBLE, product);
  };
  // The order of this array is the tier order, lowest first. The loop drops tiers from the front,
  // and the return below maps indices 0 to 3 back to names, so a reordering here must be mirrored
  // there.
  const std::array<std::int64_t, 4> bounds{sizes.subject_spread_bound, sizes.class_spread_bound, sizes.leadings,
                                           sizes.gaps};
  // The last pass, with all four tiers dropped, returns whatever its size: coverage then has
  // weight 1 and the objective merely counts cards.
  for (std::size_t dropped = 0; dropped <= bounds.size(); ++dropped) {
    // Dropped tiers keep the weight 0, which add_objective reads as "leave these terms out".
    std::array<std::int64_t, 4> tier_weights{};
    std::int64_t below = 0;  // the most that the kept tiers below can add up to
    for (std::size_t tier = dropped; tier < bounds.size(); ++tier) {
      tier_weights[tier] = add(below, 1);
      below = add(below, multiply(std::max<std::int64_t>(0, bounds[tier]), tier_weights[tier]));
    }
    const std::int64_t coverage = add(below, 1);
    // An upper estimate of the objective's size: the full coverage part with one card to spare,
    // plus the most the penalties can reach. With the numbers above it is 792 × 5 + 791 = 4751.
    const std::int64_t largest = add(multiply(coverage, add(std::max<std::int64_t>(0, sizes.cards), 1)), below);
    if (largest >= EXACT_IN_DOUBLE && dropped < bounds.size()) continue;
    return {.coverage = coverage,
            .gap = tier_weights[3],
            .leading = tier_weights[2],
            .class_spread = tier_weights[1],
            .subject_spread = tier_weights[0]};
  }
  return {};
}

// The rule constraints sit in an optional so that release_build_state can destroy them once they
// are in the model. A successful build leaves that optional empty while the building steps
// dereference it unchecked, so an object is built once.
GlobalPlacementModel::GlobalPlacementModel(PlanningWorkspace& session, const TimetablePrinciplesEvaluator& principles,
                                           GlobalModelSettings settings)
    : session_(session),
      principles_(principles),
      settings_(std::move(settings)),
      rules_(std::in_place, session.project(), effective_planning_rules(session.project(), session.active_rules())),
      occupancy_(session, principles),
      after_source_groups_(global_after_source_group_ids(session)) {}

// The constraint and auxiliary counts are kept by hand beside the calls that add to the model. A
// new constraint or helper variable must be counted where it is added, or these figures drift.
GlobalModelStatistics GlobalPlacementModel::statistics() const {
  return {.atoms = static_cast<int>(atoms_.size()),
          .candidate_variables = static_cast<int>(variables_.size()),
          .variables = static_cast<int>(variables_.size()) + auxiliary_variables_,
          .constraints = constraints_};
}

// Returns nothing on success and a diagnostic with the lessons concerned on failure. A failure
// returns early, before the tables are released, and leaves a partly filled model that is not
// meant for solving.
std::optional<GlobalPlacementModel::BuildFailure> GlobalPlacementModel::build(
    const std::vector<GlobalLessonAtom>& atoms, const QStringList& domainless, const QStringList& frontier, const QStringList& required_lesson_ids,
    const std::map<QString, Placement>& preferred_placements, const std::function<bool()>& cancelled) {
  with_preferred_ = !preferred_placements.empty();
  domainless_ = domainless;
  if (auto failure = add_candidate_variables(atoms, frontier, cancelled)) return failure;
  // With no variable at all there is nothing to choose, so the build stops here. By now the list
  // also holds the lessons that lost their last candidate to fixed placements.
  if (variables_.empty()) return BuildFailure{.diagnostic = u"domainless"_s, .domainless_lesson_ids = domainless_};
  // When every atom takes exactly one candidate, "dependent at most source" and "required equals
  // 1" hold by themselves. The exact model without preferences therefore skips this step, and with
  // it the check for required cards that have no atom.
  if (settings_.allow_partial || with_preferred_) {
    if (auto failure = add_dependency_and_required(frontier, required_lesson_ids)) return failure;
  }
  add_resource_constraints();
  add_rule_constraints();
  add_consecutive_avoid_constraints();
  // The order inside matters: the spreads are computed from the day loads that the two calls
  // before them store. Run earlier, they would find empty maps and add nothing.
  if (compactness_needed(settings_)) {
    add_student_compactness_terms();
    add_student_subject_loads();
    add_daily_load_spreads();
  }
  if (settings_.allow_partial) add_objective();
  add_class_ordering_constraints();
  add_search_order_and_hints(preferred_placements);
  release_build_state();
  return std::nullopt;
}

// What only the building needed: the rules' cells, the tokens, facts and compactness terms. The
// model often waits for its share of the solver workers and then solves for seconds; what the
// answer is read back through stays (the candidates of the variables, the atoms).
void GlobalPlacementModel::release_build_state() {
  rules_.reset();
  after_source_groups_ = {};
  coverage_ = {};
  token_variables_ = {};
  class_position_terms_ = {};
  subject_position_terms_ = {};
  facts_ = {};
  greedy_tokens_of_ = {};
  fact_variable_ = {};
  fixed_day_positions_ = {};
  fixed_subject_positions_ = {};
  gaps_ = {};
  leadings_ = {};
  class_day_loads_ = {};
  subject_day_loads_ = {};
  class_spreads_ = {};
  subject_spreads_ = {};
}

// For each atom, drops the candidates that collide with fixed lessons, gives each survivor a
// boolean, and files that variable's index under its tokens, facts and positions. Those tables are
// the input of the later steps, which no longer look at the atoms' raw candidate lists.
std::optional<GlobalPlacementModel::BuildFailure> GlobalPlacementModel::add_candidate_variables(
    const std::vector<GlobalLessonAtom>& atoms, const QStringList& frontier, const std::function<bool()>& cancelled) {
  // The frontier cards are the ones being solved, so where they stand now must not count as fixed;
  // otherwise a card could block its own candidates.
  const QSet<QString> solved(frontier.begin(), frontier.end());
  const std::set<GlobalToken> fixed_tokens = occupancy_.fixed_occupancy_tokens(solved);
  const std::set<GlobalToken> fixed_pe_tokens = occupancy_.fixed_physical_education_day_tokens(solved);
  const bool non_core = settings_.include_non_core_student_compactness;
  fixed_day_positions_ = occupancy_.fixed_student_day_positions(solved, non_core);
  fixed_subject_positions_ = occupancy_.fixed_student_subject_positions(solved, non_core);
  const ProjectAggregate& project = session_.project();
  if (rules_->needed()) {
    for (const auto& [card_id, placement] : project.placements) {
      // Frontier cards are skipped because their rule facts come from the candidate variables
      // below. Adding their current placement too would count the same card twice.
      if (!solved.contains(card_id)) rules_->add_fixed(placement_fact(project, card_id, placement));
    }
  }

  for (const GlobalLessonAtom& atom : atoms) {
    // Cancellation is polled here, once per atom, and nowhere later in the build. The remaining
    // steps run to the end once this loop is through.
    if (cancelled && cancelled()) {
      return BuildFailure{.diagnostic = u"cancelled-during-model-build"_s, .domainless_lesson_ids = domainless_};
    }
    Atom recorded{.key = atom.key, .lesson_ids = atom.lesson_ids};
    // Dependent activities stay out of the greedy start: placed before their source lessons
    // they would break the ordering and dependency constraints and void the whole hint.
    recorded.greedy_start =
        settings_.allow_partial && std::none_of(atom.lesson_ids.begin(), atom.lesson_ids.end(), [&](const QString& id) {
          // One dependent or terminal card keeps its whole atom out of the greedy start, because
          // the cards of an atom are placed together. A card that cannot be found does not hold
          // the atom back.
          const LessonCard* card = session_.project().lesson_cards.find(id);
          return card != nullptr && ((card->group_id && after_source_groups_.contains(*card->group_id)) ||
                                     card_is_terminal_activity(session_.project(), card));
        });
    for (std::size_t index = 0; index < atom.candidates.size(); ++index) {
      const GlobalCandidate& candidate = atom.candidates[index];
      const std::vector<GlobalToken> tokens = occupancy_.candidate_tokens(candidate);
      // A colliding candidate gets no variable at all instead of a variable forced to 0, which
      // keeps the model smaller.
      if (std::any_of(tokens.begin(), tokens.end(), [&](GlobalToken token) { return fixed_tokens.contains(token); })) {
        continue;
      }
      std::vector<GlobalToken> pe_tokens;
      for (const GlobalMemberAssignment& member : candidate.members) {
        const std::vector<GlobalToken> own = occupancy_.member_physical_education_day_tokens(member);
        // Members of one candidate may yield the same token, so the list is sorted and made
        // distinct below. It stays apart from the occupancy tokens here because it is checked
        // against its own set of fixed tokens.
        pe_tokens.insert(pe_tokens.end(), own.begin(), own.end());
      }
      std::sort(pe_tokens.begin(), pe_tokens.end());
      pe_tokens.erase(std::unique(pe_tokens.begin(), pe_tokens.end()), pe_tokens.end());
      if (std::any_of(pe_tokens.begin(), pe_tokens.end(),
                      [&](GlobalToken token) { return fixed_pe_tokens.contains(token); })) {
        continue;
      }
      StudentDayPositions day_positions;
      StudentSubjectPositions subject_positions;
      for (const GlobalMemberAssignment& member : candidate.members) {
        for (const auto& [key, set] : occupancy_.student_day_positions(member, non_core)) {
          // Merging into sets makes two members that hold the same class at the same position
          // count as one occupied position for this candidate.
          day_positions[key].insert(set.begin(), set.end());
        }
        for (const auto& [key, set] : occupancy_.student_subject_positions(member, non_core)) {
          subject_positions[key].insert(set.begin(), set.end());
        }
      }

      // The index is taken before the push. From here on variables_, candidate_of_ and key_of_
      // grow in step, and in the partial model greedy_tokens_of_ too, so one index addresses all
      // of them. Skipping a push in one would shift the later entries.
      const int variable = static_cast<int>(variables_.size());
      // The key uses the candidate's position in the atom's own list, not the variable's index. If
      // the second of three candidates is dropped, the keys are 0 and 2 while the variables are
      // consecutive.
      const GlobalVariableKey key{atom.key, static_cast<int>(index)};
      variables_.push_back(model_.new_bool_var());
      // This stores the address of an element in the caller's atom list, not a copy. The list must
      // stay alive and unmoved until chosen_candidates has read the answer.
      candidate_of_.push_back(&candidate);
      key_of_.push_back(key);
      recorded.variables.push_back(variable);
      // A candidate counts as many points as it places cards: one that covers two lessons adds 2
      // to the coverage.
      coverage_.add_term(variables_.back(), static_cast<std::int64_t>(candidate.lesson_ids.size()));
      for (const GlobalMemberAssignment& member : candidate.members) {
        for (GlobalScheduleFact& fact : occupancy_.member_schedule_facts(member, key, after_source_groups_)) {
          facts_.push_back(std::move(fact));
          // Runs parallel to facts_: entry i names the variable that makes fact i true. One
          // candidate may own several facts, so a variable can appear more than once.
          fact_variable_.push_back(variable);
        }
      }
      if (rules_->needed()) {
        for (const GlobalMemberAssignment& member : candidate.members) {
          // A member without a storable placement adds no rule fact, but its candidate keeps its
          // variable and its other constraints.
          if (const std::optional<Placement> placement = member_placement(session_, member)) {
            rules_->add_member(variables_.back(), placement_fact(project, member.lesson_id, *placement));
          }
        }
      }
      // Both kinds of token go into one map, since from here they mean the same: at most one of
      // the variables filed under a token can be chosen.
      for (const GlobalToken token : tokens) token_variables_[token].push_back(variable);
      for (const GlobalToken token : pe_tokens) token_variables_[token].push_back(variable);
      if (settings_.allow_partial) {
        greedy_tokens_of_.push_back(tokens);
        greedy_tokens_of_.back().insert(greedy_tokens_of_.back().end(), pe_tokens.begin(), pe_tokens.end());
      }
      for (const auto& [day_key, set] : day_positions) {
        for (const int position : set) class_position_terms_[day_key][position].push_back(variable);
      }
      for (const auto& [subject_key, set] : subject_positions) {
        for (const int position : set) subject_position_terms_[subject_key][position].push_back(variable);
      }
    }
    // In the exact model an atom without candidates has no solution, so the build fails at once
    // and names that atom's lessons. The partial model notes them and goes on. As the atom is not
    // recorded, its cards get no entry in atom_of_card_, and the search for required cards relies
    // on that.
    if (recorded.variables.empty()) {
      if (!settings_.allow_partial) {
        return BuildFailure{.diagnostic = u"blocked-by-fixed-placement"_s, .domainless_lesson_ids = atom.lesson_ids};
      }
      domainless_ = sorted_distinct(domainless_ + atom.lesson_ids);
      continue;
    }
    std::vector<CpBoolVar> literals;
    for (const int variable : recorded.variables) literals.push_back(variables_[static_cast<std::size_t>(variable)]);
    if (settings_.allow_partial) {
      model_.add_at_most_one(literals);
    } else {
      model_.add_exactly_one(literals);
    }
    count_constraint();
    // The size before the push is the index the atom is about to receive. Recorded atoms have at
    // least one variable, which the hints count on when they take the first.
    for (const QString& id : recorded.lesson_ids) atom_of_card_.insert(id, static_cast<int>(atoms_.size()));
    atoms_.push_back(std::move(recorded));
  }
  return std::nullopt;
}

// Ties dependent activities to their source lessons, then forces required cards in. Both work on
// the sum of an atom's variables, which is 1 when the atom is placed and 0 when it is left out.
std::optional<GlobalPlacementModel::BuildFailure> GlobalPlacementModel::add_dependency_and_required(
    const QStringList& frontier, const QStringList& required_lesson_ids) {
  const ProjectAggregate& project = session_.project();
  const auto atom_literals = [&](const Atom& atom) {
    std::vector<CpBoolVar> literals;
    for (const int variable : atom.variables) literals.push_back(variables_[static_cast<std::size_t>(variable)]);
    return literals;
  };
  // Per source class, the atoms of ordinary whole-class lessons that a dependent activity waits for.
  QHash<QString, std::set<int>> source_atoms;
  // A QHash may iterate in a different order from run to run. Collecting into ordered sets and
  // sorting by key below keeps that order out of the model.
  for (auto it = atom_of_card_.constBegin(); it != atom_of_card_.constEnd(); ++it) {
    const LessonCard* card = project.lesson_cards.find(it.key());
    // Group cards, cards with a pending week mode and cards that are not regular lessons are no
    // sources, so nothing waits for them.
    if (card == nullptr || card->group_id || card->week_mode == u"pending" || !principles_.is_regular_lesson(card->id)) {
      continue;
    }
    for (const QString& class_id : occupancy_.source_class_ids(*card)) source_atoms[class_id].insert(it.value());
  }
  for (std::size_t index = 0; index < atoms_.size(); ++index) {
    const Atom& atom = atoms_[index];
    QSet<QString> classes;
    for (const QString& id : atom.lesson_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      // An atom is dependent as soon as one of its cards belongs to an after-source group. The
      // source classes of its dependent cards are pooled, and the atom waits for the lessons of
      // them all.
      if (card == nullptr || !card->group_id || !after_source_groups_.contains(*card->group_id)) continue;
      for (const QString& class_id : occupancy_.source_class_ids(*card)) classes.insert(class_id);
    }
    if (classes.isEmpty()) continue;
    std::set<int> depended;
    for (const QString& class_id : classes) {
      const auto found = source_atoms.constFind(class_id);
      if (found != source_atoms.constEnd()) depended.insert(found->begin(), found->end());
    }
    // An atom may hold both a dependent card and a source. Comparing it with itself would always
    // hold, so it is taken out.
    depended.erase(static_cast<int>(index));
    std::vector<int> ordered(depended.begin(), depended.end());
    std::sort(ordered.begin(), ordered.end(), [&](int a, int b) {
      return code_point_less(atoms_[static_cast<std::size_t>(a)].key, atoms_[static_cast<std::size_t>(b)].key);
    });
    const CpLinearExpr dependent = sum_of(atom_literals(atom));
    for (const int other : ordered) {
      CpLinearExpr difference = dependent;
      difference.add_scaled(sum_of(atom_literals(atoms_[static_cast<std::size_t>(other)])), -1);
      // Dependent minus source at most 0: a placed activity (1) with an unplaced source (0) gives
      // 1 and is refused, while 0 − 0, 0 − 1 and 1 − 1 pass. There is one constraint per source,
      // so each of them has to be placed.
      model_.add_linear_constraint(difference, OPEN_LOW, 0);
      count_constraint();
    }
  }

  const QSet<QString> frontier_set(frontier.begin(), frontier.end());
  QStringList missing;
  std::set<int> required_atoms;
  for (const QString& id : required_lesson_ids) {
    // A required card outside the frontier is not being solved here, so it is neither forced nor
    // reported as missing.
    if (!frontier_set.contains(id)) continue;
    const auto found = atom_of_card_.constFind(id);
    // No atom means no candidate is left for the card, and no solution could place it. The loop
    // gathers these cards first so that the failure names them together.
    if (found == atom_of_card_.constEnd()) {
      missing.push_back(id);
    } else {
      // Two required cards of the same atom lead to one constraint, because the set holds the atom
      // once.
      required_atoms.insert(*found);
    }
  }
  if (!missing.isEmpty()) {
    return BuildFailure{.diagnostic = u"required-domainless"_s, .domainless_lesson_ids = sorted_distinct(missing)};
  }
  std::vector<int> ordered(required_atoms.begin(), required_atoms.end());
  std::sort(ordered.begin(), ordered.end(), [&](int a, int b) {
    return code_point_less(atoms_[static_cast<std::size_t>(a)].key, atoms_[static_cast<std::size_t>(b)].key);
  });
  for (const int index : ordered) {
    // Together with the at-most-one of the partial model this makes the atom take exactly one
    // candidate.
    model_.add_linear_constraint(sum_of(atom_literals(atoms_[static_cast<std::size_t>(index)])), 1, 1);
    count_constraint();
  }
  return std::nullopt;
}

void GlobalPlacementModel::add_resource_constraints() {
  std::vector<GlobalToken> shared;
  for (const auto& [token, variables] : token_variables_) {
    // A token that a single variable uses cannot cause a clash between candidates, and clashes
    // with fixed lessons were filtered out before the variables were made.
    if (variables.size() > 1) shared.push_back(token);
  }
  // A fixed order keeps the model, and so the solver's path, the same from run to run.
  std::sort(shared.begin(), shared.end());
  std::set<std::vector<int>> added;
  for (const GlobalToken token : shared) {
    std::vector<int> variables = token_variables_.at(token);
    std::sort(variables.begin(), variables.end());
    // Duplicates must go: the same literal twice in an at-most-one would force it to 0 and
    // silently ban that candidate. The list may shrink below two here, hence the second size test.
    variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
    // Every bucket of one lesson repeats the same variable list; one constraint says it all.
    if (variables.size() < 2 || !added.insert(variables).second) continue;
    std::vector<CpBoolVar> literals;
    for (const int variable : variables) literals.push_back(variables_[static_cast<std::size_t>(variable)]);
    model_.add_at_most_one(literals);
    count_constraint();
  }
}

// Hands the rule facts gathered in the candidate pass to the model. The helper variables and
// constraints are created inside that call, so their numbers come back and are added to the totals
// here.
void GlobalPlacementModel::add_rule_constraints() {
  const GlobalRuleConstraints::Added added = rules_->add_to(model_);
  count_constraint(added.constraints);
  auxiliary_variables_ += added.auxiliary_variables;
}

// For each mandatory rule, slides a window of the block length over a day's positions and allows
// at most one fewer occupied position than the window is long.
void GlobalPlacementModel::add_consecutive_avoid_constraints() {
  for (const TimetableRule& rule : effective_planning_rules(session_.project(), session_.active_rules())) {
    if (rule.rule_type != u"consecutive_lessons_avoid" || rule.requirement_level != u"mandatory") continue;
    const QJsonValue configured = rule.config.value(u"block_size"_s);
    // A missing, null or non-numeric size falls back to 2, and smaller values are raised to 2. A
    // block of 1 would limit the window sum to 0 and forbid the matching lessons altogether.
    const int block = std::max(2, configured.isUndefined() || configured.isNull() ? 2 : configured.toInt(2));
    // Group targets take precedence: when a rule names groups, its class list is not consulted and
    // lessons without a group are passed over.
    const bool by_group = !rule.targets.groups.isEmpty();
    // (partition, profile, weekday, period, week) → position → variables.
    std::map<std::tuple<QString, QString, int, QString, QString>, std::map<int, std::set<int>>> scopes;
    for (std::size_t index = 0; index < facts_.size(); ++index) {
      const GlobalScheduleFact& fact = facts_[index];
      if (!rule_lists(rule.targets.schedule_profiles, fact.profile_id)) continue;
      if (!rule_lists(rule.targets.subjects, fact.subject_id)) continue;
      QString partition;
      if (by_group) {
        if (!fact.group_id || !rule.targets.groups.contains(*fact.group_id)) continue;
        partition = *fact.group_id;
      } else {
        if (!rule_lists(rule.targets.classes, fact.class_id)) continue;
        partition = fact.class_id;
      }
      auto& scope = scopes[{partition, fact.profile_id, fact.weekday_key, fact.teaching_period_id, fact.week_mode}];
      // The set keeps a variable once per position even if several of its facts cover that
      // position, so it is not counted double there.
      for (const int position : fact.occupied_positions) scope[position].insert(fact_variable_[index]);
    }
    for (const auto& [scope_key, positions] : scopes) {
      const int size = occupancy_.profile_size(std::get<1>(scope_key));
      // Windows that would run past the end of the profile are not built. With 6 positions and a
      // block of 3 the starts are 0 to 3.
      for (int start = 0; start + block <= size; ++start) {
        std::map<int, int> coefficients;
        for (int position = start; position < start + block; ++position) {
          const auto found = positions.find(position);
          if (found == positions.end()) continue;
          // A candidate that spans several positions of the window counts once for each. With a
          // block of 2, a double lesson on positions 1 and 2 has coefficient 2 in the window
          // starting at 1; the limit is 1, so that candidate cannot be chosen.
          for (const int variable : found->second) ++coefficients[variable];
        }
        if (coefficients.empty()) continue;
        CpLinearExpr window;
        for (const auto& [variable, coefficient] : coefficients) {
          window.add_term(variables_[static_cast<std::size_t>(variable)], coefficient);
        }
        model_.add_linear_constraint(window, OPEN_LOW, block - 1);
        count_constraint();
      }
    }
  }
}

GlobalPlacementModel::Cell GlobalPlacementModel::occupancy_cell(const std::vector<int>& variables) {
  // The cell is the maximum of the variables that occupy it. Those variables exclude one
  // another already (they share the class's token at that moment, or belong to one atom), so
  // the maximum is their sum; said as a sum it gives the solver a far tighter relaxation.
  std::vector<int> distinct = variables;
  // A variable listed twice would enter the sum with factor 2, which a 0/1 cell can never equal,
  // and so could not be chosen.
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // A single occupant is the cell itself, so neither a helper variable nor a constraint is spent.
  // The caller passes a list with at least one variable.
  if (distinct.size() == 1) return {.literal = variables_[static_cast<std::size_t>(distinct.front())]};
  const CpBoolVar cell = model_.new_bool_var();
  ++auxiliary_variables_;
  CpLinearExpr difference(cell);
  for (const int variable : distinct) difference.add_term(variables_[static_cast<std::size_t>(variable)], -1);
  model_.add_linear_constraint(difference, 0, 0);
  count_constraint();
  return {.literal = cell};
}

// Folds constants before it asks the solver for a maximum. For the cells 0, x, 1, y the running
// maxima are 0, x, 1, 1 and need no new variable; a helper is made when two literals really meet.
GlobalPlacementModel::Cell GlobalPlacementModel::max_cell(const Cell& first, const Cell& second) {
  if (!first.literal && !second.literal) return {.constant = std::max(first.constant, second.constant)};
  // The tests for a constant 1 must precede the two returns below, which take it for granted that
  // a remaining constant is 0.
  if (!first.literal && first.constant == 1) return first;
  if (!second.literal && second.constant == 1) return second;
  if (!first.literal) return second;  // the maximum of 0 and a literal
  if (!second.literal) return first;
  const CpBoolVar result = model_.new_bool_var();
  ++auxiliary_variables_;
  const std::array<CpLinearExpr, 2> inputs{first.expression(), second.expression()};
  model_.add_max_equality(result, inputs);
  count_constraint();
  return {.literal = result};
}

// The most specific entry wins and replaces the broader ones instead of adding to them: profile,
// class and weekday first, then class and weekday, then class. With {2, 3} for the class and {5}
// for its Monday, Monday allows a gap at 5 alone.
std::optional<std::set<int>> GlobalPlacementModel::allowed_gap_positions(const StudentDayKey& key) const {
  if (!settings_.allowed_student_gap_positions) return std::nullopt;
  const StudentGapAllowance& allowance = *settings_.allowed_student_gap_positions;
  const auto& [profile, target, period, week, weekday] = key;
  if (const auto found = allowance.by_profile_class_day.find({profile, target, weekday});
      found != allowance.by_profile_class_day.end()) {
    return found->second;
  }
  if (const auto found = allowance.by_class_day.find({target, weekday}); found != allowance.by_class_day.end()) {
    return found->second;
  }
  if (const auto found = allowance.by_class.find(target); found != allowance.by_class.end()) return found->second;
  // An empty set and no value are opposites: with the setting present but no matching entry no gap
  // is allowed, while without the setting gaps are not limited.
  return std::set<int>{};
}

// For each class day, describes each position as free, taken or open to a choice, and derives from
// that the gaps, the empty lessons before the first one and the day's load.
void GlobalPlacementModel::add_student_compactness_terms() {
  std::set<StudentDayKey> keys;
  for (const auto& [key, terms] : class_position_terms_) keys.insert(key);
  // Days that hold nothing but fixed lessons are included, since their gaps and loads count as
  // well.
  for (const auto& [key, positions] : fixed_day_positions_) keys.insert(key);
  for (const StudentDayKey& key : keys) {
    const QString& profile = std::get<0>(key);
    const int size = occupancy_.profile_size(profile);
    // An empty profile has no last prefix, and the code below reads prefix.back().
    if (size == 0) continue;
    const auto fixed = fixed_day_positions_.find(key);
    const auto terms = class_position_terms_.find(key);
    std::vector<Cell> cells;
    for (int position = 0; position < size; ++position) {
      // A fixed lesson settles the cell as 1. Candidates filed at the same position are then
      // ignored here, so the position is not counted twice.
      if (fixed != fixed_day_positions_.end() && fixed->second.contains(position)) {
        cells.push_back({.constant = 1});
        continue;
      }
      if (terms != class_position_terms_.end()) {
        if (const auto occupying = terms->second.find(position); occupying != terms->second.end()) {
          cells.push_back(occupancy_cell(occupying->second));
          continue;
        }
      }
      cells.push_back({.constant = 0});
    }
    // prefix says whether anything lies at or before a position, suffix whether anything lies at
    // or after it. A gap is a free cell for which both hold.
    std::vector<Cell> prefix(static_cast<std::size_t>(size));
    std::vector<Cell> suffix(static_cast<std::size_t>(size));
    for (int position = 0; position < size; ++position) {
      const Cell before = position == 0 ? Cell{.constant = 0} : prefix[static_cast<std::size_t>(position - 1)];
      prefix[static_cast<std::size_t>(position)] = max_cell(before, cells[static_cast<std::size_t>(position)]);
    }
    for (int position = size - 1; position >= 0; --position) {
      const Cell after = position == size - 1 ? Cell{.constant = 0} : suffix[static_cast<std::size_t>(position + 1)];
      suffix[static_cast<std::size_t>(position)] = max_cell(after, cells[static_cast<std::size_t>(position)]);
    }
    // The last prefix covers the whole day, so it is 1 exactly when the class has at least one
    // lesson on it.
    const CpLinearExpr active = prefix.back().expression();
    const int first = principles_.first_regular_lesson_order(profile);
    const std::optional<std::set<int>> allowed = allowed_gap_positions(key);
    const auto allowed_at = [&](int position) { return allowed && allowed->contains(position); };
    // The day starts at its first usable lesson from the first regular one on: a lesson the
    // class is kept free of, or that no candidate and no fixed lesson can take, starts no day.
    int start = std::max(0, first);
    // For example, with the first regular lesson at 0, a permitted gap at 0 and nothing able to
    // take position 1, the day starts at 2. If no position qualifies, start reaches size and no
    // start constraint is added.
    while (start < size && (allowed_at(start) || (!cells[static_cast<std::size_t>(start)].literal &&
                                                  cells[static_cast<std::size_t>(start)].constant == 0))) {
      ++start;
    }
    if (settings_.require_first_period_start && start < size) {
      // The start cell must equal "the day has lessons". A day without lessons passes as 0 = 0, so
      // this does not force lessons onto an empty day.
      CpLinearExpr difference = cells[static_cast<std::size_t>(start)].expression();
      difference.add_scaled(active, -1);
      model_.add_linear_constraint(difference, 0, 0);
      count_constraint();
    }
    for (int position = 0; position < size; ++position) {
      const CpLinearExpr cell = cells[static_cast<std::size_t>(position)].expression();
      const CpLinearExpr before = prefix[static_cast<std::size_t>(position)].expression();
      const CpLinearExpr after = suffix[static_cast<std::size_t>(position)].expression();
      // The four bounds together fix the gap in both directions. For the cells 1, 0, 1 the middle
      // has prefix 1, suffix 1 and cell 0, so gap ≥ 1 + 1 − 0 − 1 = 1; at either end the occupied
      // cell forces 0.
      const CpBoolVar gap = model_.new_bool_var();
      ++auxiliary_variables_;
      gaps_.push_back(gap);
      bound_literal_sum(model_, gap, {{before, -1}}, OPEN_LOW, 0);  // gap ≤ prefix
      bound_literal_sum(model_, gap, {{after, -1}}, OPEN_LOW, 0);   // gap ≤ suffix
      bound_literal_sum(model_, gap, {{cell, 1}}, OPEN_LOW, 1);     // gap + cell ≤ 1
      // gap ≥ prefix + suffix − cell − 1
      bound_literal_sum(model_, gap, {{before, -1}, {after, -1}, {cell, 1}}, -1, OPEN_HIGH);
      count_constraint(4);
      if (allowed && !allowed->contains(position)) {
        model_.add_linear_constraint(CpLinearExpr(gap), 0, 0);
        count_constraint();
      }
    }
    // A leading is 1 for each position from the first regular one on that lies before the day's
    // first lesson. With a first regular position of 1 and a sole lesson at 3, positions 1 and 2
    // count, so a later start costs more. An empty day has none, as active is 0.
    for (int position = std::max(0, first); position < size; ++position) {
      const CpLinearExpr before = prefix[static_cast<std::size_t>(position)].expression();
      const CpBoolVar leading = model_.new_bool_var();
      ++auxiliary_variables_;
      leadings_.push_back(leading);
      bound_literal_sum(model_, leading, {{active, -1}}, OPEN_LOW, 0);                // leading ≤ active
      bound_literal_sum(model_, leading, {{before, 1}}, OPEN_LOW, 1);                 // leading + prefix ≤ 1
      bound_literal_sum(model_, leading, {{active, -1}, {before, 1}}, 0, OPEN_HIGH);  // leading ≥ active − prefix
      count_constraint(3);
    }
    // The load is the number of occupied positions, fixed lessons included as constants. It is
    // stored under the day's key for the spreads.
    CpLinearExpr load;
    for (const Cell& cell : cells) load.add_scaled(cell.expression(), 1);
    class_day_loads_.emplace(key, std::move(load));
  }
}

// Counts, per class, subject and day, the positions that subject takes. No prefix or suffix is
// needed, as these loads serve the spreads and nothing else.
void GlobalPlacementModel::add_student_subject_loads() {
  std::set<StudentSubjectKey> keys;
  for (const auto& [key, terms] : subject_position_terms_) keys.insert(key);
  for (const auto& [key, positions] : fixed_subject_positions_) keys.insert(key);
  for (const StudentSubjectKey& key : keys) {
    const int size = occupancy_.profile_size(std::get<0>(key));
    const auto fixed = fixed_subject_positions_.find(key);
    const auto terms = subject_position_terms_.find(key);
    CpLinearExpr load;
    for (int position = 0; position < size; ++position) {
      // As with the class days, a fixed lesson counts as a constant 1 and any candidates at that
      // position are passed over.
      if (fixed != fixed_subject_positions_.end() && fixed->second.contains(position)) {
        load.add_constant(1);
        continue;
      }
      if (terms == subject_position_terms_.end()) continue;
      const auto occupying = terms->second.find(position);
      if (occupying == terms->second.end()) continue;
      load.add_scaled(occupancy_cell(occupying->second).expression(), 1);
    }
    subject_day_loads_.emplace(key, std::move(load));
  }
}

void GlobalPlacementModel::add_daily_load_spreads() {
  QHash<QString, std::vector<int>> weekdays_of;
  // Caches the sorted, distinct weekdays per profile. The returned reference points into the hash
  // and may be invalidated by the next insertion, so finish with it before asking for another
  // profile.
  const auto weekdays = [&](const QString& profile) -> const std::vector<int>& {
    auto found = weekdays_of.find(profile);
    if (found == weekdays_of.end()) {
      std::vector<int> days;
      for (const TeachingDay* day : session_.grid(profile).days()) days.push_back(day->weekday_key);
      std::sort(days.begin(), days.end());
      days.erase(std::unique(days.begin(), days.end()), days.end());
      found = weekdays_of.insert(profile, days);
    }
    return *found;
  };
  // One spread over the weekdays of a scope; its bound is added to `bound_total`.
  const auto add_spread = [&](const QString& profile, const std::map<int, CpLinearExpr>& loads,
                              const std::optional<int>& limit, std::vector<CpIntVar>& spreads,
                              std::int64_t& bound_total) {
    const std::vector<int>& days = weekdays(profile);
    // A spread compares days, so a profile with a single weekday has none.
    if (days.size() < 2) return;
    // A day's load cannot exceed the number of positions, so this bounds the maximum, the minimum
    // and their difference. At least 1 keeps the range from collapsing for an empty profile.
    const std::int64_t bound = std::max(1, occupancy_.profile_size(profile));
    std::vector<CpLinearExpr> day_loads;
    for (const int day : days) {
      const auto found = loads.find(day);
      // A weekday without a recorded load counts as 0 and is not skipped. Loads of 6 and 4 beside
      // an untouched third day give a spread of 6, not 2.
      day_loads.push_back(found == loads.end() ? CpLinearExpr(0) : found->second);
    }
    const CpIntVar maximum = model_.new_int_var(0, bound);
    const CpIntVar minimum = model_.new_int_var(0, bound);
    const CpIntVar spread = model_.new_int_var(0, bound);
    auxiliary_variables_ += 3;
    model_.add_max_equality(maximum, day_loads);
    model_.add_min_equality(minimum, day_loads);
    CpLinearExpr difference(spread);
    difference.add_term(maximum, -1).add_term(minimum, 1);
    // Written as spread − maximum + minimum = 0, which pins the spread to the difference instead
    // of merely bounding it.
    model_.add_linear_constraint(difference, 0, 0);
    count_constraint(3);
    if (limit) {
      // A negative limit is treated as 0, meaning equal loads on the days compared.
      model_.add_linear_constraint(CpLinearExpr(spread), OPEN_LOW, std::max(0, *limit));
      count_constraint();
    }
    spreads.push_back(spread);
    // The running total is the most that the spreads of this kind can add up to, and the objective
    // derives its weights from it. A spread left out of the total could outweigh a higher tier.
    bound_total += bound;
  };

  std::map<std::tuple<QString, QString, QString, QString>, std::map<int, CpLinearExpr>> class_scopes;
  for (const auto& [key, load] : class_day_loads_) {
    const auto& [profile, target, period, week, weekday] = key;
    // The weekday moves out of the scope and into the inner map, so the loads of one class over
    // the week end up side by side.
    class_scopes[{profile, target, period, week}].emplace(weekday, load);
  }
  for (const auto& [scope, loads] : class_scopes) {
    add_spread(std::get<0>(scope), loads, settings_.maximum_student_daily_load_spread, class_spreads_, spread_bound_);
  }
  std::map<std::tuple<QString, QString, QString, QString, QString>, std::map<int, CpLinearExpr>> subject_scopes;
  for (const auto& [key, load] : subject_day_loads_) {
    const auto& [profile, target, subject, period, week, weekday] = key;
    subject_scopes[{profile, target, subject, period, week}].emplace(weekday, load);
  }
  for (const auto& [scope, loads] : subject_scopes) {
    // Subject spreads get no hard limit; they are measured for the objective alone.
    add_spread(std::get<0>(scope), loads, std::nullopt, subject_spreads_, subject_spread_bound_);
  }
}

void GlobalPlacementModel::add_objective() {
  std::int64_t cards = 0;
  // Counts the cards of the recorded atoms, which is the highest coverage a solution can reach.
  // Atoms without candidates are not in the list and do not inflate it.
  for (const Atom& atom : atoms_) cards += static_cast<std::int64_t>(atom.lesson_ids.size());
  // A gap or leading is at most 1, so the number of terms is a true bound for those tiers; the
  // spreads pass their summed ranges instead.
  const GlobalObjectiveWeights weights = global_objective_weights(
      {.cards = cards,
       .gaps = static_cast<std::int64_t>(gaps_.size()),
       .leadings = static_cast<std::int64_t>(leadings_.size()),
       .class_spread_bound = spread_bound_,
       .subject_spread_bound = subject_spread_bound_});
  coverage_weight_ = weights.coverage;
  const std::int64_t gap_weight = weights.gap;
  const std::int64_t leading_weight = weights.leading;
  const std::int64_t class_spread_weight = weights.class_spread;

  CpLinearExpr objective;
  if (settings_.bound_coverage) {
    // The coverage as one variable bounded by the frontier's cards: the at-most-one of every
    // atom implies the bound, but the solver's own bound of a sum over thousands of candidates
    // is far above it, and only with it does the search know when an answer places everything.
    const CpIntVar covered = model_.new_int_var(0, cards);
    ++auxiliary_variables_;
    CpLinearExpr difference = coverage_;
    difference.add_term(covered, -1);
    model_.add_linear_constraint(difference, 0, 0);
    count_constraint();
    objective.add_term(covered, coverage_weight_);
  } else {
    objective.add_scaled(coverage_, coverage_weight_);
  }
  // A tier whose weight is 0 did not fit below the exact range of a double: its terms stay
  // out, and the phases after the solve improve what it measures.
  if (gap_weight > 0) {
    // Penalties enter with a minus because the objective is maximised: coverage pulls up, and each
    // gap, leading and unit of spread pulls down by its tier's weight.
    for (const CpBoolVar& gap : gaps_) objective.add_term(gap, -gap_weight);
  }
  if (leading_weight > 0) {
    for (const CpBoolVar& leading : leadings_) objective.add_term(leading, -leading_weight);
  }
  if (class_spread_weight > 0) {
    for (const CpIntVar& spread : class_spreads_) objective.add_term(spread, -class_spread_weight);
  }
  if (weights.subject_spread > 0) {
    for (const CpIntVar& spread : subject_spreads_) objective.add_term(spread, -weights.subject_spread);
  }
  model_.maximize(objective);
}

// Keeps the order within a class's day by forbidding pairs of candidates: a dependent activity may
// not start before a regular lesson has ended, and no other lesson may start once a terminal one
// is over.
void GlobalPlacementModel::add_class_ordering_constraints() {
  std::map<std::tuple<QString, int, QString, QString>, std::vector<std::size_t>> groups;
  for (std::size_t index = 0; index < facts_.size(); ++index) {
    const GlobalScheduleFact& fact = facts_[index];
    groups[{fact.class_id, fact.weekday_key, fact.teaching_period_id, fact.week_mode}].push_back(index);
  }
  std::set<std::pair<int, int>> forbidden;
  const auto forbid = [&](int a, int b) {
    // Storing the smaller index first makes (7, 3) and (3, 7) the same entry, so a pair found
    // through several facts gives one constraint. Facts of one and the same candidate are never
    // set against each other.
    if (a != b) forbidden.emplace(std::min(a, b), std::max(a, b));
  };
  for (const auto& [group, members] : groups) {
    std::vector<std::size_t> dependents;
    std::vector<std::size_t> regulars;
    std::vector<std::size_t> terminals;
    std::vector<std::size_t> others;
    for (const std::size_t index : members) {
      const GlobalScheduleFact& fact = facts_[index];
      if (fact.after_source) dependents.push_back(index);
      if (fact.regular_lesson) regulars.push_back(index);
      (fact.terminal ? terminals : others).push_back(index);
    }
    for (const std::size_t dependent : dependents) {
      for (const std::size_t regular : regulars) {
        // In minutes: a regular lesson ending at 780 clashes with a dependent one starting at 750,
        // but one starting at 780 is fine.
        if (facts_[regular].end_minute > facts_[dependent].start_minute) {
          forbid(fact_variable_[dependent], fact_variable_[regular]);
        }
      }
    }
    for (const std::size_t terminal : terminals) {
      for (const std::size_t other : others) {
        // The equal case is included: a lesson that starts at the very minute the terminal one
        // ends already comes after it. Overlaps are not caught here; they are left to the shared
        // tokens.
        if (facts_[other].start_minute >= facts_[terminal].end_minute) {
          forbid(fact_variable_[terminal], fact_variable_[other]);
        }
      }
    }
  }
  for (const auto& [first, second] : forbidden) {
    const std::array<CpBoolVar, 2> pair{variables_[static_cast<std::size_t>(first)],
                                        variables_[static_cast<std::size_t>(second)]};
    model_.add_at_most_one(pair);
    count_constraint();
  }
}

void GlobalPlacementModel::add_search_order_and_hints(const std::map<QString, Placement>& preferred_placements) {
  // Takes the variables in creation order, atom by atom and candidate by candidate, and tries 1
  // first. The order of the caller's atoms and candidates therefore guides the search.
  model_.add_decision_strategy(variables_, CpVariableSelection::ChooseFirst, CpDomainReduction::SelectMaxValue);
  if (!settings_.allow_partial && !with_preferred_) return;
  // Each hinted atom's choice. An atom whose cards all have preferred placements takes its
  // least (preservation, quality) cost candidate, the earlier one on a tie. In the partial
  // model the other atoms then start from a greedy layout around those choices: each takes,
  // in domain order, its first candidate that no earlier choice collides with. Hinting them
  // all 0, the empty timetable around the preferred cards, steers a single-worker search
  // towards leaving cards out, and a greedy layout that ignored the preferred choices would
  // collide with them: either hint is far from a solution, and with required cards the
  // search then finds none within its limit. The exact model hints only preferences.
  std::vector<std::optional<int>> choice(atoms_.size());
  std::unordered_set<GlobalToken> taken;
  const auto take = [&](int variable) {
    // The exact model stores no greedy tokens, so without this return the lookup below would index
    // an empty vector.
    if (!settings_.allow_partial) return;
    const std::vector<GlobalToken>& tokens = greedy_tokens_of_[static_cast<std::size_t>(variable)];
    taken.insert(tokens.begin(), tokens.end());
  };
  for (std::size_t index = 0; index < atoms_.size(); ++index) {
    const Atom& atom = atoms_[index];
    const bool all_preferred =
        with_preferred_ && std::all_of(atom.lesson_ids.begin(), atom.lesson_ids.end(), [&](const QString& id) {
          return preferred_placements.contains(id);
        });
    if (!all_preferred) continue;
    int hinted = atom.variables.front();
    for (const int variable : atom.variables) {
      const GlobalCandidate& candidate = *candidate_of_[static_cast<std::size_t>(variable)];
      const GlobalCandidate& best = *candidate_of_[static_cast<std::size_t>(hinted)];
      // The costs compare as a pair: of (0, 5), (0, 3) and (1, 0) the second wins, because the
      // quality cost matters only when the preservation costs are equal.
      if (std::tie(candidate.preservation_cost, candidate.quality_cost) <
          std::tie(best.preservation_cost, best.quality_cost)) {
        hinted = variable;
      }
    }
    choice[index] = hinted;
    // The preferred choices claim their tokens in a pass of their own, before any greedy pick. In
    // a single pass an early greedy atom could take the place of a later preferred one.
    take(hinted);
  }
  if (settings_.allow_partial) {
    for (std::size_t index = 0; index < atoms_.size(); ++index) {
      // This asks whether a choice exists, not whether it is nonzero: variable 0 is a valid
      // choice.
      if (choice[index] || !atoms_[index].greedy_start) continue;
      for (const int variable : atoms_[index].variables) {
        const std::vector<GlobalToken>& tokens = greedy_tokens_of_[static_cast<std::size_t>(variable)];
        if (std::any_of(tokens.begin(), tokens.end(), [&](GlobalToken token) { return taken.contains(token); })) continue;
        choice[index] = variable;
        take(variable);
        break;
      }
    }
  }
  for (std::size_t index = 0; index < atoms_.size(); ++index) {
    const Atom& atom = atoms_[index];
    // Without a preference or a greedy pick the exact model's atom is left unhinted; the
    // partial model's is hinted out (dependent activities, or no free candidate).
    if (!choice[index] && !settings_.allow_partial) continue;
    for (const int variable : atom.variables) {
      // Comparing an empty choice with an index gives false, so an atom without a pick has its
      // candidates hinted 0. With a pick, one candidate is hinted 1 and the rest 0.
      model_.add_hint(variables_[static_cast<std::size_t>(variable)], choice[index] == variable);
    }
  }
  greedy_tokens_of_.clear();
  greedy_tokens_of_.shrink_to_fit();
}

// Finds the variable by the key's original candidate position. Returns nothing when the atom was
// not recorded or its candidate was dropped for colliding with a fixed lesson. It works after the
// build too, as the atoms and keys are kept.
std::optional<CpBoolVar> GlobalPlacementModel::candidate_variable(const GlobalVariableKey& key) const {
  for (const Atom& atom : atoms_) {
    if (atom.key != key.first) continue;
    for (const int variable : atom.variables) {
      if (key_of_[static_cast<std::size_t>(variable)] == key) return variables_[static_cast<std::size_t>(variable)];
    }
  }
  return std::nullopt;
}

std::vector<GlobalCandidate> GlobalPlacementModel::chosen_candidates(const CpSolverResult& result) const {
  std::vector<GlobalCandidate> chosen;
  for (std::size_t index = 0; index < variables_.size(); ++index) {
    // Variables and candidates share their index, so the result must come from solving this very
    // model. The candidate is copied through the stored pointer, and from then on the answer no
    // longer depends on the caller's atom list.
    if (result.value(variables_[index])) chosen.push_back(*candidate_of_[index]);
  }
  // Sorting by atom id gives the answer an order that does not depend on the order in which the
  // variables were made.
  std::stable_sort(chosen.begin(), chosen.end(), [](const GlobalCandidate& a, const GlobalCandidate& b) {
    return code_point_less(a.atom_id, b.atom_id);
  });
  return chosen;
}

}  // namespace zorvek
