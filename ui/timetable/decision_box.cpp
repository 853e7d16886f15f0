/*
 * Keeps the box's buttons twice: in a hash from button to answer text, for reading a result, and
 * in a list in adding order, since a hash keeps no order. add_answer fills both together, so a
 * button added by addButton alone reads as the fallback and is missing from the list.
 */
#include "ui/timetable/decision_box.h"

#include <QPushButton>

#include <utility>

namespace zorvek {

DecisionBox::DecisionBox(QWidget* parent, const QString& object_name, const QString& tone, QMessageBox::Icon icon,
                         QString fallback)
    : ZorvekMessageBox(parent, tone), fallback_(std::move(fallback)) {
  setObjectName(object_name);
  setIcon(icon);
}

// A null button is just a key the hash lacks, so it takes the same way to the fallback.
QString DecisionBox::answer_of(const QAbstractButton* button) const { return answers_.value(button, fallback_); }

QPushButton* DecisionBox::button_of(const QString& answer) const {
  for (QPushButton* button : ordered_) {
    if (answers_.value(button) == answer) return button;
  }
  return nullptr;
}

QStringList DecisionBox::button_texts() const {
  QStringList texts;
  for (const QPushButton* button : ordered_) texts.append(button->text());
  return texts;
}

QPushButton* DecisionBox::add_answer(const QString& text, QMessageBox::ButtonRole role, const QString& answer) {
  QPushButton* button = addButton(text, role);
  answers_.insert(button, answer);
  ordered_.append(button);
  return button;
}

}  // namespace zorvek
