#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_page_base.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QStackedWidget;

namespace zorvek {

class ClassEditorDialog;
class ClassesModel;
class ClassesProxy;
class ComboField;
class EditingSession;
class EntityActionPanel;
class MasterDataEmptyState;
class MasterDataSearchBar;
class MasterDataTable;
class PrimaryButton;
class SecondaryButton;
class ZorvekTableFooter;

// The "Osztályok" list of the data center: classes with their weekly load, filters, details
// and every class operation. Class records change through the class service (not undoable);
// scheduling constraints through the session's undoable edit, which the dialog makes itself.
// The page reloads from the project after each write and selects the class concerned.
class ClassesPage : public MasterPageBase {
  Q_OBJECT

 public:
  ClassesPage(MasterDataService* service, EditingSession* session = nullptr, bool interactive_prompts = true,
              QWidget* parent = nullptr);

  void refresh(const std::optional<QString>& preserve_id = std::nullopt);
  bool select_class(const QString& identifier);
  std::optional<QString> selected_id() const;
  std::optional<NamedEntity> selected_item() const;
  bool create_class();
  bool edit_selected();
  bool copy_selected();
  bool toggle_active_selected();
  bool safe_delete_selected();
  bool delete_selected();
  bool manage_groups();
  bool open_scheduling_constraints();
  void apply_width_mode(int width);

  // Runs a modal dialog (editor or scheduling); true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  EditingSession* const session;
  MasterDataSearchBar* search = nullptr;
  ComboField* branch_filter = nullptr;
  ComboField* site_filter = nullptr;
  SecondaryButton* details_toggle = nullptr;
  PrimaryButton* new_button = nullptr;
  MasterDataTable* table = nullptr;
  ClassesModel* model = nullptr;
  ClassesProxy* proxy = nullptr;
  QStackedWidget* table_stack = nullptr;
  MasterDataEmptyState* empty_state = nullptr;
  ZorvekTableFooter* footer = nullptr;
  EntityActionPanel* details_panel = nullptr;

 signals:
  void manageGroupsRequested(const QString& class_id);

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;
  void row_action(const QString& key) override;

 private:
  void build();
  void populate_filters();
  void filters_changed();
  void select_first();
  void refresh_details();
  bool run_dialog(QDialog& dialog);
  bool referenced(const QString& class_id) const;
  // Writes the editor's values as a new class; the title names the failure.
  bool add_from_editor(const ClassEditorDialog& editor, const QString& failure_title);
};

}  // namespace zorvek
