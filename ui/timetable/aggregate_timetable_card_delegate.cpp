#include "ui/timetable/aggregate_timetable_card_delegate.h"

#include "domain/colour_policy.h"
#include "domain/errors.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "editing_session/model_values.h"
#include "ui/timetable/aggregate_card_layout.h"
#include "ui/timetable/aggregate_card_painting.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/guarded_cell_paint.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui_system/tokens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace zorvek {

namespace {

const AggregateTimetableModel* full_view_model(const QModelIndex& index) {
  return qobject_cast<const AggregateTimetableModel*>(index.model());
}

}  // namespace

std::optional<QString> aggregate_cell_status(const QModelIndex& index) {
  const QVariant value = index.data(AggregateTimetableModel::AvailabilityRole);
  if (!value.canConvert<PreviewCellStatus>()) return std::nullopt;
  const QString status = value.value<PreviewCellStatus>().status;
  return status.isEmpty() ? std::nullopt : std::optional(status);
}

AggregateTimetableCardDelegate::AggregateTimetableCardDelegate(const SessionCommands& commands, const SessionGrid& grid,
                                                               const PlacementPreviews& previews, QObject* parent)
    : QStyledItemDelegate(parent), commands_(commands), grid_(grid), previews_(previews) {}

bool AggregateTimetableCardDelegate::conflicting(const QString& lesson_id) const {
  return conflicts_ != nullptr && conflicts_->has_conflict(lesson_id);
}

bool AggregateTimetableCardDelegate::paints_micro_cards(const QWidget* widget, const QRect& cell, bool has_cards) {
  if (!has_cards) return false;
  const QString density = widget ? widget->property("density").toString() : QString();
  return density == u"overview" || cell.width() < MICRO_CELL_WIDTH;
}

int AggregateTimetableCardDelegate::slot_limit_for(const QWidget* widget, const QRect& cell) {
  return paints_micro_cards(widget, cell, true) ? aggregate_micro_slot_limit(cell.height()) : AGGREGATE_STACK_SLOTS;
}

void AggregateTimetableCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  paint_cell_guarded(painter, "AggregateTimetableCardDelegate::paint", [&] { paint_cell(*painter, option, index); });
}

void AggregateTimetableCardDelegate::paint_cell(QPainter& painter, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
  const AggregateTimetableModel* model = full_view_model(index);
  if (!model) {
    QStyledItemDelegate::paint(&painter, option, index);
    return;
  }
  const QStringList ids = index.data(AggregateTimetableModel::LessonIdsRole).toStringList();
  if (paints_micro_cards(option.widget, option.rect, !ids.isEmpty())) {
    paint_micro_cards(painter, option, index);
    return;
  }
  const std::optional<QString>& preview = previews_.preview_lesson_id();
  if (preview && !model->card_matches_index(*preview, index)) {
    paint_mismatch(painter, option, index);
    return;
  }
  if (ids.size() > 1) {
    paint_card_stack(painter, option, index);
    return;
  }
  if (ids.isEmpty()) {
    QStyledItemDelegate::paint(&painter, option, index);
    return;
  }
  paint_single(painter, option, index);
}

AggregateTimetableCardDelegate::CardColours AggregateTimetableCardDelegate::colours_of(
    const AggregateTimetableModel& model, const LessonCard& card, const QModelIndex& index) const {
  const CardColorView view{
      .view_type = model.layout_mode() == u"day_class" ? QStringLiteral("all_classes") : model.mode(),
      .color_basis = model.color_basis(),
      .target_entity_id = index.data(AggregateTimetableModel::EntityIdRole).toString()};
  CardColorRoles roles;
  try {
    roles = resolve_lesson_card_color(card, commands_.project(), view);
  } catch (const ZorvekError&) {
    // A colour the policy cannot read paints the card in the default surface.
  }
  const auto colour = [](const QString& text, QLatin1String fallback) {
    const QColor parsed(text);
    return parsed.isValid() ? parsed : QColor(fallback);
  };
  return {.background = colour(roles.background, COLORS.selected),
          .accent = colour(roles.accent, COLORS.teal_600),
          .border = colour(roles.border, COLORS.border_default)};
}

void AggregateTimetableCardDelegate::paint_mismatch(QPainter& painter, const QStyleOptionViewItem& option,
                                                    const QModelIndex& index) const {
  const QRect cell = option.rect;
  painter.fillRect(cell, QColor(COLORS.danger_surface));
  const QString text = index.data(Qt::DisplayRole).toString();
  if (!index.data(AggregateTimetableModel::LessonIdsRole).toStringList().isEmpty()) {
    const QString line = QString(text).replace(QLatin1Char('\n'), QStringLiteral(" · "));
    painter.setFont(option.font);
    painter.setPen(QColor(COLORS.text_primary));
    const QString shown = option.fontMetrics.elidedText(line, Qt::ElideRight, std::max(1, cell.width() - 8));
    painter.drawText(cell.adjusted(4, 1, -4, -1), Qt::AlignCenter, shown);
  }
  if (option.state.testFlag(QStyle::State_Selected)) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
  }
}

void AggregateTimetableCardDelegate::paint_single(QPainter& painter, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
  const AggregateTimetableModel& model = *full_view_model(index);
  const QString id = index.data(AggregateTimetableModel::LessonIdsRole).toStringList().front();
  const LessonCard* card = commands_.project().lesson_cards.find(id);
  const QString week_label = card ? aggregate_plain_half_hour_week_label(model.mode(), *card) : QString();
  if (!week_label.isEmpty()) {
    paint_inline_week_label(painter, option, index, week_label);
  } else {
    QStyledItemDelegate::paint(&painter, option, index);
  }
  paint_single_overlays(painter, option, index, card, !week_label.isEmpty());
}

void AggregateTimetableCardDelegate::paint_inline_week_label(QPainter& painter, const QStyleOptionViewItem& option,
                                                             const QModelIndex& index,
                                                             const QString& week_label) const {
  QStyleOptionViewItem copy(option);
  initStyleOption(&copy, index);
  const QString suffix = QStringLiteral("  [%1]").arg(week_label);
  const QString main = copy.text.endsWith(suffix) ? copy.text.chopped(suffix.size()) : copy.text;
  copy.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &copy, &painter, widget);

  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QColor main_colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  QTextDocument document;
  document.setDefaultFont(option.font);
  document.setDocumentMargin(0);
  document.setHtml(QStringLiteral("<div align=\"center\" style=\"line-height:85%; color:%1\">%2<br>"
                                  "<span style=\"color:%3; font-weight:600\">[%4]</span></div>")
                       .arg(main_colour.name(), main.toHtmlEscaped(), QString(COLORS.teal_700),
                            week_label.toHtmlEscaped()));
  const QRectF area = QRectF(option.rect).adjusted(2, 1, -2, -1);
  document.setTextWidth(area.width());
  painter.setClipRect(option.rect);
  const double top = std::max(0.0, (area.height() - document.size().height()) / 2);
  painter.translate(area.left(), area.top() + top);
  document.drawContents(&painter, QRectF(0, 0, area.width(), area.height() - top));
  painter.resetTransform();
  painter.setClipping(false);
}

void AggregateTimetableCardDelegate::paint_single_overlays(QPainter& painter, const QStyleOptionViewItem& option,
                                                           const QModelIndex& index, const LessonCard* card,
                                                           bool inline_label) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  const QRectF r = QRectF(option.rect).adjusted(1, 1, -1, -1);
  if (card && conflicting(card->id)) {
    // A hard conflict: a danger frame and a dog-ear in the top left corner, which no text uses.
    painter.setPen(QPen(QColor(COLORS.danger), 1.6));
    painter.drawRoundedRect(r, 5, 5);
    const QPointF corner = r.topLeft();
    const QPointF ear[] = {corner, corner + QPointF(9, 0), corner + QPointF(0, 9)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(COLORS.danger));
    painter.drawPolygon(ear, 3);
    painter.setBrush(Qt::NoBrush);
  }
  const bool active = !index.data(AggregateTimetableModel::ActiveLessonIdRole).toString().isEmpty();
  if (active || option.state.testFlag(QStyle::State_Selected)) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2.4));
    painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
  } else if (option.state.testFlag(QStyle::State_MouseOver)) {
    painter.setPen(QPen(QColor(COLORS.border_strong), 1.2));
    painter.drawRoundedRect(r, 5, 5);
  }
  if (!index.data(AggregateTimetableModel::AttentionLessonIdsRole).toStringList().isEmpty()) {
    QColor fill(COLORS.warning_surface);
    fill.setAlpha(140);
    painter.setPen(QPen(QColor(COLORS.warning), 4.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
    painter.setBrush(Qt::NoBrush);
  }
  if (card && !inline_label) {
    const QString badge = card_badge_text(*card);
    if (!badge.isEmpty()) {
      const double width = badge.size() > 1 ? 27 : 18;
      const QRectF box(r.right() - 5 - width, r.top() + 4, width, 16);
      painter.setPen(QPen(QColor(COLORS.teal_700), 1));
      painter.setBrush(QColor(COLORS.selected));
      painter.drawRoundedRect(box, 5, 5);
      painter.setFont(sized_font(option.font, 7.0, true));
      painter.drawText(box, Qt::AlignCenter, badge);
      painter.setBrush(Qt::NoBrush);
    }
  }
  const std::optional<QString> status = aggregate_cell_status(index);
  if (status == u"blocked" || status == u"warning") {
    const QColor colour(*status == u"blocked" ? COLORS.danger : COLORS.warning);
    painter.setPen(QPen(colour, 2.2));
    painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    painter.setPen(colour);
    painter.setFont(sized_font(option.font, option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 9.0, true));
    painter.drawText(r.adjusted(0, 2, -6, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("!"));
  }
  painter.restore();
}

void AggregateTimetableCardDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const AggregateTimetableModel* model = full_view_model(index);
  if (!model || option->text.isEmpty()) return;
  const QFontMetricsF metrics(option->font);
  if (aggregate_label_fits(metrics, option->text, option->rect.width() - TEXT_MARGIN_X,
                           option->rect.height() - TEXT_MARGIN_Y)) {
    return;
  }
  const QString shortened = model->cell_short_labels(index).join(QLatin1Char('\n'));
  if (!shortened.isEmpty()) option->text = shortened;
}

QString AggregateTimetableCardDelegate::tooltip_text(const QModelIndex& index) const {
  QStringList lines;
  const QString own = index.data(Qt::ToolTipRole).toString();
  if (!own.isEmpty()) lines.append(own);
  if (conflicts_) {
    lines += card_conflict_tooltip_lines(*conflicts_, grid_,
                                         index.data(AggregateTimetableModel::LessonIdsRole).toStringList());
  }
  return lines.join(QLatin1Char('\n'));
}

bool AggregateTimetableCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                               const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event && view && event->type() == QEvent::ToolTip) {
    return show_plain_item_tooltip(*event, *view, index, tooltip_text(index));
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace zorvek
