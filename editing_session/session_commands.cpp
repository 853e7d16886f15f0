/*
 * Wires the editing services to one project writer and runs undo commands so that failures stay
 * out of Qt. A pushed command's redo goes through run_command_step and writes inside
 * apply_undoable_change. A failed step raises a counter, which push_command compares to learn the
 * outcome, and queues the emptying of the stack.
 */
#include "editing_session/session_commands.h"

#include "application/checks/check_service.h"
#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "editing_session/session_events.h"
#include "exporting/kreta_readiness.h"

#include <QMetaObject>

#include <exception>
#include <utility>

namespace zorvek {

SessionCommands::SessionCommands(ProjectService& projects, SessionEvents& events)
    : projects_(projects),
      events_(events),
      writer_(projects_),
      timetable_service_(writer_),
      master_data_service_(writer_),
      rule_service_(std::make_shared<RuleService>(writer_)),
      conflict_group_service_(writer_),
      check_service_(std::make_unique<CheckService>(projects_, rule_service_)),
      site_travel_edit_service_(projects_) {
  // The full check also reports what would stop the KRÉTA timetable workbook.
  check_service_->set_export_readiness_probe(kreta_readiness_findings);
}

SessionCommands::~SessionCommands() = default;

// The destructor of Depth lowers the count even when the change throws. A counter rather than a
// flag keeps the protection on until the outermost of nested changes ends.
void SessionCommands::apply_undoable_change(const std::function<void()>& change) {
  struct Depth {
    int& depth;
    explicit Depth(int& value) : depth(value) { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  } depth(undo_command_depth_);
  change();
}

void SessionCommands::apply_move(const QString& lesson_id, GridTarget target,
                                 const std::optional<QString>& teaching_period_id, const QString& profile_id) {
  apply_undoable_change([&] { timetable_service_.move_lesson(lesson_id, target, profile_id, teaching_period_id); });
}

void SessionCommands::run_command_step(const std::function<void()>& step) {
  try {
    step();
    return;
  } catch (...) {
    last_command_step_failure_ = user_failure_text(std::current_exception());
  }
  emit events_.placementBlocked(last_command_step_failure_);
  ++failed_command_steps_;
  // The stack is running the failed step: empty it once that step has returned.
  QMetaObject::invokeMethod(&undo_stack_, [this] { undo_stack_.clear(); }, Qt::QueuedConnection);
}

// QUndoStack::push takes ownership and runs redo at once, so the counter already tells the outcome
// when it returns. Callers must not use the pointer afterwards, since the stack may have deleted
// the command.
bool SessionCommands::push_command(QUndoCommand* command) {
  const std::uint64_t failed_before = failed_command_steps_;
  undo_stack_.push(command);
  return failed_command_steps_ == failed_before;
}

void SessionCommands::throw_refused_command() const { throw ValidationError(last_command_step_failure_); }

void SessionCommands::drop_history_outside_commands() {
  if (undo_command_depth_ == 0 && undo_stack_.count() > 0) undo_stack_.clear();
}

}  // namespace zorvek
