#pragma once

#include "application/checks/preview_matrix.h"

#include <QModelIndex>
#include <QObject>
#include <QString>

#include <optional>

namespace zorvek {

class AggregateTimetableModel;
class SessionGrid;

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

// The full view's active card and what it reports to the interaction bar: the selected and
// the hovered card's text, and the status of the target cell under the pointer. The press,
// the keys and the drag all select and report through it, so the bar reads the same either
// way. GUI thread only.
class AggregateCardSelection : public QObject {
  Q_OBJECT

 public:
  AggregateCardSelection(const SessionGrid& grid, AggregateTimetableModel& model);

  // The two-line text of a card for the interaction bar; empty for no or an unknown card.
  QString lesson_text(const std::optional<QString>& lesson_id) const;
  // Makes the card active and reports its text.
  void select_card(const QString& lesson_id);
  void report_no_selection();
  void report_hovered_card(const std::optional<QString>& lesson_id);

  // The cell the model marks as hovered (none for an invalid index); true when it changed.
  bool hover_cell(const QModelIndex& index);
  void report_target(const QModelIndex& index);
  // Hovers the cell and reports it only when the hovered cell changed.
  void track_target(const QModelIndex& index);
  // The target while its check has not answered yet.
  void report_pending_target(const QModelIndex& index);
  void report_no_target();

  // The cell's preview pair, or none while it is unknown.
  static std::optional<PreviewCellStatus> preview_pair(const QModelIndex& index);

 signals:
  void lessonSelected(const std::optional<QString>& text);
  void lessonHovered(const std::optional<QString>& text);
  void targetHovered(const std::optional<PreviewCellStatus>& preview,
                     const std::optional<AggregateTargetContext>& context);

 private:
  std::optional<AggregateTargetContext> target_context(const QModelIndex& index) const;

  const SessionGrid& grid_;
  AggregateTimetableModel& model_;
};

}  // namespace zorvek
