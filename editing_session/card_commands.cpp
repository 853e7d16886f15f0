/*
 * Turns card and teaching-task changes that are already planned into undo entries that replay in
 * both directions. Most constructors keep the two sides of a change and compose the undo text;
 * redo and undo then hand the same stored data to a service with the sides swapped, while added
 * and deleted cards use a pair of inverse operations. Every replay goes through
 * SessionCommand::step. Flags take their own path and are written card by card into the live
 * project. Some constructors read old flags or subjects from the session, so a command must be
 * built before its change is made.
 */
#include "editing_session/card_commands.h"

#include "application/editing/teaching_task_service.h"
#include "application/project/project_owner_access.h"
#include "domain/time_text.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"

namespace zorvek {
namespace {

// An id without a display record gives an empty subject, so the undo text can still be built.
QString display_subject(const SessionGrid& grid, const QString& lesson_id) {
  const LessonDisplay* display = grid.lessons().find(lesson_id);
  return display ? display->subject : QString();
}

// The flags of the cards as they are now, in the given order.
std::vector<std::pair<QString, bool>> current_flags(const SessionCommands& session, const QStringList& lesson_ids,
                                                    bool LessonCard::* flag) {
  // The cards are read with at(), so every id must exist in the project. The order of the list is
  // kept, and undo later relies on these values.
  std::vector<std::pair<QString, bool>> flags;
  for (const QString& id : lesson_ids) flags.emplace_back(id, session.project().lesson_cards.at(id).*flag);
  return flags;
}

// Pairs every id with one value, in the shape write_flags takes. The pairs let redo and undo share
// that function, since current_flags gives a value per card.
std::vector<std::pair<QString, bool>> wanted_flags(const QStringList& lesson_ids, bool value) {
  std::vector<std::pair<QString, bool>> flags;
  for (const QString& id : lesson_ids) flags.emplace_back(id, value);
  return flags;
}

// Writes the flags into the live project, skipping cards that are gone or already right,
// and publishes one domain change when anything changed. The aggregate is not copied: a
// flag cannot make a valid project invalid. When a listener fails, the cards are put back.
void write_flags(SessionCommands& session, const std::vector<std::pair<QString, bool>>& flags,
                 bool LessonCard::* flag) {
  // The loop edits the project in place, so the change is announced only after it, together with
  // the way to take it back.
  ProjectServiceWriter writer(session.projects());
  ProjectAggregate& live = writer.live_project();
  std::vector<LessonCard> previous;
  for (const auto& [id, value] : flags) {
    const LessonCard* card = live.lesson_cards.find(id);
    // With A already true, B false and C deleted, asking for true on all three rewrites only B.
    if (!card || card->*flag == value) continue;
    // The whole old card is kept, not just the flag, so that putting it back also restores its
    // updated_at.
    previous.push_back(*card);
    LessonCard updated = *card;
    updated.*flag = value;
    updated.updated_at = utc_now();
    live.lesson_cards.insert_or_assign(id, std::move(updated));
  }
  // When no card was rewritten, no domain change is published.
  if (previous.empty()) return;
  // The restoring function refers to the local list of old cards, so it may run only while this
  // call lasts.
  writer.mark_domain_changed([&previous](ProjectAggregate& project) {
    for (const LessonCard& card : previous) project.lesson_cards.insert_or_assign(card.id, card);
  });
}

}  // namespace

// run_command_step is the outer layer, so a failure inside the undoable change surfaces within it
// and can be handled there as a refused step.
void SessionCommand::step(const std::function<void()>& change) {
  session_.run_command_step([&] { session_.apply_undoable_change(change); });
}

// --- Flags --------------------------------------------------------------------------------

SetLessonCardsFlagCommand::SetLessonCardsFlagCommand(SessionCommands& session, const QString& action,
                                                     const QStringList& lesson_ids, bool LessonCard::* flag,
                                                     bool value)
    : SessionCommand(session, QStringLiteral("%1 órakártya %2").arg(QString::number(lesson_ids.size()), action)),
      flag_(flag),
      target_(wanted_flags(lesson_ids, value)),
      before_(current_flags(session, lesson_ids, flag)) {}

// QUndoStack calls redo() when a command is pushed, so redo() must serve as the first application
// as well as a later replay.
void SetLessonCardsFlagCommand::redo() {
  step([this] { write_flags(session_, target_, flag_); });
}

// Gives each card its own earlier flag back, but not its earlier updated_at: write_flags stamps
// the current time on undo too.
void SetLessonCardsFlagCommand::undo() {
  step([this] { write_flags(session_, before_, flag_); });
}

// --- Placements and cards -----------------------------------------------------------------

BatchPlacementCommand::BatchPlacementCommand(SessionCommands& session, const BatchPlacementPlan& plan)
    : SessionCommand(session, QStringLiteral("%1 órakártya automatikus elhelyezése").arg(plan.items.size())),
      plan_(plan) {}

// The side being left goes first and the side being reached second; undo passes the same two lists
// the other way round.
void BatchPlacementCommand::redo() {
  step([this] { session_.timetable_service().apply_placement_snapshot(plan_.before_placements, plan_.after_placements); });
}

void BatchPlacementCommand::undo() {
  step([this] { session_.timetable_service().apply_placement_snapshot(plan_.after_placements, plan_.before_placements); });
}

EditLessonCommand::EditLessonCommand(SessionCommands& session, const SessionGrid& grid, const LessonCardEditPlan& plan)
    : SessionCommand(session, QStringLiteral("%1 órakártya szerkesztése").arg(display_subject(grid, plan.before.id))),
      before_(plan.before),
      after_(plan.after) {}

// Only the card to end up with is passed here, without the side it replaces.
void EditLessonCommand::redo() {
  step([this] { session_.timetable_service().apply_lesson_card_snapshot(after_); });
}

void EditLessonCommand::undo() {
  step([this] { session_.timetable_service().apply_lesson_card_snapshot(before_); });
}

ReorderStackCommand::ReorderStackCommand(SessionCommands& session, const SessionGrid& grid, const StackOrderPlan& plan)
    : SessionCommand(session,
                     QStringLiteral("%1 cellán belüli sorrendje").arg(display_subject(grid, plan.lesson_card_id))),
      plan_(plan) {}

void ReorderStackCommand::redo() {
  step([this] { session_.timetable_service().apply_stack_order_snapshot(plan_.before, plan_.after); });
}

void ReorderStackCommand::undo() {
  step([this] { session_.timetable_service().apply_stack_order_snapshot(plan_.after, plan_.before); });
}

BulkEditLessonCommand::BulkEditLessonCommand(SessionCommands& session, const BulkLessonCardEditPlan& plan)
    : SessionCommand(session, QStringLiteral("%1 órakártya tömeges módosítása").arg(plan.before.size())), plan_(plan) {}

// Just the two card lists trade places between redo and undo; expected_placements is the same in
// both directions.
void BulkEditLessonCommand::redo() {
  step([this] {
    session_.timetable_service().apply_bulk_lesson_card_snapshots(plan_.before, plan_.after, plan_.expected_placements);
  });
}

void BulkEditLessonCommand::undo() {
  step([this] {
    session_.timetable_service().apply_bulk_lesson_card_snapshots(plan_.after, plan_.before, plan_.expected_placements);
  });
}

namespace {

// The empty side of the plan decides the wording. No cards before and three after reads as a
// creation, three before and none after as a deletion, and cards on both sides as an edit. The
// subject comes from the first card of the before side, or of the after side for a creation.
QString teaching_task_text(const SessionCommands& session, const TeachingTaskEditPlan& plan) {
  const QList<LessonCard>& named = plan.before.cards.isEmpty() ? plan.after.cards : plan.before.cards;
  QString subject;
  if (!named.isEmpty()) {
    if (const NamedEntity* record = session.project().subjects.find(named.front().subject_id)) subject = record->name;
  }
  const QString action = plan.before.cards.isEmpty()  ? QStringLiteral("létrehozása")
                         : plan.after.cards.isEmpty() ? QStringLiteral("törlése")
                                                      : QStringLiteral("szerkesztése");
  // The two-argument arg() fills both markers in one pass, so a subject name that contains "%2" is
  // left as it is.
  return QStringLiteral("%1 tanítási feladat %2").arg(subject, action);
}

void apply_task_state(SessionCommands& session, const TeachingTaskState& expected, const TeachingTaskState& desired) {
  ProjectServiceWriter writer(session.projects());
  TeachingTaskService(writer).apply_teaching_task_state(expected, desired);
}

}  // namespace

EditTeachingTaskCommand::EditTeachingTaskCommand(SessionCommands& session, const TeachingTaskEditPlan& plan)
    : SessionCommand(session, teaching_task_text(session, plan)), plan_(plan) {}

void EditTeachingTaskCommand::redo() {
  step([this] { apply_task_state(session_, plan_.before, plan_.after); });
}

void EditTeachingTaskCommand::undo() {
  step([this] { apply_task_state(session_, plan_.after, plan_.before); });
}

// The text is passed in because creating and copying a card both push this command.
AddLessonCommand::AddLessonCommand(SessionCommands& session, const LessonCardLifecyclePlan& plan, const QString& text)
    : SessionCommand(session, text), plan_(plan) {}

void AddLessonCommand::redo() {
  step([this] { session_.timetable_service().apply_lesson_card_addition(plan_); });
}

void AddLessonCommand::undo() {
  step([this] { session_.timetable_service().apply_lesson_card_removal(plan_); });
}

// The subject is looked up now, before the first redo removes the card, so the undo text keeps it
// afterwards.
DeleteLessonCommand::DeleteLessonCommand(SessionCommands& session, const SessionGrid& grid,
                                         const LessonCardLifecyclePlan& plan)
    : SessionCommand(session, QStringLiteral("%1 órakártya törlése").arg(display_subject(grid, plan.card.id))),
      plan_(plan) {}

void DeleteLessonCommand::redo() {
  step([this] { session_.timetable_service().apply_lesson_card_removal(plan_); });
}

// Adds the card back from the stored plan, which therefore has to hold all that the removal takes
// away.
void DeleteLessonCommand::undo() {
  step([this] { session_.timetable_service().apply_lesson_card_addition(plan_); });
}

}  // namespace zorvek
