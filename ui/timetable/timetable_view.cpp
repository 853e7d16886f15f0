/*
 * Turns mouse, keyboard and menu input on the week grid into a change of the active card, a
 * command to the session or a signal for the owner. Handlers first resolve a cell to a card, by
 * the stack layout for a point or through the model for an index, and pass it to
 * set_active_lesson, which keeps the model and the session's preview in step. placement_mode
 * decides whether a cell counts as a destination. Moves between cells and returns to the shelf go
 * through move_card, and finished placements come back as session signals that fit the rows again.
 */
#include "ui/timetable/timetable_view.h"

#include "domain/errors.h"
#include "editing_session/editing_session.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/card_move_table.h"
#include "ui/timetable/resizable_row_header.h"
#include "ui/timetable/stack_layout.h"
#include "ui/timetable/timetable_cell_data.h"
#include "ui/timetable/timetable_delegate.h"
#include "ui/timetable/timetable_view_corner.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace zorvek {

namespace {

const QString LOCKED_DRAG_NOTICE = QStringLiteral("Az órakártya zárolva van. Mozgatás előtt oldd fel.");

}  // namespace

// Members are built in the order of their declaration, so session_, model_ and presentation_ exist
// before the helpers that receive them. The model is dereferenced here and must not be null.
TimetableView::TimetableView(TimetableViewParts session, TimetableModel* model, QWidget* parent,
                             MenuRunner menu_runner)
    : QTableView(parent),
      session_(session),
      model_(model),
      conflicts_(session.commands, session.previews),
      menus_(*this, session.commands, session.grid, session.cards, std::move(menu_runner),
             [this](const QString& id) { emit swapCandidatesRequested(id); }),
      zoom_(*this, *model, presentation_),
      swap_marks_(*this, *model, presentation_) {
  setObjectName(QStringLiteral("TimetableView"));
  // Zoom scales from the fonts the stylesheet gives, so the copies are taken once polished.
  ensurePolished();
  zoom_.remember_view_font();
  setModel(model_);
  // The view takes no ownership of a delegate, so the parent passed here is what frees it.
  setItemDelegate(new TimetableDelegate(session_.commands, session_.grid, presentation_, this, &conflicts_));
  // A replaced or rebuilt project may come back at a revision already seen.
  connect(&session_.events, &SessionEvents::changed, this, [this] { conflicts_.invalidate(); });

  // Move events now arrive with no button held, which is why mouseMoveEvent tests for the left
  // button itself.
  setMouseTracking(true);
  setAlternatingRowColors(false);
  set_up_card_moves(*this);
  // A drop anywhere in a cell lands on that cell; near its edges the table would otherwise
  // take it as a drop between rows, which the model refuses.
  setDragDropOverwriteMode(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setAccessibleName(QStringLiteral("Heti órarend"));
  setAccessibleDescription(QStringLiteral(
      "Alt és nyílbillentyű: a kijelölt kártya mozgatása; Control és fel vagy le: váltás a cella órakártyái között; "
      "Control, Shift és fel vagy le: a kártya sorrendjének módosítása a cellán belül; Enter vagy Szóköz: a panelen "
      "kijelölt kártya elhelyezése; J: javasolt célcella keresése; N: következő elhelyezetlen kártya; Delete: "
      "visszahelyezés az Órakártyák panelre; dupla kattintás: a kijelölt kártya szerkesztése."));

  // The replacement goes in before the header settings below, so that they and the corner handle
  // act on it.
  row_header_ = new ResizableTimetableRowHeader(this);
  setVerticalHeader(row_header_);
  // Stretched columns keep this minimum: five columns need 600 pixels, and a narrower viewport
  // scrolls sideways.
  horizontalHeader()->setMinimumSectionSize(120);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setDefaultSectionSize(68);
  // Each header is a widget with a font of its own, so both are polished before their fonts are
  // remembered as the basis for zooming.
  horizontalHeader()->ensurePolished();
  verticalHeader()->ensurePolished();
  zoom_.remember_header_fonts();

  // A disabled button gets no mouse input, and the width handle lives on this button's events.
  setCornerButtonEnabled(true);
  corner_ = std::make_unique<TimetableViewCorner>(*this, *row_header_);

  setShowGrid(true);
  // The policy belongs to the view, not its viewport: a scroll area routes its viewport's
  // context-menu event to its own handling, so a policy on the viewport is never consulted
  // and a real right click would open nothing. The position comes in viewport coordinates.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { run_guarded("TimetableView cell menu", [&] { show_cell_menu(position); }); });
  // The orientation is captured by value, since the loop variable is gone by the time a menu is
  // asked for.
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    const Qt::Orientation orientation = header->orientation();
    connect(header, &QWidget::customContextMenuRequested, this, [this, orientation](const QPoint& position) {
      run_guarded("TimetableView header menu", [&] { menus_.show_header_menu(orientation, position); });
    });
  }
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    run_guarded("TimetableView double click", [&] { handle_double_click(index); });
  });
  // This connection is made after those of setModel, so the view and its headers have already
  // reset when the rows are fitted.
  connect(model_, &QAbstractItemModel::modelReset, this, guarded("TimetableView reset", [this] { zoom_.fit_rows(); }));
  // A placement change reaches the model without a reset; the rows are fitted again so that
  // a grown stack never spills out of its cell, after moves, undo and redo alike.
  connect(&session_.events, &SessionEvents::placementBatchFinished, this,
          guarded("TimetableView placement", [this] { zoom_.fit_rows(); }));
  // The model was set before the reset connection existed, so the first fit is asked for directly.
  zoom_.fit_rows();
}

// Defined here because the header only declares TimetableViewCorner, and destroying the unique_ptr
// needs the complete type.
TimetableView::~TimetableView() = default;

void TimetableView::set_color_view_type(const QString& view_type) {
  static const QStringList KNOWN{QStringLiteral("room"), QStringLiteral("class"), QStringLiteral("subject"),
                                 QStringLiteral("teacher")};
  presentation_.color_view_type = KNOWN.contains(view_type) ? view_type : QStringLiteral("class");
  viewport()->update();
}

// The basis is normalised before the comparison, so an unknown name repaints nothing when "auto"
// and the same target are already set. "room" is a view type but not a basis, and is stored as
// "auto".
void TimetableView::set_color_basis(const QString& basis, const QString& target_entity_id) {
  static const QStringList KNOWN{QStringLiteral("auto"), QStringLiteral("class"), QStringLiteral("subject"),
                                 QStringLiteral("teacher")};
  const QString normalised = KNOWN.contains(basis) ? basis : QStringLiteral("auto");
  if (normalised == presentation_.color_basis && target_entity_id == presentation_.color_target_entity_id) return;
  presentation_.color_basis = normalised;
  presentation_.color_target_entity_id = target_entity_id;
  viewport()->update();
}

std::optional<QString> TimetableView::active_lesson_id() const { return model_->active_lesson_id(); }

// Making a placed card active also replaces the previewed card, and so ends placement mode, which
// is read from the preview. The result is true on every path.
bool TimetableView::set_active_lesson(const std::optional<QString>& lesson_id) {
  model_->set_active_lesson(lesson_id);
  // Clearing the active card keeps the shelf card's placement preview alive.
  if (!(!lesson_id && placement_mode())) session_.previews.set_preview_lesson(lesson_id);
  return true;
}

// Dropping a valid current index runs currentChanged, which reports the target as -1, -1. The last
// call is still needed: with no current cell to begin with, currentChanged does not run and the
// active card would stay.
void TimetableView::clear_selection_state() {
  clearSelection();
  setCurrentIndex(QModelIndex());
  model_->set_suggested_target(std::nullopt);
  clear_swap_candidates();
  set_active_lesson(std::nullopt);
}

// Worked out from the session at each call instead of being kept as a flag, so there is no second
// state to maintain. A previewed card that already has a place does not count. Callers dereference
// preview_lesson_id() only after this has returned true.
bool TimetableView::placement_mode() const {
  const std::optional<QString>& preview = session_.previews.preview_lesson_id();
  return preview && session_.grid.unplaced().contains(*preview);
}

bool TimetableView::is_lesson_cell(const QModelIndex& index) const {
  return index.isValid() && !cell_is_break(index);
}

QStringList TimetableView::cell_ids(const QModelIndex& index) const { return cell_lesson_ids(index); }

std::optional<QString> TimetableView::current_card() const { return model_->lesson_id_for_index(currentIndex()); }

// An id that the project does not know counts as not locked.
bool TimetableView::is_locked(const QString& lesson_id) const {
  const LessonCard* card = session_.commands.project().lesson_cards.find(lesson_id);
  return card && card->is_locked;
}

// An empty target takes the card off the grid. False stands for a refusal as well as for a caught
// ZorvekError, and callers then leave the selection alone; other exceptions pass on to the caller.
bool TimetableView::move_card(const QString& lesson_id, GridTarget target) {
  try {
    return session_.placement.move_lesson(lesson_id, target);
  } catch (const ZorvekError& error) {
    emit session_.events.placementBlocked(error.message());
  }
  return false;
}

// The card is deactivated and reported only after the move succeeded. If it is still the previewed
// card, it now counts as unplaced, so set_active_lesson leaves its preview in place.
bool TimetableView::return_card(const QString& lesson_id) {
  if (!move_card(lesson_id, std::nullopt)) return false;
  set_active_lesson(std::nullopt);
  emit cardReturned(lesson_id);
  return true;
}

std::optional<QString> TimetableView::lesson_id_at_position(const QModelIndex& index, const QPoint& point) const {
  const QList<LessonDisplay> lessons = cell_lessons(index);
  if (lessons.isEmpty()) return std::nullopt;
  const QRect cell = visualRect(index);
  const double content_height = std::max(1.0, cell.height() - 3.0);
  const int count = static_cast<int>(lessons.size());
  const StackLayout layout = timetable_stack_layout(content_height, count, zoom_.factor());
  const double gap = STACK_GAP * zoom_.factor();
  // When more cards are stacked than fit, the active card decides which part of the stack is
  // visible. Without an active card in this cell, the first one stands in.
  int active_index = 0;
  if (const std::optional<QString> active = cell_active_lesson_id(index)) {
    for (int k = 0; k < count; ++k) {
      if (lessons[k].id == *active) active_index = k;
    }
  }
  const int start = timetable_stack_start(count, layout.visible_count, active_index);
  // The 3 pixels taken off the height are split evenly above and below the stack, hence 1.5 here.
  // Points above that inset count as 0.
  const double relative_y = std::max(0.0, point.y() - cell.top() - 1.5);
  if (relative_y >= content_height) return lessons[start].id;
  // A gap belongs to the card above it. With cards of 20 pixels, a gap of 2 and three visible, y =
  // 21 gives slot 0 and y = 50 gives slot 2; if the visible part starts at card 1, the latter is
  // lessons[3]. The bound keeps space left under the last card from reaching past it.
  const int slot =
      std::min(layout.visible_count - 1, static_cast<int>(relative_y / (layout.card_height + gap)));
  return lessons[start + slot].id;
}

void TimetableView::show_cell_menu(const QPoint& viewport_position) {
  const QModelIndex index = indexAt(viewport_position);
  const std::optional<QString> card = lesson_id_at_position(index, viewport_position);
  if (!card) return;
  // Changing the cell runs currentChanged, which may activate another card of the stack, so the
  // clicked card is made active after it.
  setCurrentIndex(index);
  set_active_lesson(card);
  const TimetableCellMenu built = menus_.build_cell_menu(cell_lessons(index), *card);
  // Keeps the menu alive until the chosen action has been compared with its entries, and frees it
  // on every return.
  const std::unique_ptr<QMenu> owner(built.menu);
  QAction* chosen = menus_.run(*built.menu, viewport()->mapToGlobal(viewport_position));
  if (!chosen) return;
  for (const auto& [action, lesson_id] : built.chooser) {
    if (action == chosen) {
      set_active_lesson(lesson_id);
      return;
    }
  }
  if (chosen == built.edit) {
    emit editRequested(*card);
  } else if (chosen == built.return_to_shelf) {
    return_card(*card);
  }
}

// The base class handles the new size first, so that the fitting works from the resized view.
void TimetableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  run_guarded("TimetableView::resizeEvent", [&] {
    zoom_.fit_columns();
    zoom_.fit_rows();
  });
}

void TimetableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  run_guarded("TimetableView::currentChanged", [&] {
    if (current.isValid()) {
      emit targetChanged(current.row(), current.column());
    } else {
      emit targetChanged(-1, -1);
    }
    // While a shelf card is being placed, the current cell is only a target. Activating one of its
    // cards would replace the preview and end the placement.
    if (placement_mode()) {
      model_->set_active_lesson(std::nullopt);
      return;
    }
    const QStringList ids = cell_ids(current);
    const std::optional<QString> active = active_lesson_id();
    // The order of choice is the card already active, the card under the mouse press, then the
    // first of the stack. Keeping the active card stops a mere change of cell from switching cards
    // after a move.
    if (active && ids.contains(*active)) return;
    if (mouse_press_card_ && ids.contains(*mouse_press_card_)) {
      set_active_lesson(mouse_press_card_);
    } else if (!ids.isEmpty()) {
      set_active_lesson(ids.front());
    } else {
      set_active_lesson(std::nullopt);
    }
  });
}

// A press is tried as a swap with a marked partner, then as a placement into an empty lesson cell,
// and only then as a plain selection. The order matters because selecting would change the active
// card that the first two depend on.
void TimetableView::mousePressEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  press_position_ = left ? std::optional<QPoint>(event->position().toPoint()) : std::nullopt;
  locked_drag_notified_ = false;
  const QModelIndex index = indexAt(event->position().toPoint());
  std::optional<QString> card;
  run_guarded("TimetableView press", [&] { card = lesson_id_at_position(index, event->position().toPoint()); });

  // The table's own handling is skipped here, so current cell and active card stay as they are
  // while the swap is requested.
  if (left && swap_marks_.source() && card && model_->swap_candidate_lesson_ids().contains(*card)) {
    emit swapRequested(*swap_marks_.source(), *card);
    event->accept();
    return;
  }
  if (left && event->modifiers() == Qt::NoModifier && is_lesson_cell(index) && !card) {
    // The card is captured now: the standard handling may clear the active card.
    std::optional<QString> placing;
    if (placement_mode()) {
      placing = session_.previews.preview_lesson_id();
    } else if (const std::optional<QString> active = active_lesson_id(); active && session_.grid.location_of(*active)) {
      // Without a shelf card to place, an active card that already has a place is offered for the
      // clicked empty cell.
      placing = active;
    }
    if (placing) {
      // The table handles the press first, so the clicked cell is already current when the request
      // goes out.
      QTableView::mousePressEvent(event);
      emit placeRequested(*placing, index.row(), index.column());
      return;
    }
  }
  // currentChanged runs inside the table's handling and reads this card; without it, a press on
  // the third card of another cell would first activate the front one. It is reset right after, so
  // that later keyboard moves do not pick it up.
  mouse_press_card_ = card;
  QTableView::mousePressEvent(event);
  mouse_press_card_.reset();
  // A press on another card of the same cell does not change the current index, so the card must
  // be activated here too. An empty cell clears the active card, while a press outside the cells
  // leaves it to the table.
  run_guarded("TimetableView press", [&] {
    if (card) {
      set_active_lesson(card);
    } else if (index.isValid()) {
      set_active_lesson(std::nullopt);
    }
  });
}

void TimetableView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons().testFlag(Qt::LeftButton) && press_position_) {
    const std::optional<QString> active = active_lesson_id();
    const QPoint moved = event->position().toPoint() - *press_position_;
    // Swallowing the move keeps the table from starting a drag of a locked card. With a drag
    // distance of 10, a shift of 6 and 5 pixels counts, as 11 is enough. The flag limits the
    // notice to one per press.
    if (active && is_locked(*active) && moved.manhattanLength() >= QApplication::startDragDistance()) {
      if (!locked_drag_notified_) {
        locked_drag_notified_ = true;
        emit session_.events.placementBlocked(LOCKED_DRAG_NOTICE);
      }
      event->accept();
      return;
    }
  }
  QTableView::mouseMoveEvent(event);
}

void TimetableView::mouseReleaseEvent(QMouseEvent* event) {
  press_position_.reset();
  locked_drag_notified_ = false;
  QTableView::mouseReleaseEvent(event);
}

// A cell with a card opens it for editing even during placement; only an empty lesson cell is
// taken as a destination.
void TimetableView::handle_double_click(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (const std::optional<QString> card = model_->lesson_id_for_index(index)) {
    set_active_lesson(card);
    emit editRequested(*card);
    return;
  }
  if (is_lesson_cell(index) && placement_mode()) {
    emit placeRequested(*session_.previews.preview_lesson_id(), index.row(), index.column());
  }
}

void TimetableView::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  run_guarded("TimetableView::keyPressEvent", [&] {
    // Arrow and Enter keys of the number pad carry this extra modifier, which would defeat the
    // exact comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      handled = handle_placement_key(event);
    } else if (key == Qt::Key_Escape) {
      clear_swap_candidates();
      // The request goes out before the selection is cleared, because clearing alone keeps a shelf
      // card's preview for as long as placement mode holds.
      emit cancelPlacementRequested();
      clear_selection_state();
      handled = true;
    } else if (key == Qt::Key_J && modifiers == Qt::NoModifier) {
      emit suggestTargetRequested();
      handled = true;
    } else if (key == Qt::Key_N && modifiers == Qt::NoModifier) {
      emit nextCardRequested();
      handled = true;
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
      handled = handle_stack_key(event, true);
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::ControlModifier) {
      handled = handle_stack_key(event, false);
    } else if (modifiers.testFlag(Qt::AltModifier) &&
               (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
      // In a cell with cards the key is consumed even if no current card is found; on an empty
      // cell it goes on to the table.
      handled = handle_move_key(event);
    } else if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && !cell_ids(currentIndex()).isEmpty()) {
      if (const std::optional<QString> card = current_card()) return_card(*card);
      handled = true;
    }
  });
  if (handled) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

// False outside placement mode or on a break row, so that the key keeps its standard meaning
// there.
bool TimetableView::handle_placement_key(QKeyEvent*) {
  const QModelIndex index = currentIndex();
  if (!placement_mode() || !is_lesson_cell(index)) return false;
  emit placeRequested(*session_.previews.preview_lesson_id(), index.row(), index.column());
  return true;
}

// Steps through the cards of the current cell, or with reorder shifts the current card within its
// stack. A cell without cards returns false and leaves the key to the table.
bool TimetableView::handle_stack_key(QKeyEvent* event, bool reorder) {
  const QStringList ids = cell_ids(currentIndex());
  if (ids.isEmpty()) return false;
  const std::optional<QString> card = current_card();
  if (!card) return false;
  const bool up = event->key() == Qt::Key_Up;
  if (reorder) {
    const QStringList order = session_.grid.stack_order_ids(*card);
    if (order.size() > 1) {
      // The ends are left to change_stack_order: moving the first card up asks for position -1.
      // The card is activated again only when the change is accepted.
      const int position = std::max<int>(0, static_cast<int>(order.indexOf(*card)));
      if (session_.placement.change_stack_order(*card, position + (up ? -1 : 1))) set_active_lesson(card);
    }
    return true;
  }
  const int count = static_cast<int>(ids.size());
  const int position = std::max<int>(0, static_cast<int>(ids.indexOf(*card)));
  // Wraps around at both ends. Adding count - 1 for up avoids a negative remainder: with three
  // cards, up from 0 gives 2 % 3 = 2, and down from 2 gives 3 % 3 = 0.
  set_active_lesson(ids[(position + (up ? count - 1 : 1)) % count]);
  return true;
}

bool TimetableView::handle_move_key(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  if (cell_ids(current).isEmpty()) return false;
  const std::optional<QString> card = current_card();
  if (!card) return false;
  int row_step = 0;
  int column_step = 0;
  switch (event->key()) {
    case Qt::Key_Left: column_step = -1; break;
    case Qt::Key_Right: column_step = 1; break;
    case Qt::Key_Up: row_step = -1; break;
    default: row_step = 1; break;
  }
  // The step starts from the card's own place in the grid; the current cell stands in only when
  // the grid knows none.
  const GridTarget start = session_.grid.location_of(*card);
  const GridCell source = start.value_or(GridCell{.row = current.row(), .column = current.column()});
  GridCell target{.row = source.row + row_step, .column = source.column + column_step};
  // Vertical steps jump over break rows: from row 2 with a break in row 3, down lands on row 4.
  // The range is tested before the model is asked, and breaks reaching to the edge push the target
  // outside, so no move follows.
  while (row_step != 0 && target.row >= 0 && target.row < model_->rowCount() &&
         cell_is_break(model_->index(target.row, 0))) {
    target.row += row_step;
  }
  const bool inside = target.row >= 0 && target.row < model_->rowCount() && target.column >= 0 &&
                      target.column < model_->columnCount();
  // The selection follows only a successful move. Activating the card after the cell change lets
  // it win over other cards in the target cell.
  if (inside && move_card(*card, target)) {
    setCurrentIndex(model_->index(target.row, target.column));
    set_active_lesson(card);
  }
  // Consumed even when the move failed, so that the table does not shift the current cell away
  // from the card.
  return true;
}

}  // namespace zorvek
