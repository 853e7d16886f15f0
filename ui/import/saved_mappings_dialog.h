#pragma once

#include "importing/mapping/import_mapping_service.h"

#include <QDialog>
#include <QString>

class QLabel;
class QTableView;

namespace zorvek {

class ComboField;
class DangerButton;
class ErrorBanner;
class InfoBanner;
class PrimaryButton;
class ProjectService;
struct SavedMappingRow;
class SavedMappingsModel;
class SearchField;
class SecondaryButton;
class WizardHeader;

// Reviews and changes the open project's saved import mappings: lists each with its contract,
// target type, target name, times and state, filters the list, opens a mapping's target in the
// data center, deactivates or reactivates a mapping or deletes it for good. Source identities
// are never shown. Each change is committed to the open project at once through the mapping
// service; a refusal is shown in the dialog, which stays open with the project and list as
// they were.
class SavedMappingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SavedMappingsDialog(ProjectService& projects, QWidget* parent = nullptr, bool interactive_prompts = true);
  ~SavedMappingsDialog() override;

  // The row of the table's current index, none when there is none.
  const SavedMappingRow* selected() const;

  WizardHeader* const header;
  InfoBanner* const notice;
  SearchField* const search;
  ComboField* const contract;
  ComboField* const target;
  ComboField* const status;
  QTableView* const table;
  QLabel* const empty;
  ErrorBanner* const failure;
  SecondaryButton* const open_target;
  SecondaryButton* const toggle_active;
  DangerButton* const delete_button;
  PrimaryButton* const close_button;
  SavedMappingsModel* model() const { return model_; }

 signals:
  void openTargetRequested(const QString& target_type, const QString& target_id);

 private:
  void filters_changed();
  void refresh_selection();
  void selection_changed();
  void open_selected();
  void toggle_selected();
  void delete_selected();
  bool confirm_delete();
  // Runs one change of the service; a refusal is shown and leaves the list and selection as
  // they were, a change (or nothing to do) rebuilds the list.
  template <typename Change>
  void change(Change&& body);

  ImportMappingService service_;
  SavedMappingsModel* model_;
  bool interactive_prompts_;
};

}  // namespace zorvek
