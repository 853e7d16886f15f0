/*
 * Tests whether a selection of movable lessons can all get a time at once, and names a
 * contradictory subset when they cannot. The movable lessons become atoms, the stationary ones
 * become occupied resource tokens, and only then are start variables made, because a slot that
 * hits an occupied token gets none. An atom's choice hangs on an assumption literal, so an
 * infeasible answer points back to the atoms involved and their cards, rules and blocking lessons
 * go into one finding. An atom without a free slot is reported at once, without a solve.
 */
#include "application/planning/exact_resource_core.h"

#include "application/checks/clock_minutes.h"
#include "application/planning/batch_records.h"
#include "application/planning/cpsat/cp_solver.h"
#include "application/planning/global_occupancy.h"
#include "application/planning/global_solve_watcher.h"
#include "application/planning/planning_test_vocabulary.h"
#include "domain/sorted_texts.h"
#include "domain/student_conflict_pairs.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A resource used in one five-minute stretch of one weekday of one week, packed into one
// integer: resource index, weekday, week (A or B) and bucket.
using ResourceToken = std::uint64_t;

// Nine bits hold 0 to 511, enough for the 288 buckets. These widths fix the token layout: changing
// one moves the fields above it, and the resource index takes the bits that remain.
constexpr int BUCKET_BITS = 9;  // 288 buckets a day
constexpr int WEEK_BITS = 1;
constexpr int WEEKDAY_BITS = 4;

// What the model places as one piece: all members take the same start slot. The blocking ids are
// the stationary lessons that ruled out at least one of its slots, and `required` stays empty
// until the atom has its assumption literal.
struct Atom {
  QString id{};
  QStringList member_ids{};
  QStringList blocking_fixed_ids{};
  QStringList rule_ids{};
  std::optional<CpBoolVar> required{};
};

// State for a single run: the atoms and occupied tokens are appended to and never cleared, so a
// new question needs a new object.
class CoreModel {
 public:
  CoreModel(const ProjectAggregate& project, const QStringList& selection, const CompoundPlanningGraph& graph)
      : project_(project), terms_(project, selection, graph) {
    const GroupPairRules pairs =
        build_student_conflict_pair_lookup(RuleSequence(project.timetable_rules), project.groups);
    // A conflicting pair of groups becomes a resource of its own that both groups use. With the
    // pair G1 and G2, lessons of either group carry "G1|G2" and so exclude each other, while a
    // group outside the pair is untouched by it.
    for (const auto& [pair, rules] : pairs) {
      const QString token = pair.first + u'|' + pair.second;
      conflict_resources_[pair.first].push_back(token);
      conflict_resources_[pair.second].push_back(token);
    }
  }

  ExactResourceCoreOutcome run(const ExactResourceCoreOptions& options) {
    ExactResourceCoreOutcome outcome;
    collect_atoms();
    outcome.modelled_units = static_cast<int>(atoms_.size());
    // The search is for lessons that compete with one another, so fewer than two atoms end it with
    // only the count filled in.
    if (atoms_.size() < 2) return outcome;
    collect_fixed_tokens();

    CpModel model;
    std::unordered_map<ResourceToken, std::vector<CpBoolVar>> variables_by_token;
    std::map<int, std::size_t> atom_of_literal;
    for (std::size_t n = 0; n < atoms_.size(); ++n) {
      Atom& atom = atoms_[n];
      std::vector<CpBoolVar> variables;
      QSet<QString> blocking;
      for (const PlanningSlotKey& key : terms_.common_allowed_slot_keys(atom.member_ids)) {
        std::vector<ResourceToken> tokens;
        for (const QString& id : atom.member_ids) {
          card_tokens(project_.lesson_cards.at(id), key.weekday, key.start_minute, key.end_minute, tokens);
        }
        // Members of a unit may share a teacher or a room and then yield the same token twice.
        // Without this step the variable would stand twice in one at-most-one constraint, which
        // would force it to false and lose a usable slot.
        std::sort(tokens.begin(), tokens.end());
        tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
        bool collides = false;
        // The loop goes on after the first hit so that all lessons holding part of this slot are
        // named, not just the first one found.
        for (const ResourceToken token : tokens) {
          const auto fixed = fixed_holders_.find(token);
          if (fixed == fixed_holders_.end()) continue;
          collides = true;
          for (const QString& holder : fixed->second) blocking.insert(holder);
        }
        // Dropping the slot here is what keeps stationary lessons out of the model: they need no
        // variables or constraints of their own.
        if (collides) continue;
        const CpBoolVar variable = model.new_bool_var(u"resource_atom_%1_%2"_s.arg(n).arg(variables.size()));
        variables.push_back(variable);
        for (const ResourceToken token : tokens) variables_by_token[token].push_back(variable);
      }
      atom.blocking_fixed_ids = sorted_distinct(QStringList(blocking.begin(), blocking.end()));
      // One atom without a slot already proves the selection impossible, so later atoms are not
      // examined and the solver status keeps its initial value.
      if (variables.empty()) {
        outcome.finding = no_common_slot_finding(atom);
        return outcome;
      }
      // Exactly one slot must be chosen, but only while `required` holds. Assuming that literal,
      // rather than stating the sum outright, lets the solver tell which atoms' demands contradict
      // each other.
      const CpBoolVar required = model.new_bool_var(u"require_atom_%1"_s.arg(n));
      const CpBoolVar enforcement[] = {required};
      model.add_linear_constraint(CpLinearExpr::sum(variables), 1, 1, enforcement);
      model.add_assumption(required);
      atom.required = required;
      atom_of_literal.emplace(required.reference(), n);
    }

    // Every stretch of one lesson repeats the same variables; one constraint per distinct
    // list says the same as one per token.
    std::set<std::vector<int>> exclusive;
    // A token with a single variable restricts nothing. Variables were appended in the order they
    // were made, so equal lists compare equal: two lessons that overlap for nine buckets give nine
    // identical lists and one constraint. The ordered set also keeps the constraint order
    // independent of hashing.
    for (const auto& [token, variables] : variables_by_token) {
      if (variables.size() < 2) continue;
      std::vector<int> references;
      for (const CpBoolVar variable : variables) references.push_back(variable.reference());
      exclusive.insert(std::move(references));
    }
    for (const std::vector<int>& references : exclusive) {
      std::vector<CpBoolVar> literals;
      for (const int reference : references) literals.emplace_back(reference);
      model.add_at_most_one(literals);
    }

    // One worker and a fixed seed keep the search repeatable, apart from where the time limit cuts
    // it off. A zero or negative limit becomes 0.1 seconds.
    CpSolverParameters parameters;
    parameters.num_workers = 1;
    parameters.random_seed = 0;
    parameters.max_time_in_seconds = std::max(0.1, options.time_limit_s);
    CpSolver solver;
    CpSolverResult answer;
    {
      // The watcher's callback refers to `solver`, so the watcher must end before the solver does;
      // its inner scope ensures that even when solve() throws. The cancellation flag is read only
      // after finish(), when the thread can no longer change it.
      GlobalSolveWatcher watcher({.is_cancelled = options.is_cancelled, .stop_search = [&solver] { solver.stop_search(); }});
      answer = solver.solve(model, parameters);
      watcher.finish();
      if (watcher.saw_cancellation()) throw BatchPlanningCancelled();
    }
    outcome.solver_status = answer.status;
    // Only a proof of infeasibility supports a finding. A solution found, or a search that ran out
    // of time, returns just the status.
    if (answer.status != CpSolverStatus::Infeasible) return outcome;

    // The reported assumptions are sufficient for the contradiction but need not be the smallest
    // such set. Indices in an ordered set give the finding a stable order, and an empty core
    // leaves it unset although the status says infeasible.
    std::set<std::size_t> core;
    for (const CpBoolVar literal : answer.sufficient_assumptions_for_infeasibility) {
      const auto found = atom_of_literal.find(literal.reference());
      if (found != atom_of_literal.end()) core.insert(found->second);
    }
    if (!core.empty()) outcome.finding = core_finding(core);
    return outcome;
  }

 private:
  // The selected unit-length lessons that can move, one atom per card or per ready unit whose
  // members are all selected and start together.
  void collect_atoms() {
    // Keeps a unit from becoming a second atom when another of its members comes up later in the
    // selection.
    QSet<QString> handled;
    for (const QString& id : terms_.selection()) {
      if (handled.contains(id) || !project_.lesson_cards.contains(id)) continue;
      Atom atom;
      if (const CompoundPlanningComponent* unit = terms_.ready_unit(id)) {
        // A partly selected unit is left out. Omitting an atom removes demands from the model, so
        // it can hide a contradiction but cannot create one; the same holds for the other skips
        // below.
        const bool whole = std::all_of(unit->card_ids.begin(), unit->card_ids.end(),
                                       [&](const QString& member) { return terms_.is_selected(member); });
        if (!whole) continue;
        // An atom has one start slot for all its members, so offsets such as 0 and 1 cannot be
        // expressed and the unit is dropped.
        const bool together = std::all_of(unit->start_offsets.begin(), unit->start_offsets.end(),
                                          [](int offset) { return offset == 0; });
        if (!together) {
          for (const QString& member : unit->card_ids) handled.insert(member);
          continue;
        }
        atom = {.id = unit->identifier, .member_ids = unit->card_ids};
      } else {
        atom = {.id = u"single:"_s + id, .member_ids = {id}};
      }
      for (const QString& member : atom.member_ids) handled.insert(member);
      // A locked card counts as immovable only if it also has a placement. Cards longer than one
      // unit are refused because the start and end of a single slot would not cover them.
      const bool modellable = std::all_of(atom.member_ids.begin(), atom.member_ids.end(), [&](const QString& member) {
        const LessonCard* card = project_.lesson_cards.find(member);
        return card && !(card->is_locked && project_.placements.contains(member)) && card->duration_units <= 1;
      });
      if (!modellable) continue;
      // These ids serve only the text and references of a finding; no constraint is built from
      // them.
      atom.rule_ids = terms_.matching_mandatory_time_rule_ids(atom.member_ids);
      if (const CompoundPlanningComponent* unit = terms_.ready_unit(atom.member_ids.front())) {
        atom.rule_ids = sorted_distinct(atom.rule_ids + unit->rule_ids);
      }
      atoms_.push_back(std::move(atom));
    }
  }

  // Every lesson that stays put holds its resources over its whole span.
  void collect_fixed_tokens() {
    for (const QString& id : terms_.fixed_card_ids()) {
      const LessonCard* card = project_.lesson_cards.find(id);
      const Placement* placement = project_.placements.find(id);
      if (!card || !placement) continue;
      const TeachingDay* day = project_.teaching_days.find(placement->teaching_day_id);
      const BellPeriod* own_period = project_.bell_periods.find(placement->bell_period_id);
      if (!day || !own_period) continue;
      // The tokens run from the first period's start to the last one's end, breaks included:
      // periods 8:00–8:45 and 8:55–9:40 hold 8:00 to 9:40. If no span is found, the placement's
      // own period stands in.
      std::vector<BellPeriod> span =
          occupied_lesson_periods(project_, day->schedule_profile_id, placement->bell_period_id, card->duration_units);
      if (span.empty()) span = {*own_period};
      const std::optional<int> start = clock_minutes(span.front().start_time);
      const std::optional<int> end = clock_minutes(span.back().end_time);
      if (!start || !end) continue;
      std::vector<ResourceToken> tokens;
      card_tokens(*card, day->weekday_key, *start, *end, tokens);
      for (const ResourceToken token : tokens) fixed_holders_[token].insert(id);
    }
  }

  // Numbers are handed out in order of first use. The kind is part of the key, so a teacher and a
  // room with the same id remain different resources.
  int resource_index(const QString& kind, const QString& id) {
    const QString key = kind + u'\x1f' + id;
    const auto found = resources_.constFind(key);
    if (found != resources_.constEnd()) return *found;
    const int index = static_cast<int>(resources_.size());
    resources_.insert(key, index);
    return index;
  }

  // Cached by card id, since the same card is asked about for many slots. Duplicates are removed
  // so that a teacher or class reached twice does not multiply the tokens.
  std::vector<int> card_resources(const LessonCard& card) {
    const auto found = card_resources_.find(card.id);
    if (found != card_resources_.end()) return found->second;
    std::vector<int> resources;
    for (const QString& teacher : card.all_teacher_ids()) resources.push_back(resource_index(u"teacher"_s, teacher));
    for (const QString& room : card.all_room_ids()) resources.push_back(resource_index(u"room"_s, room));
    for (const QString& school_class : terms_.card_class_ids(card)) {
      resources.push_back(resource_index(u"class"_s, school_class));
    }
    if (card.group_id && !card.group_id->isEmpty()) {
      resources.push_back(resource_index(u"group"_s, *card.group_id));
      for (const QString& pair : conflict_resources_.value(*card.group_id)) {
        resources.push_back(resource_index(u"student-conflict"_s, pair));
      }
    }
    std::sort(resources.begin(), resources.end());
    resources.erase(std::unique(resources.begin(), resources.end()), resources.end());
    return card_resources_.emplace(card.id, std::move(resources)).first->second;
  }

  // The card's tokens from start to end (clock minutes) on the weekday; none for a card
  // without a decided week.
  void card_tokens(const LessonCard& card, int weekday, int start, int end, std::vector<ResourceToken>& tokens) {
    const auto [first_bucket, end_bucket] = five_minute_buckets(start, end);
    for (const QString& week : PlanningTestTerms::weeks(card)) {
      const ResourceToken week_bit = week == u"B" ? 1 : 0;
      for (const int resource : card_resources(card)) {
        // Two lessons clash exactly when they share a token. Resource 3, weekday 2, week B and
        // bucket 96 pack as 3·16+2 = 50, then 50·2+1 = 101, then 101·512+96 = 51808. The mask on
        // the weekday keeps it from spilling into the resource bits.
        ResourceToken base = static_cast<ResourceToken>(resource);
        base = (base << WEEKDAY_BITS) | static_cast<ResourceToken>(weekday & ((1 << WEEKDAY_BITS) - 1));
        base = (base << WEEK_BITS) | week_bit;
        // The end bucket is excluded, so a lesson that begins in the bucket where another ends
        // does not clash with it. The clamp keeps a bucket outside 0 to 511 from altering the week
        // bit.
        for (int bucket = first_bucket; bucket < end_bucket; ++bucket) {
          tokens.push_back((base << BUCKET_BITS) |
                           static_cast<ResourceToken>(std::clamp(bucket, 0, (1 << BUCKET_BITS) - 1)));
        }
      }
    }
  }

  // The card list joins the atom's own lessons with the stationary ones in their way, while the
  // target is its first member.
  PlanningTestFinding no_common_slot_finding(const Atom& atom) const {
    QString detail = u"Az egzakt erőforráspróba szerint a(z) %1 kapcsolt órakártya egyetlen közös időpontban sem "
                     u"helyezhető el."_s.arg(atom.member_ids.size());
    if (!atom.blocking_fixed_ids.isEmpty()) {
      detail += u" %1 rögzített vagy hatókörön kívüli óra foglalja el a fennmaradó lehetőségeket."_s.arg(
          atom.blocking_fixed_ids.size());
    }
    return {.category = u"Általános"_s,
            .level = PlanningTestLevel::Red,
            .title_hu = u"Egy együtt kezelendő órának nincs közös szabad időpontja"_s,
            .detail_hu = detail,
            .guidance_hu = u"Bővítsd valamelyik érintett óra engedélyezett időpontjait, enyhíts egy kötelező "
                           u"szabályt, vagy helyezd át a megnevezett rögzített órát."_s,
            .card_ids = sorted_distinct(atom.member_ids + atom.blocking_fixed_ids),
            .rule_ids = atom.rule_ids,
            .target_kind = u"card"_s,
            .target_id = atom.member_ids.front()};
  }

  // Needs a non-empty core, because the target is the first affected card. Units and cards are
  // counted apart: a unit of three cards and a single one read as 2 units and 4 cards. Easing a
  // rule or moving a stationary lesson is suggested only when the core has one.
  PlanningTestFinding core_finding(const std::set<std::size_t>& core) const {
    QStringList affected;
    QStringList blocking;
    QStringList rules;
    for (const std::size_t index : core) {
      affected += atoms_[index].member_ids;
      blocking += atoms_[index].blocking_fixed_ids;
      rules += atoms_[index].rule_ids;
    }
    affected = sorted_distinct(affected);
    blocking = sorted_distinct(blocking);
    rules = sorted_distinct(rules);
    QStringList suggestions{u"az érintett tanárok, osztályok vagy csoportok egyikének további időpont engedélyezése"_s};
    if (!rules.isEmpty()) suggestions.push_back(u"egy érintett kötelező szabály enyhítése"_s);
    if (!blocking.isEmpty()) {
      suggestions.push_back(
          u"legalább egy érintett rögzített óra áthelyezése (%1 ilyen óra található)"_s.arg(blocking.size()));
    }
    return {.category = u"Általános"_s,
            .level = PlanningTestLevel::Red,
            .title_hu = u"Az órák közös erőforrásai nem ütemezhetők egyszerre"_s,
            .detail_hu = u"A részletes egzakt erőforráspróba bizonyítottan ellentmondó részhalmazt talált: %1 együtt "
                         u"kezelendő órarendi egység, összesen %2 órakártya."_s.arg(core.size())
                             .arg(affected.size()),
            .guidance_hu = u"A teljes órarendhez legalább az alábbi lehetőségek egyikét szükséges megvizsgálni: "_s +
                           suggestions.join(u"; vagy "_s) + u"."_s,
            .card_ids = sorted_distinct(affected + blocking),
            .rule_ids = rules,
            .target_kind = u"card"_s,
            .target_id = affected.front()};
  }

  const ProjectAggregate& project_;
  PlanningTestTerms terms_;
  QHash<QString, QStringList> conflict_resources_;
  QHash<QString, int> resources_;
  std::map<QString, std::vector<int>> card_resources_;
  // Holders are kept per token as a set, since several stationary lessons may occupy the same
  // stretch and a finding names them all.
  std::unordered_map<ResourceToken, QSet<QString>> fixed_holders_;
  std::vector<Atom> atoms_;
};

}  // namespace

// Callers must be ready for BatchPlanningCancelled. An outcome without a finding is no proof that
// the selection fits, because lessons may have been left out of the model or the search cut short.
ExactResourceCoreOutcome exact_resource_core_finding(const ProjectAggregate& project, const QStringList& selection,
                                                     const CompoundPlanningGraph& graph,
                                                     const ExactResourceCoreOptions& options) {
  return CoreModel(project, selection, graph).run(options);
}

}  // namespace zorvek
