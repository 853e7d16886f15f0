/*
 * Builds the table over the aggregate model and routes its Qt events to the parts it owns:
 * presses, moves and keys to the input part, drags to the drag part, sizes to the sizing part. The
 * editing flag decides whether those events reach the parts or are left to the plain table or
 * ignored. What the parts report is passed on as the view's own signals, so a listener connects to
 * the view alone. Construction depends on order: model, delegate and headers come first, then the
 * base fonts, and the corner button last.
 */
#include "ui/timetable/aggregate_timetable_view.h"

#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"
#include "ui/timetable/card_move_table.h"
#include "ui_system/components/elided_text.h"
#include "ui_system/components/event_guard.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

namespace zorvek {

namespace {

const QColor DAY_SEPARATOR(QStringLiteral("#9aafc2"));

}  // namespace

// The parts are built in the order the class declares them, and `input_` and `drag_` take
// references to `geometry_` and `selection_`, so those must stay declared earlier. The parts
// receive the view while its headers do not exist yet, so their constructors must not use them.
// `model` is dereferenced here and must not be null.
AggregateTimetableView::AggregateTimetableView(TimetableViewParts session, AggregateTimetableModel* model,
                                               QWidget* parent, MenuRunner menu_runner)
    : QTableView(parent),
      conflicts_(session.commands, session.previews),
      model_(model),
      geometry_(*this, *model),
      selection_(session.grid, *model),
      sizing_(*this, *model),
      input_(*this, session, *model, geometry_, selection_, sizing_, std::move(menu_runner)),
      drag_(*this, session.grid, *model, geometry_, selection_) {
  setObjectName(QStringLiteral("AggregateTimetableView"));
  // The card delegate paints each cell itself and falls back to short labels where the whole
  // ones do not fit; the cell's tooltip names its lessons in full.
  mark_elided_text(*this);
  // Zoom scales from the fonts the stylesheet gives, so the copies are taken once polished.
  ensurePolished();
  setModel(model_);
  // `setItemDelegate` takes no ownership; the view is the parent so that it deletes the delegate.
  auto* delegate = new AggregateTimetableCardDelegate(session.commands, session.grid, session.previews, this);
  delegate->set_conflicts(&conflicts_);
  setItemDelegate(delegate);
  // A replaced or rebuilt project may come back at a revision already seen.
  connect(&session.events, &SessionEvents::changed, this, [this] { conflicts_.invalidate(); });
  column_header_ = new AggregateDayHeader(Qt::Horizontal, this);
  row_header_ = new AggregateDayHeader(Qt::Vertical, this);
  setHorizontalHeader(column_header_);
  setVerticalHeader(row_header_);
  row_header_->setSectionsClickable(true);
  row_header_->setHighlightSections(true);
  // The headers are separate widgets made after the view was polished, so they need polishing of
  // their own before their fonts are read.
  column_header_->ensurePolished();
  row_header_->ensurePolished();
  sizing_.take_base_fonts();

  // Keeps the base class from opening a cell editor; a double click goes to the input part
  // instead.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  set_up_card_moves(*this);
  // Without tracking, move events arrive only while a button is held, and hovering would report
  // nothing.
  setMouseTracking(true);
  setAlternatingRowColors(false);
  setWordWrap(true);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The edge autoscroll of a drag is the view's own (it also serves the wheel filter).
  setAutoScroll(false);
  setCornerButtonEnabled(false);
  row_header_->setDefaultSectionSize(DEFAULT_ROW_HEIGHT);
  // Lifts the style's minimum section size, which would otherwise stop the sizing from making the
  // very narrow columns that the delegate paints as micro cards.
  column_header_->setMinimumSectionSize(1);
  row_header_->setMinimumSectionSize(1);
  column_header_->setDefaultAlignment(Qt::AlignCenter);
  // The user cannot drag section borders; sizes come from `fit_columns`, which a hand-made size
  // would contradict until the next fit.
  column_header_->setSectionResizeMode(QHeaderView::Fixed);
  row_header_->setSectionResizeMode(QHeaderView::Fixed);

  // On the view, not its viewport: a scroll area routes its viewport's context-menu event to
  // its own handling, so only the view's policy decides (positions in viewport coordinates).
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    run_guarded("AggregateTimetableView cell menu", [&] { input_.show_context_menu(position); });
  });
  for (AggregateDayHeader* header : {column_header_, row_header_}) {
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Captured by value, so one handler serves both headers and still knows which was clicked; the
    // position is relative to that header.
    const Qt::Orientation orientation = header->orientation();
    connect(header, &QWidget::customContextMenuRequested, this, [this, orientation](const QPoint& position) {
      run_guarded("AggregateTimetableView header menu", [&] { input_.show_header_lock_menu(orientation, position); });
    });
  }
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    run_guarded("AggregateTimetableView double click", [&] {
      // Tested at the click rather than when connecting, so a later switch of the mode takes
      // effect.
      if (editing_enabled_) input_.double_click(index);
    });
  });
  // Slots run in the order they were connected: the columns are fitted first, then the row filter
  // refreshes. The second slot uses `row_filter_`, which is created at the end of the constructor,
  // so nothing in between may reset the model.
  connect(model_, &QAbstractItemModel::modelReset, this,
          guarded("AggregateTimetableView reset", [this] { fit_columns(); }));
  connect(model_, &QAbstractItemModel::modelReset, this,
          guarded("AggregateTimetableView corner", [this] { row_filter_->refresh(); }));
  forward_part_signals();

  row_filter_ = std::make_unique<AggregateRowFilter>(*this, *row_header_, *column_header_, *model_);
  // A model that is already filled sends no reset, so the first fit is made by hand.
  fit_columns();
}

// `placementRequested` has two sources, the input part and the drag part. `densityChosen` is not
// passed on directly but goes through `set_density`, so a choice made in the view and a call from
// outside take the same path.
void AggregateTimetableView::forward_part_signals() {
  connect(&selection_, &AggregateCardSelection::lessonSelected, this, &AggregateTimetableView::lessonSelected);
  connect(&selection_, &AggregateCardSelection::lessonHovered, this, &AggregateTimetableView::lessonHovered);
  connect(&selection_, &AggregateCardSelection::targetHovered, this, &AggregateTimetableView::targetHovered);
  connect(&input_, &AggregateCardInput::entityActivated, this, &AggregateTimetableView::entityActivated);
  connect(&input_, &AggregateCardInput::editRequested, this, &AggregateTimetableView::editRequested);
  connect(&input_, &AggregateCardInput::cardReturned, this, &AggregateTimetableView::cardReturned);
  connect(&input_, &AggregateCardInput::placementRequested, this, &AggregateTimetableView::placementRequested);
  connect(&input_, &AggregateCardInput::placementCancelled, this, &AggregateTimetableView::placementCancelled);
  connect(&input_, &AggregateCardInput::densityChosen, this, &AggregateTimetableView::set_density);
  connect(&drag_, &AggregateCardDrag::placementRequested, this, &AggregateTimetableView::placementRequested);
}

// The flag gates the event handlers below, but selection, drag mode, menus and header clicks
// belong to Qt and have to be switched on the widgets themselves. It uses the delegate, both
// headers and the corner button, so a subclass may call it only after this class's constructor has
// finished.
void AggregateTimetableView::set_editing_enabled(bool enabled) {
  editing_enabled_ = enabled;
  setSelectionMode(enabled ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
  setDragEnabled(enabled);
  setAcceptDrops(enabled);
  setDragDropMode(enabled ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
  // A view that edits nothing (the planning preview) marks no conflicts either.
  if (auto* delegate = qobject_cast<AggregateTimetableCardDelegate*>(itemDelegate())) {
    delegate->set_conflicts(enabled ? &conflicts_ : nullptr);
  }
  // With `NoContextMenu` the custom menu signal is not sent and a right click is left to the
  // parent widget.
  const Qt::ContextMenuPolicy policy = enabled ? Qt::CustomContextMenu : Qt::NoContextMenu;
  setContextMenuPolicy(policy);
  column_header_->setContextMenuPolicy(policy);
  row_header_->setContextMenuPolicy(policy);
  column_header_->setSectionsClickable(enabled);
  row_header_->setSectionsClickable(enabled);
  row_filter_->button()->setVisible(enabled);
}

void AggregateTimetableView::set_density(const QString& density) {
  // A false from the sizing part keeps the signal silent.
  if (sizing_.set_density(density)) emit densityChanged(density);
}

void AggregateTimetableView::resizeEvent(QResizeEvent* event) {
  // The base call comes first, so the fit works with the new viewport.
  QTableView::resizeEvent(event);
  run_guarded("AggregateTimetableView::resizeEvent", [&] {
    fit_columns();
    reposition_corner();
  });
}

void AggregateTimetableView::updateGeometries() {
  // The base class lays out the headers here, so the corner button is moved after it.
  QTableView::updateGeometries();
  run_guarded("AggregateTimetableView::updateGeometries", [&] { reposition_corner(); });
}

void AggregateTimetableView::reposition_corner() {
  // The headers lay out while the view is still being built, before the corner button exists.
  if (row_filter_) row_filter_->reposition();
}

void AggregateTimetableView::paintEvent(QPaintEvent* event) {
  // The cells are painted first and the separators go on top; the base call has ended its own
  // painter before this one opens on the same viewport.
  QTableView::paintEvent(event);
  run_guarded("AggregateTimetableView::paintEvent", [&] {
    QPainter painter(viewport());
    painter.setPen(QPen(DAY_SEPARATOR, 2));
    const int height = viewport()->height();
    const int width = viewport()->width();
    // Starts at 1 because the first column has no day before it to be separated from.
    for (int column = 1; column < model_->columnCount(); ++column) {
      if (!model_->is_day_start_column(column)) continue;
      // The position moves with scrolling. With columns 40 px wide, column 8 is at 320 unscrolled,
      // at 220 after scrolling by 100, and at -80 after 400, where it is skipped.
      const int x = columnViewportPosition(column);
      if (x < 0 || x > width) continue;
      painter.drawLine(QPointF(x, 0), QPointF(x, height));
    }
  });
}

// The full view's mouse, key and drag events, handed to its input and drag parts while the
// view edits; the read-only preview keeps the plain table behaviour.
void AggregateTimetableView::mousePressEvent(QMouseEvent* event) {
  // Read once, so the follow-up after the base call matches this decision even if a handler
  // switches the mode. `finish_press` runs after the table has updated its current cell and
  // selection; a press taken by `press` reaches neither.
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
  // Not gated by the flag, so a release arrives even when editing was switched off after the
  // press.
  input_.release();
  QTableView::mouseReleaseEvent(event);
}

void AggregateTimetableView::leaveEvent(QEvent* event) {
  if (editing_enabled_) run_guarded("AggregateTimetableView leave", [&] { input_.leave(); });
  QTableView::leaveEvent(event);
}

void AggregateTimetableView::keyPressEvent(QKeyEvent* event) {
  if (editing_enabled_ && taken_guarded("AggregateTimetableView key", [&] { return input_.key(event); })) {
    // Accepting keeps a handled key from travelling on to the parent widget.
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void AggregateTimetableView::startDrag(Qt::DropActions /*supported_actions*/) {
  if (!editing_enabled_) return;
  // The base method is not called, since after a move it would remove the dragged items from the
  // model. The pressed card is kept unless `start` returns true.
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
  // Not gated by the flag, so a drag that entered while editing was on is still closed.
  run_guarded("AggregateTimetableView drag leave", [&] { drag_.leave(); });
  QTableView::dragLeaveEvent(event);
}

void AggregateTimetableView::dropEvent(QDropEvent* event) {
  if (!editing_enabled_) {
    event->ignore();
    return;
  }
  // The base method is left out because it would hand the data to the model's own drop handling; a
  // placement leaves as a signal instead.
  run_guarded("AggregateTimetableView drop", [&] { drag_.drop(event); });
}

}  // namespace zorvek
