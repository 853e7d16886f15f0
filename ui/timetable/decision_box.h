#pragma once

#include "ui_system/components/message_box.h"

#include <QHash>
#include <QMessageBox>
#include <QString>

class QAbstractButton;
class QPushButton;

namespace zorvek {

// A message box of the timetable editor whose buttons each stand for one answer text; the
// editor's decision boxes build on it. An answer outside the buttons (Escape, closing)
// reads as the box's fallback.
class DecisionBox : public ZorvekMessageBox {
  Q_OBJECT

 public:
  // Named `object_name`, with its tone and icon.
  DecisionBox(QWidget* parent, const QString& object_name, const QString& tone, QMessageBox::Icon icon,
              QString fallback);

  // The answer of the button that closed the box; the fallback for none or a foreign one.
  QString answer_of(const QAbstractButton* button) const;
  // The button of an answer, or nullptr when the box does not offer it.
  QPushButton* button_of(const QString& answer) const;
  // The texts of the buttons in the order they were added.
  QStringList button_texts() const;

 protected:
  QPushButton* add_answer(const QString& text, QMessageBox::ButtonRole role, const QString& answer);

 private:
  QString fallback_;
  QHash<const QAbstractButton*, QString> answers_;
  QList<QPushButton*> ordered_;
};

}  // namespace zorvek
