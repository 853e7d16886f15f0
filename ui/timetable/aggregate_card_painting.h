#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace zorvek {

struct LessonCard;

// The colour and mark of a target status in the full view, for the six placement preview
// statuses; none for any other text.
struct AggregateStatusLook {
  QColor colour;
  QString mark;
};
std::optional<AggregateStatusLook> aggregate_status_look(const QString& status);

// The badge of a single card: its week letter for week A or B, else "0,5" for an odd weekly
// weight in half lessons, else empty.
QString card_badge_text(const LessonCard& card);

// A copy of the cell's font at a point size, bold or not.
QFont sized_font(QFont font, double points, bool bold);

}  // namespace zorvek
