/*
 * Compares the schedule profile of each placed card before and after a change and removes the
 * placements whose profile differs.
 */
#include "application/editing/profile_change_shelving.h"

#include "application/timetable/timetable_view_state.h"

namespace zorvek {

QStringList shelve_lessons_leaving_their_profile(const ProjectAggregate& before, ProjectAggregate& after) {
  QStringList shelved;
  for (const auto& [lesson_id, placement] : after.placements) {
    const LessonCard* old_card = before.lesson_cards.find(lesson_id);
    const LessonCard* new_card = after.lesson_cards.find(lesson_id);
    // A card missing on either side has no two profiles to compare, so its placement stays.
    if (old_card == nullptr || new_card == nullptr) continue;
    if (card_profile_id(before, *old_card) != card_profile_id(after, *new_card)) shelved.push_back(lesson_id);
  }
  // Erased after the loop, so the map is not changed while it is being walked.
  for (const QString& lesson_id : shelved) after.placements.erase(lesson_id);
  return shelved;
}

}  // namespace zorvek
