/*
 * Makes the list a drag source for cards and a drop target for placed ones, and reports which card
 * the pointer is over. Mouse moves and both kinds of leave end in set_hovered(), which signals
 * changes only. Enter, move and drop all ask placed_lesson_id() whether the drag names a placed
 * card of the viewed grid. Other drags go to QListView while they hover and are ignored when
 * dropped.
 */
#include "ui/timetable/lesson_card_list_view.h"

#include "editing_session/lesson_card_model.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <memory>

namespace zorvek {

LessonCardListView::LessonCardListView(const SessionCommands& commands, const SessionGrid& grid, QWidget* parent)
    : QListView(parent), commands_(commands), grid_(grid) {
  // Without tracking, Qt sends move events only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  // The rows are drawn on the viewport, a child widget with its own Leave event. Leaving may
  // therefore be noticed here and in leaveEvent(); set_hovered() drops the repeat.
  viewport()->installEventFilter(this);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

void LessonCardListView::set_hovered(const QString& lesson_id) {
  if (lesson_id == hovered_) return;
  hovered_ = lesson_id;
  emit lessonHovered(lesson_id);
}

bool LessonCardListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport() && event->type() == QEvent::Leave) {
    run_guarded("LessonCardListView leave", [&] { set_hovered({}); });
  }
  return QListView::eventFilter(watched, event);
}

void LessonCardListView::mouseMoveEvent(QMouseEvent* event) {
  run_guarded("LessonCardListView hover", [&] {
    const QVariant lesson = indexAt(event->position().toPoint()).data(LessonCardModel::LessonRole);
    // Over blank space the index is invalid and its data converts to nothing, so the empty id ends
    // the hover.
    set_hovered(lesson.canConvert<LessonDisplay>() ? lesson.value<LessonDisplay>().id : QString());
  });
  QListView::mouseMoveEvent(event);
}

void LessonCardListView::leaveEvent(QEvent* event) {
  run_guarded("LessonCardListView leave", [&] { set_hovered({}); });
  QListView::leaveEvent(event);
}

void LessonCardListView::startDrag(Qt::DropActions supported_actions) {
  auto* cards = qobject_cast<LessonCardModel*>(model());
  const QModelIndex index = currentIndex();
  if (!cards || !index.isValid() || !index.data(LessonCardModel::LessonRole).canConvert<LessonDisplay>()) {
    QListView::startDrag(supported_actions);
    return;
  }
  // mimeData() hands over a new object. The unique_ptr frees it on the early returns below, until
  // release() passes it to the QDrag, which then owns it.
  std::unique_ptr<QMimeData> drag_data(cards->mimeData({index}));
  const std::optional<QString> lesson_id = drag_data ? lesson_id_from_drag_data(drag_data.get()) : std::nullopt;
  if (!lesson_id) return;  // every card of the stack is locked
  if (!commands_.project().lesson_cards.contains(*lesson_id)) {
    QListView::startDrag(supported_actions);
    return;
  }
  auto* drag = new QDrag(this);
  drag->setMimeData(drag_data.release());
  drag->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("cards"), IconRole::Inline,
                                             QString::fromLatin1(COLORS.teal_700), false, 28, 0.0,
                                             QString::fromLatin1(COLORS.teal_600)));
  drag->setHotSpot(QPoint(14, 14));
  // Blocks until the drag ends. The result is not used: unlike QListView's own drag, a finished
  // move removes no rows here.
  drag->exec(supported_actions, Qt::MoveAction);
}

// A card needs both a place among the grid's lessons and a location in it. One dragged out of this
// list while unplaced has no location, so dropping it back is no return.
std::optional<QString> LessonCardListView::placed_lesson_id(const QMimeData* mime) const {
  const std::optional<QString> lesson_id = lesson_id_from_drag_data(mime);
  if (!lesson_id || lesson_id->isEmpty() || !qobject_cast<LessonCardModel*>(model())) return std::nullopt;
  if (!grid_.lessons().contains(*lesson_id) || !grid_.location_of(*lesson_id)) return std::nullopt;
  return lesson_id;
}

bool LessonCardListView::accept_placed_card(QDragMoveEvent* event) const {
  if (!placed_lesson_id(event->mimeData())) return false;
  event->setDropAction(Qt::MoveAction);
  event->accept();
  return true;
}

void LessonCardListView::dragEnterEvent(QDragEnterEvent* event) {
  if (!accept_placed_card(event)) QListView::dragEnterEvent(event);
}

void LessonCardListView::dragMoveEvent(QDragMoveEvent* event) {
  if (!accept_placed_card(event)) QListView::dragMoveEvent(event);
}

void LessonCardListView::dropEvent(QDropEvent* event) {
  run_guarded("LessonCardListView::dropEvent", [&] {
    const std::optional<QString> lesson_id = placed_lesson_id(event->mimeData());
    if (!lesson_id) {
      event->ignore();
      return;
    }
    // Row and column -1 with an invalid parent mean the list as a whole, so the drop point does
    // not matter. cardReturned goes out only once the model has taken the card.
    if (model()->dropMimeData(event->mimeData(), Qt::MoveAction, -1, -1, QModelIndex())) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
      emit cardReturned(*lesson_id);
    } else {
      event->ignore();
    }
  });
}

}  // namespace zorvek
