#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// The card the guided master data entry ends on: how many kinds were entered and how many
// left for later, with the way back to the last step and on to the teaching assignments.
class ManualImportCompletionPage : public QWidget {
  Q_OBJECT

 public:
  explicit ManualImportCompletionPage(QWidget* parent = nullptr);

  void show_counts(qsizetype completed, qsizetype skipped);
  // Pins the card to the top when the window is short.
  void apply_width_mode();

  QFrame* const complete_card;
  QLabel* const complete_summary;
  SecondaryButton* const back_to_subjects_button;
  PrimaryButton* const finish_button;
};

}  // namespace zorvek
