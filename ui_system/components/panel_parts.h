#pragma once

#include <QHBoxLayout>
#include <QMargins>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace zorvek {

// A panel's box layout with its margins and spacing set, the three lines that every card,
// pane and row of the program would otherwise spell out again. `owner` may be null for a
// layout that is added to another one.
inline QVBoxLayout* vertical_box(QWidget* owner, const QMargins& margins, int spacing) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(margins);
  layout->setSpacing(spacing);
  return layout;
}

inline QHBoxLayout* horizontal_box(QWidget* owner, const QMargins& margins, int spacing) {
  auto* layout = new QHBoxLayout(owner);
  layout->setContentsMargins(margins);
  layout->setSpacing(spacing);
  return layout;
}

// The widget given that object name, so that a panel part is made and named in one line:
// `auto* card = named(new QFrame(this), QStringLiteral("SummaryCard"));`.
template <class Widget>
Widget* named(Widget* widget, const QString& object_name) {
  widget->setObjectName(object_name);
  return widget;
}

}  // namespace zorvek
