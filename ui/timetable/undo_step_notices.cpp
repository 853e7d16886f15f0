#include "ui/timetable/undo_step_notices.h"

#include "ui_system/components/event_guard.h"

#include <QUndoStack>

namespace zorvek {

UndoStepNotices::UndoStepNotices(QUndoStack& stack, std::function<void(const QString&)> show, QObject* parent)
    : QObject(parent),
      stack_(stack),
      show_(std::move(show)),
      index_(stack.index()),
      count_(stack.count()),
      next_to_redo_(index_ < count_ ? stack.command(index_) : nullptr) {
  connect(&stack_, &QUndoStack::indexChanged, this,
          [this](int index) { run_guarded("UndoStepNotices", [&] { index_changed(index); }); });
}

void UndoStepNotices::index_changed(int index) {
  const bool same_steps = stack_.count() == count_;
  const bool undone = same_steps && index == index_ - 1;
  // A new step after an undo also moves the index forward over as many commands: a redo is
  // the command that was next to redo. The new command exists before the stack drops the old
  // one, so the two never share an address.
  const bool redone = same_steps && index == index_ + 1 && index > 0 && stack_.command(index - 1) == next_to_redo_;
  index_ = index;
  count_ = stack_.count();
  next_to_redo_ = index_ < count_ ? stack_.command(index_) : nullptr;
  if (undone) show_(QStringLiteral("Visszavonva: %1").arg(stack_.text(index)));
  if (redone) show_(QStringLiteral("Megismételve: %1").arg(stack_.text(index - 1)));
}

}  // namespace zorvek
