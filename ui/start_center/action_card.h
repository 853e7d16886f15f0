#pragma once

#include "ui_system/components/cards.h"

#include <QString>

class QBoxLayout;
class QLabel;

namespace zorvek {
class PrimaryButton;
}

namespace zorvek::start_center {

// One of the large ways into work: an illustration, a title, a description and a primary
// button that emits `triggered`.
class ActionCard : public zorvek::ActionCard {
  Q_OBJECT

 public:
  ActionCard(const QString& title, const QString& description, const QString& button_text, const QString& icon_name,
             const QString& accent, const QString& object_name, QWidget* parent = nullptr);

  void set_compact(bool compact);
  PrimaryButton* button() const { return button_; }
  QLabel* icon_label() const { return icon_; }

 signals:
  void triggered();

 private:
  QBoxLayout* intro_;
  QLabel* icon_;
  PrimaryButton* button_;
};

}  // namespace zorvek::start_center
