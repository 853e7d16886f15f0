#pragma once

#include <QLabel>
#include <QString>

namespace zorvek {

// A named label that shows its text as plain text, never as markup.
inline QLabel* plain_label(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace zorvek
