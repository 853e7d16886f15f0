#pragma once

#include <QFontMetricsF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

struct LessonCard;

// The card bars of one full-view cell: what the painter draws and what the hit test and the
// drag image read, so that a press always lands on the bar that is shown.
struct AggregateCellCardLayout {
  std::vector<std::pair<QString, QRect>> bars;
  std::optional<QRect> overflow;
  QStringList hidden_ids;

  bool operator==(const AggregateCellCardLayout&) const = default;
};

// The default number of bar slots of a card stack.
inline constexpr int AGGREGATE_STACK_SLOTS = 5;

// Splits the cell, inset by 1 px, into at most `max_slots` (at least 2) bars with 1 px gaps.
// When the cards do not fit, the last slot becomes the overflow bar and the active card, if
// it would be hidden, takes the last visible bar.
AggregateCellCardLayout aggregate_cell_card_layout(const QRect& rect, const QStringList& lesson_ids,
                                                   const std::optional<QString>& active_lesson_id,
                                                   int max_slots = AGGREGATE_STACK_SLOTS);

// The slot limit of micro cards: 2 to 4 slots by the cell height.
int aggregate_micro_slot_limit(int cell_height);

// The marks of a card: its week ("A", "B", "A/B" for a week still to be chosen), then its
// duration as "{n}ó" when it spans several slots.
QStringList aggregate_card_markers(const LessonCard& card);

// The bare week label of a one-slot, half-weight card in the teacher, subject and room modes
// ("A", "B" or "A/B"); empty otherwise.
QString aggregate_plain_half_hour_week_label(const QString& mode, const LessonCard& card);

// The label of a micro card bar: the compact label, cut to its first two characters in upper
// case in a bar narrower than 22 px when longer than 3; from 20 px on led by the first marker
// and "·".
QString aggregate_micro_label(const QString& compact_label, const QStringList& markers, int bar_width);

// The point size of a micro bar's label (6.5 from 20 px wide, else 5.5) and of a stack bar's
// label (7.5 from 14 px high, 6.5 from 10 px, else 5.5).
double aggregate_micro_font_points(int bar_width);
double aggregate_stack_font_points(int bar_height);

// Whether the text, word-wrapped to `width`, stays within `width` × `height`.
bool aggregate_label_fits(const QFontMetricsF& metrics, const QString& text, double width, double height);

}  // namespace zorvek
