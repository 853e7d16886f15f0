/*
 * Predicts which further cards the mandatory limits on late-beginning days would take off the grid
 * once a given set of cards leaves. The constructor reads the workspace's placement facts once and
 * indexes them by limit, entity and weekday, with a second index from each card to its days. A
 * query subtracts the leaving cards from those indexes and changes nothing. The indexes are not
 * refreshed, so an instance answers for the placements it was built on.
 */
#include "application/planning/engine/late_start_knock_on.h"

#include "application/checks/rule_config.h"
#include "domain/sorted_texts.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace zorvek {

bool has_mandatory_late_start_limit(const QList<TimetableRule>& rules) {
  return std::any_of(rules.begin(), rules.end(), [](const TimetableRule& rule) {
    return rule.rule_type == u"late_start_days_max" && rule.requirement_level == u"mandatory";
  });
}

LateStartKnockOn::LateStartKnockOn(const PlanningWorkspace& workspace)
    : workspace_(workspace), slot_order_(workspace.project(), true) {
  const ProjectAggregate& project = workspace.project();
  std::vector<const TimetableRule*> rules;
  for (const TimetableRule& rule : workspace.active_rules()) {
    if (rule.rule_type != u"late_start_days_max" || rule.requirement_level != u"mandatory") continue;
    const RuleConfig config(rule.config);
    const BellPeriod* earliest = project.bell_periods.find(config.text(u"earliest_period_id"));
    if (earliest == nullptr || !earliest->active || earliest->slot_type != u"lesson") continue;
    const std::optional<int> order = slot_order_.order(earliest->id);
    if (!order) continue;
    limits_.push_back({.earliest = *order, .most_late_days = config.integer(u"max_days_per_week")});
    // Kept in step with limits_: the same index picks the rule here and the limit in each DayKey.
    rules.push_back(&rule);
  }
  if (limits_.empty()) return;
  for (const PlacementFact& fact : workspace.placement_facts()) {
    if (!fact.has_card_day_and_slot() || !fact.weekday) continue;
    const std::optional<int> start = slot_order_.order(fact.slot->id);
    if (!start) continue;
    for (std::size_t limit = 0; limit < rules.size(); ++limit) {
      for (const QString& entity : entities_of(*rules[limit], fact)) {
        const DayKey key{limit, entity, *fact.weekday};
        Day& day = days_[key];
        // Counted rather than flagged, since several cards may start at the same order and the
        // start stays taken until the last of them leaves.
        ++day.starts[*start];
        day.card_ids.push_back(fact.placement.lesson_card_id);
        days_of_card_[fact.placement.lesson_card_id].push_back({key, *start});
      }
    }
  }
}

// The rule's targets among the fact's classes: its own classes, its group's source
// classes, and its group, as the check buckets a late start.
QStringList LateStartKnockOn::entities_of(const TimetableRule& rule, const PlacementFact& fact) const {
  QStringList ids;
  QStringList classes = fact.card->all_class_ids();
  if (fact.card->group_id) {
    if (const Group* group = workspace_.project().groups.find(*fact.card->group_id)) classes += group->source_class_ids;
  }
  for (const QString& class_id : classes) {
    if (rule.targets.classes.contains(class_id)) ids << class_id;
  }
  if (fact.card->group_id && rule.targets.groups.contains(*fact.card->group_id)) ids << *fact.card->group_id;
  // A class can be both the card's own and a source of its group; without the merge the card would
  // count twice in that day.
  return sorted_distinct_non_empty(ids);
}

QStringList LateStartKnockOn::taken_back(const QStringList& removed) const {
  if (limits_.empty()) return {};
  // A repeated id would otherwise subtract its starts twice and make a day look emptier than it
  // is.
  const QStringList leaving_ids = sorted_distinct(removed);
  const QSet<QString> leaving_set(leaving_ids.begin(), leaving_ids.end());
  // What leaves each day: the lessons by the order they start at.
  std::map<DayKey, std::map<int, int>> leaving;
  for (const QString& id : leaving_ids) {
    for (const auto& [key, start] : days_of_card_.value(id)) ++leaving[key][start];
  }
  const auto left_of = [&](const Day& day) {
    QStringList left;
    for (const QString& id : day.card_ids) {
      if (!leaving_set.contains(id)) left.push_back(id);
    }
    return left;
  };
  QStringList taken;
  for (const auto& [key, gone] : leaving) {
    const Day& day = days_.at(key);
    const auto& [limit_index, entity, weekday] = key;
    const Limit& limit = limits_[limit_index];
    if (day.starts.begin()->first > limit.earliest) continue;  // late already: counted as it stands
    std::optional<int> first_left;
    for (const auto& [start, count] : day.starts) {
      const auto went = gone.find(start);
      // With earliest 1 and starts {1: 2, 3: 1}, removing one card at 1 leaves 2 > 1, so the day
      // still begins at 1; removing both makes 3 the first start left, which is late.
      if (count > (went == gone.end() ? 0 : went->second)) {
        first_left = start;
        break;
      }
    }
    if (!first_left || *first_left <= limit.earliest) continue;  // emptied, or still begins on time
    // The week's other late days: once they are too many, the check takes back the lightest
    // late day, this one where none is lighter.
    int late_days = 1;
    QStringList lightest = left_of(day);
    // Keys sort by limit, entity, then weekday, so the smallest weekday value finds the first day
    // of this entity's week and the loop ends at the next entity or limit.
    for (auto other = days_.lower_bound({limit_index, entity, std::numeric_limits<int>::min()});
         other != days_.end() && std::get<0>(other->first) == limit_index && std::get<1>(other->first) == entity;
         ++other) {
      if (std::get<2>(other->first) == weekday || other->second.starts.begin()->first <= limit.earliest) continue;
      ++late_days;
      const QStringList left = left_of(other->second);
      if (left.size() < lightest.size()) lightest = left;
    }
    // With at most 1 late day and one other already late, 2 > 1: if this day keeps 4 cards and the
    // other 2, those 2 are taken.
    if (late_days > limit.most_late_days) taken += lightest;
  }
  // The same card can be taken under several limits or entities, and is returned once.
  return sorted_distinct(taken);
}

}  // namespace zorvek
