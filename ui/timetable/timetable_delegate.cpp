/*
 * Paints the cells of the week grid and answers their size and tooltip questions. paint() runs
 * paint_cell() under a guard; that fills the background from the preview status, lays the lessons
 * out as a stack, has paint_card() draw each one, and puts the cell-wide frames on top. Later
 * drawing covers earlier drawing, so the order of the steps decides which mark stays visible.
 * Measures inside a card mostly scale with the zoom factor, while frame widths and corner radii
 * stay fixed. Tooltips go from helpEvent() through tooltip_text() to the plain-text helper.
 */
#include "ui/timetable/timetable_delegate.h"

#include "domain/colour_policy.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/guarded_cell_paint.h"
#include "ui/timetable/lesson_card_text.h"
#include "ui/timetable/padlock.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui/timetable/stack_layout.h"
#include "ui/timetable/timetable_cell_data.h"
#include "ui_system/tokens.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>

#include <algorithm>

namespace zorvek {

namespace {

constexpr double CORNER_RADIUS = 6.0;  // RADII.small

QColor token(QLatin1String value) { return QColor(value); }

// Leaves its pen set and the brush empty, so whatever is drawn next has to choose its own pen and
// brush.
void outline(QPainter& painter, const QRectF& rect, const QColor& colour, double width) {
  painter.setPen(QPen(colour, width));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(rect, CORNER_RADIUS, CORNER_RADIUS);
}

// A one-glyph marker at the top right of `rect`, `top` and `right` pixels in.
void marker(QPainter& painter, const QRectF& rect, const QString& text, const QColor& colour, double top,
            double right) {
  painter.setPen(colour);
  painter.drawText(rect.adjusted(0, top, -right, 0), Qt::AlignRight | Qt::AlignTop, text);
}

QFont sized_font(QFont font, double points, bool bold) {
  // Qt wants a point size above zero, so a very small zoom stops at 1 point. The font is a copy,
  // and the option's font stays unchanged.
  font.setPointSizeF(std::max(1.0, points));
  font.setBold(bold);
  return font;
}

void elided_text(QPainter& painter, const QRectF& rect, const QString& text) {
  // Measures with the font the painter has at this moment, so the caller sets the font before the
  // call; otherwise the text would be cut at the wrong place.
  const QFontMetricsF metrics(painter.font());
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(text, Qt::ElideRight, static_cast<int>(rect.width())));
}

}  // namespace

// The view is also the QObject parent, so it owns the delegate. A null view means that no cell
// counts as current, and null conflicts leave out the conflict marks and tooltip lines.
TimetableDelegate::TimetableDelegate(const SessionCommands& commands, const SessionGrid& grid,
                                     const TimetablePresentation& presentation,
                                     QAbstractItemView* view, CardConflicts* conflicts)
    : QStyledItemDelegate(view), commands_(commands),
      grid_(grid),
      presentation_(presentation), view_(view), conflicts_(conflicts) {}

void TimetableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  paint_cell_guarded(painter, "TimetableDelegate::paint", [&] { paint_cell(*painter, option, index); });
}

void TimetableDelegate::paint_cell(QPainter& painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF cell = QRectF(option.rect);
  const QRectF inner = cell.adjusted(1.5, 1.5, -1.5, -1.5);
  const QRectF outline_rect = inner.adjusted(1, 1, -1, -1);
  const double s = presentation_.zoom_factor;
  const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
  const bool current = view_ != nullptr && view_->currentIndex() == index;
  // The hovered and the current cell ask for the live status; the others make do with the cached
  // one.
  const std::optional<QString> status = cell_status(index, hovered || current);
  const QString state = status.value_or(QString());

  if (state == QStringLiteral("blocked")) {
    painter.fillRect(cell, token(COLORS.danger_surface));
  } else if (state == QStringLiteral("warning")) {
    painter.fillRect(cell, token(COLORS.warning_surface));
  } else if (state == QStringLiteral("linked") || state == QStringLiteral("allowed") ||
             state == QStringLiteral("neutral")) {
    painter.fillRect(cell, token(COLORS.selected));
  }
  // The statuses other than blocked and warning share the teal colour, also where no frame is
  // drawn with it later.
  const QColor status_colour = state == QStringLiteral("blocked")   ? token(COLORS.danger)
                               : state == QStringLiteral("warning") ? token(COLORS.warning)
                                                                    : token(COLORS.teal_600);
  const bool blocked_or_warning = state == QStringLiteral("blocked") || state == QStringLiteral("warning");
  const bool suggested = index.data(TimetableModel::SuggestedTargetRole).toBool();
  // Kept as a lambda because both the empty and the filled cell end with it: the blue frame of a
  // suggested target has to lie above everything else.
  const auto paint_suggested = [&] {
    if (suggested) outline(painter, inner.adjusted(1.5, 1.5, -1.5, -1.5), token(COLORS.blue_500), 3.0);
  };

  const QList<LessonDisplay> lessons = cell_lessons(index);
  if (lessons.isEmpty()) {
    // A swap status changes nothing of an empty cell's look.
    if (!status || state == QStringLiteral("swap")) painter.fillRect(cell, token(COLORS.page));
    // The hover fill comes before the frame and the markers, which it would otherwise cover.
    if (hovered) painter.fillRect(inner, token(COLORS.hover));
    if (state == QStringLiteral("linked") || state == QStringLiteral("allowed") ||
        state == QStringLiteral("neutral") || blocked_or_warning) {
      outline(painter, outline_rect, status_colour, 1.2);
      if (state == QStringLiteral("linked")) marker(painter, inner, QStringLiteral("K"), token(COLORS.info), 3, 7);
      if (blocked_or_warning) marker(painter, inner, QStringLiteral("!"), status_colour, 3, 7);
    }
    paint_suggested();
    return;
  }

  const std::optional<QString> active = cell_active_lesson_id(index);
  // If the active lesson is not in this cell, or there is none, the stack is laid out from its
  // first card.
  int active_index = 0;
  if (active) {
    for (int k = 0; k < lessons.size(); ++k) {
      if (lessons[k].id == *active) active_index = k;
    }
  }
  // Example at zoom 1: two cards in a cell 70 high have 67 inside, less a gap of 2, so each is
  // 32.5 high and the second starts 34.5 below the first. The layout shows every card, so the
  // start comes out as 0 and a tall stack runs past the cell.
  const StackLayout layout = timetable_stack_layout(inner.height(), static_cast<int>(lessons.size()), s);
  const int start = timetable_stack_start(static_cast<int>(lessons.size()), layout.visible_count, active_index);
  const auto& cards = commands_.project().lesson_cards;
  for (int k = 0; k < layout.visible_count && start + k < lessons.size(); ++k) {
    const LessonDisplay& lesson = lessons[start + k];
    const LessonCard* card = cards.find(lesson.id);
    if (!card) continue;  // a card gone before the model's next reset
    // The position follows from k, so a skipped card leaves its place empty and the others do not
    // move up.
    const QRectF card_rect(inner.left(), inner.top() + k * (layout.card_height + STACK_GAP * s), inner.width(),
                           layout.card_height);
    paint_card(painter, option, card_rect, lesson, *card, index);
  }

  // An active card in this cell gets its own frame in paint_card(), so the selection frame around
  // the whole cell is left out then.
  const bool active_here = active && cell_lesson_ids(index).contains(*active);
  if (option.state.testFlag(QStyle::State_Selected) && !active_here) {
    outline(painter, outline_rect, token(COLORS.teal_600), 2.5);
  } else if (hovered) {
    // A faint white veil, 24 of 255 in opacity, so the cards beneath stay readable.
    painter.fillRect(inner, QColor(255, 255, 255, 24));
  }
  // The cards cover most of the background fill, so the status is repeated as a frame above them.
  // A linked status gets neither frame nor letter here, unlike in an empty cell.
  if (state == QStringLiteral("allowed") || state == QStringLiteral("neutral") || blocked_or_warning) {
    outline(painter, outline_rect, status_colour, 1.2);
    if (blocked_or_warning) marker(painter, inner, QStringLiteral("!"), status_colour, 3, 7);
  }
  paint_suggested();
}

// Draws the card body, then its state frames, then the marks in the top right corner, and the text
// last. Each mark takes its share off text_width, so the title gets what remains.
void TimetableDelegate::paint_card(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& c,
                                   const LessonDisplay& lesson, const LessonCard& card,
                                   const QModelIndex& index) const {
  const double s = presentation_.zoom_factor;
  const CardColorRoles colours =
      resolve_lesson_card_color(card, commands_.project(),
                                CardColorView{.view_type = presentation_.color_view_type,
                                              .color_basis = presentation_.color_basis,
                                              .target_entity_id = presentation_.color_target_entity_id});
  painter.setPen(QPen(QColor(colours.border), 1.0));
  painter.setBrush(QColor(colours.background));
  painter.drawRoundedRect(c, CORNER_RADIUS, CORNER_RADIUS);
  // The accent strip goes over the filled body, one pixel short at the top and bottom.
  painter.fillRect(QRectF(c.left(), c.top() + 1, 4, c.height() - 2), QColor(colours.accent));

  // A hard conflict (one placed against the checks, or one that arose later) stays marked
  // until it is gone: a danger frame now, and the "!" mark beside the title below.
  const bool conflicting = conflicts_ != nullptr && conflicts_->has_conflict(lesson.id);
  if (conflicting) outline(painter, c.adjusted(1, 1, -1, -1), token(COLORS.danger), 2.0);

  if (cell_id_list(index, TimetableModel::HighlightedLessonIdsRole).contains(lesson.id)) {
    outline(painter, c.adjusted(2, 2, -2, -2), token(COLORS.warning), 3.0);
    marker(painter, c, QStringLiteral("!"), token(COLORS.warning), 2, 6);
  }
  // Uses the same inset and marker place as the highlight above, so on a card that is both, the
  // swap frame is drawn over it.
  if (cell_id_list(index, TimetableModel::SwapCandidateLessonIdsRole).contains(lesson.id)) {
    outline(painter, c.adjusted(2, 2, -2, -2), token(COLORS.success),
            presentation_.swap_candidate_emphasis ? 4.0 : 2.4);
    marker(painter, c, QStringLiteral("⇄"), token(COLORS.success), 2, 6);
  }
  // An empty optional is unequal to any id, so a cell without an active lesson frames no card.
  if (cell_active_lesson_id(index) == lesson.id) {
    outline(painter, c.adjusted(2.5, 2.5, -2.5, -2.5), token(COLORS.teal_600), 2.8);
  }

  // The text starts 12 from the left and ends 6 before the right edge, which makes the 18 taken
  // off the width.
  double text_left = c.left() + 12 * s;
  double text_width = c.width() - 18 * s;
  QString badge;
  // The week letter goes before the half-lesson badge. The weight counts half units, so an odd
  // number such as 3 means one and a half and shows "0,5", while 2 shows nothing.
  if (lesson.week_mode == QStringLiteral("A") || lesson.week_mode == QStringLiteral("B")) {
    badge = lesson.week_mode;
  } else if (lesson.weekly_weight_half_units % 2 != 0) {
    badge = QStringLiteral("0,5");
  }
  if (!badge.isEmpty()) {
    const double badge_width = (badge == QStringLiteral("0,5") ? 27 : 18) * s;
    // The badge moves left to make room for the padlock. For a locked "A" card 180 wide at zoom 1
    // the total is 18 + 18 = 36: the badge spans 138 to 156, the padlock 161 to 173, and the text
    // width falls from 162 to 120.
    const double total = badge_width + (lesson.is_locked ? 18 * s : 0.0);
    const QRectF badge_rect(c.right() - total - 6 * s, c.top() + 5 * s, badge_width, 15 * s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(token(badge == QStringLiteral("B") ? COLORS.blue_500 : COLORS.teal_600));
    painter.drawRoundedRect(badge_rect, 5, 5);
    painter.setFont(sized_font(option.font, 7.4 * s, true));
    painter.setPen(token(COLORS.text_inverse));
    painter.drawText(badge_rect, Qt::AlignCenter, badge);
    text_width -= total + 6 * s;
  } else if (lesson.is_locked) {
    // With no badge the padlock alone takes 22 off the text, so the title ends before it.
    text_width -= 22 * s;
  }
  if (lesson.is_locked) {
    paint_padlock(painter, QRectF(c.right() - 19 * s, c.top() + 5 * s, 12 * s, 15 * s), token(COLORS.blue_500),
                  std::max(1.0, 1.35 * s));
  }

  if (conflicting) {
    // Right of the title, left of any badge and padlock; the title gives way to it.
    const double mark_size = 15 * s;
    // Has to come after the badge and padlock have narrowed the text, since the mark sits at the
    // right end of what is left. In the example above it spans 117 to 132 and leaves 101 for the
    // title.
    const QRectF mark(text_left + text_width - mark_size, c.top() + 5 * s, mark_size, mark_size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(token(COLORS.danger));
    painter.drawRoundedRect(mark, 5, 5);
    painter.setFont(sized_font(option.font, 7.4 * s, true));
    painter.setPen(token(COLORS.text_inverse));
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
    text_width -= mark_size + 4 * s;
  }

  // The text grows by 18 % on a roomy card, judged by the width left after all marks. At zoom 1 a
  // card 100 high with 162 left for text gets it; with 120 left it does not.
  const double t = c.height() > 96 * s && text_width > 150 * s ? 1.18 : 1.0;
  const bool continuation = cell_id_list(index, TimetableModel::ContinuationLessonIdsRole).contains(lesson.id);
  const LessonCardText text = lesson_card_text(lesson, card, continuation, presentation_.color_view_type,
                                               presentation_.color_target_entity_id);
  painter.setFont(sized_font(option.font, (c.height() > 49 * s ? 9.2 : 8.3) * s * t, true));
  painter.setPen(token(COLORS.text_primary));
  elided_text(painter, QRectF(text_left, c.top() + 6 * s, text_width, 17 * s * t), text.title);
  // A card of 46 or less at zoom 1 shows its title alone, like the 32.5 high cards of a pair in a
  // 70 high cell.
  if (c.height() > 46 * s) {
    painter.setFont(sized_font(option.font, 7.8 * s * t, false));
    painter.setPen(token(COLORS.text_secondary));
    // A grid squeezed by the banner above it leaves room for two lines only: the teacher
    // then shares the second line instead of being cut off at the card's edge.
    const bool teacher_line_fits = c.height() >= (39 + 14) * s * t + 2 * s;
    QString second_line = text.meta;
    // At zoom 1 the third line needs a height of 53 + 2 = 55. A card 50 high therefore joins the
    // teacher to the meta line, and one 60 high gives the teacher a line of its own. With an empty
    // meta text the teacher stands there without the separator.
    if (!teacher_line_fits && !text.teacher.isEmpty()) {
      second_line = second_line.isEmpty() ? text.teacher : second_line + QStringLiteral("  ·  ") + text.teacher;
    }
    // The line is elided at its right end, so on a narrow card a joined teacher name is shortened
    // before the meta text.
    elided_text(painter, QRectF(text_left, c.top() + 24 * s * t, text_width, 14 * s * t), second_line);
    if (teacher_line_fits) {
      elided_text(painter, QRectF(text_left, c.top() + 39 * s * t, text_width, 14 * s * t), text.teacher);
    }
  }
}

QSize TimetableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const double s = presentation_.zoom_factor;
  // The hint depends on the zoom and on whether the cell is a break, not on the number of lessons.
  // At 1.25 an ordinary cell is 225 wide and 87.5 high, rounded to 88; at 0.75 the height 52.5
  // becomes 52.
  return {zoom_pixels(180 * s), zoom_pixels((cell_is_break(index) ? 38 : 70) * s)};
}

QString TimetableDelegate::tooltip_text(const QModelIndex& index) const {
  QStringList lines;
  const QString own = index.data(Qt::ToolTipRole).toString();
  if (!own.isEmpty()) lines.append(own);
  // The conflict lines follow the cell's own text and cover all its lessons. If both are missing
  // the result is empty, which makes the tooltip helper hide any tooltip.
  if (conflicts_) lines += card_conflict_tooltip_lines(*conflicts_, grid_, cell_lesson_ids(index));
  return lines.join(QLatin1Char('\n'));
}

bool TimetableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                       const QModelIndex& index) {
  // Other kinds of help event, and calls without an event or view, keep the standard handling.
  if (event && view && event->type() == QEvent::ToolTip) {
    return show_plain_item_tooltip(*event, *view, index, tooltip_text(index));
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace zorvek
