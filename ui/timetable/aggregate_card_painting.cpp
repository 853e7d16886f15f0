/*
 * Maps a target status, a card's week and weight, and a base font to the look used when painting,
 * keeping nothing between calls.
 */
#include "ui/timetable/aggregate_card_painting.h"

#include "domain/records/lesson_card.h"
#include "ui_system/tokens.h"

#include <algorithm>

namespace zorvek {

std::optional<AggregateStatusLook> aggregate_status_look(const QString& status) {
  if (status == u"allowed") return AggregateStatusLook{QColor(COLORS.success), QStringLiteral("✓")};
  if (status == u"swap") return AggregateStatusLook{QColor(COLORS.warning), QStringLiteral("⇄")};
  if (status == u"warning") return AggregateStatusLook{QColor(COLORS.warning), QStringLiteral("!")};
  if (status == u"neutral") return AggregateStatusLook{QColor(COLORS.info), QStringLiteral("?")};
  if (status == u"linked") return AggregateStatusLook{QColor(COLORS.info), QStringLiteral("K")};
  if (status == u"blocked") return AggregateStatusLook{QColor(COLORS.danger), QStringLiteral("!")};
  return std::nullopt;
}

QString card_badge_text(const LessonCard& card) {
  if (card.week_mode == u"A" || card.week_mode == u"B") return card.week_mode;
  // Reached only for cards not fixed to week A or B. A missing weight counts as 0 and gives no
  // badge; 1 and 3 half units are odd and give "0,5".
  if (card.weekly_weight_half_units.value_or(0) % 2 != 0) return QStringLiteral("0,5");
  return {};
}

QFont sized_font(QFont font, double points, bool bold) {
  // Qt needs a point size above zero, so smaller values are raised to 1.
  font.setPointSizeF(std::max(1.0, points));
  font.setBold(bold);
  return font;
}

}  // namespace zorvek
