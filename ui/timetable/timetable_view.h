#pragma once

#include "application/timetable/grid_cell.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/cell_menus.h"
#include "ui/timetable/edge_width_drag.h"
#include "ui/timetable/menu_runner.h"
#include "ui/timetable/timetable_presentation.h"

#include <QFont>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;

namespace zorvek {

class EditingSession;
class ResizableTimetableRowHeader;
class TimetableModel;
struct LessonDisplay;

// The week grid of one class, teacher, subject or room: a row per timetable row of the viewed
// profile, a column per teaching day, each cell the stack of cards in that slot. Cards are
// moved, reordered, locked, swapped and returned here, always through the session; requests
// that need the main window (placing the shelf's card, editing, swapping, the next card) go
// out as signals. Everything runs on the GUI thread.
class TimetableView : public QTableView {
  Q_OBJECT

 public:
  using CellMenu = TimetableCellMenu;

  TimetableView(EditingSession& session, TimetableModel* model, QWidget* parent = nullptr,
                MenuRunner menu_runner = popup_menu_runner());
  ~TimetableView() override;

  const TimetablePresentation& presentation() const noexcept { return presentation_; }
  // The hard conflicts of the placed cards that the cells mark, kept for the project revision.
  CardConflicts& conflicts() noexcept { return conflicts_; }
  ResizableTimetableRowHeader* row_header() const noexcept { return row_header_; }

  // "room", "class", "subject" or "teacher"; anything else counts as "class".
  void set_color_view_type(const QString& view_type);
  void set_color_basis(const QString& basis, const QString& target_entity_id = {});

  std::optional<QString> active_lesson_id() const;
  // Makes the card active; unless it clears the active card while the shelf's card is being
  // placed, the card also becomes the session's preview card.
  bool set_active_lesson(const std::optional<QString>& lesson_id);
  void clear_selection_state();

  void set_swap_candidates(const QString& source_lesson_id, const QStringList& candidate_ids, bool animate = true);
  void clear_swap_candidates();

  int zoom_percent() const noexcept { return zoom_percent_; }
  double zoom_factor() const noexcept { return zoom_percent_ / 100.0; }
  // Bounded to 60..160; scales the fonts, fits the columns and rows.
  void set_zoom_percent(int percent);

  // The card under a viewport point of the cell, by the stack layout that paints it.
  std::optional<QString> lesson_id_at_position(const QModelIndex& index, const QPoint& point) const;

  // The cell menu for a card of the cell, and the chooser of the cell's cards.
  CellMenu build_cell_context_menu(const QList<LessonDisplay>& cards, const QString& lesson_id);
  std::vector<std::pair<QAction*, QString>> add_cell_card_chooser(QMenu& menu, const QList<LessonDisplay>& cards,
                                                                  const QString& active_lesson_id);
  // The bulk lock and planning menu of a header section over the given cards; nothing
  // without cards. `scope` is "oszlop" or "sor".
  QMenu* build_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope);
  void exec_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope, const QPoint& global_position);
  // The distinct ids of the visible cards in a grid column or row, sorted.
  QStringList section_lesson_ids(Qt::Orientation orientation, int section) const;

  // A copy of the font at the zoom: point sizes down to 6, pixel sizes down to 8.
  static QFont scaled_font(const QFont& font, double factor);

 signals:
  void editRequested(const QString& lesson_id);
  void placeRequested(const QString& lesson_id, int row, int column);
  void nextCardRequested();
  void suggestTargetRequested();
  void cancelPlacementRequested();
  void cardReturned(const QString& lesson_id);
  void swapCandidatesRequested(const QString& lesson_id);
  void swapRequested(const QString& source_lesson_id, const QString& partner_lesson_id);
  void targetChanged(int row, int column);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool placement_mode() const;
  bool is_lesson_cell(const QModelIndex& index) const;
  QStringList cell_ids(const QModelIndex& index) const;
  std::optional<QString> current_card() const;
  bool is_locked(const QString& lesson_id) const;
  // The session's move, with an expected failure reported like a refusal.
  bool move_card(const QString& lesson_id, GridTarget target);
  bool return_card(const QString& lesson_id);

  void handle_double_click(const QModelIndex& index);
  void show_cell_menu(const QPoint& viewport_position);
  void show_header_menu(Qt::Orientation orientation, const QPoint& position);
  bool handle_placement_key(QKeyEvent* event);
  bool handle_stack_key(QKeyEvent* event, bool reorder);
  bool handle_move_key(QKeyEvent* event);
  void pulse_step();

  void fit_columns_for_zoom();
  void resize_rows();
  bool corner_event(QEvent* event);

  EditingSession& session_;
  TimetableModel* model_;
  MenuRunner menu_runner_;
  TimetablePresentation presentation_;
  CardConflicts conflicts_;
  ResizableTimetableRowHeader* row_header_ = nullptr;
  QPointer<QAbstractButton> corner_button_;
  int zoom_percent_ = 100;
  std::optional<QString> swap_source_;
  int pulse_steps_ = 0;
  QTimer pulse_timer_;
  std::optional<QPoint> press_position_;
  std::optional<QString> mouse_press_card_;
  bool locked_drag_notified_ = false;
  EdgeWidthDrag corner_drag_;
  QFont base_font_;
  QFont base_horizontal_header_font_;
  QFont base_vertical_header_font_;
};

}  // namespace zorvek
