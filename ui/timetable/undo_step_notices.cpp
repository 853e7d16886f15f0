#include "ui/timetable/undo_step_notices.h"

#include "ui_system/components/event_guard.h"

#include <QUndoStack>

namespace zorvek {

UndoStepNotices::UndoStepNotices(QUndoStack& stack, std::function<void(const QString&)> show, QObject* parent)
    : QObject(parent), stack_(stack), show_(std::move(show)), index_(stack.index()), count_(stack.count()) {
  connect(&stack_, &QUndoStack::indexChanged, this,
          [this](int index) { run_guarded("UndoStepNotices", [&] { index_changed(index); }); });
}

void UndoStepNotices::index_changed(int index) {
  const bool undone = index == index_ - 1 && stack_.count() == count_;
  index_ = index;
  count_ = stack_.count();
  if (undone) show_(QStringLiteral("Visszavonva: %1").arg(stack_.text(index)));
}

}  // namespace zorvek
