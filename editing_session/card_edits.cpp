// Card, flag, stack and teaching-task edits: each obtains a plan, passes the
// gate (nothing to change, stale plan, errors of the checks) and pushes one undo command.

#include "editing_session/card_edits.h"

#include "application/checks/compound_planning_graph.h"
#include "application/checks/lesson_card_dependencies.h"
#include "application/editing/teaching_task_service.h"
#include "application/project/project_owner_access.h"
#include "domain/text_rules.h"
#include "editing_session/card_commands.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/rule_commands.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

// Shown when the plan was made for a card or placement that has since changed. The plan cannot be
// mended, so the text asks for the editor to be reopened.
const QString STALE_EDIT =
    QStringLiteral("Az órakártya vagy az elhelyezése közben megváltozott. Nyisd meg újra a szerkesztőt.");
const QString STALE_BULK_EDIT =
    QStringLiteral("Az egyik órakártya vagy elhelyezése közben megváltozott. Frissítsd a kezelőnézetet.");
const QString STALE_TASK_EDIT = QStringLiteral(
    "A tanítási feladat egyik órakártyája vagy elhelyezése közben megváltozott. Nyisd meg újra a szerkesztőt.");

// Keeps the order of the cards. The ids of a plan's before side tell the checks which cards its
// after side replaces.
QStringList card_ids(const QList<LessonCard>& cards) {
  QStringList ids;
  for (const LessonCard& card : cards) ids << card.id;
  return ids;
}

}  // namespace

// The three collaborators are held by reference, so they must outlive this object.
CardEdits::CardEdits(SessionCommands& commands, const SessionGrid& grid, SessionEvents& events)
    : commands_(commands), grid_(grid), events_(events) {}

// The common exit of a refused edit. The message is stored before the signal goes out, so a
// directly connected slot already finds it in last_lesson_edit_feedback. The constant false lets a
// caller refuse and return in one statement.
bool CardEdits::edit_refused(const QString& message) {
  last_lesson_edit_feedback = message;
  emit events_.lessonEditBlocked(message);
  return false;
}

// Step 6 of the gate: the remark of a pushed edit.
void CardEdits::report_edit(const PlacementPreview& preview, const std::optional<QString>& override_text) {
  // An override text wins over the warnings of the preview. With neither, the old remark is
  // cleared and no signal is sent, so that a clean edit does not leave the message of an earlier
  // one behind.
  if (override_text) {
    last_lesson_edit_feedback = *override_text;
  } else if (!preview.warnings.empty()) {
    last_lesson_edit_feedback = preview.message();
  } else {
    last_lesson_edit_feedback.clear();
    return;
  }
  emit events_.lessonEditAdvisory(last_lesson_edit_feedback);
}

// --- Single cards -------------------------------------------------------------------------

bool CardEdits::edit_lesson(const QString& lesson_id, const LessonCardEdit& edit) {
  // Only the planner differs between this and set_lesson_week_mode; both plans then pass the same
  // gate.
  return apply_lesson_edit_plan(commands_.timetable_service().plan_lesson_edit(lesson_id, edit));
}

bool CardEdits::set_lesson_week_mode(const QString& lesson_id, const QString& week_mode) {
  return apply_lesson_edit_plan(commands_.timetable_service().plan_lesson_week_mode(lesson_id, week_mode));
}

// The order of the gate matters. An empty plan leaves quietly, then a stale one is refused, and
// only a current plan is checked, because a preview of an outdated card would judge a state that
// no longer exists. Warnings do not stop the edit.
bool CardEdits::apply_lesson_edit_plan(const LessonCardEditPlan& plan) {
  if (!plan.changed()) {
    last_lesson_edit_feedback.clear();
    return false;
  }
  if (!commands_.timetable_service().edit_plan_is_current(plan)) return edit_refused(STALE_EDIT);
  const PlacementPreview preview = commands_.check_service().preview_card_change(plan.before.id, plan.after);
  if (!preview.allowed()) return edit_refused(preview.message());
  // Remarks are reported only after a successful push, so a refused command is never followed by
  // the advisory of an edit that did not happen.
  if (!commands_.push_command(new EditLessonCommand(commands_, grid_, plan))) return false;
  report_edit(preview, std::nullopt);
  return true;
}

// --- Flags --------------------------------------------------------------------------------

bool CardEdits::set_lesson_cards_locked(const QStringList& lesson_ids, bool locked) {
  // Keeps the cards that exist and hold the other value, each once, so that the number in the undo
  // text counts real changes. Locking A, A, B and X, where A is open, B already locked and X
  // unknown, leaves just A and a text that begins with 1. No check is run for a flag, and
  // last_lesson_edit_feedback stays as it was.
  QStringList changing;
  for (const QString& id : lesson_ids) {
    const LessonCard* card = commands_.project().lesson_cards.find(id);
    if (card && card->is_locked != locked && !changing.contains(id)) changing << id;
  }
  if (changing.isEmpty()) return false;
  const QString action = locked ? QStringLiteral("zárolása") : QStringLiteral("feloldása");
  return commands_.push_command(
      new SetLessonCardsFlagCommand(commands_, action, changing, &LessonCard::is_locked, locked));
}

bool CardEdits::set_lesson_card_locked(const QString& lesson_id, bool locked) {
  return set_lesson_cards_locked({lesson_id}, locked);
}

bool CardEdits::set_lesson_cards_planning_enabled(const QStringList& lesson_ids, bool enabled) {
  const ProjectAggregate& current = commands_.project();
  QSet<QString> chosen;
  // Unknown ids are dropped, but cards that already have the wanted value stay in: they may still
  // bring in linked cards that do not.
  for (const QString& id : lesson_ids) {
    if (current.lesson_cards.contains(id)) chosen.insert(id);
  }
  if (chosen.isEmpty()) return false;
  // A linked unit is planned as a whole, so it is included or excluded as a whole.
  const CompoundPlanningGraph graph = compile_compound_planning_graph(current);
  for (const CompoundPlanningComponent& unit : graph.components) {
    const bool touches = std::any_of(unit.card_ids.begin(), unit.card_ids.end(),
                                     [&chosen](const QString& id) { return chosen.contains(id); });
    // Choosing A from a unit of A, B and C makes all three chosen. If C already has the wanted
    // value, the filter below leaves A and B to be written.
    if (touches) {
      for (const QString& id : unit.card_ids) chosen.insert(id);
    }
  }
  // Filtering comes after the units are widened, so the command and its undo text hold only cards
  // whose flag really changes.
  QStringList changing;
  for (const QString& id : chosen) {
    const LessonCard* card = current.lesson_cards.find(id);
    if (card && card->planning_enabled != enabled) changing << id;
  }
  if (changing.isEmpty()) return false;
  // A QSet has no dependable iteration order; sorting gives the command the same card order for
  // the same choice.
  std::sort(changing.begin(), changing.end(), code_point_less);
  const QString action = enabled ? QStringLiteral("tervezési bevonása") : QStringLiteral("tervezési kizárása");
  return commands_.push_command(
      new SetLessonCardsFlagCommand(commands_, action, changing, &LessonCard::planning_enabled, enabled));
}

// A single card still widens to its whole linked unit, so more than one card may change.
bool CardEdits::set_lesson_card_planning_enabled(const QString& lesson_id, bool enabled) {
  return set_lesson_cards_planning_enabled({lesson_id}, enabled);
}

// --- Bulk edits ---------------------------------------------------------------------------

bool CardEdits::bulk_edit_lesson_cards(const QStringList& lesson_ids, const BulkLessonCardChanges& changes,
                                              bool allow_room_conflicts) {
  return apply_bulk_lesson_edit_plan(commands_.timetable_service().plan_bulk_lesson_card_edit(lesson_ids, changes),
                                     allow_room_conflicts);
}

// The same gate as for a single card, with one way past a failed preview. The changed cards are
// checked together as one change, not one after another.
bool CardEdits::apply_bulk_lesson_edit_plan(const BulkLessonCardEditPlan& plan, bool allow_room_conflicts) {
  if (!plan.changed()) {
    last_lesson_edit_feedback.clear();
    return false;
  }
  if (!commands_.timetable_service().bulk_edit_plan_is_current(plan)) return edit_refused(STALE_BULK_EDIT);
  const PlacementPreview preview = commands_.check_service().preview_card_changes(plan.after);
  // The override needs both the caller's consent and a preview that room_conflict_can_be_ignored
  // accepts. Consent alone does not let any other error through.
  const bool overridden = allow_room_conflicts && room_conflict_can_be_ignored(preview);
  if (!preview.allowed() && !overridden) return edit_refused(preview.message());
  if (!commands_.push_command(new BulkEditLessonCommand(commands_, plan))) return false;
  // An overridden conflict is reported with its own text, which takes the place of the preview's
  // message.
  report_edit(preview, overridden ? std::optional(placement_overlap_override_feedback(preview)) : std::nullopt);
  return true;
}

// --- Teaching tasks -----------------------------------------------------------------------

bool CardEdits::edit_teaching_task(const QStringList& lesson_ids, const TeachingTaskEditRequest& request) {
  // This service is used for planning only; apply_teaching_task_edit_plan makes another one, so
  // the plan must stand on its own.
  TeachingTaskService tasks(commands_.writer());
  return apply_teaching_task_edit_plan(tasks.plan_teaching_task_edit(lesson_ids, request));
}

bool CardEdits::add_teaching_task(const TeachingTaskEditRequest& request) {
  TeachingTaskService tasks(commands_.writer());
  return apply_teaching_task_edit_plan(tasks.plan_teaching_task_creation(request));
}

// A structure made from existing cards is an ordinary teaching-task plan, so it shares the gate
// and the undo command of the other task edits.
bool CardEdits::create_structure_from_cards(const QStringList& lesson_ids) {
  TeachingTaskService tasks(commands_.writer());
  return apply_teaching_task_edit_plan(tasks.plan_structure_from_cards(lesson_ids));
}

bool CardEdits::apply_teaching_task_edit_plan(const TeachingTaskEditPlan& plan) {
  if (!plan.changed()) {
    last_lesson_edit_feedback.clear();
    return false;
  }
  TeachingTaskService tasks(commands_.writer());
  if (!tasks.teaching_task_plan_is_current(plan)) return edit_refused(STALE_TASK_EDIT);
  const std::vector<LessonCard> after(plan.after.cards.begin(), plan.after.cards.end());
  // The old ids together with the new cards describe all three cases: no ids for a creation, no
  // cards for a deletion, and both for an edit.
  const PlacementPreview preview =
      commands_.check_service().preview_teaching_task_change(card_ids(plan.before.cards), after);
  if (!preview.allowed()) return edit_refused(preview.message());
  if (!commands_.push_command(new EditTeachingTaskCommand(commands_, plan))) return false;
  report_edit(preview, std::nullopt);
  return true;
}

// Creating, copying and deleting cards, a card with its direct relations included.
LessonDisplay CardEdits::add_unplaced(const LessonCardCreation& creation) {
  // A failure of the planner leaves here before anything is pushed.
  const LessonCardLifecyclePlan plan = commands_.timetable_service().plan_lesson_creation(creation);
  if (!commands_.push_command(new AddLessonCommand(commands_, plan, QStringLiteral("Új órakártya létrehozása"))))
    commands_.throw_refused_command();
  // The record is read after the push, as the new card cannot be on the grid before the command
  // has run.
  return grid_.lessons().at(plan.card.id);
}

LessonDisplay CardEdits::duplicate_lesson(const QString& lesson_id) {
  const LessonCardLifecyclePlan plan = commands_.timetable_service().plan_lesson_duplication(lesson_id);
  // The source is looked up for the undo text only; without a display record the subject is empty
  // and the copy still goes ahead.
  const LessonDisplay* source = grid_.lessons().find(lesson_id);
  const QString subject = source ? source->subject : QString();
  if (!commands_.push_command(
          new AddLessonCommand(commands_, plan, QStringLiteral("%1 órakártya másolása").arg(subject))))
    commands_.throw_refused_command();
  return grid_.lessons().at(plan.card.id);
}

bool CardEdits::delete_lesson(const QString& lesson_id) {
  // No plan means there is nothing to delete. That is not a refusal, so the feedback is cleared
  // and no signal is sent.
  const std::optional<LessonCardLifecyclePlan> plan = commands_.timetable_service().plan_lesson_deletion(lesson_id);
  if (!plan) {
    last_lesson_lifecycle_feedback.clear();
    return false;
  }
  // Checked while the card is still in the project. The same preview supplies the warnings
  // reported after the push.
  const PlacementPreview preview = commands_.check_service().preview_card_removal(lesson_id);
  if (!preview.allowed()) {
    last_lesson_lifecycle_feedback = preview.message();
    emit events_.lessonLifecycleBlocked(last_lesson_lifecycle_feedback);
    return false;
  }
  if (!commands_.push_command(new DeleteLessonCommand(commands_, grid_, *plan))) return false;
  if (preview.warnings.empty()) {
    last_lesson_lifecycle_feedback.clear();
  } else {
    last_lesson_lifecycle_feedback = preview.message();
    emit events_.lessonLifecycleAdvisory(last_lesson_lifecycle_feedback);
  }
  return true;
}

bool CardEdits::delete_lesson_with_direct_relations(const LessonCardDependencyReport& report) {
  // Both sides are held as values, since the undo command is built from whole projects and the
  // session's own project changes with the push.
  const ProjectAggregate before = commands_.project();
  const ProjectAggregate after = remove_card_with_direct_relations(before, report);
  QStringList first_errors;
  for (const CheckIssue& issue : commands_.check_service().preview_project_issues(after)) {
    // Only errors count here; unlike in delete_lesson, warnings are neither stored nor signalled.
    if (issue.severity != u"error") continue;
    first_errors << issue.description;
    if (first_errors.size() == 3) break;
  }
  if (!first_errors.isEmpty()) {
    // Three errors are taken first and repeats dropped after, so fewer may be named.
    first_errors.removeDuplicates();
    // Descriptions X, X and Y come out as "X Y", and a fourth error was never reached because the
    // loop stops at three.
    last_lesson_lifecycle_feedback = first_errors.join(QLatin1Char(' '));
    emit events_.lessonLifecycleBlocked(last_lesson_lifecycle_feedback);
    return false;
  }
  if (!commands_.push_command(new EditProjectSnapshotCommand(
          commands_, before, after, QStringLiteral("Órakártya és közvetlen kapcsolatainak törlése"))))
    return false;
  last_lesson_lifecycle_feedback.clear();
  return true;
}

}  // namespace zorvek
