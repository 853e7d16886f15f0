#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// The title bar of a wizard window with its close button; owners may insert widgets of their
// own before the close button.
class WizardHeader : public QFrame {
  Q_OBJECT

 public:
  explicit WizardHeader(QWidget* parent = nullptr);

  QLabel* const title;
  QToolButton* const close_button;

 signals:
  void closeRequested();
};

// The navigation row at the foot of a wizard. Which buttons show at each step is the owner's
// work; each click is reported through its signal.
class WizardFooterBar : public QFrame {
  Q_OBJECT

 public:
  explicit WizardFooterBar(QWidget* parent = nullptr);

  SecondaryButton* const cancel_button;
  SecondaryButton* const back_button;
  PrimaryButton* const next_button;
  PrimaryButton* const create_button;

 signals:
  void cancelRequested();
  void backRequested();
  void nextRequested();
  void createRequested();
};

}  // namespace zorvek
