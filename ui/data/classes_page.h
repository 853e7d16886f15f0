#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_list_page.h"

#include <QString>

#include <optional>

namespace zorvek {

class ClassEditorDialog;
class ClassesModel;
class ClassesProxy;
class ComboField;

// The "Osztályok" list of the data center: classes with their weekly load, filters, details
// and every class operation. Class records change through the class service (not undoable);
// scheduling constraints through the session's undoable edit, which the dialog makes itself.
// The page reloads from the project after each write and selects the class concerned.
class ClassesPage : public MasterListPage {
  Q_OBJECT

 public:
  ClassesPage(MasterDataService* service, EditingSession* session = nullptr, bool interactive_prompts = true,
              QWidget* parent = nullptr);

  // The names the window's guided entry and the data center call.
  bool create_class() { return create_record(); }
  bool select_class(const QString& identifier) { return select_record(identifier); }

  std::optional<NamedEntity> selected_item() const;
  bool create_record() override;
  bool edit_selected() override;
  bool copy_selected() override;
  bool manage_groups();
  bool open_scheduling_constraints();

  ComboField* branch_filter = nullptr;
  ComboField* site_filter = nullptr;
  ClassesModel* model = nullptr;
  ClassesProxy* proxy = nullptr;

 signals:
  void manageGroupsRequested(const QString& class_id);

 protected:
  std::optional<ListedRecord> selected_record() const override;
  void populate_filters() override;
  void reload_rows() override;
  void apply_filters() override;
  void refresh_details() override;

 private:
  // Writes the editor's values as a new class; the title names the failure.
  bool add_from_editor(const ClassEditorDialog& editor, const QString& failure_title);
};

}  // namespace zorvek
