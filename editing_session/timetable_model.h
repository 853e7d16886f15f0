#pragma once

#include "application/planning/workspace/batch_records.h"
#include "application/timetable/timetable_layout.h"
#include "editing_session/grid_projection.h"
#include "editing_session/grid_model_session.h"
#include "editing_session/model_values.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {


// The grid of one class, teacher, subject or room: a row per timetable row of the viewed
// profile (breaks included), a column per active teaching day. It shows the session's
// projection with the view's transient marks and the drag-preview status of each cell, and
// takes dropped cards, which it hands to the session's move_lesson; it never writes the
// project itself.
class TimetableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Role {
    LessonsRole = Qt::UserRole + 1,
    BreakRole,
    HighlightedLessonIdsRole,
    ContinuationLessonIdsRole,
    SlotTypeRole,
    AvailabilityRole,
    ActiveLessonIdRole,
    SuggestedTargetRole,
    BatchPreviewLessonsRole,
    BatchPreviewSelectedLessonIdRole,
    CachedAvailabilityRole,
    SwapCandidateLessonIdsRole,
  };

  explicit TimetableModel(GridModelSession session, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  // Never lets a failure of the move escape into the view: it is reported on the session's
  // placementBlocked and the drop counts as refused.
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  // The card that stands for the cell: the active card when it is there, else the first in
  // grid order.
  std::optional<QString> lesson_id_for_index(const QModelIndex& index) const;

  const std::optional<QString>& active_lesson_id() const noexcept { return active_lesson_id_; }
  const std::optional<GridCell>& suggested_target() const noexcept { return suggested_target_; }
  const QSet<QString>& highlighted_lesson_ids() const noexcept { return highlighted_lesson_ids_; }
  const QSet<QString>& swap_candidate_lesson_ids() const noexcept { return swap_candidate_lesson_ids_; }

  bool set_active_lesson(const std::optional<QString>& lesson_id);
  bool set_suggested_target(const std::optional<GridCell>& target);
  void set_issue_highlights(const QSet<QString>& lesson_ids);
  void set_swap_candidates(const QSet<QString>& lesson_ids);
  // The overlay of a proposed automatic plan: its cards grouped by target cell.
  void set_batch_preview(const std::vector<BatchPlacementItem>& items,
                         const std::optional<QString>& selected_lesson_id = std::nullopt);
  void clear_batch_preview();

 private:
  void reset_from_session();
  void refresh_placement(const QString& lesson_id, const std::optional<Placement>& old_placement,
                         const std::optional<Placement>& new_placement);
  void refresh_preview();
  void emit_for_cells(const std::vector<GridCell>& cells, const QList<int>& roles);
  void emit_for_grid(const QList<int>& roles);
  const TimetableRow* row_at(int row) const;
  QStringList cell_ids(const CellCards& cells, GridCell cell) const;
  std::vector<GridCell> cells_of(const QString& lesson_id) const;
  QString tooltip(const TimetableRow& row, GridCell cell) const;
  QString accessible_text(const TimetableRow& row, GridCell cell) const;

  const GridModelSession session_;
  QSet<QString> highlighted_lesson_ids_;
  std::optional<QString> active_lesson_id_;
  std::optional<GridCell> suggested_target_;
  QSet<QString> swap_candidate_lesson_ids_;
  std::map<GridCell, QStringList, GridCellLess> batch_preview_grid_;
  std::optional<QString> batch_preview_selected_lesson_id_;
  std::vector<TimetableRow> rows_;
};

}  // namespace zorvek
