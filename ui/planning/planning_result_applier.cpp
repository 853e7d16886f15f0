/*
 * Applies a planning result to the live project as one undoable step, or takes it back. With rooms
 * asked for, they are first chosen on the request's planned copy; then the session's own apply
 * runs inside an UndoTransaction, and the chosen rooms are written in that same transaction. The
 * room stages report through AppliedRooms, and the commit happens only when the session has
 * applied and no room stage failed. An exception that escapes while the transaction is open is
 * logged and reported as a refusal.
 */
#include "ui/planning/planning_result_applier.h"

#include "application/editing/lesson_card_plans.h"
#include "application/planning/rooms/room_assignment.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "editing_session/card_edits.h"
#include "editing_session/session_commands.h"
#include "local_logging/library_log.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace zorvek {
namespace {

using namespace Qt::Literals::StringLiterals;

// Must stay non-empty: AppliedRooms::failed() recognises a caught exception by its error text
// alone. It has no full stop because the page adds one where it is missing.
const QString ROOMS_NOT_FINISHED = u"a teremkiosztás nem fejezhető be"_s;

// Collects what one apply pushes into a single undo step (a macro when it is titled) and takes
// all of it back unless committed. The steps taken back are also dropped from the redo side:
// redoing them would bring back a timetable the page refused, and a refused apply leaves the
// stack exactly as it found it.
class UndoTransaction {
 public:
  // Index and count are read in the initialiser list, before beginMacro changes the stack, so they
  // describe the state to go back to.
  UndoTransaction(QUndoStack& stack, const QString& macro_title)
      : stack_(stack), index_before_(stack.index()), count_before_(stack.count()), macro_open_(!macro_title.isEmpty()) {
    if (macro_open_) stack_.beginMacro(macro_title);
  }
  UndoTransaction(const UndoTransaction&) = delete;
  UndoTransaction& operator=(const UndoTransaction&) = delete;

  // The macro is closed before rolling back because QUndoStack ignores setIndex while a macro is
  // open. Nothing may leave the destructor: it can run while another exception unwinds, and a
  // throw from it would end the program.
  ~UndoTransaction() {
    try {
      close_macro();
      if (!committed_) roll_back();
    } catch (const std::exception& error) {
      qCCritical(library_log).noquote() << "UndoTransaction" << QString::fromUtf8(error.what());
    }
  }

  void commit() {
    close_macro();
    committed_ = true;
  }

 private:
  void close_macro() {
    if (!macro_open_) return;
    macro_open_ = false;
    stack_.endMacro();
  }

  // Example: index and count are both 5 and the apply leaves one macro, so both are 6. setIndex(5)
  // undoes it but keeps it redoable, with the count still 6; pushing the obsolete command then
  // drops it and the count is 5 again. The stack owns the pushed command and deletes it.
  void roll_back() {
    if (stack_.index() == index_before_ && stack_.count() == count_before_) return;
    stack_.setIndex(index_before_);
    // An obsolete command is never kept, but pushing it discards everything above the index.
    auto* discard = new QUndoCommand;
    discard->setObsolete(true);
    stack_.push(discard);
  }

  QUndoStack& stack_;
  const int index_before_;
  const int count_before_;
  bool macro_open_;
  bool committed_ = false;
};

}  // namespace

// Scope cards are included even when the result did not change them, so a placed card of the scope
// that still lacks a room gets one too. A card can be in both lists, hence the distinct union.
QStringList PlanningResultApplier::room_candidate_ids(const PlanningChangeSet& change_set,
                                                      const MaterializedPlanningScope& scope) {
  return sorted_distinct(change_set.changed_card_ids + scope.card_ids);
}

QStringList PlanningResultApplier::room_candidate_ids(const BatchPlacementPlan& plan,
                                                      const MaterializedPlanningScope& scope) {
  QStringList placed;
  for (const BatchPlacementItem& item : plan.items) placed.push_back(item.lesson_id);
  return sorted_distinct(placed + scope.card_ids);
}

// The transaction lives inside the try block, so any rollback has finished before the outcome is
// worked out or the catch body runs. A refusal by the session leaves `rooms` at its default, which
// does not count as failed; `published` is therefore tested first.
PlanningResultApplier::Result PlanningResultApplier::apply(const Request& request) {
  std::vector<std::pair<QString, QString>> rooms_to_write;
  if (request.assign_rooms) {
    const AppliedRooms planned_rooms = recommend_rooms(request.planned, request.touched_card_ids, rooms_to_write);
    if (planned_rooms.failed()) return {.outcome = Outcome::RoomsMissing, .rooms = planned_rooms};
  }

  bool published = false;
  AppliedRooms rooms;
  try {
    UndoTransaction transaction(commands_.undo_stack(), request.assign_rooms ? request.macro_title : QString());
    published = request.apply_to_session();
    if (published && request.assign_rooms) {
      if (ordered_placements(commands_.project()) != ordered_placements(request.planned)) {
        // The session applied something other than the copy the rooms were chosen on.
        rooms_to_write.clear();
        rooms = recommend_rooms(commands_.project(), request.touched_card_ids, rooms_to_write);
      }
      // Throwing is not needed to undo the session's apply here: a failed AppliedRooms skips the
      // commit, and the destructor takes back the placements together with any rooms.
      if (!rooms.failed()) rooms = write_rooms(rooms_to_write);
    }
    if (published && !rooms.failed()) transaction.commit();
  } catch (const std::exception& error) {
    // The transaction has taken back whatever was pushed; the caller tells that it failed.
    qCWarning(library_log).noquote() << "PlanningResultsView::run_apply" << QString::fromUtf8(error.what());
    published = false;
  }
  if (!published) return {.outcome = Outcome::Refused};
  return {.outcome = rooms.failed() ? Outcome::RoomsMissing : Outcome::Applied, .rooms = rooms};
}

// Appends (card id, room id) pairs only when every target got a room, so one skipped card out of
// ten yields no pairs and a failed result. It never clears `pairs`; a caller that reuses the
// vector must do so. Having no targets is a success with nothing to write.
PlanningResultApplier::AppliedRooms PlanningResultApplier::recommend_rooms(
    const ProjectAggregate& planned, const QStringList& touched_card_ids,
    std::vector<std::pair<QString, QString>>& pairs) const {
  // A school planned without rooms has none to give; its cards stay roomless, as in the preview.
  if (!has_active_room(planned)) return {};
  QStringList targets;
  for (const QString& id : touched_card_ids) {
    const LessonCard* card = planned.lesson_cards.find(id);
    if (card == nullptr || !card->planning_enabled || card->is_locked || !planned.placements.contains(id)) continue;
    // A card with at least one room is left alone, in line with overwrite_existing being false
    // below.
    if (card->all_room_ids().isEmpty()) targets.push_back(id);
  }
  if (targets.isEmpty()) return {};
  RoomAssignmentRecommendation recommendation;
  try {
    recommendation = AutomaticRoomAssignmentService(planned).recommend(
        targets, {.overwrite_existing = false, .respect_locks = true});
  } catch (const std::exception& error) {
    qCWarning(library_log).noquote() << "PlanningResultsView::recommend_rooms" << QString::fromUtf8(error.what());
    return {.error = ROOMS_NOT_FINISHED};
  }
  if (!recommendation.skipped.empty()) {
    const RoomAssignmentSkip& first = recommendation.skipped.front();
    return {.skipped = static_cast<int>(recommendation.skipped.size()),
            .error = QStringLiteral("a teljes teremkiosztás nem készíthető el"),
            .blocking_card_id = first.lesson_card_id,
            .blocking_reason = first.reason};
  }
  for (const RoomAssignment& assignment : recommendation.assignments) {
    pairs.emplace_back(assignment.lesson_card_id, assignment.room_id);
  }
  return {};
}

// The pairs are written as one bulk edit, so the result is all or nothing: with 12 pairs it
// reports 12 assigned or, if the edit is refused, 12 skipped. A refusal names no blocking card,
// only the feedback text.
PlanningResultApplier::AppliedRooms PlanningResultApplier::write_rooms(
    const std::vector<std::pair<QString, QString>>& pairs) {
  if (pairs.empty()) return {};
  const int count = static_cast<int>(pairs.size());
  try {
    const BulkLessonCardEditPlan plan = commands_.timetable_service().plan_bulk_room_assignments(pairs);
    if (!cards_.apply_bulk_lesson_edit_plan(plan)) {
      return {.skipped = count, .blocking_reason = cards_.last_lesson_edit_feedback};
    }
  } catch (const std::exception& error) {
    qCWarning(library_log).noquote() << "PlanningResultsView::write_rooms" << QString::fromUtf8(error.what());
    return {.error = ROOMS_NOT_FINISHED};
  }
  return {.assigned = count};
}

}  // namespace zorvek
