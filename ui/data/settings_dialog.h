#pragma once

#include "ui_system/components/buttons.h"

#include <QCheckBox>
#include <QDialog>
#include <QString>
#include <QVariantMap>

#include <exception>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace zorvek {

class DataDialogButtonBox;
class InlineNotice;
class MasterDataService;

// A check box that can show a fixed state: while read-only it ignores the mouse and the
// keyboard and paints its own indicator.
class ReadOnlyStatusCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit ReadOnlyStatusCheckBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {}

  void setReadOnly(bool read_only);
  bool isReadOnly() const { return read_only_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool read_only_ = false;
};

// "Alapbeállítások": the institution and project names, the number of teaching days and of
// lessons a day of the selected schedule profile, the A/B week and the bell times, saved in
// one settings update. A refused save keeps the dialog open with the user's values and the
// project as it was.
class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  SettingsDialog(QWidget* parent, MasterDataService& service);

  // Saves through the settings update and accepts; a refusal keeps the dialog open.
  void save();
  // With prompts off a refusal shows no box: it goes to last_error and the notice line.
  void set_interactive_prompts(bool enabled) { interactive_prompts_ = enabled; }
  const QString& last_error() const { return last_error_; }

  QLineEdit* institution = nullptr;
  QLineEdit* project_name = nullptr;
  QComboBox* school_year = nullptr;
  QSpinBox* teaching_days = nullptr;
  QSpinBox* periods_per_day = nullptr;
  ReadOnlyStatusCheckBox* zero_period = nullptr;
  ReadOnlyStatusCheckBox* ab_week = nullptr;
  ReadOnlyStatusCheckBox* weekend_teaching = nullptr;
  QTableWidget* bells = nullptr;
  DataDialogButtonBox* buttons = nullptr;
  PrimaryButton* save_button = nullptr;
  SecondaryButton* cancel_button = nullptr;
  InlineNotice* notice = nullptr;

 signals:
  void settingsApplied(const QVariantMap& values);

 private:
  void report(std::exception_ptr error);

  MasterDataService& service_;
  bool interactive_prompts_ = true;
  QString last_error_;
};

}  // namespace zorvek
