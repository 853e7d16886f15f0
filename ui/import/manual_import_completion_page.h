#pragma once

#include "domain/rule_records.h"

#include <QWidget>

class QFrame;
class QLabel;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// The card the guided master data entry ends on: how many kinds were entered and how many
// left for later, what the project's full check found in the data entered, with the way back
// to the last step and on to the teaching assignments.
class ManualImportCompletionPage : public QWidget {
  Q_OBJECT

 public:
  explicit ManualImportCompletionPage(QWidget* parent = nullptr);

  void show_counts(qsizetype completed, qsizetype skipped);
  // Asks the window for the project's full check; until it reports a run with `show_check`,
  // the card says that no check has run: it never claims a check it has not seen.
  void request_check();
  void show_check(const ProjectCheckState& state);
  // Pins the card to the top when the window is short.
  void apply_width_mode();

  QFrame* const complete_card;
  QLabel* const complete_summary;
  QLabel* const check_summary;
  SecondaryButton* const back_to_subjects_button;
  PrimaryButton* const finish_button;

 signals:
  void checkRequested();
};

}  // namespace zorvek
