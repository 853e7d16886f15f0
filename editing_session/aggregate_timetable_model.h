#pragma once

#include "application/timetable/grid_cell.h"
#include "editing_session/aggregate_timetable_layout.h"
#include "editing_session/grid_model_session.h"
#include "editing_session/model_values.h"
#include "editing_session/placement_batch_columns.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <map>
#include <tuple>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

struct LessonCard;
struct NamedEntity;
struct Placement;
struct ProjectAggregate;

// What the full view marks beside its cards: the active card, the cards asking for attention
// and the hovered cell.
struct FullViewHighlights {
  std::optional<QString> active_lesson_id;
  QSet<QString> attention_lesson_ids;
  bool attention_visible = false;
  std::pair<int, int> hovered{-1, -1};  // (row, column); -1: none
};

// The full view: the placed lessons of every class, teacher, subject or room of the viewed
// profile in one table. In the weekly layout a row is an entity of the mode and a column one
// lesson slot of one day; in the day-class layout a row is a lesson slot and a column one
// class of the chosen grades on one day. Every cell keeps its cards with a label, a detail
// line and the colours of its first card, computed once per rebuild; a placement change in
// the weekly layout recomputes only the columns of the old and new span, without a reset.
// Each cell maps back to a cell of the session's grid, so a card dropped here goes through
// the session's move_lesson like one dropped on the single-entity grid.
class AggregateTimetableModel final : public QAbstractTableModel, public AggregateTimetableLayout {
  Q_OBJECT

 public:
  enum Role {
    EntityIdRole = Qt::UserRole + 1,
    LessonIdsRole,
    EntityKindRole,
    TargetCellRole,
    ActiveLessonIdRole,
    AvailabilityRole,
    AccentRole,
    AttentionLessonIdsRole,
  };

  explicit AggregateTimetableModel(GridModelSession session, const QString& mode = QStringLiteral("all_classes"),
                                   QObject* parent = nullptr);

  // --- Settings (each does nothing for the value it already has) -----------------------
  void set_mode(const QString& mode);
  void set_layout_mode(const QString& layout);
  void set_day_class_grades(const QStringList& grades);
  void set_day_class_grade(const QString& grade);
  void set_color_basis(const QString& basis);
  void set_visible_entity_ids(const QStringList& entity_ids);
  void show_all_entities();
  void rebuild();

  // --- Reading the table ----------------------------------------------------------------
  // The grade keys of the profile's active classes, in grade order (the day-class choices).
  QStringList available_day_class_grades() const;
  std::pair<QString, QString> column_header_parts(int column) const;
  QStringList lesson_ids(const QModelIndex& index) const;
  QStringList cell_labels(const QModelIndex& index) const;
  GridTarget target_cell(const QModelIndex& index) const;
  QString cell_entity_id(const QModelIndex& index) const;
  QString cell_entity_label(const QModelIndex& index) const;
  QString cell_summary(const QModelIndex& index) const;

  // --- Interaction ----------------------------------------------------------------------
  const std::optional<QString>& active_lesson_id() const noexcept { return highlights_.active_lesson_id; }
  const QSet<QString>& attention_lesson_ids() const noexcept { return highlights_.attention_lesson_ids; }
  bool attention_visible() const noexcept { return highlights_.attention_visible; }
  std::pair<int, int> hovered_cell() const noexcept { return highlights_.hovered; }
  // Makes the card active and the session's preview card (no value clears both).
  void set_active_lesson(const std::optional<QString>& lesson_id);
  void set_attention_lessons(const QStringList& lesson_ids, bool visible = true);
  void set_attention_visible(bool visible);
  bool set_hover_index(int row, int column);

  QStringList cell_short_labels(const QModelIndex& index) const;
  QString compact_lesson_label(const QString& lesson_id) const;
  bool card_matches_row(const QString& lesson_id, int row) const;
  bool card_matches_index(const QString& lesson_id, const QModelIndex& index) const;
  QString card_mismatch_message(bool include_relation_warning = false) const;

  // --- Qt model -------------------------------------------------------------------------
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
  // Never lets a failure of the move escape into the view.
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 private:
  bool is_valid_cell(const QModelIndex& index) const;
  // A card of a placement batch notes the columns it left and took; the batch's end projects
  // them again.
  void refresh_placement(const QString& lesson_id, const std::optional<Placement>& old_placement,
                         const std::optional<Placement>& new_placement);
  void refresh_batch_columns();
  void preview_changed();
  void emit_interaction_update();
  void emit_for_cards(const QSet<QString>& lesson_ids, const QList<int>& roles);
  std::optional<PreviewCellStatus> availability(int row, int column) const;
  QVariant background(int row, int column) const;
  QString tooltip(int row, int column) const;

  const GridModelSession session_;
  FullViewHighlights highlights_;

  // Statuses already answered for the session's current preview card, by (card, row, column).
  mutable std::map<std::tuple<QString, int, int>, PreviewCellStatus> availability_cache_;
  PlacementBatchColumns batch_columns_;
};

}  // namespace zorvek
