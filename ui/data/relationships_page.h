#pragma once

#include "domain/rule_records.h"
#include "ui/data/master_page_base.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;

namespace zorvek {

class CheckService;
class ProjectService;
class RuleEdits;
class RuleService;
class RuleWizardDialog;
class RulesModel;
class RulesProxy;
class SearchField;
class PrimaryButton;
class ZorvekDataTable;
class ZorvekDetailsPanel;
class ZorvekTableFooter;

// The "Órarendi szabályok" list of the relationships workspace: counters, search and
// filters, the rules table, details with setup advice, and create, edit, copy, toggle and
// delete. With a session every change is one undoable step; without one the rule service
// writes directly. A refused save leaves the project as it was, says why in the notice line
// and reopens the wizard on the user's draft. It sits beside the data center's pages because
// it shares their base: notice line, details drawer and safe-delete confirmation.
class RelationshipsPage : public MasterPageBase {
  Q_OBJECT

 public:
  RelationshipsPage(RuleService& rules, const ProjectService& projects, CheckService* checks = nullptr,
                    RuleEdits* session = nullptr, bool interactive_prompts = true, QWidget* parent = nullptr);

  void refresh(const std::optional<QString>& selected_id = std::nullopt);
  std::optional<TimetableRule> selected_rule() const;
  bool create_rule();
  bool edit_selected();
  bool copy_selected();
  bool toggle_selected();
  bool delete_selected();
  void apply_width_mode(int width);

  // Runs a prepared wizard; true when accepted. Tests answer in place.
  std::function<bool(RuleWizardDialog&)> wizard_runner;

  SearchField* search = nullptr;
  ZorvekDataTable* table = nullptr;
  RulesModel* model = nullptr;
  RulesProxy* proxy = nullptr;
  PrimaryButton* new_button = nullptr;
  QComboBox* type_filter = nullptr;
  QComboBox* level_filter = nullptr;
  QComboBox* status_filter = nullptr;
  ZorvekDetailsPanel* details_panel = nullptr;
  ZorvekTableFooter* footer = nullptr;
  QLabel* total_value = nullptr;
  QLabel* mandatory_value = nullptr;
  QLabel* recommended_value = nullptr;
  QLabel* inactive_value = nullptr;
  QLabel* violations_value = nullptr;

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;

 private:
  // The actions of the row menu and the details panel on the selected rule.
  QList<RowAction> row_actions(const TimetableRule& rule);
  void build();
  void apply_filters();
  void update_counters();
  void selection_changed();
  int selected_row() const;
  std::unique_ptr<RuleWizardDialog> prepare_wizard(const std::optional<TimetableRule>& rule);
  // Runs the wizard until a save lands or the user cancels; `save` stores a draft and gives
  // the saved rule's id.
  bool run_until_saved(RuleWizardDialog& wizard, const QString& failure_title,
                       const std::function<QString(const TimetableRule&)>& save);
  // Stores the wizard's draft as a new rule, through the session when there is one so that it
  // can be undone (`as_copy`: as the copy of another rule); gives its id, empty when the
  // session stored nothing.
  QString store_new_rule(const TimetableRule& draft, bool as_copy);

  RuleService& rules_;
  const ProjectService& projects_;
  CheckService* checks_;
  RuleEdits* session_;
};

}  // namespace zorvek
