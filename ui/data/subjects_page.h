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

class EditingSession;
class MasterDataDetailsPanel;
class MasterDataEmptyState;
class MasterDataSearchBar;
class MasterDataTable;
class PrimaryButton;
class RuleService;
class SecondaryButton;
class SubjectEditorDialog;
class SubjectsModel;
class SubjectsProxy;
class ZorvekTableFooter;

// The "Tantárgyak" list of the data center: subjects with their teachers, classes and groups,
// search, details and every subject operation. Subject records change through the master data
// service, room pools through the rule service, scheduling constraints through the session's
// undoable edit that the dialog makes itself.
class SubjectsPage : public MasterPageBase {
  Q_OBJECT

 public:
  SubjectsPage(MasterDataService* service, EditingSession* session = nullptr, bool interactive_prompts = true,
               QWidget* parent = nullptr);

  void refresh(const std::optional<QString>& preserve_id = std::nullopt);
  bool select_subject(const QString& subject_id);
  std::optional<QString> selected_id() const;
  std::optional<NamedEntity> selected_item() const;
  bool create_subject();
  bool edit_selected();
  bool copy_selected();
  bool toggle_active_selected();
  bool safe_delete_selected();
  bool delete_selected();
  bool open_scheduling_constraints();
  void apply_width_mode(int width);

  // Runs a modal dialog (editor or scheduling); true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  EditingSession* const session;
  MasterDataSearchBar* search = nullptr;
  SecondaryButton* details_toggle = nullptr;
  PrimaryButton* new_button = nullptr;
  MasterDataTable* table = nullptr;
  SubjectsModel* model = nullptr;
  SubjectsProxy* proxy = nullptr;
  QStackedWidget* table_stack = nullptr;
  MasterDataEmptyState* empty_state = nullptr;
  ZorvekTableFooter* footer = nullptr;
  QLabel* count = nullptr;
  MasterDataDetailsPanel* details_panel = nullptr;

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;
  void row_action(const QString& key) override;

 private:
  void build();
  void filter_changed();
  void select_first();
  void refresh_details();
  bool run_dialog(QDialog& dialog);
  void store_room_pool(const QString& subject_id, const SubjectEditorDialog& editor);
  bool add_from_editor(const SubjectEditorDialog& editor, const QString& failure_title);
};

}  // namespace zorvek
