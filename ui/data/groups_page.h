#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_page_base.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QStackedWidget;

namespace zorvek {

class ComboField;
class EditingSession;
class EntityActionPanel;
class GroupEditorDialog;
class GroupsModel;
class GroupsProxy;
class MasterDataEmptyState;
class MasterDataSearchBar;
class MasterDataTable;
class PrimaryButton;
class SecondaryButton;
class ZorvekTableFooter;

// The "Csoportok" list of the data center: teaching groups with their source classes,
// filters, details and every group operation. Group records change through the class and
// group service (not undoable); the groups checked in the first column are linked as parallel
// through the session's undoable edit, and a group's scheduling settings through the dialog
// that saves itself. The page reloads from the project after each write and selects the group
// concerned.
class GroupsPage : public MasterPageBase {
  Q_OBJECT

 public:
  GroupsPage(MasterDataService* service, EditingSession* session = nullptr, bool interactive_prompts = true,
             QWidget* parent = nullptr);

  void refresh(const std::optional<QString>& preserve_id = std::nullopt);
  // Chooses the class in the source class filter (when it offers it) and applies the filters;
  // the search, branch and type filters stay as they are.
  void set_source_class_filter(const QString& class_id);
  bool select_group(const QString& identifier);
  std::optional<QString> selected_id() const;
  std::optional<Group> selected_item() const;
  // The checked group ids, sorted; hidden rows count too.
  QStringList selected_ids() const;
  bool create_group();
  bool edit_selected();
  bool copy_selected();
  bool toggle_active_selected();
  bool safe_delete_selected();
  bool delete_selected();
  bool show_linked_cards();
  bool open_parallel_groups();
  bool link_selected_parallel_groups();
  void apply_width_mode(int width);

  // Runs a modal dialog (editor or scheduling); true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  EditingSession* const session;
  MasterDataSearchBar* search = nullptr;
  ComboField* class_filter = nullptr;
  ComboField* branch_filter = nullptr;
  ComboField* type_filter = nullptr;
  SecondaryButton* details_toggle = nullptr;
  SecondaryButton* parallel_button = nullptr;
  PrimaryButton* new_button = nullptr;
  MasterDataTable* table = nullptr;
  GroupsModel* model = nullptr;
  GroupsProxy* proxy = nullptr;
  QStackedWidget* table_stack = nullptr;
  MasterDataEmptyState* empty_state = nullptr;
  ZorvekTableFooter* footer = nullptr;
  EntityActionPanel* details_panel = nullptr;

 signals:
  // Declared for the data center, which shows that class; no control of the page emits it.
  void openClassRequested(const QString& class_id);

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;
  void row_action(const QString& key) override;

 private:
  void build();
  void populate_filters();
  void filters_changed();
  void parallel_selection_changed();
  void select_first();
  void refresh_details();
  bool run_dialog(QDialog& dialog);
  bool referenced(const QString& group_id) const;
  // Writes the editor's values as a new group; the title names the failure.
  bool add_from_editor(const GroupEditorDialog& editor, const QString& failure_title);
};

}  // namespace zorvek
