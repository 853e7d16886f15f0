#include "ui/timetable/aggregate_timetable_view.h"

#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"
#include "ui/timetable/stack_layout.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace zorvek {

namespace {

const QColor DAY_SEPARATOR(QStringLiteral("#9aafc2"));

// Minimum row height, bar height and minimum column width at 100 %, by density and layout.
struct FitMetrics {
  int row_height;
  int bar_height;
  int column_width;
};

FitMetrics fit_metrics(const QString& density, bool day_class) {
  if (density == u"overview") return day_class ? FitMetrics{42, 8, 1} : FitMetrics{24, 5, 1};
  if (density == u"detailed") return day_class ? FitMetrics{58, 11, 68} : FitMetrics{52, 10, 64};
  return day_class ? FitMetrics{46, 9, 52} : FitMetrics{36, 7, 48};
}

QString joined(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.isEmpty()) kept << part;
  }
  return kept.join(QStringLiteral(" · "));
}

}  // namespace

AggregateTimetableView::AggregateTimetableView(EditingSession& session, AggregateTimetableModel* model,
                                               QWidget* parent, MenuRunner menu_runner)
    : QTableView(parent), session_(session), conflicts_(session), model_(model), menu_runner_(std::move(menu_runner)) {
  setObjectName(QStringLiteral("AggregateTimetableView"));
  setProperty("density", density_);
  // Zoom scales from the fonts the stylesheet gives, so the copies are taken once polished.
  ensurePolished();
  base_font_ = font();
  setModel(model_);
  auto* delegate = new AggregateTimetableCardDelegate(session_, this);
  delegate->set_conflicts(&conflicts_);
  setItemDelegate(delegate);
  // A replaced or rebuilt project may come back at a revision already seen.
  connect(&session_, &EditingSession::changed, this, [this] { conflicts_.invalidate(); });
  column_header_ = new AggregateDayHeader(Qt::Horizontal, this);
  row_header_ = new AggregateDayHeader(Qt::Vertical, this);
  setHorizontalHeader(column_header_);
  setVerticalHeader(row_header_);
  row_header_->setSectionsClickable(true);
  row_header_->setHighlightSections(true);
  column_header_->ensurePolished();
  row_header_->ensurePolished();
  base_horizontal_header_font_ = column_header_->font();
  base_vertical_header_font_ = row_header_->font();

  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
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
  column_header_->setMinimumSectionSize(1);
  row_header_->setMinimumSectionSize(1);
  column_header_->setDefaultAlignment(Qt::AlignCenter);
  column_header_->setSectionResizeMode(QHeaderView::Fixed);
  row_header_->setSectionResizeMode(QHeaderView::Fixed);

  autoscroll_timer_.setInterval(AUTOSCROLL_INTERVAL_MS);
  connect(&autoscroll_timer_, &QTimer::timeout, this,
          guarded("AggregateTimetableView autoscroll", [this] { autoscroll_tick(); }));
  fit_settle_timer_.setSingleShot(true);
  fit_settle_timer_.setInterval(0);
  connect(&fit_settle_timer_, &QTimer::timeout, this,
          guarded("AggregateTimetableView settle", [this] { refit_full_week_if_needed(); }));

  // On the view, not its viewport: a scroll area routes its viewport's context-menu event to
  // its own handling, so only the view's policy decides (positions in viewport coordinates).
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    run_guarded("AggregateTimetableView cell menu", [&] { show_context_menu(position); });
  });
  for (AggregateDayHeader* header : {column_header_, row_header_}) {
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    const Qt::Orientation orientation = header->orientation();
    connect(header, &QWidget::customContextMenuRequested, this, [this, orientation](const QPoint& position) {
      run_guarded("AggregateTimetableView header menu", [&] { show_header_lock_menu(orientation, position); });
    });
  }
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    run_guarded("AggregateTimetableView double click", [&] { handle_double_click(index); });
  });
  connect(model_, &QAbstractItemModel::modelReset, this,
          guarded("AggregateTimetableView reset", [this] { fit_columns(); }));
  connect(model_, &QAbstractItemModel::modelReset, this,
          guarded("AggregateTimetableView corner", [this] { sync_row_filter_button(); }));

  row_filter_button_ = new QToolButton(this);
  sync_row_filter_button();
  fit_columns();
}

AggregateTimetableView::~AggregateTimetableView() {
  remove_drag_filter();
}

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
  const Qt::ContextMenuPolicy policy = enabled ? Qt::CustomContextMenu : Qt::NoContextMenu;
  setContextMenuPolicy(policy);
  column_header_->setContextMenuPolicy(policy);
  row_header_->setContextMenuPolicy(policy);
  column_header_->setSectionsClickable(enabled);
  row_header_->setSectionsClickable(enabled);
  row_filter_button_->setVisible(enabled);
}

// --- Density and zoom ----------------------------------------------------------------------

void AggregateTimetableView::set_density(const QString& density) {
  if (density != u"normal" && density != u"detailed" && density != u"overview") return;
  const bool changed = density != density_;
  density_ = density;
  setProperty("density", density_);
  apply_scroll_bar_policy();
  fit_columns();
  column_header_->viewport()->update();
  viewport()->update();
  if (changed) emit densityChanged(density_);
}

void AggregateTimetableView::set_zoom_percent(int percent) {
  const int bounded = std::max(60, std::min(160, percent));
  if (bounded == zoom_percent_) return;
  zoom_percent_ = bounded;
  apply_scroll_bar_policy();
  setFont(TimetableView::scaled_font(base_font_, zoom_factor()));
  column_header_->setFont(TimetableView::scaled_font(base_horizontal_header_font_, zoom_factor()));
  row_header_->setFont(TimetableView::scaled_font(base_vertical_header_font_, zoom_factor()));
  fit_columns();
  viewport()->update();
}

void AggregateTimetableView::apply_scroll_bar_policy() {
  setHorizontalScrollBarPolicy(density_ == u"overview" ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// --- Fitting -----------------------------------------------------------------------------

void AggregateTimetableView::fit_columns() {
  const int columns = model_->columnCount();
  if (columns == 0) return;
  const int available = std::max(1, viewport()->width());
  const bool overview = density_ == u"overview";
  const FitMetrics metrics = fit_metrics(density_, model_->layout_mode() == u"day_class");
  const double zoom = zoom_factor();
  if (overview) {
    spread_overview_columns(available);
  } else {
    const int scaled = std::max(1, zoom_pixels(available * zoom));
    const int fitted = scaled / columns;
    const int remainder = scaled % columns;
    const int minimum = std::max(22, zoom_pixels(metrics.column_width * zoom));
    const int width = std::max(fitted, minimum);
    for (int column = 0; column < columns; ++column) {
      column_header_->resizeSection(column, width == fitted && column < remainder ? width + 1 : width);
    }
  }
  const double factor = overview ? 1.0 : zoom;
  const int rows = model_->rowCount();
  for (int row = 0; row < rows; ++row) {
    const int slot_count = std::min(5, std::max(1, model_->row_line_count(row)));
    const int natural = slot_count * metrics.bar_height + std::max(0, slot_count - 1) + 2;
    row_header_->resizeSection(row, zoom_pixels(std::max(metrics.row_height, natural) * factor));
  }
  if (overview) fit_settle_timer_.start();
}

void AggregateTimetableView::spread_overview_columns(int available) {
  const int columns = model_->columnCount();
  const int width = std::max(1, available / columns);
  const int remainder = available % columns;
  for (int column = 0; column < columns; ++column) {
    column_header_->resizeSection(column, column < remainder ? width + 1 : width);
  }
}

void AggregateTimetableView::refit_full_week_if_needed() {
  if (density_ != u"overview" || model_->columnCount() == 0) return;
  const int available = std::max(1, viewport()->width());
  if (column_header_->length() == available) return;
  spread_overview_columns(available);
}

void AggregateTimetableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  run_guarded("AggregateTimetableView::resizeEvent", [&] {
    fit_columns();
    position_row_filter_button();
  });
}

void AggregateTimetableView::updateGeometries() {
  QTableView::updateGeometries();
  run_guarded("AggregateTimetableView::updateGeometries", [&] { position_row_filter_button(); });
}

// --- Painting ----------------------------------------------------------------------------

void AggregateTimetableView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  run_guarded("AggregateTimetableView::paintEvent", [&] {
    QPainter painter(viewport());
    painter.setPen(QPen(DAY_SEPARATOR, 2));
    const int height = viewport()->height();
    const int width = viewport()->width();
    for (int column = 1; column < model_->columnCount(); ++column) {
      if (!model_->is_day_start_column(column)) continue;
      const int x = columnViewportPosition(column);
      if (x < 0 || x > width) continue;
      painter.drawLine(QPointF(x, 0), QPointF(x, height));
    }
  });
}

// --- Card text ---------------------------------------------------------------------------

QString AggregateTimetableView::lesson_text(const std::optional<QString>& lesson_id) const {
  if (!lesson_id) return {};
  const LessonDisplay* lesson = session_.lessons().find(*lesson_id);
  if (!lesson) return {};
  QString week;
  if (lesson->week_mode == u"A") {
    week = QStringLiteral("A hét");
  } else if (lesson->week_mode == u"B") {
    week = QStringLiteral("B hét");
  } else if (lesson->week_mode == u"pending") {
    week = QStringLiteral("A/B hét nincs kiválasztva");
  }
  const QString duration =
      lesson->duration_units > 1 ? QStringLiteral("%1 egymást követő óra").arg(lesson->duration_units) : QString();
  QStringList lines;
  for (const QString& line : {joined({lesson->subject, lesson->group}),
                              joined({lesson->teacher, lesson->room, week, duration})}) {
    if (!line.isEmpty()) lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace zorvek
