// The full view's mouse, key and drag events, handed to its input and drag parts while the
// view edits; the read-only preview keeps the plain table behaviour.
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui_system/components/event_guard.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace zorvek {
// The editing flag is read once, so the guarded press before the table's own handling and
// finish_press after it follow the same answer even if the base handler changes the flag. A press
// that input_ takes never reaches QTableView, and finish_press is then skipped.
void AggregateTimetableView::mousePressEvent(QMouseEvent* event) {
  const bool editing = editing_enabled_;
  if (editing && taken_guarded("AggregateTimetableView press", [&] { return input_.press(event); })) return;
  QTableView::mousePressEvent(event);
  if (editing) run_guarded("AggregateTimetableView press", [&] { input_.finish_press(event); });
}

void AggregateTimetableView::mouseMoveEvent(QMouseEvent* event) {
  if (editing_enabled_ && taken_guarded("AggregateTimetableView move", [&] { return input_.move(event); })) return;
  QTableView::mouseMoveEvent(event);
}

void AggregateTimetableView::mouseReleaseEvent(QMouseEvent* event) {
  // Runs whether or not editing is on, so a press begun while editing still gets its release if
  // editing ends before the button goes up.
  input_.release();
  QTableView::mouseReleaseEvent(event);
}

void AggregateTimetableView::leaveEvent(QEvent* event) {
  if (editing_enabled_) run_guarded("AggregateTimetableView leave", [&] { input_.leave(); });
  QTableView::leaveEvent(event);
}

void AggregateTimetableView::keyPressEvent(QKeyEvent* event) {
  if (editing_enabled_ && taken_guarded("AggregateTimetableView key", [&] { return input_.key(event); })) {
    // Accepting the event keeps a key that was handled here from travelling on to the parent
    // widget.
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void AggregateTimetableView::startDrag(Qt::DropActions /*supported_actions*/) {
  if (!editing_enabled_) return;
  // The pressed card is forgotten only when start returns true; otherwise input_ keeps it.
  if (drag_.start(currentIndex(), input_.pressed_card())) input_.forget_pressed_card();
}

void AggregateTimetableView::dragEnterEvent(QDragEnterEvent* event) {
  if (!editing_enabled_) {
    event->ignore();
    return;
  }
  run_guarded("AggregateTimetableView drag enter", [&] { drag_.enter(event); });
}

void AggregateTimetableView::dragMoveEvent(QDragMoveEvent* event) {
  if (!editing_enabled_) {
    event->ignore();
    return;
  }
  run_guarded("AggregateTimetableView drag move", [&] { drag_.move(event); });
}

void AggregateTimetableView::dragLeaveEvent(QDragLeaveEvent* event) {
  // Not tied to the editing flag, so a drag that entered while editing is still told that it left.
  run_guarded("AggregateTimetableView drag leave", [&] { drag_.leave(); });
  QTableView::dragLeaveEvent(event);
}

void AggregateTimetableView::dropEvent(QDropEvent* event) {
  if (!editing_enabled_) {
    event->ignore();
    return;
  }
  run_guarded("AggregateTimetableView drop", [&] { drag_.drop(event); });
}

}  // namespace zorvek
