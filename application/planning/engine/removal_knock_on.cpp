/*
 * Tallies the workspace's placements by teacher day and by class day, then prices the removal of a
 * card from those tallies. The constructor fills the maps; cost() looks the card up, holds its
 * teachers' remaining units against minimum_of() and asks holes_opened(), which judges class by
 * class through opens_hole(). Nothing is updated after construction, so once the placements change
 * a new object is needed. Pointers to the workspace's facts are kept, so the workspace has to
 * outlive it.
 */
#include "application/planning/engine/removal_knock_on.h"

#include "application/checks/rule_config.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

// Slots without an order are left out, so the result may be empty; opens_hole() then answers no.
std::vector<int> orders_of(const PlacementFact& fact, const LessonSlotOrder& slot_order) {
  std::vector<int> orders;
  for (const BellPeriod* slot : fact.occupied_slots) {
    if (const std::optional<int> order = slot_order.order(slot->id)) orders.push_back(*order);
  }
  return orders;
}

}  // namespace

RemovalKnockOn::RemovalKnockOn(const PlanningWorkspace& workspace)
    : workspace_(workspace), slot_order_(workspace.project(), false) {
  for (const TimetableRule& rule : workspace.active_rules()) {
    if (rule.rule_type != u"teacher_daily_min" || rule.requirement_level != u"mandatory") continue;
    const int minimum = RuleConfig(rule.config).integer(u"min_lessons_per_day");
    if (rule.targets.teachers.isEmpty()) {
      minimum_for_all_ = std::max(minimum_for_all_, minimum);
      continue;
    }
    for (const QString& teacher : rule.targets.teachers) {
      minimum_by_teacher_[teacher] = std::max(minimum_by_teacher_.value(teacher), minimum);
    }
  }
  for (const PlacementFact& fact : workspace.placement_facts()) {
    // cost() and holes_opened() dereference both, so a fact lacking either must not enter
    // fact_by_card_.
    if (!fact.card || !fact.weekday) continue;
    fact_by_card_.insert(fact.placement.lesson_card_id, &fact);
    for (const QString& teacher : fact.card->all_teacher_ids()) {
      units_by_teacher_day_[{teacher, *fact.weekday}] += fact.card->duration_units;
      cards_by_teacher_day_[{teacher, *fact.weekday}].push_back(fact.placement.lesson_card_id);
    }
    const std::vector<int> orders = orders_of(fact, slot_order_);
    for (const QString& class_id : fact_class_ids(workspace.project(), fact)) {
      std::map<int, int>& cover = cover_by_class_day_[{class_id, *fact.weekday}];
      for (const int order : orders) ++cover[order];
    }
  }
}

int RemovalKnockOn::minimum_of(const QString& teacher_id) const {
  return std::max(minimum_for_all_, minimum_by_teacher_.value(teacher_id));
}

bool RemovalKnockOn::opens_hole(const QString& class_id, int weekday, const std::vector<int>& orders) const {
  const auto day = cover_by_class_day_.find({class_id, weekday});
  if (day == cover_by_class_day_.end() || orders.empty()) return false;
  const auto [lowest, highest] = std::minmax_element(orders.begin(), orders.end());
  bool freed = false;
  for (const int order : orders) {
    const auto cover = day->second.find(order);
    // A lesson number is freed when this card alone covers it: with cover {1:1, 2:1, 3:1} taking
    // out number 2 opens a hole, while with {1:1, 2:2, 3:1} another card stays there.
    freed = freed || (cover != day->second.end() && cover->second == 1);
  }
  const bool before = day->second.begin()->first < *lowest;
  const bool after = day->second.rbegin()->first > *highest;
  return freed && before && after;
}

int RemovalKnockOn::holes_opened(const PlacementFact& fact, const QString& judged_class_id) const {
  const std::vector<int> orders = orders_of(fact, slot_order_);
  int holes = 0;
  for (const QString& class_id : fact_class_ids(workspace_.project(), fact)) {
    if (class_id != judged_class_id && opens_hole(class_id, *fact.weekday, orders)) ++holes;
  }
  return holes;
}

int RemovalKnockOn::cost(const QString& card_id, const QString& judged_class_id) const {
  const PlacementFact* fact = fact_by_card_.value(card_id);
  if (!fact) return 1;
  int total = 1;
  QSet<QString> dragged;
  for (const QString& teacher : fact->card->all_teacher_ids()) {
    const int minimum = minimum_of(teacher);
    const int units = units_by_teacher_day_.value({teacher, *fact->weekday});
    const int left = units - fact->card->duration_units;
    // With a minimum of 4, a one-unit card on a day of 4 leaves 3, which is added; a day of 5
    // keeps 4 and a day of 3 was short already, so neither adds anything.
    if (units < minimum || left >= minimum || left <= 0) continue;
    total += left;
    // These ids were tallied in the same pass that filled fact_by_card_, so the lookup of a
    // dragged card below finds its fact.
    for (const QString& other : cards_by_teacher_day_.value({teacher, *fact->weekday})) {
      if (other != card_id) dragged.insert(other);
    }
  }
  // The lessons a teacher's emptied day drags after it open holes of their own; a lesson two
  // such teachers share is counted once.
  for (const QString& other : dragged) total += holes_opened(*fact_by_card_.value(other), {});
  return total + holes_opened(*fact, judged_class_id);
}

}  // namespace zorvek
