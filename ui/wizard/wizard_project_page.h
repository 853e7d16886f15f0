#pragma once

#include "ui/wizard/wizard_step_page.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace zorvek {

class ComboField;
class WizardSelectableCard;

// The wizard's project page: the institution and project data, and whether the institution
// is simple or has several branches or sites.
class WizardProjectPage : public WizardStepPage {
  Q_OBJECT

 public:
  explicit WizardProjectPage(WizardDraftState& draft, QWidget* parent = nullptr);

  // The draft's values into the fields, without writing them back.
  void load();
  void sync() override;
  void focus_first_control() override;

  QLineEdit* institution_field() const { return institution_; }
  QLineEdit* project_name_field() const { return project_name_; }
  QLineEdit* om_field() const { return om_; }
  QLineEdit* short_name_field() const { return short_name_; }
  ComboField* school_year_field() const { return school_year_; }
  QPlainTextEdit* notes_field() const { return notes_; }

 signals:
  // The school year changed, and with it the default dates of the teaching periods.
  void schoolYearChanged();

 private:
  void structure_choice_changed();

  bool loading_ = false;
  QLineEdit* institution_ = nullptr;
  QLineEdit* project_name_ = nullptr;
  ComboField* school_year_ = nullptr;
  QLineEdit* short_name_ = nullptr;
  QLineEdit* om_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  WizardSelectableCard* simple_card_ = nullptr;
  WizardSelectableCard* complex_card_ = nullptr;
  QRadioButton* simple_radio_ = nullptr;
  QRadioButton* complex_radio_ = nullptr;
};

}  // namespace zorvek
