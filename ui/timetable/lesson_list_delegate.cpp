/*
 * Draws a lesson row as a rounded tile, in a tall form or a compact one chosen at construction.
 * The view asks sizeHint for the room and then calls paint, which skips rows without a lesson and
 * leaves the drawing to paint_tile. Positions are counted from the edges of the tile, top lines
 * from the top and badges from the bottom, so the heights in sizeHint and the offsets in
 * paint_tile must be changed together. Display mode and colour basis are only stored here; the
 * view has to be repainted by whoever sets them.
 */
#include "ui/timetable/lesson_list_delegate.h"

#include "domain/colour_policy.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/session_commands.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/tokens.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>

#include <algorithm>

namespace zorvek {

namespace {

constexpr double TILE_RADIUS = 6.0;  // RADII.small

// The accepted display modes; set_display_mode turns any other text into "all_classes".
const QStringList DISPLAY_MODES{QStringLiteral("all_classes"), QStringLiteral("all_teachers"),
                                QStringLiteral("all_subjects"), QStringLiteral("all_rooms")};

QFont tile_font(QFont font, double points, bool bold) {
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Alpha runs from 0 to 255: 24 gives a faint tint of about 9 percent, 225 a nearly solid fill.
QColor with_alpha(const QString& colour, int alpha) {
  QColor result(colour);
  result.setAlpha(alpha);
  return result;
}

// Elided to the whole pixels of the width; the drawing rectangle keeps its fractions.
void draw_elided(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment alignment) {
  // The metrics come from the painter's current font, so the font must be set before the call or
  // the text is cut at the wrong place.
  const QFontMetricsF metrics(painter.font());
  painter.drawText(rect, alignment, metrics.elidedText(text, Qt::ElideRight, static_cast<int>(rect.width())));
}

}  // namespace

LessonListDelegate::LessonListDelegate(const SessionCommands& session, QObject* parent, bool compact,
                                       const QString& display_mode)
    : QStyledItemDelegate(parent), session_(session), compact_(compact) {
  // The setter is used so that the constructor's argument passes the same check as later changes.
  set_display_mode(display_mode);
}

void LessonListDelegate::set_display_mode(const QString& mode) {
  display_mode_ = DISPLAY_MODES.contains(mode) ? mode : QStringLiteral("all_classes");
}

void LessonListDelegate::set_color_basis(const QString& basis, const QString& target_entity_id) {
  color_basis_ = normalize_timetable_color_basis(basis);
  color_target_entity_id_ = target_entity_id;
}

QString LessonListDelegate::compact_primary_text(const LessonDisplay& lesson) const { return lesson.subject; }

QString LessonListDelegate::compact_secondary_text(const LessonDisplay& lesson) const {
  // These two modes show one name only: the group, or the teacher when there is no group. The
  // other modes join both and skip an empty one, so no separator is left hanging.
  if (display_mode_ == QStringLiteral("all_teachers") || display_mode_ == QStringLiteral("all_rooms")) {
    return lesson.group.isEmpty() ? lesson.teacher : lesson.group;
  }
  QStringList parts;
  if (!lesson.group.isEmpty()) parts.append(lesson.group);
  if (!lesson.teacher.isEmpty()) parts.append(lesson.teacher);
  return parts.join(QStringLiteral(" · "));
}

QStringList LessonListDelegate::compact_badges(const LessonDisplay& lesson) {
  if (lesson.week_mode == QStringLiteral("A")) return {QStringLiteral("A")};
  if (lesson.week_mode == QStringLiteral("B")) return {QStringLiteral("B")};
  // A week still to be chosen shows both letters; any other week mode gives no badge.
  if (lesson.week_mode == QStringLiteral("pending")) return {QStringLiteral("A/B")};
  return {};
}

QString LessonListDelegate::stack_badge_label(int count) {
  return count > 1 ? QStringLiteral("×%1").arg(count) : QString();
}

void LessonListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  run_guarded("LessonListDelegate::paint", [&] {
    // The check comes before save, so a row without a lesson leaves the painter's state stack
    // even.
    if (!index.data(LessonCardModel::LessonRole).canConvert<LessonDisplay>()) return;
    painter->save();
    paint_tile(*painter, option, index);
    painter->restore();
  });
}

void LessonListDelegate::paint_tile(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const LessonDisplay lesson = index.data(LessonCardModel::LessonRole).value<LessonDisplay>();
  const QVariant stack_value = index.data(LessonCardModel::StackCountRole);
  // A model that gives no stack count means a single card.
  const int n = stack_value.isValid() ? stack_value.toInt() : 1;
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The margin separates neighbouring tiles: a row of 290 by 78 gives a tile of 286 by 72.
  const QRectF r = QRectF(option.rect).adjusted(2, 3, -2, -3);
  const double L = r.left();
  const double T = r.top();
  const double R = r.right();
  const double B = r.bottom();
  const double W = r.width();
  const double H = r.height();

  // The display record may name a card the project does not have; the tile is then drawn in roles
  // derived from the default border colour.
  const LessonCard* card = session_.project().lesson_cards.find(lesson.id);
  const CardColorRoles colours =
      card ? resolve_lesson_card_color(*card, session_.project(),
                                       CardColorView{.view_type = display_mode_, .color_basis = color_basis_,
                                                     .target_entity_id = color_target_entity_id_})
           : derive_card_color_roles(QString::fromLatin1(COLORS.border_default));
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  painter.setPen(selected ? QPen(QColor(COLORS.teal_600), 2.5) : QPen(QColor(colours.border), 1.0));
  painter.setBrush(QColor(colours.background));
  painter.drawRoundedRect(r, TILE_RADIUS, TILE_RADIUS);
  const QString duration = index.data(LessonCardModel::DurationLabelRole).toString();

  if (!compact_) {
    painter.fillRect(QRectF(L, T + 1, 4, H - 2), QColor(colours.accent));
    // Room for the stack badge. On a tile 286 wide the title then ends 218 from the left, and the
    // badge starts at 236.
    const double reserved = n > 1 ? 42 : 0;
    QFont title_font(option.font);
    title_font.setBold(true);
    painter.setFont(title_font);
    painter.setPen(QColor(COLORS.text_primary));
    draw_elided(painter, QRectF(L + 14, T + 8, W - 40 - reserved, 18), lesson.subject, Qt::AlignLeft | Qt::AlignVCenter);
    if (n > 1) {
      const QRectF badge(R - 50, T + 7, 40, 22);
      painter.setPen(QPen(QColor(colours.border), 1.0));
      painter.setBrush(with_alpha(colours.accent, 24));
      painter.drawRoundedRect(badge, 7, 7);
      painter.setFont(tile_font(option.font, 8.5, true));
      painter.setPen(QColor(colours.accent));
      painter.drawText(badge, Qt::AlignCenter, stack_badge_label(n));
    }
    painter.setFont(tile_font(option.font, 8, false));
    painter.setPen(QColor(COLORS.text_muted));
    // Both values go into one arg call, so a "%2" inside a group name is not taken for a
    // placeholder.
    draw_elided(painter, QRectF(L + 14, T + 28, W - 34, 16), QStringLiteral("%1 · %2").arg(lesson.group, lesson.teacher),
                Qt::AlignLeft | Qt::AlignVCenter);
    const QFont bold_small = tile_font(option.font, 8, true);
    painter.setFont(bold_small);
    // The pill is the text plus 10 on each side, at most the tile width less 30: a text of 60
    // gives 80.
    const double pill_width = std::min(W - 30, QFontMetricsF(bold_small).horizontalAdvance(duration) + 20);
    const QRectF pill(L + 14, B - 27, pill_width, 20);
    painter.setPen(QPen(QColor(colours.border), 1.0));
    painter.setBrush(with_alpha(colours.background, 225));
    painter.drawRoundedRect(pill, 9, 9);
    painter.setPen(QColor(COLORS.text_muted));
    painter.drawText(pill, Qt::AlignCenter, duration);
    // This line takes 45 to 61 from the top. In the row of 94 the tile is 88 high and the pill
    // starts at 61, just below it; in a row of 78 the pill would start at 45 and cover it.
    if (lesson.week_mode == QStringLiteral("pending")) {
      painter.setPen(QColor(COLORS.warning));
      draw_elided(painter, QRectF(L + 14, T + 45, W - 34, 16), QStringLiteral("Hét kiválasztása szükséges"),
                  Qt::AlignLeft | Qt::AlignVCenter);
    }
    painter.setPen(QColor(COLORS.text_muted));
    // The mark is only painted; this delegate handles no click on it.
    painter.drawText(QRectF(R - 28, B - 30, 20, 24), Qt::AlignCenter, QStringLiteral("⋮"));
    return;
  }

  double stack_width = 0;
  if (n > 1) {
    const QFont badge_font = tile_font(option.font, 7, true);
    const QString label = stack_badge_label(n);
    // The width is kept for the title below, which must stop before the badge.
    stack_width = std::max(24.0, QFontMetricsF(badge_font).horizontalAdvance(label) + 12);
    const QRectF badge(R - 7 - stack_width, T + 3, stack_width, 16);
    painter.setPen(QPen(QColor(COLORS.blue_500), 1.0));
    painter.setBrush(QColor(COLORS.selected_blue));
    painter.drawRoundedRect(badge, 6, 6);
    painter.setFont(badge_font);
    painter.setPen(QColor(COLORS.blue_600));
    painter.drawText(badge, Qt::AlignCenter, label);
  }
  painter.setFont(tile_font(option.font, 8, true));
  painter.setPen(QColor(COLORS.text_primary));
  // A tile 128 wide with a badge of 24 leaves 82, so the title ends at 93 and the badge starts at
  // 97. The minimum of 20 keeps the width positive on very narrow tiles.
  const double title_width = std::max(20.0, W - 22 - stack_width);
  draw_elided(painter, QRectF(L + 11, T + 2, title_width, 17), compact_primary_text(lesson),
              Qt::AlignLeft | Qt::AlignVCenter);

  QStringList badges = compact_badges(lesson);
  // Counted before the duration is added, so the loop below can tell week badges, drawn in warning
  // colours, from the duration by position.
  const int week_badges = static_cast<int>(badges.size());
  badges.append(duration);
  const QFont badge_font = tile_font(option.font, 6.5, true);
  const QFontMetricsF metrics(badge_font);
  std::vector<double> widths;
  double total = 0;
  for (const QString& badge : badges) {
    const double minimum = badge == QStringLiteral("A") || badge == QStringLiteral("B") ? 18 : 23;
    widths.push_back(std::max(minimum, metrics.horizontalAdvance(badge) + 10));
    total += widths.back();
  }
  // Gaps of 3 between badges. The duration is always in the list, so the count less one is never
  // negative.
  total += 3.0 * static_cast<double>(badges.size() - 1);
  painter.setFont(badge_font);
  // The badges are laid out from the left but end 7 before the right edge. Widths 18 and 23 total
  // 44 with the gap: the first runs from R - 51 to R - 33, the second from R - 30 to R - 7.
  double x = R - 7 - total;
  for (int k = 0; k < badges.size(); ++k) {
    const QRectF rect(x, B - 18, widths[static_cast<std::size_t>(k)], 15);
    const bool week = k < week_badges;
    painter.setPen(QPen(week ? QColor(COLORS.warning) : QColor(colours.border), 1.0));
    painter.setBrush(week ? QColor(COLORS.warning_surface) : QColor(colours.background));
    painter.drawRoundedRect(rect, 6, 6);
    painter.setPen(week ? QColor(COLORS.warning) : QColor(COLORS.text_muted));
    painter.drawText(rect, Qt::AlignCenter, badges[k]);
    x += rect.width() + 3;
  }
  painter.setFont(tile_font(option.font, 7, false));
  painter.setPen(QColor(COLORS.text_muted));
  // The second line gets what the badges leave: 128 - 22 - 44 is 62, so it ends 4 before the first
  // badge.
  draw_elided(painter, QRectF(L + 11, B - 19, std::max(12.0, W - 22 - total), 16), compact_secondary_text(lesson),
              Qt::AlignLeft | Qt::AlignVCenter);
}

QSize LessonListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  // The compact size is the same for every row, which the drawer's uniform item sizes rely on.
  if (compact_) return {132, 44};
  const QVariant value = index.data(LessonCardModel::LessonRole);
  const bool pending = value.canConvert<LessonDisplay>() &&
                       value.value<LessonDisplay>().week_mode == QStringLiteral("pending");
  // The extra 16 holds the line that asks for a week.
  return {290, pending ? 94 : 78};
}

bool LessonListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                       const QModelIndex& index) {
  // Only tooltips are handled here; other help events, such as "What's This?", go to the base
  // class.
  if (event && view && event->type() == QEvent::ToolTip) return show_plain_item_tooltip(*event, *view, index);
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace zorvek
