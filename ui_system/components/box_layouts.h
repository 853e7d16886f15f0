#pragma once

#include <QHBoxLayout>
#include <QMargins>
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

}  // namespace zorvek
