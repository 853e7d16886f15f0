#pragma once

#include "ui/output/export_wizard_request.h"
#include "ui/output/output_option_lists.h"

class QCheckBox;
class QDateEdit;
class QFormLayout;
class QListWidget;
class QVBoxLayout;
class QWidget;

namespace zorvek {

class ComboField;
class InfoBanner;

// The export wizard's first step: which timetables go into the output (the current view or
// chosen entities of one kind), narrowed by branch, site, profile, week and period.
class ExportWizardContentStep {
 public:
  // Lays the step out in the content of its page; the filters offer the given options.
  ExportWizardContentStep(ExportKind kind, const OutputFilterOptions& filter_options, bool unsaved, QWidget* content,
                          QVBoxLayout* layout);

  TimetableScope scope() const;
  // Lists the entities of the chosen kind, all selected; the current view lists none.
  void list_entities(const OutputEntityOptions& entity_options);
  // The current-week choice is offered only with the current week.
  void show_week_choice();
  void enable_dates(bool enabled);
  // Writes the content choices into a request.
  void fill_request(ExportWizardRequest& request) const;

  ComboField* scope_combo = nullptr;
  InfoBanner* unsaved_notice = nullptr;
  QListWidget* entity_list = nullptr;
  ComboField* branch_combo = nullptr;
  ComboField* site_combo = nullptr;
  ComboField* profile_combo = nullptr;
  ComboField* week_combo = nullptr;
  ComboField* current_week_combo = nullptr;
  QCheckBox* date_filter = nullptr;
  QDateEdit* validity_start = nullptr;
  QDateEdit* validity_end = nullptr;

 private:
  QFormLayout* filter_form_ = nullptr;
};

}  // namespace zorvek
