/*
 * Sets up one list view in two forms and passes display settings on to the delegate that paints
 * it. The display mode is kept in the delegate alone, so the change to the drawer form hands it to
 * the replacement.
 */
#include "ui/timetable/lesson_card_tiles.h"

#include "editing_session/lesson_card_model.h"
#include "ui/timetable/lesson_card_list_view.h"
#include "ui/timetable/lesson_list_delegate.h"

namespace zorvek {

LessonCardTiles::LessonCardTiles(LessonCardListView& list, LessonCardModel& model, const SessionCommands& commands)
    : list_(list), commands_(commands) {
  // Stacking is on before the list gets the model, so its first layout already has the stacked
  // rows.
  model.set_stacked(true);
  list_.setObjectName(QStringLiteral("LessonCardList"));
  list_.setModel(&model);
  // A view does not own its delegate; the list as parent frees it.
  delegate_ = new LessonListDelegate(commands_, &list_);
  list_.setItemDelegate(delegate_);
  list_.setDragEnabled(true);
  list_.setAcceptDrops(true);
  list_.viewport()->setAcceptDrops(true);
  list_.setDropIndicatorShown(true);
  list_.setDragDropMode(QAbstractItemView::DragDrop);
  list_.setDefaultDropAction(Qt::MoveAction);
  list_.setSelectionMode(QAbstractItemView::SingleSelection);
  list_.setAccessibleName(QStringLiteral("Elhelyezetlen órakártyák"));
  list_.setAccessibleDescription(QStringLiteral(
      "Enter: elhelyezés az órarend előzőleg kijelölt cellájába; az elemek húzással is mozgathatók."));
  list_.setContextMenuPolicy(Qt::CustomContextMenu);
  list_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

const QString& LessonCardTiles::display_mode() const noexcept { return delegate_->display_mode(); }

void LessonCardTiles::set_display_mode(const QString& mode) {
  delegate_->set_display_mode(mode);
  // The delegate only stores the mode, so the view must be told to repaint. Size hints do not
  // depend on the mode, so no new layout is needed.
  list_.viewport()->update();
}

void LessonCardTiles::set_color_basis(const QString& basis, const QString& target_entity_id) {
  delegate_->set_color_basis(basis, target_entity_id);
  list_.viewport()->update();
}

void LessonCardTiles::use_drawer_form() {
  auto* compact = new LessonListDelegate(commands_, &list_, true, delegate_->display_mode());
  list_.setItemDelegate(compact);
  // The list already uses the new delegate here, so the old one can go once control is back in the
  // event loop.
  delegate_->deleteLater();
  delegate_ = compact;
  list_.setViewMode(QListView::IconMode);
  list_.setFlow(QListView::LeftToRight);
  list_.setWrapping(true);
  list_.setResizeMode(QListView::Adjust);
  list_.setMovement(QListView::Static);
  list_.setGridSize(QSize(136, 48));
  list_.setSpacing(3);
  list_.setUniformItemSizes(true);
  // Static movement switches dragging off in QListView, so drag and drop is set again after it.
  list_.setDragDropMode(QAbstractItemView::DragDrop);
  list_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_.setAccessibleDescription(QStringLiteral(
      "Többsoros, helyben függőlegesen görgethető órakártya-polc. A nyílbillentyűkkel és a helyi függőleges "
      "görgetéssel járható be; húzással helyezhető el."));
}

void LessonCardTiles::set_compact(bool compact) {
  // Call this after use_drawer_form, which sets 136 by 48 with spacing 3 itself and would undo the
  // smaller grid.
  list_.setGridSize(compact ? QSize(128, 42) : QSize(136, 48));
  list_.setSpacing(compact ? 2 : 3);
}

}  // namespace zorvek
