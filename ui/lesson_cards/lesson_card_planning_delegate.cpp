/*
 * Draws a check box in one column of the table and turns mouse clicks on it into changes of the
 * model. The delegate holds no check state: painting reads Qt::CheckStateRole from the index, and
 * a click writes the next state back through setData. Painting and hit testing take the box's
 * place from the same function, so the area that reacts is the area that is drawn. The rule for
 * the next state is a free function because the table's Space key uses it too.
 */
#include "ui/lesson_cards/lesson_card_planning_delegate.h"

#include "ui_system/components/check_indicator_style_state.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace zorvek {

namespace {

// An option that carries no widget is measured and drawn with the application's style.
QStyle* style_of(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

// Integer halves rounded towards minus infinity, as the indicator placement asks.
int floor_half(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

LessonCardPlanningDelegate::LessonCardPlanningDelegate(QObject* parent, int planning_column_, int status_column_,
                                                       int action_column_, bool info_action_, int active_role_,
                                                       int selection_marker_column_)
    : ZorvekTableDelegate(parent, status_column_, action_column_, info_action_, active_role_,
                          selection_marker_column_),
      planning_column(planning_column_) {}

// A partially checked value is not Checked, so it becomes Checked; an invalid variant converts to
// 0, which is Unchecked, and becomes Checked as well.
Qt::CheckState next_planning_state(const QVariant& current) {
  return current.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
}

// A cell of 92 by 30 at the origin has its centre at (45, 14), since QRect halves the last pixel's
// coordinates. A 13 by 13 indicator then starts at (39, 8), because floor_half(13) is 6.
QRect LessonCardPlanningDelegate::indicator_rect(const QStyleOptionViewItem& option) {
  const QStyle* style = style_of(option);
  const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
  const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
  const QPoint centre = option.rect.center();
  return {centre.x() - floor_half(width), centre.y() - floor_half(height), width, height};
}

void LessonCardPlanningDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  // The base paints first, so that the box lies on top of the row's background and selection.
  ZorvekTableDelegate::paint(painter, option, index);
  if (index.column() != planning_column) return;
  const QVariant state = index.data(Qt::CheckStateRole);
  // A cell for which the model gives no check state gets no box.
  if (!state.isValid()) return;
  QStyleOptionButton box;
  box.rect = indicator_rect(option);
  box.state = QStyle::State_Enabled | check_indicator_style_state(static_cast<Qt::CheckState>(state.toInt()));
  style_of(option)->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);
}

bool LessonCardPlanningDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                             const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Other columns, and planning cells that the user may not check, keep the base table's
  // behaviour.
  if (index.column() != planning_column || !index.flags().testFlag(Qt::ItemIsUserCheckable)) {
    return ZorvekTableDelegate::editorEvent(event, model, option, index);
  }
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  // Key events end here for a checkable planning cell, so the base delegate cannot toggle it a
  // second time; LessonCardManagerTable handles Space itself.
  if (mouse == nullptr) return false;
  const bool on_box = indicator_rect(option).contains(mouse->position().toPoint());
  // A press of any button on the box is taken but changes nothing; the toggle waits for the left
  // button's release, which must also be on the box.
  if (event->type() == QEvent::MouseButtonPress) return on_box;
  if (event->type() != QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton || !on_box) return false;
  // The model calls the session, which resets the model before this returns: nothing of
  // the index is used after the call.
  return taken_guarded("LessonCardPlanningDelegate toggle", [&] {
    return model->setData(index, next_planning_state(index.data(Qt::CheckStateRole)), Qt::CheckStateRole);
  });
}

}  // namespace zorvek
