#pragma once

#include <QLabel>
#include <QString>

namespace zorvek {

// A label of that object name showing `text` in the label's own format (markup when the text
// looks like markup, unlike plain_label), wrapped onto several lines when asked.
inline QLabel* named_label(const QString& text, const QString& object_name, QWidget* parent = nullptr,
                           bool wrapped = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(object_name);
  label->setWordWrap(wrapped);
  return label;
}

}  // namespace zorvek
