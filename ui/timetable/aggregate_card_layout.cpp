/*
 * Divides a cell's rectangle into stacked card bars and derives the short texts and font sizes
 * that go with them. The functions work from their arguments alone and keep no state, so the same
 * cell, ids, active card and slot limit give the same layout to painting and hit testing. The
 * markers built from a card can be passed on to the micro label, which uses just the first.
 */
#include "ui/timetable/aggregate_card_layout.h"

#include "domain/records/lesson_card.h"

#include <algorithm>

namespace zorvek {

AggregateCellCardLayout aggregate_cell_card_layout(const QRect& rect, const QStringList& lesson_ids,
                                                   const std::optional<QString>& active_lesson_id, int max_slots) {
  AggregateCellCardLayout layout;
  // Leaving here also guarantees at least one slot for the divisions below.
  if (lesson_ids.isEmpty() || !rect.isValid()) return layout;
  const QRect content = rect.adjusted(1, 1, -1, -1);
  const int limit = std::max(2, max_slots);
  QStringList visible;
  if (lesson_ids.size() <= limit) {
    visible = lesson_ids;
  } else {
    // One slot is kept for the overflow bar. With a limit of 5 and seven cards, the first four are
    // visible; if the sixth is active it replaces the fourth, and the fourth, fifth and seventh
    // are hidden. The limit of at least 2 keeps this list from being empty.
    visible = lesson_ids.mid(0, limit - 1);
    if (active_lesson_id && lesson_ids.contains(*active_lesson_id) && !visible.contains(*active_lesson_id)) {
      visible.back() = *active_lesson_id;
    }
    for (const QString& id : lesson_ids) {
      if (!visible.contains(id)) layout.hidden_ids << id;
    }
  }
  const int slot_count = static_cast<int>(visible.size()) + (layout.hidden_ids.isEmpty() ? 0 : 1);
  const int gap = slot_count > 1 ? 1 : 0;
  // The leftover pixels go to the top slots, one each. A content height of 30 with 4 slots leaves
  // 27 after three gaps, so the heights are 7, 7, 7 and 6.
  const int available = std::max(1, content.height() - gap * (slot_count - 1));
  const int base = available / slot_count;
  const int remainder = available % slot_count;
  const auto height_at = [&](int position) { return std::max(1, position < remainder ? base + 1 : base); };
  int top = content.top();
  for (qsizetype position = 0; position < visible.size(); ++position) {
    const int height = height_at(static_cast<int>(position));
    layout.bars.emplace_back(visible[position], QRect(content.left(), top, content.width(), height));
    top += height + gap;
  }
  if (!layout.hidden_ids.isEmpty()) {
    layout.overflow = QRect(content.left(), top, content.width(), height_at(static_cast<int>(visible.size())));
  }
  return layout;
}

// Allows 6 px per slot in whole numbers: a height of 17 gives 2, 18 gives 3, and 24 or more gives
// 4.
int aggregate_micro_slot_limit(int cell_height) { return std::max(2, std::min(4, cell_height / 6)); }

QStringList aggregate_card_markers(const LessonCard& card) {
  QStringList markers;
  if (card.week_mode == u"A" || card.week_mode == u"B") {
    markers << card.week_mode;
  } else if (card.week_mode == u"pending") {
    markers << QStringLiteral("A/B");
  }
  if (card.duration_units > 1) markers << QStringLiteral("%1ó").arg(card.duration_units);
  return markers;
}

QString aggregate_plain_half_hour_week_label(const QString& mode, const LessonCard& card) {
  if (mode != u"all_rooms" && mode != u"all_subjects" && mode != u"all_teachers") return {};
  if (card.duration_units != 1 || card.weekly_weight_half_units != 1) return {};
  if (card.week_mode == u"A" || card.week_mode == u"B") return card.week_mode;
  if (card.week_mode == u"pending") return QStringLiteral("A/B");
  return {};
}

QString aggregate_micro_label(const QString& compact_label, const QStringList& markers, int bar_width) {
  QString label = compact_label;
  // The cut comes before the marker, so the marker is never shortened. At widths 20 and 21 both
  // steps apply: "Matek" with the marker "A" becomes "A·MA".
  if (bar_width < 22 && label.size() > 3) label = label.left(2).toUpper();
  if (!markers.isEmpty() && bar_width >= 20) label = markers.front() + QStringLiteral("·") + label;
  return label;
}

double aggregate_micro_font_points(int bar_width) { return bar_width >= 20 ? 6.5 : 5.5; }

double aggregate_stack_font_points(int bar_height) {
  if (bar_height >= 14) return 7.5;
  return bar_height >= 10 ? 6.5 : 5.5;
}

bool aggregate_label_fits(const QFontMetricsF& metrics, const QString& text, double width, double height) {
  if (width <= 0 || height <= 0) return false;
  // The great height lets the wrapped text take all the lines it needs. A single word wider than
  // the bar cannot wrap and fails the width test.
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, text);
  return bounds.width() <= width && bounds.height() <= height;
}

}  // namespace zorvek
