// The dense forms of the full-view cell painter: micro cards and the stack of card bars.
#include "models/aggregate_timetable_model.h"
#include "models/editing_session.h"
#include "ui/timetable/aggregate_card_layout.h"
#include "ui/timetable/aggregate_card_painting.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"
#include "ui/timetable/padlock.h"
#include "ui_system/tokens.h"

#include <QPainter>

#include <algorithm>

namespace zorvek {

namespace {

// The index must belong directly to an AggregateTimetableModel: the cast gives null for a proxy
// model or an invalid index, and the result is dereferenced at once.
const AggregateTimetableModel& model_of(const QModelIndex& index) {
  return *qobject_cast<const AggregateTimetableModel*>(index.model());
}

// A bar filled with `fill` inside a frame of `frame` colour, `width` pixels thick (at most
// half the bar).
void fill_framed(QPainter& painter, const QRect& bar, const QColor& frame, int width, const QColor& fill) {
  painter.fillRect(bar, frame);
  // The inset is capped at half the shorter side so that the inner rectangle cannot turn inside
  // out: a 30 by 5 bar with a width of 3 gets an inset of 2 and keeps a 26 by 1 fill.
  const int inset = std::min(width, std::min(bar.width(), bar.height()) / 2);
  painter.fillRect(bar.adjusted(inset, inset, -inset, -inset), fill);
}

}  // namespace

// Paints in layers, each over the one before: base colour, card bars, overflow bar, then a single
// frame for the whole cell. Keep that order, since the base fill would wipe out anything drawn
// earlier.
void AggregateTimetableCardDelegate::paint_micro_cards(QPainter& painter, const QStyleOptionViewItem& option,
                                                       const QModelIndex& index) const {
  const AggregateTimetableModel& model = model_of(index);
  const QRect cell = option.rect;
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QStringList ids = index.data(AggregateTimetableModel::LessonIdsRole).toStringList();
  const QStringList attention = index.data(AggregateTimetableModel::AttentionLessonIdsRole).toStringList();
  const std::optional<QString>& active = model.active_lesson_id();
  // The slot limit depends on the cell's height; cards that get no bar are counted in hidden_ids
  // and shown by the overflow bar.
  const AggregateCellCardLayout layout =
      aggregate_cell_card_layout(cell, ids, active, aggregate_micro_slot_limit(cell.height()));
  painter.fillRect(cell, option.palette.base());
  const auto& cards = session_.project().lesson_cards;
  for (const auto& [id, bar] : layout.bars) {
    const LessonCard* card = cards.find(id);
    // An id the project does not hold leaves its bar in the base colour instead of stopping the
    // cell.
    if (!card) continue;
    const bool alert = attention.contains(id);
    const CardColours colours = colours_of(model, *card, index);
    painter.fillRect(bar, alert ? QColor(COLORS.warning_surface) : colours.background);
    // Attention outranks the active card, so an active card with an alert shows the warning strip
    // and not the teal one.
    const QColor strip = alert ? QColor(COLORS.warning) : (active == id ? QColor(COLORS.teal_600) : colours.accent);
    painter.fillRect(QRect(bar.left(), bar.top(), 2, bar.height()), strip);
    const QString label =
        aggregate_micro_label(model.compact_lesson_label(id), aggregate_card_markers(*card), bar.width());
    const QFont font = sized_font(option.font, aggregate_micro_font_points(bar.width()), true);
    painter.setPen(QColor(COLORS.text_primary));
    // The text starts right of the 2 px strip. A 20 px bar leaves a 17 px text rectangle and
    // elides the label to 16 px; the floor of 4 keeps the width positive on very narrow bars.
    text_cache_.draw(painter, bar.adjusted(2, 0, -1, 0), font,
                     text_cache_.elided(font, label, std::max(4, bar.width() - 4)), true);
    // The padlock takes 6 by 6 px in the top right corner, so it is left out of bars too small to
    // hold it beside a label.
    if (card->is_locked && bar.width() >= 15 && bar.height() >= 10) {
      paint_padlock(painter, QRectF(bar.left() + bar.width() - 7, bar.top() + 1, 6, 6), QColor(COLORS.blue_500), 0.9);
    }
  }
  if (layout.overflow) {
    painter.fillRect(*layout.overflow, QColor(COLORS.selected));
    painter.setPen(QColor(COLORS.teal_700));
    text_cache_.draw(painter, *layout.overflow, sized_font(option.font, 5.5, true),
                     QStringLiteral("+%1").arg(layout.hidden_ids.size()), true);
  }
  painter.setBrush(Qt::NoBrush);
  const QRect frame = cell.adjusted(1, 1, -1, -1);
  const std::optional<QString> status = aggregate_cell_status(index);
  // One frame at most is drawn: a status with a look wins over the active or selected cell, and
  // that wins over the hover. A status without a look falls through to the other two cases.
  if (const std::optional<AggregateStatusLook> look = status ? aggregate_status_look(*status) : std::nullopt) {
    painter.setPen(QPen(look->colour, 2));
    painter.drawRect(frame);
    painter.setFont(sized_font(option.font, 6.5, true));
    painter.drawText(cell.adjusted(0, 0, -1, -1), Qt::AlignRight | Qt::AlignTop, look->mark);
  } else if ((active && ids.contains(*active)) || option.state.testFlag(QStyle::State_Selected)) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2));
    painter.drawRect(frame);
  } else if (option.state.testFlag(QStyle::State_MouseOver)) {
    painter.setPen(QPen(QColor(COLORS.border_strong), 1));
    painter.drawRect(frame);
  }
}

// The roomier form: each bar carries a label and markers, and its own frame shows the alert or the
// active card. Cell frames come last so that the bars cannot cover them.
void AggregateTimetableCardDelegate::paint_card_stack(QPainter& painter, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const {
  const AggregateTimetableModel& model = model_of(index);
  const QRect cell = option.rect;
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QStringList ids = index.data(AggregateTimetableModel::LessonIdsRole).toStringList();
  const QStringList attention = index.data(AggregateTimetableModel::AttentionLessonIdsRole).toStringList();
  const std::optional<QString>& active = model.active_lesson_id();
  const AggregateCellCardLayout layout = aggregate_cell_card_layout(cell, ids, active);
  painter.fillRect(cell, option.palette.base());
  const QStringList labels = model.cell_labels(index);
  const QStringList short_labels = model.cell_short_labels(index);
  const auto& cards = session_.project().lesson_cards;
  for (const auto& [id, bar] : layout.bars) {
    const LessonCard* card = cards.find(id);
    if (!card) continue;
    // Labels are matched by the card's position in the full id list, not by the bar's place in the
    // layout, because the layout may leave cards out.
    const qsizetype position = ids.indexOf(id);
    const QString full_label = labels.value(position, QStringLiteral("Óra"));
    const QString short_label = short_labels.value(position);
    const bool alert = attention.contains(id);
    const bool is_active = active == id;
    const CardColours colours = colours_of(model, *card, index);
    // The frame is filled rather than stroked: a whole week of bars stays cheap to paint.
    if (alert) {
      fill_framed(painter, bar, QColor(COLORS.warning), 3, QColor(COLORS.warning_surface));
    } else if (is_active) {
      fill_framed(painter, bar, QColor(COLORS.teal_600), 2, colours.background);
    } else {
      fill_framed(painter, bar, colours.border, 1, colours.background);
    }
    // The font is settled before anything is measured, since bold text for an active or alerted
    // card is wider.
    const QFont font = sized_font(option.font, aggregate_stack_font_points(bar.height()), is_active || alert);
    const QString markers = aggregate_card_markers(*card).join(QStringLiteral(" · "));
    const int marker_width = markers.isEmpty() ? 0 : text_cache_.width(font, markers) + 6;
    // With a 100 px bar and markers 20 px wide, marker_width is 26 and the label gets 66: it runs
    // from 4 to 70 and the markers from 72 to 98. Without markers the label gets 92.
    const int label_width = std::max(4, bar.width() - 8 - marker_width);
    const QString& elided_full = text_cache_.elided(font, full_label, label_width);
    // The short label steps in only when the full one had to be cut and a short one exists; it is
    // elided in turn if it is still too wide.
    const QString& shown = elided_full != full_label && !short_label.isEmpty()
                               ? text_cache_.elided(font, short_label, label_width)
                               : elided_full;
    painter.setPen(QColor(COLORS.text_primary));
    text_cache_.draw(painter, QRect(bar.left() + 4, bar.top(), label_width, bar.height()), font, shown, false);
    if (marker_width > 0) {
      painter.setPen(QColor(COLORS.teal_700));
      text_cache_.draw(painter,
                       QRect(bar.left() + bar.width() - 2 - marker_width, bar.top(), marker_width, bar.height()), font,
                       markers, true);
    }
  }
  if (layout.overflow) {
    fill_framed(painter, *layout.overflow, QColor(COLORS.teal_600), 1, QColor(COLORS.selected));
    painter.setPen(QColor(COLORS.teal_700));
    text_cache_.draw(painter, *layout.overflow, sized_font(option.font, layout.overflow->height() >= 11 ? 7.0 : 5.5, true),
                     QStringLiteral("+%1 további").arg(layout.hidden_ids.size()), true);
  }
  painter.setBrush(Qt::NoBrush);
  const QRectF frame = QRectF(cell).adjusted(1, 1, -1, -1);
  // A selected cell that holds the active card gets no frame of its own, because the active bar
  // already has a teal one.
  if (option.state.testFlag(QStyle::State_Selected) && !(active && ids.contains(*active))) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2));
    painter.drawRect(frame);
  }
  const std::optional<QString> status = aggregate_cell_status(index);
  // Unlike in the micro form, this is not an alternative to the selection frame: it is drawn
  // afterwards on the same rectangle and covers it.
  if (const std::optional<AggregateStatusLook> look = status ? aggregate_status_look(*status) : std::nullopt) {
    painter.setPen(QPen(look->colour, 2.2));
    painter.drawRect(frame);
  }
}

}  // namespace zorvek
