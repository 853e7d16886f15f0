// Creating, copying and deleting cards, a card with its direct relations included.

#include "editing_session/card_edits.h"

#include "application/checks/lesson_card_dependencies.h"
#include "editing_session/card_commands.h"
#include "editing_session/rule_commands.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

namespace zorvek {

// Builds the plan, pushes it as one command and reads the new card back from the grid by the id
// the plan gave it. A refused push becomes an exception, because the return type has no way to say
// no.
LessonDisplay CardEdits::add_unplaced(const LessonCardCreation& creation) {
  const LessonCardLifecyclePlan plan = commands_.timetable_service().plan_lesson_creation(creation);
  if (!commands_.push_command(new AddLessonCommand(commands_, plan, QStringLiteral("Új órakártya létrehozása"))))
    commands_.throw_refused_command();
  return grid_.lessons().at(plan.card.id);
}

// Differs from creation in the planner and the undo text, which names the source card's subject.
LessonDisplay CardEdits::duplicate_lesson(const QString& lesson_id) {
  const LessonCardLifecyclePlan plan = commands_.timetable_service().plan_lesson_duplication(lesson_id);
  const LessonDisplay* source = grid_.lessons().find(lesson_id);
  const QString subject = source ? source->subject : QString();
  if (!commands_.push_command(
          new AddLessonCommand(commands_, plan, QStringLiteral("%1 órakártya másolása").arg(subject))))
    commands_.throw_refused_command();
  return grid_.lessons().at(plan.card.id);
}

// Three outcomes return false: no plan, which clears the feedback; errors in the preview, which
// are stored and signalled; and a refused push, which leaves the feedback untouched.
bool CardEdits::delete_lesson(const QString& lesson_id) {
  const std::optional<LessonCardLifecyclePlan> plan = commands_.timetable_service().plan_lesson_deletion(lesson_id);
  if (!plan) {
    last_lesson_lifecycle_feedback.clear();
    return false;
  }
  const PlacementPreview preview = commands_.check_service().preview_card_removal(lesson_id);
  if (!preview.allowed()) {
    last_lesson_lifecycle_feedback = preview.message();
    emit events_.lessonLifecycleBlocked(last_lesson_lifecycle_feedback);
    return false;
  }
  if (!commands_.push_command(new DeleteLessonCommand(commands_, grid_, *plan))) return false;
  // A deletion without warnings clears the feedback, so no earlier message lingers.
  if (preview.warnings.empty()) {
    last_lesson_lifecycle_feedback.clear();
  } else {
    last_lesson_lifecycle_feedback = preview.message();
    emit events_.lessonLifecycleAdvisory(last_lesson_lifecycle_feedback);
  }
  return true;
}

// Works on whole projects instead of a card plan, because the relations go together with the card.
// The result is checked before it is pushed.
bool CardEdits::delete_lesson_with_direct_relations(const LessonCardDependencyReport& report) {
  const ProjectAggregate before = commands_.project();
  const ProjectAggregate after = remove_card_with_direct_relations(before, report);
  QStringList first_errors;
  // The complete resulting project is checked, so an error that has nothing to do with this card
  // also blocks the deletion.
  for (const CheckIssue& issue : commands_.check_service().preview_project_issues(after)) {
    if (issue.severity != u"error") continue;
    first_errors << issue.description;
    if (first_errors.size() == 3) break;
  }
  if (!first_errors.isEmpty()) {
    // Three errors are taken first and repeats dropped after, so fewer may be named.
    first_errors.removeDuplicates();
    last_lesson_lifecycle_feedback = first_errors.join(QLatin1Char(' '));
    emit events_.lessonLifecycleBlocked(last_lesson_lifecycle_feedback);
    return false;
  }
  // One command carries both projects, so a single undo brings back the card and its relations
  // together.
  if (!commands_.push_command(new EditProjectSnapshotCommand(
          commands_, before, after, QStringLiteral("Órakártya és közvetlen kapcsolatainak törlése"))))
    return false;
  last_lesson_lifecycle_feedback.clear();
  return true;
}

}  // namespace zorvek
