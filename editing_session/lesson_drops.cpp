/*
 * Holds the two steps shared by views that accept a dropped card: the test whether it may move,
 * and the move itself with any exception turned into a placementBlocked message. An unknown card
 * counts as not movable.
 */
#include "editing_session/lesson_drops.h"

#include "domain/project_aggregate.h"
#include "domain/user_failure_text.h"
#include "editing_session/manual_placement.h"
#include "editing_session/session_events.h"

#include <exception>

namespace zorvek {

bool is_movable_card(const ProjectAggregate& project, const QString& lesson_id) {
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  return card && !card->is_locked;
}

bool move_dropped_lesson(ManualPlacement& placement, SessionEvents& events, const QString& lesson_id,
                         GridTarget target) {
  try {
    return placement.move_lesson(lesson_id, target);
  } catch (...) {
    emit events.placementBlocked(user_failure_text(std::current_exception()));
  }
  return false;
}

}  // namespace zorvek
