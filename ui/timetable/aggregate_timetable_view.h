#pragma once

#include "application/checks/preview_matrix.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/edge_width_drag.h"
#include "ui/timetable/menu_runner.h"

#include <QFont>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QTimer>

#include <optional>

class QMenu;
class QMimeData;
class QToolButton;

namespace zorvek {

class AggregateDayHeader;
class AggregateTimetableModel;
class EditingSession;
struct LessonDisplay;

// What the full view tells about the cell under the pointer: the grid cell it maps to, the
// cards' detail lines joined by " | ", the cell's entity name and its number of cards.
struct AggregateTargetContext {
  int row = 0;
  int column = 0;
  QString summary{};
  QString entity_label{};
  int card_count = 0;

  bool operator==(const AggregateTargetContext&) const = default;
};

// What lies under a point of a cell: a card bar, the overflow bar, or nothing.
struct AggregateCellHit {
  enum class Kind { Lesson, Overflow };
  Kind kind = Kind::Lesson;
  QString lesson_id{};

  bool operator==(const AggregateCellHit&) const = default;
};

// The editable full view: every class, teacher, subject or room of the viewed profile in one
// table over the session's AggregateTimetableModel, in three densities ("detailed", "normal",
// "overview") and two layouts (weekly, day by class). The user selects, drags, places and
// returns cards here; the view never writes a placement itself but asks the main window
// (placementRequested), and returns cards and flips locks only through the session. Its
// corner button filters the rows (weekly layout) and resizes the row header. GUI thread only.
class AggregateTimetableView : public QTableView {
  Q_OBJECT

 public:
  static constexpr int DEFAULT_ROW_HEIGHT = 36;
  static constexpr int AUTOSCROLL_MARGIN = 56;
  static constexpr int AUTOSCROLL_INTERVAL_MS = 32;

  AggregateTimetableView(EditingSession& session, AggregateTimetableModel* model, QWidget* parent = nullptr,
                         MenuRunner menu_runner = popup_menu_runner());
  ~AggregateTimetableView() override;

  AggregateTimetableModel* aggregate_model() const noexcept { return model_; }
  AggregateDayHeader* row_header() const noexcept { return row_header_; }
  AggregateDayHeader* column_header() const noexcept { return column_header_; }
  QToolButton* row_filter_button() const noexcept { return row_filter_button_; }
  // The row filter menu of the weekly layout (rebuilt at every refresh), else none.
  QMenu* row_filter_menu() const noexcept { return row_filter_menu_; }

  // "normal", "detailed" or "overview"; any other value is ignored.
  void set_density(const QString& density);
  const QString& density() const noexcept { return density_; }
  // Bounded to 60..160; the overview density ignores it.
  void set_zoom_percent(int percent);
  int zoom_percent() const noexcept { return zoom_percent_; }
  double zoom_factor() const noexcept { return zoom_percent_ / 100.0; }

  // The two-line text of a card for the interaction bar; empty for no or an unknown card.
  QString lesson_text(const std::optional<QString>& lesson_id) const;

  // Sets every column width and row height for the viewport, the density and the zoom.
  void fit_columns();
  // The card bar or overflow bar under a viewport point, by the layout that paints it.
  std::optional<AggregateCellHit> cell_hit_at_position(const QPoint& viewport_position) const;
  std::optional<QString> lesson_id_at_position(const QPoint& viewport_position) const;
  // What the drag image shows of a cell: the whole cell, or the card's own bar when the cell
  // holds several cards.
  QRect drag_image_rect(const QModelIndex& index, const QString& lesson_id) const;
  // The edge autoscroll step of one axis: up to 24 px per tick within the edge band.
  static int edge_autoscroll_delta(int coordinate, int extent, int margin = AUTOSCROLL_MARGIN);
  // The card that drag data names, or none for data that is not a card's.
  static std::optional<QString> lesson_id_from_mime(const QMimeData* data);

  // The chooser of a cell's cards at a global point; the chosen card becomes active.
  std::optional<QString> show_cell_chooser(const QModelIndex& index, const QPoint& global_position);
  bool autoscroll_active() const { return autoscroll_timer_.isActive(); }

 signals:
  void entityActivated(const QString& entity_id);
  void editRequested(const QString& lesson_id);
  void cardReturned(const QString& lesson_id);
  void lessonSelected(const std::optional<QString>& text);
  void lessonHovered(const std::optional<QString>& text);
  void targetHovered(const std::optional<PreviewCellStatus>& preview,
                     const std::optional<AggregateTargetContext>& context);
  void placementRequested(const QString& lesson_id, int row, int column);
  void placementCancelled();
  void densityChanged(const QString& density);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  void startDrag(Qt::DropActions supported_actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The read-only preview switches the editing off through these.
  void set_editing_enabled(bool enabled);
  bool editing_enabled() const noexcept { return editing_enabled_; }

 private:
  // Mouse, keys and menus.
  bool handle_press(QMouseEvent* event);
  void finish_press(QMouseEvent* event);
  void handle_move(QMouseEvent* event);
  bool notify_locked_drag(QMouseEvent* event);
  void handle_double_click(const QModelIndex& index);
  void activate_entity(const QModelIndex& index);
  bool handle_key(QKeyEvent* event);
  void show_context_menu(const QPoint& viewport_position);
  void show_density_menu(const QPoint& global_position);
  void show_header_lock_menu(Qt::Orientation orientation, const QPoint& position);
  bool return_to_shelf(const QString& lesson_id);
  void select_card(const QString& lesson_id);
  std::optional<AggregateTargetContext> target_context(const QModelIndex& index) const;
  std::optional<PreviewCellStatus> preview_pair(const QModelIndex& index) const;
  void report_target(const QModelIndex& index);
  bool is_locked(const QString& lesson_id) const;
  bool knows_card(const QString& lesson_id) const;

  // Fitting.
  void apply_scroll_bar_policy();
  void refit_full_week_if_needed();
  void spread_overview_columns(int available);

  // Drag and drop.
  void update_autoscroll(const QPoint& position);
  void stop_autoscroll();
  void autoscroll_tick();
  void refresh_target_after_scroll();
  void install_drag_filter();
  void remove_drag_filter();
  bool filter_drag_wheel(QEvent* event);
  void clear_drag_target();

  // The corner button: row filter, caption and grip.
  void sync_row_filter_button();
  void position_row_filter_button();
  QMenu* build_row_filter_menu();
  bool corner_event(QEvent* event);
  void apply_accessibility_texts(bool day_class);

  EditingSession& session_;
  CardConflicts conflicts_;
  AggregateTimetableModel* model_;
  MenuRunner menu_runner_;
  AggregateDayHeader* row_header_ = nullptr;
  AggregateDayHeader* column_header_ = nullptr;
  QToolButton* row_filter_button_ = nullptr;
  QPointer<QMenu> row_filter_menu_;
  bool editing_enabled_ = true;

  std::optional<QString> drag_card_;
  std::optional<QString> pressed_card_;
  std::optional<QPoint> press_position_;
  bool locked_drag_notified_ = false;
  EdgeWidthDrag corner_drag_;
  QString density_ = QStringLiteral("normal");
  int zoom_percent_ = 100;
  std::optional<QPoint> autoscroll_position_;
  int autoscroll_margin_ = AUTOSCROLL_MARGIN;
  QTimer autoscroll_timer_;
  QTimer fit_settle_timer_;
  QFont base_font_;
  QFont base_horizontal_header_font_;
  QFont base_vertical_header_font_;
  bool application_drag_filter_ = false;
};

// The description of the row filter: "Minden {label} megjelenik." or
// "{shown} / {total} {label} jelenik meg.", the label being the rows' kind in lower case.
QString aggregate_row_filter_description(const QString& mode, int shown, int total);

}  // namespace zorvek
