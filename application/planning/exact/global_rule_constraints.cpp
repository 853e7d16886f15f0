#include "application/planning/exact/global_rule_constraints.h"

#include "application/checks/clock_minutes.h"
#include "application/checks/rule_scope.h"

#include <QSet>

#include <algorithm>
#include <limits>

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

  // The disjunction of the literals, exact: at least each of them and at most their sum.
  Slot any_of(const std::set<int>& literals) {
    if (literals.empty()) return {};
    if (literals.size() == 1) return {.literal = CpBoolVar(*literals.begin())};
    const CpBoolVar any = fresh();
    CpLinearExpr at_most(any);
    for (const int literal : literals) {
      at_least(any, Slot{.literal = CpBoolVar(literal)});
      at_most.add_term(CpBoolVar(literal), -1);
    }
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
    at_least(either, first);
    at_least(either, second);
    return {.literal = either};
  }

  void at_least(CpBoolVar bound, const Slot& slot) {
    CpLinearExpr difference = slot.expression();
    difference.add_term(bound, -1);
    limit(difference, 0);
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
            !teacher_gaps_.empty();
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
  limit_teacher_runs(writer);
  limit_class_loads(writer);
  forbid_short_trips(writer);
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

// The students' days of a class and the teachers' days hold their gap limits alike: a gap is
// an empty slot between two taken ones, over the orders each check numbers the day by.
template <typename Key>
void GlobalRuleConstraints::limit_holes(Writer& writer, const std::map<Key, std::map<int, Cell>>& days,
                                        const std::vector<TimetableRule>& rules) const {
  for (const auto& [key, day] : days) {
    if (std::none_of(day.begin(), day.end(), [](const auto& entry) { return !entry.second.literals.empty(); })) continue;
    const int maximum = limit_of(rules[static_cast<std::size_t>(std::get<0>(key))], u"max_gaps_per_day"_s);
    const int low = day.begin()->first;
    const int high = day.rbegin()->first;
    const auto size = static_cast<std::size_t>(high - low + 1);
    std::vector<Slot> day_slots(size);
    // The holes between the lessons that stay that no candidate can fill: the day keeps them
    // whatever the model chooses. A hole that a candidate can fill counts as any other.
    int fixed_low = high + 1;
    int fixed_high = low - 1;
    for (const auto& [order, cell] : day) {
      Slot& slot = day_slots[static_cast<std::size_t>(order - low)];
      if (cell.fixed) {
        slot = {.constant = 1};
        fixed_low = std::min(fixed_low, order);
        fixed_high = std::max(fixed_high, order);
      } else {
        slot = writer.any_of(cell.literals);
      }
    }
    int fixed_gaps = 0;
    for (int order = fixed_low + 1; order < fixed_high; ++order) {
      const Slot& slot = day_slots[static_cast<std::size_t>(order - low)];
      if (!slot.literal && slot.constant == 0) ++fixed_gaps;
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
    CpLinearExpr holes;
    bool any_hole = false;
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
      if (std::max(maximum, fixed_gaps) == 0) {
        writer.limit(hole, 1);  // before + after − slot ≤ 1
        continue;
      }
      const CpBoolVar counted = writer.fresh();
      hole.add_term(counted, -1);
      writer.limit(hole, 1);  // before + after − slot − counted ≤ 1
      holes.add_term(counted, 1);
      any_hole = true;
    }
    if (any_hole) writer.limit(holes, std::max(maximum, fixed_gaps));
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

}  // namespace zorvek
