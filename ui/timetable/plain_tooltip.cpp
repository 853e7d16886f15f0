/*
 * Answers tooltip requests of item views with literal text. The shorter overload reads the cell's
 * tooltip role and hands it to the longer one, which passes the text through plain_tooltip before
 * Qt sees it.
 */
#include "ui/timetable/plain_tooltip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

namespace zorvek {

QString plain_tooltip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

bool show_plain_item_tooltip(QHelpEvent& event, QAbstractItemView& view, const QModelIndex& index) {
  return show_plain_item_tooltip(event, view, index, index.data(Qt::ToolTipRole).toString());
}

bool show_plain_item_tooltip(QHelpEvent& event, QAbstractItemView& view, const QModelIndex& index,
                             const QString& text) {
  // An empty text also takes down a tooltip still showing from another cell, and the ignored event
  // tells Qt that nothing was shown here.
  if (text.isEmpty()) {
    QToolTip::hideText();
    event.ignore();
    return false;
  }
  QToolTip::showText(event.globalPos(), plain_tooltip(text), &view, view.visualRect(index));
  event.accept();
  return true;
}

}  // namespace zorvek
