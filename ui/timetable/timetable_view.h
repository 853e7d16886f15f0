#pragma once

#include "application/timetable/grid_cell.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/menu_runner.h"
#include "ui/timetable/timetable_presentation.h"
#include "ui/timetable/timetable_view_menus.h"
#include "ui/timetable/timetable_view_parts.h"
#include "ui/timetable/timetable_view_swap_marks.h"
#include "ui/timetable/timetable_view_zoom.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <optional>

namespace zorvek {

class ResizableTimetableRowHeader;
class TimetableViewCorner;
class TimetableModel;
struct LessonDisplay;

// The week grid of one class, teacher, subject or room: a row per timetable row of the viewed
// profile, a column per teaching day, each cell the stack of cards in that slot. Cards are
// moved, reordered, locked, swapped and returned here, always through the session; requests
// that need the main window (placing the shelf's card, editing, swapping, the next card) go
// out as signals. Its parts keep the context menus, the zoom with the fitting of its columns
// and rows, the marks of swap partners and the corner handle of the row header's width.
// Everything runs on the GUI thread.
class TimetableView : public QTableView {
  Q_OBJECT

 public:
  TimetableView(TimetableViewParts session, TimetableModel* model, QWidget* parent = nullptr,
                MenuRunner menu_runner = popup_menu_runner());
  ~TimetableView() override;

  const TimetablePresentation& presentation() const noexcept { return presentation_; }
  // The hard conflicts of the placed cards that the cells mark, kept for the project revision.
  CardConflicts& conflicts() noexcept { return conflicts_; }
  ResizableTimetableRowHeader* row_header() const noexcept { return row_header_; }
  TimetableViewMenus& menus() noexcept { return menus_; }

  // "room", "class", "subject" or "teacher"; anything else counts as "class".
  void set_color_view_type(const QString& view_type);
  void set_color_basis(const QString& basis, const QString& target_entity_id = {});

  std::optional<QString> active_lesson_id() const;
  // Makes the card active; unless it clears the active card while the shelf's card is being
  // placed, the card also becomes the session's preview card.
  bool set_active_lesson(const std::optional<QString>& lesson_id);
  void clear_selection_state();

  void set_swap_candidates(const QString& source_lesson_id, const QStringList& candidate_ids, bool animate = true) {
    swap_marks_.set(source_lesson_id, candidate_ids, animate);
  }
  void clear_swap_candidates() { swap_marks_.clear(); }

  int zoom_percent() const noexcept { return zoom_.percent(); }
  // Bounded to 60..160; scales the fonts, fits the columns and rows.
  void set_zoom_percent(int percent) { zoom_.set_percent(percent); }
  // The full view scales its fonts the same way.
  static QFont scaled_font(const QFont& font, double factor) { return zoom_scaled_font(font, factor); }

  // The card under a viewport point of the cell, by the stack layout that paints it.
  std::optional<QString> lesson_id_at_position(const QModelIndex& index, const QPoint& point) const;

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
  bool handle_placement_key(QKeyEvent* event);
  bool handle_stack_key(QKeyEvent* event, bool reorder);
  bool handle_move_key(QKeyEvent* event);

  TimetableViewParts session_;
  TimetableModel* model_;
  TimetablePresentation presentation_;
  CardConflicts conflicts_;
  TimetableViewMenus menus_;
  TimetableViewZoom zoom_;
  TimetableViewSwapMarks swap_marks_;
  ResizableTimetableRowHeader* row_header_ = nullptr;
  std::unique_ptr<TimetableViewCorner> corner_;
  std::optional<QPoint> press_position_;
  std::optional<QString> mouse_press_card_;
  bool locked_drag_notified_ = false;
};

}  // namespace zorvek
