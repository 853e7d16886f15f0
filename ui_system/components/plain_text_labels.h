#pragma once

#include "ui_system/components/plain_label.h"

#include <QLabel>
#include <QString>

namespace zorvek {

// A plain_label showing `text`.
inline QLabel* plain_text_label(const QString& name, const QString& text, QWidget* parent) {
  QLabel* label = plain_label(name, parent);
  label->setText(text);
  return label;
}

// A plain_label showing `text` on as many lines as the width asks for.
inline QLabel* wrapped_plain_label(const QString& name, const QString& text, QWidget* parent) {
  QLabel* label = plain_text_label(name, text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace zorvek
