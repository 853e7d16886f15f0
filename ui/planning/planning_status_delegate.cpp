/*
 * Draws a status cell in two passes: the style paints the item without its text, then a rounded
 * pill with the label goes on top. The label alone picks the colours, through fixed word lists,
 * and its measured width sizes the pill. Both calculations are static and need no painter.
 */
#include "ui/planning/planning_status_delegate.h"

#include "ui_system/tokens.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <array>

namespace zorvek {

namespace {

// These texts must equal the displayed labels exactly. A label reworded elsewhere but not here
// falls through to the info colours.
constexpr std::array<QStringView, 5> SUCCESS_LABELS{u"Tervben", u"Elhelyezés", u"Áthelyezés", u"Tervbe kerül",
                                                     u"Megvalósítható"};
constexpr std::array<QStringView, 4> DANGER_LABELS{u"Blokkolt", u"Kimaradt", u"Kizárva", u"Nem talált helyet"};
constexpr std::array<QStringView, 3> WARNING_LABELS{u"Beállítás kell", u"Több idő szükséges", u"Beállítás szükséges"};

template <std::size_t N>
bool listed(const std::array<QStringView, N>& labels, const QString& label) {
  return std::find(labels.begin(), labels.end(), QStringView(label)) != labels.end();
}

constexpr int PILL_MIN_WIDTH = 54;
constexpr int PILL_TEXT_PADDING = 22;
constexpr int PILL_CELL_INSET = 12;
constexpr int PILL_LEFT = 6;
constexpr int PILL_RADIUS = 7;

}  // namespace

PlanningStatusDelegate::PlanningStatusDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

StatusPillColors PlanningStatusDelegate::colors_for(const QString& label) {
  if (listed(SUCCESS_LABELS, label)) return {QColor(COLORS.success_surface), QColor(COLORS.success)};
  if (listed(DANGER_LABELS, label)) return {QColor(COLORS.danger_surface), QColor(COLORS.danger)};
  if (listed(WARNING_LABELS, label)) return {QColor(COLORS.warning_surface), QColor(COLORS.warning)};
  return {QColor(COLORS.info_surface), QColor(COLORS.info)};
}

// The text plus 22 px is capped at the cell width less 12, but 54 px wins over the cap. In a cell
// 100 wide, a text of 40 gives 62 and one of 120 gives 88. A cell 30 high gives a pill of 22, and
// one 24 high is raised to 20.
QRect PlanningStatusDelegate::pill_rect(const QRect& cell, int text_advance) {
  const int width =
      std::max(PILL_MIN_WIDTH, std::min(std::max(PILL_MIN_WIDTH, text_advance + PILL_TEXT_PADDING),
                                        cell.width() - PILL_CELL_INSET));
  const int height = std::clamp(cell.height() - 8, 20, 26);
  const int top = cell.center().y() - height / 2;
  return {cell.left() + PILL_LEFT, top, width, height};
}

void PlanningStatusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString label = item.text;
  // Cleared in the local copy, so the style draws background and selection but not the label,
  // which would otherwise show beneath the pill.
  item.text.clear();
  QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
  if (label.isEmpty()) return;
  const StatusPillColors colors = colors_for(label);
  // Measured with the painter's own font, the one drawText uses below.
  const QRect pill = pill_rect(option.rect, painter->fontMetrics().horizontalAdvance(label));
  // The view goes on using this painter for other cells, so pen, brush and render hint are
  // restored afterwards.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colors.fill);
  painter->drawRoundedRect(pill, PILL_RADIUS, PILL_RADIUS);
  // The pill was filled without an outline; text needs a real pen again.
  painter->setPen(colors.text);
  painter->drawText(pill, Qt::AlignCenter, label);
  painter->restore();
}

}  // namespace zorvek
