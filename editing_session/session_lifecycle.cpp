// Creating, copying and deleting cards through the session, and the demonstration project.

#include "editing_session/card_commands.h"
#include "editing_session/editing_session.h"

namespace zorvek {

// The plan fixes the new card's id before the command runs, and that id is how the finished card
// is found in the projection once the push was accepted.
LessonDisplay EditingSession::add_unplaced(const LessonCardCreation& creation) {
  const LessonCardLifecyclePlan plan = timetable_service_.plan_lesson_creation(creation);
  if (!push_command(new AddLessonCommand(*this, plan, QStringLiteral("Új órakártya létrehozása")))) throw_refused_command();
  return lessons().at(plan.card.id);
}

LessonDisplay EditingSession::duplicate_lesson(const QString& lesson_id) {
  const LessonCardLifecyclePlan plan = timetable_service_.plan_lesson_duplication(lesson_id);
  const LessonDisplay* source = lessons().find(lesson_id);
  // A source card that the projection does not hold leaves the subject empty; only the undo text
  // suffers, as the copy itself comes from the plan.
  const QString subject = source ? source->subject : QString();
  if (!push_command(new AddLessonCommand(*this, plan, QStringLiteral("%1 órakártya másolása").arg(subject)))) throw_refused_command();
  return lessons().at(plan.card.id);
}

bool EditingSession::delete_lesson(const QString& lesson_id) {
  const std::optional<LessonCardLifecyclePlan> plan = timetable_service_.plan_lesson_deletion(lesson_id);
  if (!plan) {
    // Without a plan nothing is deleted, and the message of an earlier deletion must not linger as
    // if it explained this answer.
    last_lesson_lifecycle_feedback.clear();
    return false;
  }
  // Taken before the push, while the card still exists. A refusal stops here with its message;
  // warnings let the deletion go ahead and are announced only after it succeeded.
  const PlacementPreview preview = check_service_.preview_card_removal(lesson_id);
  if (!preview.allowed()) {
    last_lesson_lifecycle_feedback = preview.message();
    emit lessonLifecycleBlocked(last_lesson_lifecycle_feedback);
    return false;
  }
  if (!push_command(new DeleteLessonCommand(*this, *plan))) return false;
  if (preview.warnings.empty()) {
    last_lesson_lifecycle_feedback.clear();
  } else {
    last_lesson_lifecycle_feedback = preview.message();
    emit lessonLifecycleAdvisory(last_lesson_lifecycle_feedback);
  }
  return true;
}

void EditingSession::reset() {
  projects_.reset_demo();
  // The undo steps belong to the project that was just replaced, so none may survive it.
  undo_stack_.clear();
}

}  // namespace zorvek
