/*
 * Turns a table's corner button into a width handle by filtering the button's events. The
 * constructor looks up the button and installs the filter; without a button the object stays idle.
 * From then on corner_event lets drag_ judge presses, moves and releases, and hands the widths it
 * asks for to the row header.
 */
#include "ui/timetable/timetable_view_corner.h"

#include "ui_system/components/event_guard.h"
#include "ui/timetable/resizable_row_header.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTableView>

namespace zorvek {

TimetableViewCorner::TimetableViewCorner(QTableView& view, ResizableTimetableRowHeader& row_header)
    : row_header_(row_header) {
  // Searching direct children only keeps buttons nested deeper in the view from being mistaken for
  // the corner.
  const QList<QAbstractButton*> buttons = view.findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  button_ = buttons.isEmpty() ? nullptr : buttons.front();
  if (!button_) return;
  button_->setMouseTracking(true);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setAccessibleName(QStringLiteral("Első oszlop átméretezése"));
  button_->setAccessibleDescription(
      QStringLiteral("A jobb szélét húzva az órák és időpontok oszlopa keskenyebbre vagy szélesebbre állítható."));
  button_->setToolTip(QStringLiteral("Az első oszlop szélességének módosítása"));
  button_->installEventFilter(this);
}

bool TimetableViewCorner::eventFilter(QObject* watched, QEvent* event) {
  if (button_ && watched == button_ &&
      taken_guarded("TimetableView corner", [&] { return corner_event(event); })) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool TimetableViewCorner::corner_event(QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonDblClick && type != QEvent::Leave) {
    return false;
  }
  if (type == QEvent::Leave) {
    drag_.leave(*button_);
    // Leaving is passed on, so the button's own hover handling still runs.
    return false;
  }
  const auto& mouse = *static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    // With the mouse grabbed, the drag goes on when the pointer leaves the small button; the
    // release below must give it back.
    if (drag_.press(*button_, mouse, row_header_.width())) button_->grabMouse();
  } else if (type == QEvent::MouseMove) {
    if (const std::optional<int> asked = drag_.move(*button_, mouse)) row_header_.set_resizable_width(*asked);
  } else if (type == QEvent::MouseButtonRelease) {
    if (drag_.release(*button_, mouse)) button_->releaseMouse();
  } else if (type == QEvent::MouseButtonDblClick && EdgeWidthDrag::grabs(*button_, mouse)) {
    row_header_.set_resizable_width(ResizableTimetableRowHeader::DEFAULT_WIDTH);
  }
  // Every press, release, double click and move is the handle's: the corner's standard
  // select-all click never happens.
  return true;
}

}  // namespace zorvek
