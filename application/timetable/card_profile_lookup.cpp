/*
 * Looks the card up first, since card_profile_id takes a reference and so needs a card that
 * exists.
 */
#include "application/timetable/card_profile_lookup.h"

#include "application/timetable/timetable_view_state.h"

namespace zorvek {

QString card_profile_id_or_empty(const ProjectAggregate& project, const QString& card_id) {
  const LessonCard* card = project.lesson_cards.find(card_id);
  return card == nullptr ? QString() : card_profile_id(project, *card);
}

}  // namespace zorvek
