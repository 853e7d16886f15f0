#include "ui/timetable/history_step.h"

#include "editing_session/card_commands.h"
#include "editing_session/placement_snapshot_command.h"
#include "ui_system/busy_step.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <cstddef>
#include <vector>

namespace zorvek {
namespace {

// From about this many cards a step takes longer to undo, redraw and check than the fifth of
// a second a person waits without wondering, on the largest schools the program plans.
constexpr std::size_t BUSY_STEP_CARDS = 100;

// The cards whose placement a snapshot step changes. Its two sides hold every placement of
// the timetable, ordered by card id, even when the step moves a single card.
std::size_t cards_changed(const std::vector<Placement>& before, const std::vector<Placement>& after) {
  std::size_t changed = 0;
  auto old_side = before.begin();
  auto new_side = after.begin();
  while (old_side != before.end() || new_side != after.end()) {
    if (new_side == after.end() || (old_side != before.end() && old_side->lesson_card_id < new_side->lesson_card_id)) {
      ++changed;
      ++old_side;
    } else if (old_side == before.end() || new_side->lesson_card_id < old_side->lesson_card_id) {
      ++changed;
      ++new_side;
    } else {
      if (!(*old_side == *new_side)) ++changed;
      ++old_side;
      ++new_side;
    }
  }
  return changed;
}

// How many cards a step of the history moves: a plan's or a snapshot's changed cards, a
// combined step its parts'; any other step is a single edit.
std::size_t cards_in_step(const QUndoCommand& command) {
  if (const auto* snapshot = dynamic_cast<const PlacementSnapshotCommand*>(&command)) {
    return cards_changed(snapshot->before(), snapshot->after());
  }
  if (const auto* plan = dynamic_cast<const BatchPlacementCommand*>(&command)) return plan->plan().items.size();
  if (command.childCount() == 0) return 1;
  std::size_t cards = 0;
  for (int index = 0; index < command.childCount(); ++index) cards += cards_in_step(*command.child(index));
  return cards;
}

}  // namespace

void take_history_step(QUndoStack& stack, HistoryDirection direction, QWidget& from) {
  const bool undo = direction == HistoryDirection::Undo;
  const QUndoCommand* next = undo ? (stack.canUndo() ? stack.command(stack.index() - 1) : nullptr)
                                  : (stack.canRedo() ? stack.command(stack.index()) : nullptr);
  if (next == nullptr) return;
  const auto step = [&stack, undo] { undo ? stack.undo() : stack.redo(); };
  if (cards_in_step(*next) < BUSY_STEP_CARDS) {
    step();
    return;
  }
  const QString text = undo ? QStringLiteral("Visszavonás folyamatban: %1…").arg(stack.undoText())
                            : QStringLiteral("Ismétlés folyamatban: %1…").arg(stack.redoText());
  const BusyStep busy(text, &from);
  step();
}

}  // namespace zorvek
