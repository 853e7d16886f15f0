#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_list_page.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

class ComboField;
class GroupEditorDialog;
class GroupsModel;
class GroupsProxy;
class SecondaryButton;

using GroupsListPage = RecordListPage<Group, GroupsModel, GroupsProxy, GroupEditorDialog>;
extern template class RecordListPage<Group, GroupsModel, GroupsProxy, GroupEditorDialog>;

// The "Csoportok" list of the data center: teaching groups with their source classes,
// filters, details and every group operation. Group records change through the class and
// group service (not undoable); the groups checked in the first column are linked as parallel
// through the session's undoable edit, and a group's scheduling settings through the dialog
// that saves itself. The page reloads from the project after each write and selects the group
// concerned.
class GroupsPage : public GroupsListPage {
  Q_OBJECT

 public:
  GroupsPage(MasterDataService* service, MasterDataSession session = nullptr, bool interactive_prompts = true,
             QWidget* parent = nullptr);

  // The names the window's guided entry and its jumps call.
  bool create_group() { return create_record(); }
  bool select_group(const QString& identifier) { return select_record(identifier); }

  // Chooses the class in the source class filter (when it offers it) and applies the filters;
  // the search, branch and type filters stay as they are.
  void set_source_class_filter(const QString& class_id);
  // The checked group ids, sorted; hidden rows count too.
  QStringList selected_ids() const;
  bool edit_selected() override;
  bool show_linked_cards();
  bool open_parallel_groups();
  bool link_selected_parallel_groups();

  ComboField* class_filter = nullptr;
  ComboField* branch_filter = nullptr;
  ComboField* type_filter = nullptr;
  SecondaryButton* parallel_button = nullptr;

 signals:
  // Declared for the data center, which shows that class; no control of the page emits it.
  void openClassRequested(const QString& class_id);

 protected:
  void populate_filters() override;
  void reload_rows() override;
  void apply_filters() override;
  void refresh_details() override;
  void fit_page_to_width(int width) override;
  bool add_from_editor(GroupEditorDialog& editor, const QString& failure_title) override;

 private:
  void parallel_selection_changed();
};

}  // namespace zorvek
