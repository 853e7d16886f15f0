/*
 * Plans a new order for overlapping placements and writes placement snapshots over the live
 * project. plan_stack_order only computes the lists before and after, while the two apply
 * functions do the writing. Both key their lists by card, refuse to go on when the live placements
 * differ from the expected ones, and then publish a changed copy of the project with a list of
 * differences. Passing the two lists the other way round turns an applied change back.
 */
#include "application/editing/placement_snapshots.h"

#include "application/checks/timetable_read_service.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>
#include <map>
#include <set>

namespace zorvek::placement_snapshots {
namespace {

using namespace Qt::StringLiterals;

// A snapshot read as a map by card id, in ascending card id order; the last placement of a
// card counts.
std::map<QString, Placement, decltype(&code_point_less)> by_card(const std::vector<Placement>& placements) {
  // The comparator is a function pointer, so it must be passed in; a default-constructed map would
  // call a null one.
  std::map<QString, Placement, decltype(&code_point_less)> keyed(&code_point_less);
  for (const Placement& placement : placements) keyed.insert_or_assign(placement.lesson_card_id, placement);
  return keyed;
}

bool same_as_live(const std::map<QString, Placement, decltype(&code_point_less)>& keyed,
                  const OrderedMap<QString, Placement>& live) {
  // With equal sizes and unique keys, finding each snapshot entry in the live set proves that
  // neither side has extra cards.
  if (keyed.size() != live.size()) return false;
  return std::all_of(keyed.begin(), keyed.end(), [&](const auto& entry) {
    const Placement* placement = live.find(entry.first);
    return placement != nullptr && *placement == entry.second;
  });
}

}  // namespace

StackOrderPlan plan_stack_order(const ProjectAggregate& live, const QString& lesson_id, int new_order) {
  const Placement* placement = live.placements.find(lesson_id);
  if (placement == nullptr) throw ValidationError(u"Csak elhelyezett órakártya sorrendje módosítható."_s);
  std::vector<Placement> stack;
  // The stack holds the placements on the same day and bell period whose teaching periods overlap
  // with this one. The card itself is let in by its id, so the search for it below does not depend
  // on the overlap test.
  for (const auto& entry : live.placements) {
    const Placement& other = entry.second;
    if (other.teaching_day_id == placement->teaching_day_id && other.bell_period_id == placement->bell_period_id &&
        (entry.first == lesson_id || placement_periods_overlap(other, *placement))) {
      stack.push_back(other);
    }
  }
  // Equal stack_order values are settled by id, so the positions do not depend on the storage
  // order.
  std::sort(stack.begin(), stack.end(), [](const Placement& a, const Placement& b) {
    if (a.stack_order != b.stack_order) return a.stack_order < b.stack_order;
    return code_point_less(a.id, b.id);
  });
  const auto current = std::find_if(stack.begin(), stack.end(),
                                    [&](const Placement& p) { return p.lesson_card_id == lesson_id; });
  const int position = static_cast<int>(current - stack.begin());
  // In a stack of three, 9 becomes 2 and -1 becomes 0. The stack holds at least the card itself,
  // so the upper bound is never below 0.
  const int target = std::clamp(new_order, 0, static_cast<int>(stack.size()) - 1);
  StackOrderPlan plan{.lesson_card_id = lesson_id, .before = stack, .after = stack};
  // Before and after are then equal, and the stored order values are not renumbered.
  if (target == position) return plan;
  const Placement moved = *current;
  // The target counts in the finished list. Moving A to 2 in A, B, C leaves B, C after the erase
  // and B, C, A after the insert.
  plan.after.erase(plan.after.begin() + position);
  plan.after.insert(plan.after.begin() + target, moved);
  const QString now = utc_now();
  for (std::size_t index = 0; index < plan.after.size(); ++index) {
    plan.after[index].stack_order = static_cast<int>(index);
    plan.after[index].updated_at = now;
  }
  return plan;
}

void apply_stack_order(ProjectWriter& owner, const std::vector<Placement>& expected, const std::vector<Placement>& desired) {
  const auto old_side = by_card(expected);
  const auto new_side = by_card(desired);
  // Both maps are sorted by the same rule, so walking them in step compares the key sets. A
  // reorder may neither add nor drop a card.
  const bool same_keys =
      old_side.size() == new_side.size() &&
      std::equal(old_side.begin(), old_side.end(), new_side.begin(),
                 [](const auto& a, const auto& b) { return a.first == b.first; });
  if (old_side.empty() || !same_keys) throw ValidationError(u"Érvénytelen órakártya-sorrend pillanatkép."_s);
  // Only the cards of this stack are compared, so changes elsewhere in the timetable do not block
  // it. All are checked before the candidate is built.
  for (const auto& [card_id, placement] : old_side) {
    const Placement* live = owner.project().placements.find(card_id);
    if (live == nullptr || !(*live == placement)) {
      throw ValidationError(u"A cella órakártyáinak sorrendje közben megváltozott."_s);
    }
  }
  ProjectAggregate candidate = owner.project();
  std::vector<PlacementDiff> changes;
  for (const auto& [card_id, placement] : new_side) {
    candidate.placements.insert_or_assign(card_id, placement);
    changes.push_back({.lesson_card_id = card_id, .old_placement = old_side.at(card_id), .new_placement = placement});
  }
  owner.publish_placement_candidate(std::move(candidate), changes);
}

bool apply_placement_set(ProjectWriter& owner, const std::vector<Placement>& expected,
                         const std::vector<Placement>& desired) {
  const OrderedMap<QString, Placement>& live = owner.project().placements;
  // Here the whole live set must match. This test comes first, so an outdated expected set is
  // refused even if the desired one is already live.
  if (!same_as_live(by_card(expected), live)) {
    throw ValidationError(u"Az órarend az előnézet készítése óta megváltozott. Készíts új automatikus tervet."_s);
  }
  const auto wanted = by_card(desired);
  if (same_as_live(wanted, live)) return false;
  // The union of both sides, so that cards losing their placement are reported as well as cards
  // gaining one.
  std::set<QString, decltype(&code_point_less)> card_ids(&code_point_less);
  for (const auto& entry : live) card_ids.insert(entry.first);
  for (const auto& entry : wanted) card_ids.insert(entry.first);
  std::vector<PlacementDiff> changes;
  for (const QString& card_id : card_ids) {
    const Placement* current = live.find(card_id);
    const auto next = wanted.find(card_id);
    // No old placement means the card is newly placed, no new one means it leaves the timetable. A
    // card in both sets gets an entry even when its placement stays the same.
    changes.push_back({.lesson_card_id = card_id,
                       .old_placement = current ? std::optional<Placement>(*current) : std::nullopt,
                       .new_placement = next != wanted.end() ? std::optional<Placement>(next->second) : std::nullopt});
  }
  ProjectAggregate candidate = owner.project();
  candidate.placements.clear();
  for (const auto& [card_id, placement] : wanted) candidate.placements.insert_or_assign(card_id, placement);
  owner.publish_placement_candidate(std::move(candidate), changes);
  return true;
}

}  // namespace zorvek::placement_snapshots
