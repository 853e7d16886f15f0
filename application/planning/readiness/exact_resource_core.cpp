#include "application/planning/readiness/exact_resource_core.h"

#include "application/checks/clock_minutes.h"
#include "application/planning/cpsat/cp_solver.h"
#include "application/planning/exact/global_solve_watcher.h"
#include "application/planning/readiness/planning_test_vocabulary.h"
#include "application/planning/units/global_occupancy.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/hungarian_article.h"
#include "domain/sorted_texts.h"
#include "domain/student_conflict_pairs.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A resource on one weekday of one week, packed into one integer: resource index, weekday
// and week (A or B). A resource token of the model is such a line and one five-minute
// bucket of it.
using ResourceLine = std::uint64_t;

constexpr int WEEK_BITS = 1;
constexpr int WEEKDAY_BITS = 4;

ResourceLine resource_line(int resource, int weekday, int week_bit) {
  ResourceLine line = static_cast<ResourceLine>(resource);
  line = (line << WEEKDAY_BITS) | static_cast<ResourceLine>(weekday & ((1 << WEEKDAY_BITS) - 1));
  return (line << WEEK_BITS) | static_cast<ResourceLine>(week_bit);
}

// The buckets [first, end) of one line that a candidate or a fixed lesson holds.
struct Stretch {
  ResourceLine line = 0;
  int first = 0;
  int end = 0;
  int owner = 0;  // the candidate variable's reference, or the fixed card's index
};

struct Atom {
  QString id{};
  QStringList member_ids{};
  QStringList blocking_fixed_ids{};
  QStringList rule_ids{};
  std::optional<CpBoolVar> required{};
  std::vector<int> candidate_references{};  // the variables of its candidate slots
};

// The variables that can hold one bucket of a line at once, for every bucket where more than
// one can: the constraints that no resource is used twice at the same moment. Along a line
// the holders change only where a stretch begins or ends, so the largest sets between those
// points say everything that one set per bucket would.
std::set<std::vector<int>> exclusive_sets(std::vector<Stretch> stretches) {
  std::sort(stretches.begin(), stretches.end(),
            [](const Stretch& a, const Stretch& b) { return std::tie(a.line, a.first) < std::tie(b.line, b.first); });
  std::set<std::vector<int>> sets;
  std::size_t begin = 0;
  while (begin < stretches.size()) {
    std::size_t end = begin;
    while (end < stretches.size() && stretches[end].line == stretches[begin].line) ++end;
    // Events of the line: (bucket, 0 for an end, 1 for a start, owner); ends come first, as
    // the stretches are half open.
    std::vector<std::tuple<int, int, int>> events;
    for (std::size_t index = begin; index < end; ++index) {
      if (stretches[index].first >= stretches[index].end) continue;  // holds no bucket
      events.emplace_back(stretches[index].first, 1, stretches[index].owner);
      events.emplace_back(stretches[index].end, 0, stretches[index].owner);
    }
    std::sort(events.begin(), events.end());
    std::set<int> active;
    bool grown = false;
    for (const auto& [bucket, starts, owner] : events) {
      if (starts == 0) {
        if (grown && active.size() > 1) sets.insert(std::vector<int>(active.begin(), active.end()));
        grown = false;
        active.erase(owner);
      } else {
        active.insert(owner);
        grown = true;
      }
    }
    begin = end;
  }
  return sets;
}

// The most lessons that one line's candidate stretches can hold one after another: the
// largest set of them that do not overlap (earliest end first).
int disjoint_capacity(std::vector<std::pair<int, int>> intervals) {
  std::sort(intervals.begin(), intervals.end(),
            [](const auto& a, const auto& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
  int count = 0;
  int free_from = std::numeric_limits<int>::min();
  for (const auto& [first, end] : intervals) {
    if (first < free_from || first >= end) continue;
    ++count;
    free_from = end;
  }
  return count;
}

// Counting cuts: the atoms that need one resource in one week cannot outnumber the lessons
// that their candidate stretches on it hold one after another over the week. Search would
// have to rediscover such a pigeonhole case by case; over the atoms' assumption literals the
// cut fails at once, and its core is exactly the crowded atoms.
struct CrowdedResourceWeek {
  std::vector<std::size_t> atoms;
  int capacity = 0;
};

std::vector<CrowdedResourceWeek> crowded_resource_weeks(const std::vector<Stretch>& stretches,
                                                             const std::map<int, std::size_t>& atom_of_variable) {
  struct Crowd {
    std::set<std::size_t> atoms;
    std::map<int, std::vector<std::pair<int, int>>> by_weekday;
  };
  std::map<ResourceLine, Crowd> crowds;  // by resource and week, the weekday left out
  for (const Stretch& stretch : stretches) {
    const auto atom = atom_of_variable.find(stretch.owner);
    if (atom == atom_of_variable.end()) continue;
    const ResourceLine week_bit = stretch.line & ((1U << WEEK_BITS) - 1);
    const int weekday = static_cast<int>((stretch.line >> WEEK_BITS) & ((1U << WEEKDAY_BITS) - 1));
    const ResourceLine key = ((stretch.line >> (WEEK_BITS + WEEKDAY_BITS)) << WEEK_BITS) | week_bit;
    Crowd& crowd = crowds[key];
    crowd.atoms.insert(atom->second);
    crowd.by_weekday[weekday].emplace_back(stretch.first, stretch.end);
  }
  std::vector<CrowdedResourceWeek> crowded;
  for (auto& [key, crowd] : crowds) {
    int capacity = 0;
    for (auto& [weekday, intervals] : crowd.by_weekday) {
      std::sort(intervals.begin(), intervals.end());
      intervals.erase(std::unique(intervals.begin(), intervals.end()), intervals.end());
      capacity += disjoint_capacity(intervals);
    }
    if (static_cast<int>(crowd.atoms.size()) > capacity) {
      crowded.push_back({.atoms = std::vector<std::size_t>(crowd.atoms.begin(), crowd.atoms.end()),
                         .capacity = capacity});
    }
  }
  return crowded;
}

class CoreModel {
 public:
  CoreModel(const ProjectAggregate& project, const QStringList& selection, const CompoundPlanningGraph& graph)
      : project_(project), terms_(project, selection, graph) {
    const GroupPairRules pairs =
        build_student_conflict_pair_lookup(RuleSequence(project.timetable_rules), project.groups);
    for (const auto& [pair, rules] : pairs) {
      const QString token = pair.first + u'|' + pair.second;
      conflict_resources_[pair.first].push_back(token);
      conflict_resources_[pair.second].push_back(token);
    }
  }

  ExactResourceCoreOutcome run(const ExactResourceCoreOptions& options) {
    ExactResourceCoreOutcome outcome;
    // Building the model of a large school takes longer than its solve: a caller that gives up
    // meanwhile (a run at its deadline) must not wait for the building to end.
    const auto stop_if_cancelled = [&options] {
      if (options.is_cancelled && options.is_cancelled()) throw BatchPlanningCancelled();
    };
    collect_atoms(stop_if_cancelled);
    outcome.modelled_units = static_cast<int>(atoms_.size());
    if (atoms_.size() < 2) return outcome;
    collect_fixed_stretches();

    CpModel model;
    std::vector<Stretch> stretches;
    std::map<int, std::size_t> atom_of_literal;
    for (std::size_t n = 0; n < atoms_.size(); ++n) {
      stop_if_cancelled();
      Atom& atom = atoms_[n];
      const std::vector<std::pair<int, int>> lines = atom_resource_weeks(atom);
      const std::optional<PlanningSlotKey> current = current_slot(atom);
      std::vector<CpBoolVar> variables;
      std::optional<CpBoolVar> current_variable;
      std::set<int> blocking;
      for (const PlanningSlotKey& key : terms_.common_allowed_slot_keys(atom.member_ids)) {
        const auto [first, end] = five_minute_buckets(key.start_minute, key.end_minute);
        bool collides = false;
        for (const auto& [resource, week_bit] : lines) {
          const auto fixed = fixed_by_line_.find(resource_line(resource, key.weekday, week_bit));
          if (fixed == fixed_by_line_.end()) continue;
          for (const Stretch& held : fixed->second) {
            if (held.first < end && first < held.end) {
              collides = true;
              blocking.insert(held.owner);
            }
          }
        }
        if (collides) continue;
        const CpBoolVar variable = model.new_bool_var(u"resource_atom_%1_%2"_s
            .arg(QString::number(n), QString::number(variables.size())));
        variables.push_back(variable);
        atom.candidate_references.push_back(variable.reference());
        if (key == current) current_variable = variable;
        for (const auto& [resource, week_bit] : lines) {
          stretches.push_back({.line = resource_line(resource, key.weekday, week_bit),
                               .first = first,
                               .end = end,
                               .owner = variable.reference()});
        }
      }
      QStringList blocking_ids;
      for (const int index : blocking) blocking_ids.push_back(fixed_ids_[static_cast<std::size_t>(index)]);
      atom.blocking_fixed_ids = sorted_distinct(blocking_ids);
      if (variables.empty()) {
        outcome.finding = no_common_slot_finding(atom);
        return outcome;
      }
      const CpBoolVar required = model.new_bool_var(u"require_atom_%1"_s.arg(n));
      const CpBoolVar enforcement[] = {required};
      model.add_linear_constraint(CpLinearExpr::sum(variables), 1, 1, enforcement);
      model.add_assumption(required);
      atom.required = required;
      atom_of_literal.emplace(required.reference(), n);
      // Where the lesson sits now is a good first guess: a timetable that already holds
      // together ends the solve early instead of at its time limit.
      if (current_variable) model.add_hint(*current_variable, true);
    }

    stop_if_cancelled();
    std::map<int, std::size_t> atom_of_variable;
    for (std::size_t n = 0; n < atoms_.size(); ++n) {
      for (const int reference : atoms_[n].candidate_references) atom_of_variable.emplace(reference, n);
    }
    for (const CrowdedResourceWeek& crowd : crowded_resource_weeks(stretches, atom_of_variable)) {
      std::vector<CpBoolVar> required;
      for (const std::size_t n : crowd.atoms) required.push_back(*atoms_[n].required);
      model.add_linear_constraint(CpLinearExpr::sum(required), 0, crowd.capacity);
    }

    stop_if_cancelled();
    for (const std::vector<int>& references : exclusive_sets(std::move(stretches))) {
      std::vector<CpBoolVar> literals;
      for (const int reference : references) literals.emplace_back(reference);
      model.add_at_most_one(literals);
    }

    stop_if_cancelled();
    CpSolverParameters parameters;
    parameters.num_workers = 1;
    parameters.random_seed = 0;
    parameters.max_time_in_seconds = std::max(0.1, options.time_limit_s);
    CpSolver solver;
    CpSolverResult answer;
    {
      GlobalSolveWatcher watcher({.is_cancelled = options.is_cancelled, .stop_search = [&solver] { solver.stop_search(); }});
      answer = solver.solve(model, parameters);
      watcher.finish();
      if (watcher.saw_cancellation()) throw BatchPlanningCancelled();
    }
    outcome.solver_status = answer.status;
    if (answer.status != CpSolverStatus::Infeasible) return outcome;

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
  void collect_atoms(const std::function<void()>& stop_if_cancelled) {
    QSet<QString> handled;
    for (const QString& id : terms_.selection()) {
      stop_if_cancelled();
      if (handled.contains(id) || !project_.lesson_cards.contains(id)) continue;
      Atom atom;
      if (const CompoundPlanningComponent* unit = terms_.ready_unit(id)) {
        const bool whole = std::all_of(unit->card_ids.begin(), unit->card_ids.end(),
                                       [&](const QString& member) { return terms_.is_selected(member); });
        if (!whole) continue;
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
      const bool modellable = std::all_of(atom.member_ids.begin(), atom.member_ids.end(), [&](const QString& member) {
        const LessonCard* card = project_.lesson_cards.find(member);
        return card && !(card->is_locked && project_.placements.contains(member)) && card->duration_units <= 1;
      });
      if (!modellable) continue;
      atom.rule_ids = terms_.matching_mandatory_time_rule_ids(atom.member_ids);
      if (const CompoundPlanningComponent* unit = terms_.ready_unit(atom.member_ids.front())) {
        atom.rule_ids = sorted_distinct(atom.rule_ids + unit->rule_ids);
      }
      atoms_.push_back(std::move(atom));
    }
  }

  // The slot that all members of the atom occupy now, when they are placed together.
  std::optional<PlanningSlotKey> current_slot(const Atom& atom) const {
    std::optional<PlanningSlotKey> shared;
    for (const QString& id : atom.member_ids) {
      const std::optional<PlanningFixedStart> start = terms_.placed_start(id);
      if (!start) return std::nullopt;
      const PlanningSlotKey key{.weekday = start->weekday, .start_minute = start->start_minute, .end_minute = start->end_minute};
      if (shared && *shared != key) return std::nullopt;
      shared = key;
    }
    return shared;
  }

  // Every lesson that stays put holds its resources over its whole span.
  void collect_fixed_stretches() {
    for (const QString& id : terms_.fixed_card_ids()) {
      const LessonCard* card = project_.lesson_cards.find(id);
      const Placement* placement = project_.placements.find(id);
      if (!card || !placement) continue;
      const TeachingDay* day = project_.teaching_days.find(placement->teaching_day_id);
      const BellPeriod* own_period = project_.bell_periods.find(placement->bell_period_id);
      if (!day || !own_period) continue;
      std::vector<BellPeriod> span =
          occupied_lesson_periods(project_, day->schedule_profile_id, placement->bell_period_id, card->duration_units);
      if (span.empty()) span = {*own_period};
      const std::optional<int> start = clock_minutes(span.front().start_time);
      const std::optional<int> end = clock_minutes(span.back().end_time);
      if (!start || !end) continue;
      const auto [first_bucket, end_bucket] = five_minute_buckets(*start, *end);
      const int index = static_cast<int>(fixed_ids_.size());
      fixed_ids_.push_back(id);
      for (const auto& [resource, week_bit] : resource_weeks(*card)) {
        const ResourceLine line = resource_line(resource, day->weekday_key, week_bit);
        fixed_by_line_[line].push_back({.line = line, .first = first_bucket, .end = end_bucket, .owner = index});
      }
    }
  }

  int resource_index(const QString& kind, const QString& id) {
    const QString key = kind + u'\x1f' + id;
    const auto found = resources_.constFind(key);
    if (found != resources_.constEnd()) return *found;
    const int index = static_cast<int>(resources_.size());
    resources_.insert(key, index);
    return index;
  }

  // The (resource, week) pairs a card holds while it is taught: its teachers, its room, its
  // classes, its group and the group's conflict pairs, in each of its weeks (none while the
  // week is undecided).
  std::vector<std::pair<int, int>> resource_weeks(const LessonCard& card) {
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
    std::vector<std::pair<int, int>> pairs;
    for (const QString& week : PlanningTestTerms::weeks(card)) {
      for (const int resource : resources) pairs.emplace_back(resource, week == u"B" ? 1 : 0);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
  }

  std::vector<std::pair<int, int>> atom_resource_weeks(const Atom& atom) {
    std::vector<std::pair<int, int>> pairs;
    for (const QString& id : atom.member_ids) {
      const std::vector<std::pair<int, int>> member = resource_weeks(project_.lesson_cards.at(id));
      pairs.insert(pairs.end(), member.begin(), member.end());
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
  }

  PlanningTestFinding no_common_slot_finding(const Atom& atom) const {
    const QString count = QString::number(atom.member_ids.size());
    QString detail = u"Az egzakt erőforráspróba szerint %1 %2 kapcsolt órakártya egyetlen közös időpontban sem "
                     u"helyezhető el."_s.arg(hungarian_article(count), count);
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
                         u"kezelendő órarendi egység, összesen %2 órakártya."_s
                             .arg(QString::number(core.size()), QString::number(affected.size())),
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
  QStringList fixed_ids_;  // the fixed cards that hold stretches, by index
  std::unordered_map<ResourceLine, std::vector<Stretch>> fixed_by_line_;
  std::vector<Atom> atoms_;
};

}  // namespace

ExactResourceCoreOutcome exact_resource_core_finding(const ProjectAggregate& project, const QStringList& selection,
                                                     const CompoundPlanningGraph& graph,
                                                     const ExactResourceCoreOptions& options) {
  return CoreModel(project, selection, graph).run(options);
}

}  // namespace zorvek
