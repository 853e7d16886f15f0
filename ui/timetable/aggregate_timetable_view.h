#pragma once

#include "application/checks/preview_matrix.h"
#include "ui/timetable/aggregate_card_drag.h"
#include "ui/timetable/aggregate_card_input.h"
#include "ui/timetable/aggregate_card_selection.h"
#include "ui/timetable/aggregate_cell_geometry.h"
#include "ui/timetable/aggregate_row_filter.h"
#include "ui/timetable/aggregate_view_sizing.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/menu_runner.h"
#include "ui/timetable/timetable_view_parts.h"

#include <QString>
#include <QTableView>

#include <memory>
#include <optional>

class QMenu;
class QToolButton;

namespace zorvek {

class AggregateDayHeader;
class AggregateTimetableModel;

// The editable full view: every class, teacher, subject or room of the viewed profile in one
// table over the session's AggregateTimetableModel, in three densities ("detailed", "normal",
// "overview") and two layouts (weekly, day by class). The user selects, drags, places and
// returns cards here; the view never writes a placement itself but asks the main window
// (placementRequested), and returns cards and flips locks only through the session. Its
// corner button filters the rows (weekly layout) and resizes the row header. The view joins
// its parts: the cell geometry, the selection and reports, the mouse and keys, the drag, the
// sizing and the corner button. GUI thread only.
class AggregateTimetableView : public QTableView {
  Q_OBJECT

 public:
  static constexpr int DEFAULT_ROW_HEIGHT = 36;

  AggregateTimetableView(TimetableViewParts session, AggregateTimetableModel* model, QWidget* parent = nullptr,
                         MenuRunner menu_runner = popup_menu_runner());

  AggregateTimetableModel* aggregate_model() const noexcept { return model_; }
  AggregateDayHeader* row_header() const noexcept { return row_header_; }
  AggregateDayHeader* column_header() const noexcept { return column_header_; }
  QToolButton* row_filter_button() const noexcept { return row_filter_->button(); }
  // The row filter menu of the weekly layout (rebuilt at every refresh), else none.
  QMenu* row_filter_menu() const noexcept { return row_filter_->menu(); }
  const AggregateCellGeometry& cell_geometry() const noexcept { return geometry_; }
  const AggregateCardDrag& card_drag() const noexcept { return drag_; }

  // "normal", "detailed" or "overview"; any other value is ignored.
  void set_density(const QString& density);
  const QString& density() const noexcept { return sizing_.density(); }
  // Bounded to 60..160; the overview density ignores it.
  void set_zoom_percent(int percent) { sizing_.set_zoom_percent(percent); }
  int zoom_percent() const noexcept { return sizing_.zoom_percent(); }
  // Sets every column width and row height for the viewport, the density and the zoom.
  void fit_columns() { sizing_.fit_columns(); }

  // The two-line text of a card for the interaction bar; empty for no or an unknown card.
  QString lesson_text(const std::optional<QString>& lesson_id) const { return selection_.lesson_text(lesson_id); }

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

  // The read-only preview switches the editing off through these.
  void set_editing_enabled(bool enabled);
  bool editing_enabled() const noexcept { return editing_enabled_; }

 private:
  void forward_part_signals();
  void reposition_corner();

  CardConflicts conflicts_;
  AggregateTimetableModel* model_;
  AggregateCellGeometry geometry_;
  AggregateCardSelection selection_;
  AggregateViewSizing sizing_;
  AggregateCardInput input_;
  AggregateCardDrag drag_;
  AggregateDayHeader* row_header_ = nullptr;
  AggregateDayHeader* column_header_ = nullptr;
  std::unique_ptr<AggregateRowFilter> row_filter_;
  bool editing_enabled_ = true;
};

}  // namespace zorvek
