// The full view's mouse, keys, double click and menus.
#include "ui/timetable/aggregate_card_input.h"

#include "domain/errors.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/manual_placement.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"
#include "editing_session/model_values.h"
#include "ui/timetable/aggregate_card_layout.h"
#include "ui/timetable/aggregate_card_selection.h"
#include "ui/timetable/aggregate_cell_geometry.h"
#include "ui/timetable/aggregate_view_sizing.h"
#include "ui/timetable/cell_menus.h"
#include "ui_system/components/menu_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include <memory>
#include <set>

namespace zorvek {

namespace {

// Sent through placementBlocked by notify_locked_drag, at most once for each press.
const QString LOCKED_DRAG_NOTICE = QStringLiteral("Az órakártya zárolva van. Mozgatás előtt oldd fel.");

}  // namespace

// The view, model, geometry, selection and sizing are kept as references, so they must outlive
// this object; the menu runner is moved in and owned here.
AggregateCardInput::AggregateCardInput(QTableView& view, TimetableViewParts session, AggregateTimetableModel& model,
                                       const AggregateCellGeometry& geometry, AggregateCardSelection& selection,
                                       const AggregateViewSizing& sizing, MenuRunner menu_runner)
    : view_(view),
      session_(session),
      model_(model),
      geometry_(geometry),
      selection_(selection),
      sizing_(sizing),
      menu_runner_(std::move(menu_runner)) {}

// An id the project does not know counts as unlocked, so notify_locked_drag lets its drag go on.
bool AggregateCardInput::is_locked(const QString& lesson_id) const {
  const LessonCard* card = session_.commands.project().lesson_cards.find(lesson_id);
  return card && card->is_locked;
}

// Moves the card to no cell at all, which is what std::nullopt stands for here. A plain refusal
// returns false silently, while a ZorvekError is turned into a placementBlocked message and goes
// no further. Callers announce cardReturned only after true.
bool AggregateCardInput::return_to_shelf(const QString& lesson_id) {
  try {
    if (!session_.placement.move_lesson(lesson_id, std::nullopt)) return false;
  } catch (const ZorvekError& error) {
    emit session_.events.placementBlocked(error.message());
    return false;
  }
  // Reached only after a successful move, so a refused return leaves the card active.
  model_.set_active_lesson(std::nullopt);
  return true;
}

// --- Mouse -------------------------------------------------------------------------------

bool AggregateCardInput::press(QMouseEvent* event) {
  // Runs before the table sees the press. Only two cases are taken here: the overflow bar, which
  // opens the chooser, and an empty cell that can receive the active card. Everything else returns
  // false and is left to the table and then to finish_press, but the pressed card and position are
  // already recorded for a later drag.
  const QPoint point = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;
  // A press of another button clears the position, so notify_locked_drag cannot measure from an
  // older left press.
  press_position_ = left ? std::optional(point) : std::nullopt;
  locked_drag_notified_ = false;
  const std::optional<AggregateCellHit> hit = geometry_.cell_hit_at_position(point);
  // The card is remembered only for a left press on a card bar; the overflow bar and bare cell
  // space leave nothing to drag.
  pressed_card_ = left && hit && hit->kind == AggregateCellHit::Kind::Lesson ? std::optional(hit->lesson_id)
                                                                             : std::nullopt;
  const QModelIndex index = view_.indexAt(point);
  if (left && hit && hit->kind == AggregateCellHit::Kind::Overflow) {
    pressed_card_.reset();
    view_.setCurrentIndex(index);
    show_cell_chooser(index, view_.viewport()->mapToGlobal(point));
    event->accept();
    return true;
  }
  const std::optional<QString>& active = model_.active_lesson_id();
  // With cards in the cell a press means selection, so placing by click is limited to empty cells
  // and needs an active card.
  if (left && index.isValid() && model_.lesson_ids(index).isEmpty() && active) {
    const GridTarget target = model_.target_cell(index);
    // The cell must map to a grid target, that target must differ from where the card already is,
    // and the model must accept the card for this cell. If one test fails the press falls through
    // and is handled as an ordinary one.
    if (target && session_.grid.location_of(*active) != target && model_.card_matches_index(*active, index)) {
      view_.setCurrentIndex(index);
      emit placementRequested(*active, target->row, target->column);
      event->accept();
      return true;
    }
  }
  return false;
}

// Looks the point up afresh and does not test the button, so a press of another button on a card
// selects it too. Where no card is under the point, the cell is reported as a target and the
// active card stays as it is.
void AggregateCardInput::finish_press(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (const std::optional<QString> card = geometry_.lesson_id_at_position(point)) {
    selection_.select_card(*card);
    return;
  }
  const QModelIndex index = view_.indexAt(point);
  if (index.isValid()) selection_.report_target(index);
}

bool AggregateCardInput::move(QMouseEvent* event) {
  // The locked drag is tested first, so the hover and target reports stand still while a locked
  // card is being pulled.
  if (notify_locked_drag(event)) return true;
  hover(event);
  return false;
}

// Returns false until the pointer has gone the platform's drag distance, so a small shake during a
// click raises no notice. The distance is the sum of both axes: with a drag distance of 10, a move
// by (6, 3) gives 9 and is ignored, while (6, 5) gives 11 and counts.
bool AggregateCardInput::notify_locked_drag(QMouseEvent* event) {
  if (!pressed_card_ || !is_locked(*pressed_card_) || !press_position_) return false;
  if (!event->buttons().testFlag(Qt::LeftButton)) return false;
  if ((event->position().toPoint() - *press_position_).manhattanLength() < QApplication::startDragDistance()) {
    return false;
  }
  // The flag limits the notice, not the result: later moves of the same press still return true,
  // so the caller can keep them from starting a drag.
  if (!locked_drag_notified_) {
    locked_drag_notified_ = true;
    emit session_.events.placementBlocked(LOCKED_DRAG_NOTICE);
  }
  event->accept();
  return true;
}

void AggregateCardInput::hover(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QModelIndex index = view_.indexAt(point);
  selection_.hover_cell(index);
  selection_.report_hovered_card(geometry_.lesson_id_at_position(point));
  // Targets are reported on plain hovering only while some card has a placement preview; without
  // one there is no status to explain.
  if (index.isValid() && session_.previews.preview_lesson_id()) selection_.report_target(index);
}

// Clears all that press recorded, so later moves cannot be taken for the drag of a card that is no
// longer held.
void AggregateCardInput::release() {
  press_position_.reset();
  locked_drag_notified_ = false;
  pressed_card_.reset();
}

void AggregateCardInput::leave() {
  // The invalid index reaches the model as row -1 and column -1, which takes the hover off the
  // cells.
  selection_.hover_cell(QModelIndex());
  selection_.report_hovered_card(std::nullopt);
  selection_.report_no_target();
}

// Works on the whole cell, not on the bar under the pointer: if a cell holds two cards and the
// second is active, a double click anywhere in it asks to edit the second. A cell without the
// active card opens its row's entity instead.
void AggregateCardInput::double_click(const QModelIndex& index) {
  if (!index.isValid()) return;
  const std::optional<QString>& active = model_.active_lesson_id();
  if (active && model_.lesson_ids(index).contains(*active)) {
    emit editRequested(*active);
    return;
  }
  activate_entity(index);
}

void AggregateCardInput::activate_entity(const QModelIndex& index) {
  const QString entity = index.data(AggregateTimetableModel::EntityIdRole).toString();
  // Cells without an entity id are skipped, so listeners never receive an empty id.
  if (!entity.isEmpty()) emit entityActivated(entity);
}

// --- Keys --------------------------------------------------------------------------------

bool AggregateCardInput::key(QKeyEvent* event) {
  // Escape, Return and Enter are consumed even when they lead to no request. Delete and Backspace
  // are consumed only when the current cell holds the active card, and otherwise return false for
  // the table to handle.
  const int key = event->key();
  const QModelIndex index = view_.currentIndex();
  const std::optional<QString>& active = model_.active_lesson_id();
  const bool active_here = active && model_.lesson_ids(index).contains(*active);
  if (key == Qt::Key_Escape) {
    emit placementCancelled();
    return true;
  }
  if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && active_here) {
    // The active id may be a reference to the model's own value, which return_to_shelf resets on
    // success. The copy keeps the id usable for cardReturned.
    const QString card = *active;
    if (return_to_shelf(card)) {
      selection_.report_no_selection();
      emit cardReturned(card);
    }
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
      activate_entity(index);
      return true;
    }
    if (active_here) {
      const GridTarget target = model_.target_cell(index);
      if (target && target != session_.grid.location_of(*active)) {
        emit placementRequested(*active, target->row, target->column);
      }
    }
    return true;
  }
  return false;
}

// --- Menus -------------------------------------------------------------------------------

void AggregateCardInput::show_context_menu(const QPoint& viewport_position) {
  // The place of the click picks the menu: an overflow bar or the free space of a filled cell
  // gives the chooser, an empty cell or the area outside the cells gives the density menu, and a
  // card bar gives the card's commands.
  const QModelIndex index = view_.indexAt(viewport_position);
  const QPoint global = view_.viewport()->mapToGlobal(viewport_position);
  const std::optional<AggregateCellHit> hit = geometry_.cell_hit_at_position(viewport_position);
  if (hit && hit->kind == AggregateCellHit::Kind::Overflow) {
    show_cell_chooser(index, global);
    return;
  }
  if (!hit) {
    if (!model_.lesson_ids(index).isEmpty()) {
      show_cell_chooser(index, global);
    } else {
      show_density_menu(global);
    }
    return;
  }
  const QString card = hit->lesson_id;
  QList<LessonDisplay> records;
  // The records of all the cell's cards are gathered, not just the clicked one, because the built
  // menu can also offer the others. Ids without a display record are left out.
  for (const QString& id : model_.lesson_ids(index)) {
    if (const LessonDisplay* record = session_.grid.lessons().find(id)) records << *record;
  }
  view_.setCurrentIndex(index);
  // Selected before the menu opens, so the commands apply to the card shown as active; dismissing
  // the menu does not undo it.
  selection_.select_card(card);
  const TimetableCellMenu built =
      build_timetable_cell_menu(view_, session_.commands, session_.grid, session_.cards, records, card);
  // Deletes the menu on each way out. It has to live past the comparisons below, since the actions
  // are matched by pointer.
  const std::unique_ptr<QMenu> owner(built.menu);
  QAction* chosen = menu_runner_(*built.menu, global);
  if (!chosen) return;
  for (const auto& [action, lesson_id] : built.chooser) {
    if (action == chosen) {
      selection_.select_card(lesson_id);
      return;
    }
  }
  if (chosen == built.edit) {
    // The return runs inside the condition, so a refused one emits nothing here beyond its own
    // blocked message.
    emit editRequested(card);
  } else if (chosen == built.return_to_shelf && return_to_shelf(card)) {
    emit cardReturned(card);
  }
}

std::optional<QString> AggregateCardInput::show_cell_chooser(const QModelIndex& index,
                                                             const QPoint& global_position) {
  const QStringList ids = model_.lesson_ids(index);
  if (ids.isEmpty()) return std::nullopt;
  QMenu menu(&view_);
  menu.setAccessibleName(QStringLiteral("A cella órakártyáinak kiválasztása"));
  menu.addAction(QStringLiteral("A cella %1 kártyája").arg(ids.size()))->setEnabled(false);
  menu.addSeparator();
  std::vector<std::pair<QAction*, QString>> entries;
  for (const QString& id : ids) {
    const LessonDisplay* record = session_.grid.lessons().find(id);
    const LessonCard* card = session_.commands.project().lesson_cards.find(id);
    // Both lookups are needed: the names come from the grid's display record, the markers from the
    // project's card.
    if (!record || !card) continue;
    QString text = joined_card_parts({record->subject, record->group, record->teacher});
    const QStringList markers = aggregate_card_markers(*card);
    // A week A card of two units has the markers "A" and "2ó", so " · A · 2ó" is added after its
    // names.
    if (!markers.isEmpty()) text += QStringLiteral(" · ") + markers.join(QStringLiteral(" · "));
    QAction* action = menu.addAction(menu_safe_text(text));
    action->setCheckable(true);
    action->setChecked(model_.active_lesson_id() == id);
    entries.emplace_back(action, id);
  }
  QAction* chosen = menu_runner_(menu, global_position);
  // A dismissed menu gives null, which matches no entry, so the selection stays unchanged and
  // std::nullopt is returned.
  for (const auto& [action, id] : entries) {
    if (action != chosen) continue;
    view_.setCurrentIndex(index);
    selection_.select_card(id);
    // The active card affects which cards get a bar, so a card chosen from the hidden ones needs
    // the cell painted again to appear.
    view_.viewport()->update(view_.visualRect(index));
    return id;
  }
  return std::nullopt;
}

void AggregateCardInput::show_density_menu(const QPoint& global_position) {
  QMenu menu(&view_);
  menu.setAccessibleName(QStringLiteral("A teljes nézet részletessége"));
  const std::pair<QString, QString> entries[] = {{QStringLiteral("Részletes"), QStringLiteral("detailed")},
                                                 {QStringLiteral("Kompakt"), QStringLiteral("normal")},
                                                 {QStringLiteral("Teljes hét"), QStringLiteral("overview")}};
  std::vector<std::pair<QAction*, QString>> actions;
  for (const auto& [text, value] : entries) {
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    // The texts are for display only; the second value of each pair is compared with the current
    // density and emitted when chosen.
    action->setChecked(value == sizing_.density());
    actions.emplace_back(action, value);
  }
  QAction* chosen = menu_runner_(menu, global_position);
  for (const auto& [action, value] : actions) {
    if (action == chosen) emit densityChosen(value);
  }
}

// A horizontal header position names a column and a vertical one a row. Column 3 of a table with
// 10 rows reads the cells (0, 3) to (9, 3).
void AggregateCardInput::show_header_lock_menu(Qt::Orientation orientation, const QPoint& position) {
  QHeaderView* header = orientation == Qt::Horizontal ? view_.horizontalHeader() : view_.verticalHeader();
  const int section = header->logicalIndexAt(position);
  // Qt gives -1 where no section lies under the position, and then there is nothing to lock.
  if (section < 0) return;
  // The set keeps a card that appears in several cells from being passed to the bulk commands
  // twice, and orders the ids by value.
  std::set<QString> ids;
  const int count = orientation == Qt::Horizontal ? model_.rowCount() : model_.columnCount();
  for (int other = 0; other < count; ++other) {
    const QModelIndex cell =
        orientation == Qt::Horizontal ? model_.index(other, section) : model_.index(section, other);
    for (const QString& id : model_.lesson_ids(cell)) ids.insert(id);
  }
  const QString scope = orientation == Qt::Horizontal ? QStringLiteral("oszlop") : QStringLiteral("sor");
  const std::unique_ptr<QMenu> menu(build_timetable_bulk_lock_menu(view_, session_.commands, session_.cards,
                                                                   QStringList(ids.begin(), ids.end()), scope));
  // The builder may give no menu, in which case nothing is shown.
  if (menu) menu_runner_(*menu, header->viewport()->mapToGlobal(position));
}

}  // namespace zorvek
