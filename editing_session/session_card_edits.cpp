// Card, flag, stack and teaching-task edits of the session: each obtains a plan, passes the
// gate (nothing to change, stale plan, errors of the checks) and pushes one undo command.

#include "application/checks/compound_planning_graph.h"
#include "application/editing/teaching_task_service.h"
#include "application/project/project_owner_access.h"
#include "domain/text_rules.h"
#include "editing_session/card_commands.h"
#include "editing_session/editing_session.h"
#include "editing_session/placement_classifiers.h"

#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

const QString STALE_EDIT = QStringLiteral("Az órakártya vagy az elhelyezése közben megváltozott. Nyisd meg újra a szerkesztőt.");
const QString STALE_BULK_EDIT =
    QStringLiteral("Az egyik órakártya vagy elhelyezése közben megváltozott. Frissítsd a kezelőnézetet.");
const QString STALE_TASK_EDIT = QStringLiteral(
    "A tanítási feladat egyik órakártyája vagy elhelyezése közben megváltozott. Nyisd meg újra a szerkesztőt.");
const QString LOCKED_MESSAGE = QStringLiteral("A zárolt órakártya csak feloldás után mozgatható.");

// Keeps the order of the cards and any repeated id.
QStringList card_ids(const QList<LessonCard>& cards) {
  QStringList ids;
  for (const LessonCard& card : cards) ids << card.id;
  return ids;
}

}  // namespace

// Stores the message before emitting, so a listener that reads the feedback during the signal
// finds the new text. The result is false in every case, which lets a gate return this call
// directly.
bool EditingSession::edit_refused(const QString& message) {
  last_lesson_edit_feedback = message;
  emit lessonEditBlocked(message);
  return false;
}

// Step 6 of the gate: the remark of a pushed edit.
void EditingSession::report_edit(const PlacementPreview& preview, const std::optional<QString>& override_text) {
  // An override text wins over the preview's own warnings.
  if (override_text) {
    last_lesson_edit_feedback = *override_text;
  } else if (!preview.warnings.empty()) {
    last_lesson_edit_feedback = preview.message();
  } else {
    // Without warnings the old text is cleared, so an earlier refusal does not linger after a
    // successful edit, and no advisory is emitted.
    last_lesson_edit_feedback.clear();
    return;
  }
  emit lessonEditAdvisory(last_lesson_edit_feedback);
}

// --- Single cards -------------------------------------------------------------------------

bool EditingSession::edit_lesson(const QString& lesson_id, const LessonCardEdit& edit) {
  return apply_lesson_edit_plan(timetable_service_.plan_lesson_edit(lesson_id, edit));
}

bool EditingSession::set_lesson_week_mode(const QString& lesson_id, const QString& week_mode) {
  return apply_lesson_edit_plan(timetable_service_.plan_lesson_week_mode(lesson_id, week_mode));
}

// The gate for one card. A plan without changes is not a refusal: it answers false with empty
// feedback and no signal, whereas a stale or blocked plan answers false with a message.
bool EditingSession::apply_lesson_edit_plan(const LessonCardEditPlan& plan) {
  if (!plan.changed()) {
    last_lesson_edit_feedback.clear();
    return false;
  }
  // Currency is tested before the preview, because plan.after was derived from the card as it was
  // when the plan was made.
  if (!timetable_service_.edit_plan_is_current(plan)) return edit_refused(STALE_EDIT);
  const PlacementPreview preview = check_service_.preview_card_change(plan.before.id, plan.after);
  if (!preview.allowed()) return edit_refused(preview.message());
  // When the first redo fails, the method stops before report_edit, so no advisory follows a write
  // that did not happen.
  if (!push_command(new EditLessonCommand(*this, plan))) return false;
  report_edit(preview, std::nullopt);
  return true;
}

bool EditingSession::change_stack_order(const QString& lesson_id, int new_order) {
  if (!lessons().contains(lesson_id)) return false;
  // A locked card is refused through the placement feedback and signal, not through the lesson
  // edit ones that the gates use.
  if (project().lesson_cards.at(lesson_id).is_locked) {
    last_placement_feedback = LOCKED_MESSAGE;
    emit placementBlocked(LOCKED_MESSAGE);
    return false;
  }
  // The plan is made and pushed within this call, so it gets no staleness test, unlike the plans
  // that callers may hold for a while.
  const StackOrderPlan plan = timetable_service_.plan_stack_order(lesson_id, new_order);
  if (!plan.changed()) return false;
  return push_command(new ReorderStackCommand(*this, plan));
}

// --- Flags --------------------------------------------------------------------------------

bool EditingSession::set_lesson_cards_locked(const QStringList& lesson_ids, bool locked) {
  // Keeps each existing card once, and only if its flag differs. Locking [A, A, B, X] with B
  // already locked and X unknown leaves [A].
  QStringList changing;
  for (const QString& id : lesson_ids) {
    const LessonCard* card = project().lesson_cards.find(id);
    if (card && card->is_locked != locked && !changing.contains(id)) changing << id;
  }
  // Returning here keeps a step that would change nothing out of the undo history.
  if (changing.isEmpty()) return false;
  return push_command(new SetLessonCardsLockedCommand(*this, changing, locked));
}

bool EditingSession::set_lesson_card_locked(const QString& lesson_id, bool locked) {
  return set_lesson_cards_locked({lesson_id}, locked);
}

// Works in three passes: keep the known ids, widen them to whole linked units, then narrow them to
// the cards whose flag differs. For a unit of A, B and C, a request to disable B alone chooses all
// three; if C is already disabled, the command gets A and B.
bool EditingSession::set_lesson_cards_planning_enabled(const QStringList& lesson_ids, bool enabled) {
  const ProjectAggregate& current = project();
  QSet<QString> chosen;
  for (const QString& id : lesson_ids) {
    if (current.lesson_cards.contains(id)) chosen.insert(id);
  }
  // Stops before the planning graph is compiled when none of the ids is known.
  if (chosen.isEmpty()) return false;
  // A linked unit is planned as a whole, so it is included or excluded as a whole.
  const CompoundPlanningGraph graph = compile_compound_planning_graph(current);
  for (const CompoundPlanningComponent& unit : graph.components) {
    const bool touches = std::any_of(unit.card_ids.begin(), unit.card_ids.end(),
                                     [&chosen](const QString& id) { return chosen.contains(id); });
    if (touches) {
      for (const QString& id : unit.card_ids) chosen.insert(id);
    }
  }
  QStringList changing;
  // The flag is compared only after widening, so a unit whose cards disagree ends up uniform even
  // if the requested card already has the wanted value.
  for (const QString& id : chosen) {
    const LessonCard* card = current.lesson_cards.find(id);
    if (card && card->planning_enabled != enabled) changing << id;
  }
  if (changing.isEmpty()) return false;
  // A QSet has no dependable iteration order; sorting gives the command the same id sequence for
  // the same cards.
  std::sort(changing.begin(), changing.end(), code_point_less);
  return push_command(new SetLessonCardsPlanningEnabledCommand(*this, changing, enabled));
}

bool EditingSession::set_lesson_card_planning_enabled(const QString& lesson_id, bool enabled) {
  return set_lesson_cards_planning_enabled({lesson_id}, enabled);
}

// --- Bulk edits ---------------------------------------------------------------------------

bool EditingSession::bulk_edit_lesson_cards(const QStringList& lesson_ids, const BulkLessonCardChanges& changes,
                                              bool allow_room_conflicts) {
  return apply_bulk_lesson_edit_plan(timetable_service_.plan_bulk_lesson_card_edit(lesson_ids, changes),
                                     allow_room_conflicts);
}

// The same gate as for one card, except that all resulting cards are previewed together and a room
// conflict may be overridden.
bool EditingSession::apply_bulk_lesson_edit_plan(const BulkLessonCardEditPlan& plan, bool allow_room_conflicts) {
  if (!plan.changed()) {
    last_lesson_edit_feedback.clear();
    return false;
  }
  if (!timetable_service_.bulk_edit_plan_is_current(plan)) return edit_refused(STALE_BULK_EDIT);
  const PlacementPreview preview = check_service_.preview_card_changes(plan.after);
  // The caller's permission is not enough: the preview itself must also be of a kind that may be
  // ignored. A blocked preview that fails either condition is refused below.
  const bool overridden = allow_room_conflicts && room_conflict_can_be_ignored(preview);
  if (!preview.allowed() && !overridden) return edit_refused(preview.message());
  if (!push_command(new BulkEditLessonCommand(*this, plan))) return false;
  // With an override, its own feedback replaces the preview's warnings, so the user is told what
  // was let through.
  report_edit(preview, overridden ? std::optional(placement_overlap_override_feedback(preview)) : std::nullopt);
  return true;
}

// --- Teaching tasks -----------------------------------------------------------------------

bool EditingSession::edit_teaching_task(const QStringList& lesson_ids, const TeachingTaskEditRequest& request) {
  // The service is built for this call over the session's one writer; the plan it returns carries
  // what the gate needs, so the gate can build another.
  TeachingTaskService tasks(writer_);
  return apply_teaching_task_edit_plan(tasks.plan_teaching_task_edit(lesson_ids, request));
}

bool EditingSession::add_teaching_task(const TeachingTaskEditRequest& request) {
  TeachingTaskService tasks(writer_);
  return apply_teaching_task_edit_plan(tasks.plan_teaching_task_creation(request));
}

bool EditingSession::create_structure_from_cards(const QStringList& lesson_ids) {
  TeachingTaskService tasks(writer_);
  return apply_teaching_task_edit_plan(tasks.plan_structure_from_cards(lesson_ids));
}

// Edits, creations and structures built from cards all end in this gate, so staleness and check
// errors are handled alike for them.
bool EditingSession::apply_teaching_task_edit_plan(const TeachingTaskEditPlan& plan) {
  if (!plan.changed()) {
    last_lesson_edit_feedback.clear();
    return false;
  }
  TeachingTaskService tasks(writer_);
  if (!tasks.teaching_task_plan_is_current(plan)) return edit_refused(STALE_TASK_EDIT);
  const std::vector<LessonCard> after(plan.after.cards.begin(), plan.after.cards.end());
  // The preview gets the ids from before and the cards from after. If a task goes from A and B to
  // B and C, it receives the ids A, B and the cards B, C, which shows that A leaves and C arrives.
  const PlacementPreview preview = check_service_.preview_teaching_task_change(card_ids(plan.before.cards), after);
  if (!preview.allowed()) return edit_refused(preview.message());
  if (!push_command(new EditTeachingTaskCommand(*this, plan))) return false;
  report_edit(preview, std::nullopt);
  return true;
}

}  // namespace zorvek
