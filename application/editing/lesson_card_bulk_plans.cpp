/*
 * Plans edits of many lesson cards at once and publishes them in one step. A planner resolves and
 * checks the card ids, freezes the current cards and placements, edits the copies and validates
 * them inside a copy of the project. Applying compares the frozen state with the live project, so
 * a plan made before some other change is refused instead of overwriting it. The vectors of a plan
 * run in parallel: the same index means the same card in before, after and expected_placements.
 */
#include "application/editing/lesson_card_bulk_plans.h"

#include "application/checks/compound_planning_graph.h"
#include "application/editing/lesson_card_plan_checks.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>
#include <map>
#include <set>

namespace zorvek::lesson_card_bulk {
namespace {

using namespace Qt::StringLiterals;
using lesson_card_plans::check_chosen_room;
using lesson_card_plans::placement_copy;

// The set serves to remove repeats; its own order is that of QString comparison, so the ids are
// sorted again into the order shared with the other planners.
QStringList sorted_ids(const std::set<QString>& ids) { return sorted_distinct(QStringList(ids.begin(), ids.end())); }

// Every card of the linked units that hold one of the cards, added to them.
std::set<QString> with_linked_units(const ProjectAggregate& project, std::set<QString> ids) {
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project);
  for (const CompoundPlanningComponent& component : graph.components) {
    // The set grows while the loop runs, and one pass is enough as long as no card belongs to two
    // components.
    const bool touched = std::any_of(component.card_ids.begin(), component.card_ids.end(),
                                     [&](const QString& id) { return ids.contains(id); });
    if (touched) ids.insert(component.card_ids.begin(), component.card_ids.end());
  }
  return ids;
}

// The cards and placements of a bulk plan as they are now.
BulkLessonCardEditPlan bulk_plan_base(const ProjectAggregate& live, const QStringList& ids) {
  BulkLessonCardEditPlan plan;
  // The ids must exist in the project, so callers check them first. An entry is added to
  // expected_placements for unplaced cards too, which keeps the indexes aligned.
  for (const QString& id : ids) {
    plan.before.push_back(live.lesson_cards.at(id));
    plan.expected_placements.push_back(placement_copy(live, id));
  }
  plan.after = plan.before;
  return plan;
}

// Validates the project copy with the plan's edited cards.
void validate_bulk_after(const ProjectAggregate& live, const BulkLessonCardEditPlan& plan) {
  // The copy is discarded afterwards; what counts is whether validation accepts it. All edited
  // cards go in before the check, so cards that depend on each other are judged together.
  ProjectAggregate candidate = live;
  for (const LessonCard& card : plan.after) candidate.lesson_cards.insert_or_assign(card.id, card);
  candidate.validate();
}

}  // namespace

BulkLessonCardEditPlan plan_bulk_edit(const ProjectAggregate& live, const QStringList& lesson_ids,
                                      const BulkLessonCardChanges& changes) {
  std::set<QString> requested(lesson_ids.begin(), lesson_ids.end());
  // Widening comes before the id checks, and an unknown id remains in the set to be refused below.
  // The other changes in the same request then apply to the added cards as well.
  if (changes.set_planning_enabled && !requested.empty()) requested = with_linked_units(live, requested);
  const QStringList ids = sorted_ids(requested);
  if (ids.isEmpty()) throw ValidationError(u"Nincs kijelölt órakártya."_s);
  for (const QString& id : ids) {
    if (!live.lesson_cards.contains(id)) throw ValidationError(u"Az egyik kijelölt órakártya nem található."_s);
  }
  if (changes.set_room && changes.room_id) check_chosen_room(live, *changes.room_id);
  // The limit applies to the trimmed text that is stored, so surrounding spaces do not count
  // towards it.
  const QString notes = changes.notes.trimmed();
  if (changes.set_notes && character_count(notes) > 2000) {
    throw ValidationError(u"A megjegyzés legfeljebb 2000 karakter lehet."_s);
  }
  BulkLessonCardEditPlan plan = bulk_plan_base(live, ids);
  // With nothing to change, after still equals before, but the ids have already been checked.
  if (!changes.has_changes()) return plan;
  const QString now = utc_now();
  for (std::size_t index = 0; index < plan.after.size(); ++index) {
    LessonCard& card = plan.after[index];
    // The set_ flags tell "leave alone" from "set to empty": set_room without a room id clears the
    // card's rooms.
    if (changes.set_room) card.set_rooms(changes.room_id ? QStringList{*changes.room_id} : QStringList{});
    if (changes.set_notes) card.notes = notes;
    if (changes.set_planning_enabled) card.planning_enabled = changes.planning_enabled;
    if (changes.set_locked) card.is_locked = changes.is_locked;
    if (changes.set_counts_towards_class_daily_max) {
      card.counts_towards_class_daily_max = changes.counts_towards_class_daily_max;
    }
    // The comparison has to precede the stamp. A card that already had the wanted values keeps its
    // old time and stays equal to its before entry.
    if (card != plan.before[index]) card.updated_at = now;
  }
  validate_bulk_after(live, plan);
  return plan;
}

BulkLessonCardEditPlan plan_room_assignments(const ProjectAggregate& live, const std::vector<CardRoomPair>& assignments) {
  std::map<QString, QString> rooms_by_card;
  for (const auto& [card_id, room_id] : assignments) {
    // Pairs with an empty side are skipped, not read as clearing: c1 with r1, then c1 with r2,
    // then c1 with an empty room leaves r2.
    if (!card_id.isEmpty() && !room_id.isEmpty()) rooms_by_card[card_id] = room_id;
  }
  if (rooms_by_card.empty()) throw ValidationError(u"Nincs alkalmazható teremajánlás."_s);
  std::set<QString> requested;
  for (const auto& entry : rooms_by_card) requested.insert(entry.first);
  const QStringList ids = sorted_ids(requested);
  for (const QString& id : ids) {
    if (!live.lesson_cards.contains(id)) throw ValidationError(u"Az egyik órakártya nem található."_s);
  }
  // Only rooms that survived the merge are checked, so a room replaced by a later pair for the
  // same card cannot cause a refusal.
  for (const auto& entry : rooms_by_card) check_chosen_room(live, entry.second);
  BulkLessonCardEditPlan plan = bulk_plan_base(live, ids);
  const QString now = utc_now();
  for (std::size_t index = 0; index < plan.after.size(); ++index) {
    LessonCard& card = plan.after[index];
    card.set_rooms({rooms_by_card.at(card.id)});
    if (card != plan.before[index]) card.updated_at = now;
  }
  validate_bulk_after(live, plan);
  return plan;
}

// A plan is current when each card still exists, equals its frozen copy and has the same
// placement, or still none. A plan without cards passes, which is why apply_bulk_snapshots refuses
// an empty list itself.
bool bulk_plan_is_current(const ProjectAggregate& live, const BulkLessonCardEditPlan& plan) {
  if (plan.before.size() != plan.expected_placements.size()) return false;
  for (std::size_t index = 0; index < plan.before.size(); ++index) {
    const LessonCard& expected = plan.before[index];
    const LessonCard* card = live.lesson_cards.find(expected.id);
    if (card == nullptr || !(*card == expected) || placement_copy(live, expected.id) != plan.expected_placements[index]) {
      return false;
    }
  }
  return true;
}

bool apply_bulk_snapshots(ProjectWriter& owner, const std::vector<LessonCard>& expected,
                          const std::vector<LessonCard>& desired,
                          const std::vector<std::optional<Placement>>& expected_placements) {
  const ProjectAggregate& live = owner.project();
  std::set<QString> expected_ids;
  std::set<QString> desired_ids;
  for (const LessonCard& card : expected) expected_ids.insert(card.id);
  for (const LessonCard& card : desired) desired_ids.insert(card.id);
  // Comparing set sizes with list sizes reveals repeated ids: c1 listed twice gives a set of one
  // against a list of two. Equal id sets mean that this call can neither add nor remove a card.
  if (expected.empty() || expected_ids != desired_ids || expected_placements.size() != expected.size() ||
      expected_ids.size() != expected.size() || desired_ids.size() != desired.size()) {
    throw ValidationError(u"Érvénytelen tömeges órakártya-módosítás."_s);
  }
  if (!bulk_plan_is_current(live, {.before = expected, .expected_placements = expected_placements})) {
    throw ValidationError(u"Az egyik órakártya vagy elhelyezése közben megváltozott."_s);
  }
  const bool unchanged = std::all_of(desired.begin(), desired.end(), [&](const LessonCard& card) {
    // The lookup cannot miss: the desired ids equal the expected ones, and those were just found
    // in the project.
    return live.lesson_cards.at(card.id) == card;
  });
  if (unchanged) return false;
  ProjectAggregate candidate = live;
  for (const LessonCard& card : desired) candidate.lesson_cards.insert_or_assign(card.id, card);
  // The cards are published as one candidate, so the project never holds just part of the bulk
  // edit.
  owner.publish_candidate(std::move(candidate));
  return true;
}

}  // namespace zorvek::lesson_card_bulk
