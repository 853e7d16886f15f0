/*
 * Keeps running counts of placed cards per resource and weekday and of card starts per cell. A
 * full count and a later change go through the same signed step, so a move is one subtraction and
 * one addition. Entries that fall to zero are removed, which lets an updated object compare equal
 * to a freshly counted one.
 */
#include "application/planning/workspace/resource_day_loads.h"

#include "domain/card_class_ids.h"

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

std::vector<std::pair<QString, QString>> card_day_resources(const ProjectAggregate& project, const LessonCard& card) {
  std::vector<std::pair<QString, QString>> resources;
  for (const QString& teacher : card.all_teacher_ids()) resources.emplace_back(u"teacher"_s, teacher);
  for (const QString& class_id : card_and_group_class_ids(project, card)) resources.emplace_back(u"class"_s, class_id);
  if (card.group_id) resources.emplace_back(u"group"_s, *card.group_id);
  return resources;
}

}  // namespace

ResourceDayLoads ResourceDayLoads::counted(const ProjectAggregate& project) {
  ResourceDayLoads loads;
  for (const auto& [card_id, placement] : project.placements) loads.account(project, card_id, placement, 1);
  return loads;
}

void ResourceDayLoads::apply(const ProjectAggregate& project, const std::vector<PlacementDiff>& changes) {
  for (const PlacementDiff& change : changes) {
    // A card placed for the first time has no old placement and a shelved one no new placement, so
    // either half may be skipped.
    if (change.old_placement) account(project, change.lesson_card_id, *change.old_placement, -1);
    if (change.new_placement) account(project, change.lesson_card_id, *change.new_placement, 1);
  }
}

int ResourceDayLoads::resource_load(const Key& key) const {
  const auto found = resources_.find(key);
  return found == resources_.end() ? 0 : found->second;
}

int ResourceDayLoads::cell_load(const QString& teaching_day_id, const QString& bell_period_id) const {
  // A cell without an entry yields the default int, 0.
  return cells_.value({teaching_day_id, bell_period_id});
}

std::vector<ResourceDayLoads::Key> ResourceDayLoads::card_keys(const ProjectAggregate& project, const LessonCard& card,
                                                               int weekday) {
  std::vector<Key> keys;
  for (auto& [kind, id] : card_day_resources(project, card)) keys.emplace_back(std::move(kind), std::move(id), weekday);
  return keys;
}

// The list is worked out once per card id and then reused, so later changes to the card or its
// group would not show. The reference must be used before another card's list is inserted.
const std::vector<ResourceDayLoads::Resource>& ResourceDayLoads::resources_of(const ProjectAggregate& project,
                                                                             const LessonCard& card) {
  auto found = card_resources_.find(card.id);
  if (found == card_resources_.end()) found = card_resources_.insert(card.id, card_day_resources(project, card));
  return found.value();
}

void ResourceDayLoads::account(const ProjectAggregate& project, const QString& card_id, const Placement& placement,
                               int sign) {
  const std::pair<QString, QString> cell{placement.teaching_day_id, placement.bell_period_id};
  const int cell_count = cells_.value(cell) + sign;
  if (cell_count == 0) {
    cells_.remove(cell);
  } else {
    cells_.insert(cell, cell_count);
  }
  const LessonCard* card = project.lesson_cards.find(card_id);
  const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
  // The cell is already counted here, so a placement with an unknown card or day still shows in
  // its cell but loads no resource.
  if (card == nullptr || day == nullptr) return;
  for (const Resource& resource : resources_of(project, *card)) {
    // The key holds the weekday, not the day id, so teaching days that share a weekday add to one
    // entry.
    const auto [entry, added] = resources_.try_emplace({resource.first, resource.second, day->weekday_key}, 0);
    entry->second += sign;
    if (entry->second == 0) resources_.erase(entry);
  }
}

}  // namespace zorvek
