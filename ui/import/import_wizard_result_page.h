#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class QLabel;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;
class SuccessBanner;

// The result step of a master-data import: the outcome of the commit, success or refusal.
// Only a success may say that the transaction closed; a refusal offers its own retry.
class ImportWizardResultPage : public QWidget {
  Q_OBJECT

 public:
  // In the guided flow the page offers neither the data nor a new import.
  explicit ImportWizardResultPage(bool guided_flow, QWidget* parent = nullptr);

  void show_success(const QString& text);
  void show_failure(const QString& text);
  // What the same run imports after this one (the next sheet of the workbook): said under a
  // success, where a new import of another file would cut the run short and is not offered.
  void set_next_step(const QString& text);

  const bool guided_flow;
  QLabel* title = nullptr;
  QLabel* subtitle = nullptr;
  SuccessBanner* banner = nullptr;
  QLabel* next_step = nullptr;
  PrimaryButton* open_data = nullptr;
  SecondaryButton* retry_button = nullptr;
  SecondaryButton* new_import = nullptr;
  SecondaryButton* close_result = nullptr;
};

// The result of a teaching-assignment import: what was created, and where it went.
class ImportWizardTeachingAssignmentResultPage : public QWidget {
  Q_OBJECT

 public:
  // `can_add_another` offers a further teaching-assignment import (outside the guided flow).
  ImportWizardTeachingAssignmentResultPage(bool guided_flow, bool can_add_another, QWidget* parent = nullptr);

  // Keys "master", "cards", "updated", "skipped".
  void set_metric(const QString& key, qint64 value);
  // Keys "branch", "site", "profile", "completed_at", "project"; an empty text shows "—".
  void set_detail(const QString& key, const QString& text);

  QLabel* title = nullptr;
  QMap<QString, QLabel*> metric_values;
  QMap<QString, QLabel*> detail_values;
  PrimaryButton* new_import = nullptr;
  SecondaryButton* open_data = nullptr;
  SecondaryButton* close_result = nullptr;
};

}  // namespace zorvek
