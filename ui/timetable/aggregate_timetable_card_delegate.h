#pragma once

#include "ui/timetable/aggregate_text_cache.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

namespace zorvek {

class AggregateTimetableModel;
class CardConflicts;
class SessionGrid;
class PlacementPreviews;
class SessionCommands;
struct LessonCard;

// Paints every cell of the full view in one of five forms: micro cards for dense cells (the
// overview density, or a cell narrower than 28 px), a red mismatch cell while a card of
// another row is being placed, a stack of card bars for several cards, a single card as text
// with its overlays, and the standard painting of an empty cell. Selection (teal outline),
// state (attention pulse, target status frame) and badges (week letter, half weekly weight)
// are drawn separately and never replace each other; a card with a hard conflict is marked in
// danger colour in every form. It only reads the model's roles, the session's open project and
// the conflicts worked out once per revision.
class AggregateTimetableCardDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Pixels taken off the cell in the text-fit test.
  static constexpr int TEXT_MARGIN_X = 8;
  static constexpr int TEXT_MARGIN_Y = 4;
  // Narrower cells are always painted as micro cards.
  static constexpr int MICRO_CELL_WIDTH = 28;

  // The cards come from the project of `commands`, their target marks from `previews`; the
  // conflict tooltips name them as `grid` shows them.
  AggregateTimetableCardDelegate(const SessionCommands& commands, const SessionGrid& grid,
                                 const PlacementPreviews& previews, QObject* parent = nullptr);

  // The conflicts whose cards are marked; none marks no card.
  void set_conflicts(CardConflicts* conflicts) noexcept { conflicts_ = conflicts; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The cell's tooltip, followed by a line per hard conflict of its cards.
  QString tooltip_text(const QModelIndex& index) const;
  // Tooltips carry names from files and imports: they are shown as plain text.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // Whether the cell is painted as micro cards: it holds cards and the widget's density is
  // "overview" or the cell is narrow. A widget without a density counts as "normal".
  static bool paints_micro_cards(const QWidget* widget, const QRect& cell, bool has_cards);
  // The slot limit the painter, the hit test and the drag image use for a cell.
  static int slot_limit_for(const QWidget* widget, const QRect& cell);

  // One text of a cell painted as micro cards or a card stack, as the painter lays it out:
  // whole, on one line of its font, inside its rectangle.
  struct CellText {
    QRect rect;
    QFont font;
    QString text;
    QColor colour;
    bool centred = true;
    bool summary = false;  // the one text of a cell whose bars carry none
  };
  // The texts of such a cell, none over another and all inside the cell; empty for a cell
  // painted in any other form.
  std::vector<CellText> dense_cell_texts(const QStyleOptionViewItem& option, const QModelIndex& index) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  void paint_cell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_micro_cards(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_card_stack(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  // The summary or the labels of the cell's bars, by the shortening rule.
  std::vector<CellText> micro_texts(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  std::vector<CellText> stack_texts(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  // Draws the texts; a summary gets a pill behind it, which keeps it readable over the bars.
  void paint_cell_texts(QPainter& painter, const std::vector<CellText>& texts) const;
  std::optional<CellText> summary_text(const QStyleOptionViewItem& option, const QStringList& ids) const;
  void paint_mismatch(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_single(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_inline_week_label(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                               const QString& week_label) const;
  void paint_single_overlays(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                             const LessonCard* card, bool inline_label) const;
  struct CardColours {
    QColor background;
    QColor accent;
    QColor border;
  };
  CardColours colours_of(const AggregateTimetableModel& model, const LessonCard& card,
                         const QModelIndex& index) const;

  bool conflicting(const QString& lesson_id) const;

  const SessionCommands& commands_;
  const SessionGrid& grid_;
  const PlacementPreviews& previews_;
  CardConflicts* conflicts_ = nullptr;
  mutable AggregateTextCache text_cache_;
};

// The first element of a cell's preview pair, or none.
std::optional<QString> aggregate_cell_status(const QModelIndex& index);

}  // namespace zorvek
