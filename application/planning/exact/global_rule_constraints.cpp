#include "application/planning/exact/global_rule_constraints.h"

#include "application/checks/clock_minutes.h"
#include "application/checks/rule_config.h"
#include "application/checks/rule_scope.h"
#include "application/checks/weekly_distribution_cards.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t RULE_OPEN_LOW = std::numeric_limits<std::int64_t>::min();

bool mandatory(const TimetableRule& rule, QStringView type) {
  return rule.rule_type == type && rule.requirement_level == u"mandatory";
}

int limit_of(const TimetableRule& rule, const QString& key) { return rule.config.value(key).toInt(); }

QStringList judged_teachers(const LessonCard& card, const TimetableRule& rule) {
  return judged_ids(card.all_teacher_ids(), rule.targets.teachers);
}

QStringList sorted_periods(const PlacementFact& fact) {
  QStringList periods(fact.teaching_period_ids.begin(), fact.teaching_period_ids.end());
  std::sort(periods.begin(), periods.end());
  return periods;
}

// A slot of a class day as the model sees it: always taken, never taken, or a literal.
struct Slot {
  std::optional<CpBoolVar> literal{};
  int constant = 0;
  CpLinearExpr expression() const { return literal ? CpLinearExpr(*literal) : CpLinearExpr(constant); }
};

CpLinearExpr sum_of(const std::set<int>& literals) {
  CpLinearExpr sum;
  for (const int literal : literals) sum.add_term(CpBoolVar(literal), 1);
  return sum;
}

}  // namespace

class GlobalRuleConstraints::Writer {
 public:
  explicit Writer(CpModel& model) : model_(model) {}

  // The disjunction of the literals, exact: each of them implies it and it is at most their sum.
  Slot any_of(const std::set<int>& literals) {
    if (literals.empty()) return {};
    if (literals.size() == 1) return {.literal = CpBoolVar(*literals.begin())};
    const CpBoolVar any = fresh();
    std::vector<CpBoolVar> members;
    members.reserve(literals.size());
    CpLinearExpr at_most(any);
    for (const int literal : literals) {
      members.emplace_back(literal);
      at_most.add_term(CpBoolVar(literal), -1);
    }
    implied_by_each(any, members);
    limit(at_most, 0);
    return {.literal = any};
  }

  // At least the larger of the two; only ever bounded from above by what reads it.
  Slot at_least_either(const Slot& first, const Slot& second) {
    if (first.constant == 1 && !first.literal) return first;
    if (second.constant == 1 && !second.literal) return second;
    if (!first.literal) return second;
    if (!second.literal) return first;
    const CpBoolVar either = fresh();
    const CpBoolVar members[] = {*first.literal, *second.literal};
    implied_by_each(either, members);
    return {.literal = either};
  }

  // `bound` holds wherever one of the members does, written as "not bound: no member", one
  // conjunction for them all.
  void implied_by_each(CpBoolVar bound, std::span<const CpBoolVar> members) {
    std::vector<CpBoolVar> absent;
    absent.reserve(members.size());
    for (const CpBoolVar member : members) absent.push_back(member.negated());
    model_.add_implications(bound.negated(), absent);
    // Counted as the binary clauses the solver keeps of it, which is what the solver's memory
    // grows with.
    added_.constraints += static_cast<int>(absent.size());
  }

  void limit(const CpLinearExpr& expression, std::int64_t maximum) {
    model_.add_linear_constraint(expression, RULE_OPEN_LOW, maximum);
    ++added_.constraints;
  }

  // The cells a rule counts (a teacher's days, a class's lessons), each taken when any of its
  // literals is, held to what the cells that placements keep filled leave of the maximum: a
  // count already over its limit through those placements may not get worse.
  template <typename Cells>
  void limit_taken_cells(const Cells& cells, std::int64_t maximum) {
    std::int64_t fixed = 0;
    CpLinearExpr taken;
    bool open = false;
    for (const auto& [key, cell] : cells) {
      if (cell.fixed) {
        ++fixed;
        continue;
      }
      const Slot any = any_of(cell.literals);
      if (!any.literal) continue;
      taken.add_term(*any.literal, 1);
      open = true;
    }
    if (open) limit(taken, std::max<std::int64_t>(0, maximum - fixed));
  }

  CpBoolVar fresh() {
    ++added_.auxiliary_variables;
    return model_.new_bool_var();
  }

  Added added() const { return added_; }

 private:
  CpModel& model_;
  Added added_{};
};

GlobalRuleConstraints::GlobalRuleConstraints(const ProjectAggregate& project, const QList<TimetableRule>& rules)
    : project_(project), slot_order_(project, false), active_slot_order_(project, true), travel_times_(project) {
  for (const TimetableRule& rule : rules) {
    if (mandatory(rule, u"teacher_daily_max")) daily_max_.push_back(rule);
    if (mandatory(rule, u"teacher_daily_min")) daily_min_.push_back(rule);
    if (mandatory(rule, u"teacher_weekly_days_max")) weekly_days_.push_back(rule);
    if (mandatory(rule, u"teacher_consecutive_max")) consecutive_max_.push_back(rule);
    if (mandatory(rule, u"class_daily_max")) class_daily_max_.push_back(rule);
    if (mandatory(rule, u"class_daily_gaps_max")) class_gaps_.push_back(rule);
    if (mandatory(rule, u"teacher_daily_gaps_max")) teacher_gaps_.push_back(rule);
    if (mandatory(rule, u"teacher_weekly_gaps_max")) teacher_weekly_gaps_.push_back(rule);
    if (mandatory(rule, u"late_start_days_max")) {
      // A rule whose earliest lesson is no active lesson judges nothing, as in the check.
      const BellPeriod* earliest = project.bell_periods.find(RuleConfig(rule.config).text_or(u"earliest_period_id", {}));
      if (earliest != nullptr && earliest->active && earliest->slot_type == u"lesson") {
        if (const std::optional<int> order = active_slot_order_.order(earliest->id)) late_starts_.emplace_back(rule, *order);
      }
    }
    if (mandatory(rule, u"weekly_distribution")) {
      const RuleConfig config(rule.config);
      Distribution distribution{.rule = rule,
                                .metric = config.text_or(u"metric", {}),
                                .value = config.integer_or(u"value", 0),
                                .weeks = config.configured_weeks(),
                                .structure_cards = distribution_structure_cards(project, rule),
                                .cards = weekly_distribution_cards(project, rule)};
      if (distribution.value > 0) distributions_.push_back(std::move(distribution));
    }
  }
  // Trips matter only where some teacher's cards are taught at two sites.
  QHash<QString, QSet<QString>> teacher_sites;
  for (const auto& [id, card] : project.lesson_cards) {
    const std::optional<QString>& site = site_of(card);
    if (!site) continue;
    for (const QString& teacher : card.all_teacher_ids()) {
      QSet<QString>& sites = teacher_sites[teacher];
      sites.insert(*site);
      travel_ = travel_ || sites.size() > 1;
    }
  }
  needed_ = travel_ || !daily_max_.empty() || !daily_min_.empty() || !weekly_days_.empty() ||
            !consecutive_max_.empty() || !class_daily_max_.empty() || !class_gaps_.empty() ||
            !teacher_gaps_.empty() || !teacher_weekly_gaps_.empty() || !distributions_.empty() ||
            !late_starts_.empty();
}

const std::optional<QString>& GlobalRuleConstraints::site_of(const LessonCard& card) {
  auto found = sites_.find(card.id);
  if (found == sites_.end()) found = sites_.insert(card.id, resolve_lesson_card_site(project_, card).site_id());
  return *found;
}

void GlobalRuleConstraints::add_fixed(const PlacementFact& fact) { add(std::nullopt, fact); }

void GlobalRuleConstraints::add_member(CpBoolVar variable, const PlacementFact& fact) { add(variable, fact); }

void GlobalRuleConstraints::add(const std::optional<CpBoolVar>& variable, const PlacementFact& fact) {
  if (!fact.has_card_day_and_slot() || fact.occupied_slots.empty()) return;
  const FactShape shape{.fact = fact,
                        .weekday = fact.weekday.value_or(0),
                        .periods = sorted_periods(fact),
                        .weeks = effective_weeks(fact.week_mode),
                        .variable = variable,
                        .literal = variable ? variable->reference() : 0};
  add_teacher_loads(shape);
  add_teacher_days(shape);
  if (counts_towards_class_daily_max(project_, *fact.card)) add_class_days(shape);
  add_distribution_days(shape);
  add_late_starts(shape);
  // Placements that stay were already weighed against every candidate when the candidates
  // were built; only two candidates can make a trip too short for each other.
  if (travel_ && variable) add_stay(shape);
}

// The teacher's daily maximum and minimum: the lessons of the day, by weight.
void GlobalRuleConstraints::add_teacher_loads(const FactShape& shape) {
  const auto add_to_loads = [&](const std::vector<TimetableRule>& rules, std::map<DailyKey, Load>& loads) {
    for (std::size_t index = 0; index < rules.size(); ++index) {
      const TimetableRule& rule = rules[index];
      if (!rule_matches_fact_scope(project_, rule, shape.fact)) continue;
      for (const QString& teacher : judged_teachers(*shape.fact.card, rule)) {
        for (const QString& period : shape.periods) {
          for (const QString& week : shape.weeks) {
            Load& load = loads[{static_cast<int>(index), teacher, shape.weekday, week, period}];
            if (shape.variable) {
              load.terms[shape.literal] += shape.fact.card->duration_units;
            } else {
              load.fixed += shape.fact.card->duration_units;
            }
          }
        }
      }
    }
  };
  add_to_loads(daily_max_, daily_loads_);
  add_to_loads(daily_min_, daily_minimum_loads_);
}

// The teacher's weekly teaching days and longest run of lessons.
void GlobalRuleConstraints::add_teacher_days(const FactShape& shape) {
  const PlacementFact& fact = shape.fact;
  for (std::size_t index = 0; index < weekly_days_.size(); ++index) {
    const TimetableRule& rule = weekly_days_[index];
    if (!rule_matches_fact_scope(project_, rule, fact)) continue;
    for (const QString& teacher : judged_teachers(*fact.card, rule)) {
      for (const QString& period : shape.periods) {
        shape.mark(weeks_[{static_cast<int>(index), teacher, fact.week_mode, period}][shape.weekday]);
      }
    }
  }
  for (std::size_t index = 0; index < consecutive_max_.size(); ++index) {
    const TimetableRule& rule = consecutive_max_[index];
    if (!rule_matches_fact_scope(project_, rule, fact)) continue;
    for (const QString& teacher : judged_teachers(*fact.card, rule)) {
      for (const QString& period : shape.periods) {
        std::map<int, Cell>& day =
            teacher_runs_[{static_cast<int>(index), teacher, fact.week_mode, period, shape.weekday}];
        for (const BellPeriod* slot : fact.occupied_slots) {
          if (const std::optional<int> order = active_slot_order_.order(slot->id)) shape.mark(day[*order]);
        }
      }
    }
  }
  // A teacher's day in a week holds her every-week lessons and that week's.
  for (std::size_t index = 0; index < teacher_weekly_gaps_.size(); ++index) {
    const TimetableRule& rule = teacher_weekly_gaps_[index];
    if (!rule_matches_fact_scope(project_, rule, fact)) continue;
    for (const QString& teacher : judged_teachers(*fact.card, rule)) {
      for (const QString& period : shape.periods) {
        for (const QString& week : shape.weeks) {
          std::map<int, Cell>& day = teacher_gap_weeks_[{static_cast<int>(index), teacher, week, period}][shape.weekday];
          for (const BellPeriod* slot : fact.occupied_slots) {
            if (const std::optional<int> order = active_slot_order_.order(slot->id)) shape.mark(day[*order]);
          }
        }
      }
    }
  }
  for (std::size_t index = 0; index < teacher_gaps_.size(); ++index) {
    const TimetableRule& rule = teacher_gaps_[index];
    if (!rule_matches_fact_scope(project_, rule, fact)) continue;
    for (const QString& teacher : judged_teachers(*fact.card, rule)) {
      for (const QString& period : shape.periods) {
        for (const QString& week : shape.weeks) {
          std::map<int, Cell>& day = teacher_gap_days_[{static_cast<int>(index), teacher, shape.weekday, week, period}];
          for (const BellPeriod* slot : fact.occupied_slots) {
            if (const std::optional<int> order = active_slot_order_.order(slot->id)) shape.mark(day[*order]);
          }
        }
      }
    }
  }
}

// The class's daily lessons by the slots they take, and the students' days' holes.
void GlobalRuleConstraints::add_class_days(const FactShape& shape) {
  const PlacementFact& fact = shape.fact;
  for (std::size_t index = 0; index < class_daily_max_.size(); ++index) {
    const TimetableRule& rule = class_daily_max_[index];
    if (!rule_matches_fact_scope(project_, rule, fact)) continue;
    for (const QString& class_id : judged_ids(fact_class_ids(project_, fact), rule.targets.classes)) {
      for (const QString& period : shape.periods) {
        for (const QString& week : shape.weeks) {
          std::map<QString, Cell>& day = class_loads_[{static_cast<int>(index), class_id, shape.weekday, week, period}];
          for (const BellPeriod* slot : fact.occupied_slots) shape.mark(day[slot->id]);
        }
      }
    }
  }
  if (class_gaps_.empty()) return;
  std::set<int> orders;
  for (const BellPeriod* slot : fact.occupied_slots) {
    if (const std::optional<int> order = slot_order_.order(slot->id)) orders.insert(*order);
  }
  if (orders.empty()) return;
  for (std::size_t index = 0; index < class_gaps_.size(); ++index) {
    const TimetableRule& rule = class_gaps_[index];
    if (!rule_matches_fact_scope(project_, rule, fact)) continue;
    for (const QString& partition : student_partitions(project_, fact, rule)) {
      for (const QString& period : shape.periods) {
        for (const QString& week : shape.weeks) {
          std::map<int, Cell>& day = class_days_[{static_cast<int>(index), partition, shape.weekday, week, period}];
          for (const int order : orders) shape.mark(day[order]);
        }
      }
    }
  }
}

// The lessons of a weekly distribution's cards by weekday, in each week and teaching period
// the rule judges, as the check buckets them.
void GlobalRuleConstraints::add_distribution_days(const FactShape& shape) {
  const PlacementFact& fact = shape.fact;
  for (std::size_t index = 0; index < distributions_.size(); ++index) {
    const Distribution& distribution = distributions_[index];
    if (!counts_for_distribution(project_, distribution.rule, distribution.structure_cards, fact)) continue;
    for (const QString& week : shape.weeks) {
      if (!distribution.weeks.contains(week)) continue;
      for (const QString& period : shape.periods) {
        DistributionWeek& days = distribution_weeks_[{static_cast<int>(index), week, period}];
        Load& day = days.days[shape.weekday];
        if (shape.variable) {
          day.terms[shape.literal] += 1;
          days.candidate_cards.insert(fact.card->id);
        } else {
          day.fixed += 1;
          days.fixed_cards.insert(fact.card->id);
        }
      }
    }
  }
}

// The starts of the lessons of a late-start limit's classes and groups, by weekday, as the
// check owns them: the rule's classes among the card's and its group's source classes, and its
// group when named.
void GlobalRuleConstraints::add_late_starts(const FactShape& shape) {
  const PlacementFact& fact = shape.fact;
  const std::optional<int> start = active_slot_order_.order(fact.slot->id);
  if (!start) return;
  for (std::size_t index = 0; index < late_starts_.size(); ++index) {
    const TimetableRule& rule = late_starts_[index].first;
    if (!rule_matches_fact_scope(project_, rule, fact)) continue;
    QStringList classes = fact.card->all_class_ids();
    const Group* group = fact.card->group_id ? project_.groups.find(*fact.card->group_id) : nullptr;
    if (group != nullptr) classes += group->source_class_ids;
    QStringList owners;
    for (const QString& id : classes) {
      if (rule.targets.classes.contains(id) && !owners.contains(id)) owners.push_back(id);
    }
    if (group != nullptr && rule.targets.groups.contains(group->id)) owners.push_back(group->id);
    const QStringList weeks = RuleConfig(rule.config).configured_weeks();
    for (const QString& owner : owners) {
      for (const QString& week : shape.weeks) {
        if (!weeks.contains(week)) continue;
        for (const QString& period : shape.periods) {
          shape.mark(late_start_weeks_[{static_cast<int>(index), owner, week, period}][shape.weekday][*start]);
        }
      }
    }
  }
}

// A day begins late when its first lesson starts after the rule's earliest lesson: it is late
// when any lesson stands on it and none starts by then. The late days of a week stay within the
// limit, or within the late days that the lessons that stay keep whatever the model chooses.
void GlobalRuleConstraints::limit_late_starts(Writer& writer) const {
  for (const auto& [key, week] : late_start_weeks_) {
    const auto& [rule_index, owner, week_name, period] = key;
    const auto& [rule, earliest] = late_starts_[static_cast<std::size_t>(rule_index)];
    const int maximum = limit_of(rule, u"max_days_per_week"_s);
    CpLinearExpr late_days;
    bool open = false;
    int kept_late = 0;
    for (const auto& [weekday, starts] : week) {
      bool fixed_any = false;
      bool fixed_early = false;
      std::set<int> all;
      std::set<int> early;
      for (const auto& [order, cell] : starts) {
        fixed_any = fixed_any || cell.fixed;
        fixed_early = fixed_early || (cell.fixed && order <= earliest);
        all.insert(cell.literals.begin(), cell.literals.end());
        if (order <= earliest) early.insert(cell.literals.begin(), cell.literals.end());
      }
      if (fixed_early || (!fixed_any && all.empty())) continue;
      if (early.empty() && fixed_any) {
        ++kept_late;  // nothing can start it in time
        continue;
      }
      // late ≥ taken − early, with taken 1 on a day the lessons that stay already teach.
      const Slot taken = fixed_any ? Slot{.constant = 1} : writer.any_of(all);
      const Slot in_time = writer.any_of(early);
      const CpBoolVar late = writer.fresh();
      CpLinearExpr bound = taken.expression();
      bound.add_scaled(in_time.expression(), -1);
      bound.add_term(late, -1);
      writer.limit(bound, 0);
      late_days.add_term(late, 1);
      open = true;
    }
    if (open) writer.limit(late_days, std::max(0, std::max(maximum, kept_late) - kept_late));
  }
}

// A candidate's stay at its site, for the trips of each of its teachers.
void GlobalRuleConstraints::add_stay(const FactShape& shape) {
  const LessonCard& card = *shape.fact.card;
  const std::optional<QString>& site = site_of(card);
  const std::optional<int> start = clock_minutes(shape.fact.start);
  const std::optional<int> end = clock_minutes(shape.fact.end);
  if (!site || !start || !end) return;
  for (const QString& teacher : card.all_teacher_ids()) {
    for (const QString& period : shape.periods) {
      for (const QString& week : shape.weeks) {
        stays_[{teacher, shape.weekday, week, period}][{*site, *start, *end}].insert(shape.literal);
      }
    }
  }
}

GlobalRuleConstraints::Added GlobalRuleConstraints::add_to(CpModel& model) const {
  Writer writer(model);
  limit_daily_maxima(writer);
  hold_daily_minima(writer);
  limit_weekly_days(writer);
  limit_class_holes(writer);
  limit_teacher_holes(writer);
  limit_teacher_weekly_holes(writer);
  limit_teacher_runs(writer);
  limit_class_loads(writer);
  forbid_short_trips(writer);
  spread_distributions(writer);
  limit_late_starts(writer);
  return writer.added();
}

void GlobalRuleConstraints::limit_daily_maxima(Writer& writer) const {
  for (const auto& [key, load] : daily_loads_) {
    if (load.terms.empty()) continue;
    const int maximum = limit_of(daily_max_[static_cast<std::size_t>(std::get<0>(key))], u"max_lessons_per_day"_s);
    CpLinearExpr expression;
    for (const auto& [literal, units] : load.terms) expression.add_term(CpBoolVar(literal), units);
    // A day already over its limit through the placements that stay may not get worse.
    writer.limit(expression, std::max<std::int64_t>(0, maximum - load.fixed));
  }
}

// A day on which the teacher teaches at all holds the minimum. A day on which placements
// that stay already teach is taught whatever the model chooses: the candidates make up
// what those placements leave short, unless even all of them together could not, when the
// day was short before the model and is left to the check.
void GlobalRuleConstraints::hold_daily_minima(Writer& writer) const {
  for (const auto& [key, load] : daily_minimum_loads_) {
    if (load.terms.empty()) continue;
    const int minimum = limit_of(daily_min_[static_cast<std::size_t>(std::get<0>(key))], u"min_lessons_per_day"_s);
    if (minimum <= 1 || load.fixed >= minimum) continue;
    if (load.fixed > 0) {
      std::int64_t reachable = load.fixed;
      CpLinearExpr missing;  // fixed − minimum + lessons ≥ 0
      for (const auto& [literal, units] : load.terms) {
        reachable += units;
        missing.add_term(CpBoolVar(literal), -units);
      }
      if (reachable >= minimum) writer.limit(missing, load.fixed - minimum);
      continue;
    }
    std::set<int> literals;
    CpLinearExpr shortfall;  // minimum × taught − lessons ≤ 0
    for (const auto& [literal, units] : load.terms) {
      literals.insert(literal);
      shortfall.add_term(CpBoolVar(literal), -units);
    }
    const Slot taught = writer.any_of(literals);
    shortfall.add_term(*taught.literal, minimum);
    writer.limit(shortfall, 0);
  }
}

void GlobalRuleConstraints::limit_weekly_days(Writer& writer) const {
  for (const auto& [key, days] : weeks_) {
    writer.limit_taken_cells(days,
                             limit_of(weekly_days_[static_cast<std::size_t>(std::get<0>(key))], u"max_days_per_week"_s));
  }
}

// The holes of one day that no candidate can fill: between the lessons that stay, where no
// candidate can go. The day keeps them whatever the model chooses.
int GlobalRuleConstraints::fixed_holes(const std::map<int, Cell>& day) {
  const int low = day.begin()->first;
  const int high = day.rbegin()->first;
  int fixed_low = high + 1;
  int fixed_high = low - 1;
  for (const auto& [order, cell] : day) {
    if (!cell.fixed) continue;
    fixed_low = std::min(fixed_low, order);
    fixed_high = std::max(fixed_high, order);
  }
  int holes = 0;
  for (int order = fixed_low + 1; order < fixed_high; ++order) {
    const auto found = day.find(order);
    if (found == day.end()) ++holes;
  }
  return holes;
}

// A gap is an empty slot between two taken ones, over the orders each check numbers the day
// by. With `forbidden` the day may have none and each possible hole is ruled out at once; else
// each hole the model may open is counted by a literal of its own, added to `holes`.
void GlobalRuleConstraints::count_holes(Writer& writer, const std::map<int, Cell>& day, bool forbidden,
                                        CpLinearExpr& holes, bool& any_hole) {
  const int low = day.begin()->first;
  const int high = day.rbegin()->first;
  const auto size = static_cast<std::size_t>(high - low + 1);
  std::vector<Slot> day_slots(size);
  for (const auto& [order, cell] : day) {
    day_slots[static_cast<std::size_t>(order - low)] = cell.fixed ? Slot{.constant = 1} : writer.any_of(cell.literals);
  }
  std::vector<Slot> before(size);
  std::vector<Slot> after(size);
  for (std::size_t index = 0; index < size; ++index) {
    before[index] = index == 0 ? day_slots[index] : writer.at_least_either(before[index - 1], day_slots[index]);
  }
  for (std::size_t index = size; index-- > 0;) {
    after[index] = index + 1 == size ? day_slots[index] : writer.at_least_either(after[index + 1], day_slots[index]);
  }
  // A hole at a slot: something before it, something after it, nothing in it.
  for (std::size_t index = 1; index + 1 < size; ++index) {
    const Slot& earlier = before[index - 1];
    const Slot& later = after[index + 1];
    const Slot& slot = day_slots[index];
    if ((!earlier.literal && earlier.constant == 0) || (!later.literal && later.constant == 0) ||
        (!slot.literal && slot.constant == 1)) {
      continue;
    }
    CpLinearExpr hole = earlier.expression();
    hole.add_scaled(later.expression(), 1);
    hole.add_scaled(slot.expression(), -1);
    if (forbidden) {
      writer.limit(hole, 1);  // before + after − slot ≤ 1
      continue;
    }
    const CpBoolVar counted = writer.fresh();
    hole.add_term(counted, -1);
    writer.limit(hole, 1);  // before + after − slot − counted ≤ 1
    holes.add_term(counted, 1);
    any_hole = true;
  }
}

bool GlobalRuleConstraints::has_candidates(const std::map<int, Cell>& day) {
  return std::any_of(day.begin(), day.end(), [](const auto& entry) { return !entry.second.literals.empty(); });
}

// The students' days of a class and the teachers' days hold their daily gap limits alike; a
// day whose lessons that stay already leave more holes may keep those, and open no more.
template <typename Key>
void GlobalRuleConstraints::limit_holes(Writer& writer, const std::map<Key, std::map<int, Cell>>& days,
                                        const std::vector<TimetableRule>& rules) const {
  for (const auto& [key, day] : days) {
    if (!has_candidates(day)) continue;
    const int maximum = limit_of(rules[static_cast<std::size_t>(std::get<0>(key))], u"max_gaps_per_day"_s);
    const int allowed = std::max(maximum, fixed_holes(day));
    CpLinearExpr holes;
    bool any_hole = false;
    count_holes(writer, day, allowed == 0, holes, any_hole);
    if (any_hole) writer.limit(holes, allowed);
  }
}

// A teacher's week holds her weekly gap limit over the holes of all her days, as the check
// counts them.
void GlobalRuleConstraints::limit_teacher_weekly_holes(Writer& writer) const {
  for (const auto& [key, week] : teacher_gap_weeks_) {
    if (std::none_of(week.begin(), week.end(), [](const auto& entry) { return has_candidates(entry.second); })) {
      continue;
    }
    const int maximum =
        limit_of(teacher_weekly_gaps_[static_cast<std::size_t>(std::get<0>(key))], u"max_gaps_per_week"_s);
    int fixed = 0;
    for (const auto& [weekday, day] : week) fixed += fixed_holes(day);
    const int allowed = std::max(maximum, fixed);
    CpLinearExpr holes;
    bool any_hole = false;
    for (const auto& [weekday, day] : week) {
      if (has_candidates(day)) count_holes(writer, day, allowed == 0, holes, any_hole);
    }
    // The days without candidates keep their holes, which count against the week's limit.
    int kept = 0;
    for (const auto& [weekday, day] : week) {
      if (!has_candidates(day)) kept += fixed_holes(day);
    }
    if (any_hole) writer.limit(holes, std::max(0, allowed - kept));
  }
}

void GlobalRuleConstraints::limit_class_holes(Writer& writer) const { limit_holes(writer, class_days_, class_gaps_); }

void GlobalRuleConstraints::limit_teacher_holes(Writer& writer) const {
  limit_holes(writer, teacher_gap_days_, teacher_gaps_);
}

// A run longer than the maximum holds every window of one slot more than the maximum.
void GlobalRuleConstraints::limit_teacher_runs(Writer& writer) const {
  for (const auto& [key, day] : teacher_runs_) {
    const int maximum =
        limit_of(consecutive_max_[static_cast<std::size_t>(std::get<0>(key))], u"max_consecutive_lessons"_s);
    std::map<int, Slot> orders;
    for (const auto& [order, cell] : day) {
      orders[order] = cell.fixed ? Slot{.constant = 1} : writer.any_of(cell.literals);
    }
    for (const auto& entry : orders) {
      const int first = entry.first;
      CpLinearExpr window;
      std::int64_t fixed = 0;
      bool open = false;
      bool whole = true;
      for (int order = first; order <= first + maximum && whole; ++order) {
        const auto found = orders.find(order);
        whole = found != orders.end();
        if (!whole) break;
        if (found->second.literal) {
          window.add_term(*found->second.literal, 1);
          open = true;
        } else {
          fixed += found->second.constant;
        }
      }
      if (whole && open) writer.limit(window, std::max<std::int64_t>(0, maximum - fixed));
    }
  }
}

// The check counts a class's lessons by the slots they take, so parallel groups count once.
void GlobalRuleConstraints::limit_class_loads(Writer& writer) const {
  for (const auto& [key, day] : class_loads_) {
    writer.limit_taken_cells(
        day, limit_of(class_daily_max_[static_cast<std::size_t>(std::get<0>(key))], u"max_lessons_per_day"_s));
  }
}

void GlobalRuleConstraints::forbid_short_trips(Writer& writer) const {
  for (const auto& [key, stays] : stays_) {
    for (auto first = stays.begin(); first != stays.end(); ++first) {
      for (auto second = stays.begin(); second != stays.end(); ++second) {
        const auto& [from_site, from_start, from_end] = first->first;
        const auto& [to_site, to_start, to_end] = second->first;
        // Overlapping lessons of one teacher exclude each other through the teacher's tokens.
        if (from_site == to_site || from_end > to_start) continue;
        const TravelLookup trip = travel_times_.resolve(from_site, to_site);
        const bool enough = trip.status == TravelLookupStatus::Resolved && trip.travel_minutes &&
                            to_start - from_end >= *trip.travel_minutes;
        if (enough) continue;
        CpLinearExpr both = sum_of(first->second);
        for (const int literal : second->second) both.add_term(CpBoolVar(literal), 1);
        writer.limit(both, 1);
      }
    }
  }
}

// The weekly distributions as the check judges them. Days apart: two taken days closer than the
// gap do not both hold the rule's lessons. At most so many a day: the candidates fill what the
// lessons that stay leave. Distinct days: the days taken, with one more for each of the rule's
// cards left unplaced (the check's allowance for a plan still being built), reach the minimum;
// where even every card on a day of its own could not, the week was short before the model and
// is left to the check.
void GlobalRuleConstraints::spread_distributions(Writer& writer) const {
  for (const auto& [key, week] : distribution_weeks_) {
    const auto& [index, week_name, period] = key;
    const Distribution& distribution = distributions_[static_cast<std::size_t>(index)];
    if (week.candidate_cards.isEmpty()) continue;
    std::map<int, Slot> taken;
    for (const auto& [weekday, day] : week.days) {
      if (day.fixed > 0) {
        taken[weekday] = {.constant = 1};
        continue;
      }
      std::set<int> literals;
      for (const auto& [literal, count] : day.terms) literals.insert(literal);
      taken[weekday] = writer.any_of(literals);
    }
    if (distribution.metric == u"daily_occurrence_max") {
      for (const auto& [weekday, day] : week.days) {
        if (day.terms.empty()) continue;
        CpLinearExpr lessons;
        for (const auto& [literal, count] : day.terms) lessons.add_term(CpBoolVar(literal), count);
        writer.limit(lessons, std::max<std::int64_t>(0, distribution.value - day.fixed));
      }
    } else if (distribution.metric == u"min_day_gap") {
      for (auto first = taken.begin(); first != taken.end(); ++first) {
        for (auto second = std::next(first); second != taken.end(); ++second) {
          if (second->first - first->first - 1 >= distribution.value) continue;
          if (!first->second.literal && !second->second.literal) continue;  // both stay: the check's
          CpLinearExpr both = first->second.expression();
          both.add_scaled(second->second.expression(), 1);
          writer.limit(both, 1);
        }
      }
    } else if (distribution.metric == u"min_distinct_days") {
      std::int64_t fixed_days = 0;
      CpLinearExpr placed_minus_days;  // candidates placed − days they take
      for (const auto& [weekday, slot] : taken) {
        if (!slot.literal) {
          fixed_days += slot.constant;
        } else {
          placed_minus_days.add_term(*slot.literal, -1);
        }
      }
      for (const auto& [weekday, day] : week.days) {
        for (const auto& [literal, count] : day.terms) placed_minus_days.add_term(CpBoolVar(literal), count);
      }
      std::int64_t left_out = 0;  // the rule's cards neither staying nor among the candidates
      for (const LessonCard* card : distribution.cards) {
        if (week.fixed_cards.contains(card->id) || week.candidate_cards.contains(card->id)) continue;
        left_out += lessons_in_distribution_bucket(*card, week_name, period);
      }
      const auto candidates = static_cast<std::int64_t>(week.candidate_cards.size());
      const std::int64_t slack = fixed_days + left_out + candidates - distribution.value;
      if (slack < 0 || slack >= candidates) continue;
      writer.limit(placed_minus_days, slack);
    }
  }
}

}  // namespace zorvek
