#pragma once

class QUndoStack;
class QWidget;

namespace zorvek {

enum class HistoryDirection { Undo, Redo };

// Takes one step back or forward in the editing history, for every way a person asks for it
// (Ctrl+Z, Ctrl+Y, the history buttons). A step over many cards (a whole plan, a cleared
// timetable) holds the window for most of a second on a large school, so it shows its busy
// state first: "Visszavonás folyamatban: {step}…" or "Ismétlés folyamatban: {step}…" on the
// window's status line, the wait cursor, and the window painted before the step runs. A small
// step runs at once, without a second paint of the window.
void take_history_step(QUndoStack& stack, HistoryDirection direction, QWidget& from);

}  // namespace zorvek
