// Applying a planning result to the open project: the currency tests first, then the
// session's own apply and, when the result was made with rooms, the room assignment of the
// cards it placed, all as one undo step that is taken back whole when any part fails.

#include "application/editing/lesson_card_plans.h"
#include "application/planning/rooms/room_assignment.h"
#include "application/planning/services/batch_plan_currency.h"
#include "domain/sorted_texts.h"
#include "models/editing_session.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui_system/components/buttons.h"

#include <QLabel>
#include <QSet>
#include <QUndoCommand>
#include <QUndoStack>

namespace zorvek {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString ROOMS_NOT_FINISHED = u"a teremkiosztás nem fejezhető be"_s;

// Collects what one apply pushes into a single undo step (a macro when it is titled) and takes
// all of it back unless committed. The steps taken back are also dropped from the redo side:
// redoing them would bring back a timetable the page refused, and a refused apply leaves the
// stack exactly as it found it.
class UndoTransaction {
 public:
  UndoTransaction(QUndoStack& stack, const QString& macro_title)
      : stack_(stack), index_before_(stack.index()), count_before_(stack.count()), macro_open_(!macro_title.isEmpty()) {
    if (macro_open_) stack_.beginMacro(macro_title);
  }
  UndoTransaction(const UndoTransaction&) = delete;
  UndoTransaction& operator=(const UndoTransaction&) = delete;

  ~UndoTransaction() {
    try {
      close_macro();
      if (!committed_) roll_back();
    } catch (const std::exception& error) {
      qCritical().noquote() << "UndoTransaction" << QString::fromUtf8(error.what());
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

QStringList AutomaticPlanningWorkspace::room_candidate_ids(const PlanningChangeSet& change_set,
                                                           const MaterializedPlanningScope& scope) {
  return sorted_distinct(change_set.changed_card_ids + scope.card_ids);
}

QStringList AutomaticPlanningWorkspace::room_candidate_ids(const BatchPlacementPlan& plan,
                                                           const MaterializedPlanningScope& scope) {
  QStringList placed;
  for (const BatchPlacementItem& item : plan.items) placed.push_back(item.lesson_id);
  return sorted_distinct(placed + scope.card_ids);
}

void AutomaticPlanningWorkspace::apply_plan() {
  // A preparation keeps the earlier result until its run starts; applying it then would edit
  // the project under the engine's work and end that work as stale.
  if (is_busy()) return;
  if (change_set_mode()) {
    apply_change_set();
  } else {
    apply_placement_plan();
  }
}

void AutomaticPlanningWorkspace::refuse_apply(const QString& reason) {
  apply_button->setEnabled(false);
  status_label->setText(reason);
}

void AutomaticPlanningWorkspace::apply_change_set() {
  const PlanningChangeSet* stored = stored_change_set();
  // A change set is applied only as it was seen: its preview must have been opened.
  if (stored == nullptr || previewed_run_id_.isEmpty() || previewed_run_id_ != stored->run_id ||
      !change_set_is_current(*stored)) {
    refuse_apply(QStringLiteral("Elavult vagy előnézet nélküli eredmény"));
    return;
  }
  const std::optional<MaterializedPlanningScope> scope = result_scope();
  if (!scope) {
    refuse_apply(QStringLiteral("A terv hatóköre nem érhető el"));
    return;
  }
  const MaterializedMovableScope fresh = current_movable_scope();
  const QString settings_fingerprint = settings().fingerprint();
  const QString command_text = full_regeneration_ ? QStringLiteral("Teljes órarend újragenerálása") : QString();
  // An optimisation keeps every placed card's room situation; only a regeneration assigns rooms.
  const bool assign_rooms = mode_ == u"regeneration" && result_assigns_rooms(mode_);

  ApplyRequest request{
      .apply_to_session =
          [this, change_set = *stored, fresh, settings_fingerprint, command_text] {
            return session.apply_planning_change_set(change_set, fresh.scope_fingerprint,
                                                     fresh.protection_fingerprint, settings_fingerprint, command_text);
          },
      .assign_rooms = assign_rooms,
      .macro_title = QStringLiteral("Órarend újratervezése és teremkiosztása"),
      .count = static_cast<int>(stored->changes.size()),
      .resolved_scope = *scope};
  if (assign_rooms) {
    request.planned = session.project();
    request.planned.placements = {};
    for (const Placement& placement : stored->after_placements) {
      request.planned.placements.insert_or_assign(placement.lesson_card_id, placement);
    }
    request.touched_card_ids = room_candidate_ids(*stored, *scope);
  }
  run_apply(request);
}

void AutomaticPlanningWorkspace::apply_placement_plan() {
  if (!placement_plan || !plan_is_current(*placement_plan)) {
    refuse_apply(QStringLiteral("Elavult eredmény"));
    return;
  }
  const std::optional<MaterializedPlanningScope> scope = result_scope();
  if (!scope) {
    refuse_apply(QStringLiteral("A terv hatóköre nem érhető el"));
    return;
  }
  const bool assign_rooms = result_assigns_rooms(mode_);
  ApplyRequest request{
      .apply_to_session = [this, plan = *placement_plan] { return session.apply_batch_placement_plan(plan); },
      .assign_rooms = assign_rooms,
      .macro_title = QStringLiteral("Órák automatikus elhelyezése és teremkiosztása"),
      .count = static_cast<int>(placement_plan->items.size()),
      .resolved_scope = *scope};
  if (assign_rooms) {
    request.planned = batch_plan_candidate(session.project(), *placement_plan);
    request.touched_card_ids = room_candidate_ids(*placement_plan, *scope);
  }
  run_apply(request);
}

void AutomaticPlanningWorkspace::run_apply(const ApplyRequest& request) {
  std::vector<std::pair<QString, QString>> rooms_to_write;
  if (request.assign_rooms) {
    // Decided on the planned copy first, so a plan whose cards cannot all get a room never
    // touches the project, and the result stays on the page.
    const AppliedRooms planned_rooms = recommend_rooms(request.planned, request.touched_card_ids, rooms_to_write);
    if (planned_rooms.failed()) {
      show_room_failure(planned_rooms);
      return;
    }
  }

  bool published = false;
  AppliedRooms rooms;
  try {
    UndoTransaction transaction(session.undo_stack(), request.assign_rooms ? request.macro_title : QString());
    published = request.apply_to_session();
    if (published && request.assign_rooms) {
      if (ordered_placements(session.project()) != ordered_placements(request.planned)) {
        // The session applied something other than the copy the rooms were chosen on.
        rooms_to_write.clear();
        rooms = recommend_rooms(session.project(), request.touched_card_ids, rooms_to_write);
      }
      if (!rooms.failed()) rooms = write_rooms(rooms_to_write);
    }
    if (published && !rooms.failed()) transaction.commit();
  } catch (const std::exception& error) {
    // The transaction has taken back whatever was pushed; the person hears that it failed.
    qWarning().noquote() << "AutomaticPlanningWorkspace::run_apply" << QString::fromUtf8(error.what());
    published = false;
  }

  if (published && !rooms.failed()) {
    close_preview_dialog();
    QString text = QStringLiteral("A terv alkalmazása sikerült");
    if (request.assign_rooms) text += QStringLiteral(" · %1 terem kiosztva").arg(rooms.assigned);
    status_label->setText(text);
    apply_button->setEnabled(false);
    preview_button->setEnabled(false);
    emit applied(request.count, request.resolved_scope.class_ids);
    return;
  }
  if (published) {
    show_room_failure(rooms);
  } else {
    refuse_apply(QStringLiteral("A tervet újra kell számítani"));
  }
}

AutomaticPlanningWorkspace::AppliedRooms AutomaticPlanningWorkspace::recommend_rooms(
    const ProjectAggregate& planned, const QStringList& touched_card_ids,
    std::vector<std::pair<QString, QString>>& pairs) const {
  // A school planned without rooms has none to give; its cards stay roomless, as in the preview.
  if (!has_active_room(planned)) return {};
  QStringList targets;
  for (const QString& id : touched_card_ids) {
    const LessonCard* card = planned.lesson_cards.find(id);
    if (card == nullptr || !card->planning_enabled || card->is_locked || !planned.placements.contains(id)) continue;
    if (card->all_room_ids().isEmpty()) targets.push_back(id);
  }
  if (targets.isEmpty()) return {};
  RoomAssignmentRecommendation recommendation;
  try {
    recommendation = AutomaticRoomAssignmentService(planned).recommend(
        targets, {.overwrite_existing = false, .respect_locks = true});
  } catch (const std::exception& error) {
    qWarning().noquote() << "AutomaticPlanningWorkspace::recommend_rooms" << QString::fromUtf8(error.what());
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

AutomaticPlanningWorkspace::AppliedRooms AutomaticPlanningWorkspace::write_rooms(
    const std::vector<std::pair<QString, QString>>& pairs) {
  if (pairs.empty()) return {};
  const int count = static_cast<int>(pairs.size());
  try {
    const BulkLessonCardEditPlan plan = session.timetable_service().plan_bulk_room_assignments(pairs);
    if (!session.apply_bulk_lesson_edit_plan(plan)) {
      return {.skipped = count, .blocking_reason = session.last_lesson_edit_feedback};
    }
  } catch (const std::exception& error) {
    qWarning().noquote() << "AutomaticPlanningWorkspace::write_rooms" << QString::fromUtf8(error.what());
    return {.error = ROOMS_NOT_FINISHED};
  }
  return {.assigned = count};
}

void AutomaticPlanningWorkspace::show_room_failure(const AppliedRooms& rooms) {
  QString text = QStringLiteral(
      "A terv nem alkalmazható: nincs minden órához teljes teremkiosztás. A projekt változatlan maradt.");
  // The card that blocks the assignment is named, so the person knows where to look; the
  // reason goes to the advisor, where there is room for it.
  if (!rooms.blocking_card_id.isEmpty()) {
    text += QStringLiteral(" Nem kap termet: %1").arg(card_label(rooms.blocking_card_id));
    if (rooms.skipped > 1) text += QStringLiteral(" és további %1 óra").arg(rooms.skipped - 1);
    text += u'.';
  }
  refuse_apply(text);
  const QString reason = !rooms.blocking_reason.isEmpty() ? rooms.blocking_reason : rooms.error;
  set_advisor_summary(QStringLiteral("A terv nem alkalmazható"),
                      QStringLiteral("%1 A terv alkalmazásához minden érintett órának teremre van szüksége.")
                          .arg(reason.endsWith(u'.') ? reason : reason + u'.'),
                      {}, QStringLiteral("warning"));
}

}  // namespace zorvek
